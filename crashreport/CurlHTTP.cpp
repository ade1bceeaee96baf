/*
 * Posts a multipart form over the handle that the base class manages. AddFormPart only records the
 * parts; PostForm resets the handle, builds the libcurl form from the records, runs the transfer
 * and judges the HTTP status. The records survive a post, so the same form can be sent again, with
 * its files opened afresh.
 */
#include "crashreport/CurlHTTP.h"

#include <cstdio>

#include <sys/stat.h>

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

// With clear set, the old form is gone even if the new part is then refused. Empty contents are
// allowed for a plain field, but a file part needs a path.
bool CurlHTTP::AddFormPart(bool clear, const std::string& name, FormContent content, const std::string& value)
{
    if (clear)
        ClearForm();
    if (name.empty() || (content != FormContent::CopyContents && value.empty()))
        return false;
    formParts_.push_back({name, content, value});
    return true;
}

// The parts hold raw FILE pointers, so mime_ is freed before the streams close.
void CurlHTTP::ClearForm()
{
    formParts_.clear();
    mime_.reset();
    openFiles_.clear();
}

bool CurlHTTP::ApplyHandleDefaults()
{
    if (!CurlBase::ApplyHandleDefaults())
        return false;
    if (useCookies_)
        return SetOption(CURLOPT_COOKIEJAR, cookieJar_.c_str());
    return true;
}

// Sends a file's content as an ordinary field, streamed with its size announced in advance. No
// free callback is given: openFiles_ owns the stream, and moving the owner leaves the FILE pointer
// unchanged.
bool CurlHTTP::AddTextFromFile(curl_mimepart* part, const std::string& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    struct stat status
    {
    };
    if (!file || ::fstat(::fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (curl_mime_data_cb(part, static_cast<curl_off_t>(status.st_size), &ReadFromFile, &SeekInFile, nullptr,
                          file.get()) != CURLE_OK)
        return false;
    openFiles_.push_back(std::move(file));
    return true;
}

size_t CurlHTTP::ReadFromFile(char* buffer, size_t size, size_t count, void* file)
{
    // A read of 0 may mean the end or an error; only ferror tells them apart, and an error must
    // abort rather than send a shortened field.
    const size_t read = std::fread(buffer, size, count, static_cast<FILE*>(file));
    return read == 0 && std::ferror(static_cast<FILE*>(file)) ? CURL_READFUNC_ABORT : read;
}

// libcurl rewinds through this when it has to send the form again, for instance after an
// authentication challenge.
int CurlHTTP::SeekInFile(void* file, curl_off_t offset, int origin)
{
    return ::fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), origin) == 0 ? CURL_SEEKFUNC_OK
                                                                                       : CURL_SEEKFUNC_FAIL;
}

bool CurlHTTP::BuildMime()
{
    // The form goes before the files it reads from.
    mime_.reset();
    openFiles_.clear();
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
        } else if (part.content == FormContent::TextFromFile) {
            if (!AddTextFromFile(mimePart, part.value))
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
    // Comes before SetCurrentURL, because it clears the current URL. Its handle reset also
    // detaches the previous form, which BuildMime then frees.
    if (!ApplyHandleDefaults())
        return false;
    SetCurrentURL(GetBaseURL() + relativeUrl);
    if (!BuildMime())
        return false;
    const bool configured = SetOption(CURLOPT_URL, GetCurrentURL().c_str()) && SetOption(CURLOPT_POST, 1L) &&
                            SetOption(CURLOPT_MIMEPOST, mime_.get()) &&
                            SetOption(CURLOPT_WRITEFUNCTION, &CurlBodyToString) &&
                            SetOption(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (!configured || !Perform())
        return false;
    // A cut body still gets here, so a 200 with an overlong answer is a success. If the status
    // cannot be read, the code stays -1 and the post counts as failed.
    long code = -1;
    if (GetInfo(CURLINFO_RESPONSE_CODE, &code))
        SetResponseCode(static_cast<std::int32_t>(code));
    return GetResponseCode() >= 200 && GetResponseCode() <= 299;
}

} // namespace crashreport
