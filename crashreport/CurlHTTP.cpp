#include "crashreport/CurlHTTP.h"

namespace crashreport {

CurlHTTP::CurlHTTP(const std::string& baseUrl, const std::string& userName, const std::string& password,
                   wxEvtHandler* eventHandler, bool sendProgressEvents, bool sendBeginEndEvents)
    : CurlBase(baseUrl, userName, password, eventHandler, sendProgressEvents, sendBeginEndEvents)
{
}

CurlHTTP::~CurlHTTP()
{
    // The form goes before the handle it was made for.
    CurlHTTP::ClearForm();
}

bool CurlHTTP::AddFormPart(bool clear, const std::string& name, FormContent content, const std::string& value)
{
    if (clear)
        ClearForm();
    if (name.empty() || (content == FormContent::File && value.empty()))
        return false;
    formParts_.push_back({name, content, value});
    return true;
}

void CurlHTTP::ClearForm()
{
    formParts_.clear();
    mime_.reset();
}

bool CurlHTTP::ApplyHandleDefaults()
{
    if (!CurlBase::ApplyHandleDefaults())
        return false;
    if (useCookies_)
        return SetOption(CURLOPT_COOKIEJAR, cookieJar_.c_str());
    return true;
}

bool CurlHTTP::BuildMime()
{
    mime_.reset(curl_mime_init(GetHandle()));
    if (!mime_)
        return false;
    for (const FormPart& part : formParts_) {
        curl_mimepart* mimePart = curl_mime_addpart(mime_.get());
        if (!mimePart || curl_mime_name(mimePart, part.name.c_str()) != CURLE_OK)
            return false;
        if (part.content == FormContent::CopyContents) {
            if (curl_mime_data(mimePart, part.value.data(), part.value.size()) != CURLE_OK)
                return false;
        } else {
            // The file name sent is the file's own; its type is left open, as for any upload.
            if (curl_mime_filedata(mimePart, part.value.c_str()) != CURLE_OK ||
                curl_mime_type(mimePart, "application/octet-stream") != CURLE_OK)
                return false;
        }
    }
    return true;
}

bool CurlHTTP::PostForm(const std::string& relativeUrl)
{
    if (!HasHandle() || formParts_.empty())
        return false;
    if (!ApplyHandleDefaults())
        return false;
    SetCurrentURL(GetBaseURL() + relativeUrl);
    if (!BuildMime())
        return false;
    const bool configured = SetOption(CURLOPT_URL, GetCurrentURL().c_str()) && SetOption(CURLOPT_POST, 1L) &&
                            SetOption(CURLOPT_MIMEPOST, mime_.get()) &&
                            SetOption(CURLOPT_WRITEFUNCTION, &CurlWriteToString) &&
                            SetOption(CURLOPT_WRITEDATA, static_cast<void*>(&ResponseBody()));
    if (!configured || !Perform())
        return false;
    long code = -1;
    if (GetInfo(CURLINFO_RESPONSE_CODE, &code))
        SetResponseCode(static_cast<std::int32_t>(code));
    return GetResponseCode() >= 200 && GetResponseCode() <= 299;
}

} // namespace crashreport
