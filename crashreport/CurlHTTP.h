#pragma once

#include "crashreport/CurlBase.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace crashreport {

// A CurlBase that posts a multipart form over HTTP.
class CurlHTTP : public CurlBase
{
public:
    // What one form part carries: text copied into the form, the contents of a file sent as an upload under
    // the file's own name, or the contents of a file sent as text (read while the form is sent, never held whole).
    enum class FormContent
    {
        CopyContents,
        File,
        TextFromFile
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
    // without a path, is refused: false, and the form keeps the parts added before. A file is opened when the form
    // is posted; one that cannot be read then fails the post.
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
    struct FileCloser
    {
        void operator()(FILE* file) const { std::fclose(file); }
    };

    bool AddTextFromFile(curl_mimepart* part, const std::string& path);
    static size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file);
    static int SeekInFile(void* file, curl_off_t offset, int origin);

    // Builds libcurl's form from the parts; files are opened now, so each post sends them as they are.
    bool BuildMime();

    std::vector<FormPart> formParts_;
    std::unique_ptr<curl_mime, MimeDeleter> mime_;
    // The files the form's text parts are read from, open while the form exists.
    std::vector<std::unique_ptr<FILE, FileCloser>> openFiles_;
    bool useCookies_ = false;
    std::string cookieJar_ = "-";
};

} // namespace crashreport
