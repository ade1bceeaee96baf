#pragma once

#include "crashreport/CrashReportForm.h"
#include "crashreport/CrashReportSettings.h"
#include "crashreport/CrashReportValues.h"
#include "crashreport/CurlHTTP.h"
#include "crashreport/PrivateTempFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace crashreport {

// One attempt to send a report: writes "userdescription.txt", the report's text for the form and "crashreport.zip"
// into a private temporary folder, builds the upload form and posts it. The files go when the sender goes (or on
// RemoveFiles), so a retry uses a new sender and freshly written files.
class CrashReportSender
{
public:
    enum class Preparation
    {
        Ready,      // the form is built; Post may be called
        Failed,     // nothing can be sent (endpoint not allowed, no temporary folder, no zip)
        FormRefused // a form part was refused; nothing is sent and nothing is said
    };

    // Why a post failed, where the player is told more than that it failed.
    enum class Failure
    {
        None,
        AnswerHeaderTooLong, // the server answered with a header that cannot be read
        Other
    };

    CrashReportSender(const CrashReportValues& values, const CrashReportSettings& settings);
    ~CrashReportSender();

    CrashReportSender(const CrashReportSender&) = delete;
    CrashReportSender& operator=(const CrashReportSender&) = delete;

    Preparation Prepare(const CrashReportUserInput& input);
    // True only when the server took the report (a status from 200 to 299). May run on another thread than
    // the rest; the continue check (see SetContinueCheck) is asked on that thread.
    bool Post();
    // Asked while the report is posted; false aborts the transfer (Post then gives false).
    void SetContinueCheck(std::function<bool()> check) { continueCheck_ = std::move(check); }
    void RemoveFiles();

    // Why the last step failed, for the standard error stream; empty after success.
    const std::string& GetFailureReason() const { return failureReason_; }
    Failure GetFailure() const { return failure_; }
    // The private folder while it exists (empty path otherwise).
    std::filesystem::path GetFolder() const;
    const CurlHTTP* GetTransfer() const { return transfer_.get(); }

private:
    Preparation Fail(const std::string& reason);
    // The report's text for the form, written into the private folder piece by piece. Throws std::system_error.
    std::filesystem::path WriteCrashLogText() const;
    // Throws CrashReportZip::Error or std::system_error.
    std::filesystem::path WriteZip(const std::filesystem::path& descriptionPath) const;

    CrashReportValues values_;
    CrashReportSettings settings_;
    std::unique_ptr<PrivateTempFolder> folder_;
    std::unique_ptr<CurlHTTP> transfer_;
    std::string failureReason_;
    Failure failure_ = Failure::None;
    std::function<bool()> continueCheck_;
};

} // namespace crashreport
