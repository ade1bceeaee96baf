#pragma once

#include "crashreport/CurlBase.h"

#include <memory>
#include <string>
#include <vector>

namespace crashreport {

// A CurlBase that posts a multipart form over HTTP.
class CurlHTTP : public CurlBase
{
public:
    // What one form part carries: text copied into the form, or the contents of a file sent as an upload under
    // the file's own name.
    enum class FormContent
    {
        CopyContents,
        File
    };

    struct FormPart
    {
        std::string name;
        FormContent content;
        std::string value; // the text, or the file's path
    };

    CurlHTTP(const std::string& baseUrl, const std::string& userName, const std::string& password,
             wxEvtHandler* eventHandler, bool sendProgressEvents, bool sendBeginEndEvents);
    ~CurlHTTP() override;

    // Appends one part (after discarding the form when clear is set). A part without a name, or a file part
    // without a path, is refused: false, and the form keeps the parts added before.
    bool AddFormPart(bool clear, const std::string& name, FormContent content, const std::string& value);
    virtual void ClearForm();
    const std::vector<FormPart>& GetFormParts() const { return formParts_; }

    bool ApplyHandleDefaults() override;

    // Posts the form to the base URL followed by relativeUrl. True only when the server answered with a status
    // from 200 to 299; redirects are not followed. False without network traffic when the form is empty.
    bool PostForm(const std::string& relativeUrl);

private:
    struct MimeDeleter
    {
        void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    };

    // Builds libcurl's form from the parts; files are opened now, so each post sends them as they are.
    bool BuildMime();

    std::vector<FormPart> formParts_;
    std::unique_ptr<curl_mime, MimeDeleter> mime_;
    bool useCookies_ = false;
    std::string cookieJar_ = "-";
};

} // namespace crashreport
