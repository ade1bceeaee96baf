/*
 * Carries one report from the player's input to the server's answer. Prepare checks the endpoint,
 * writes the files into a private folder and builds the form in transfer_; Post then sends it and
 * sorts out the failure. The form refers to files in folder_, so the folder must last until Post
 * has returned. Failing steps leave a text in failureReason_, and a failed Prepare leaves neither
 * folder nor transfer behind.
 */
#include "crashreport/CrashReportSender.h"

#include "crashreport/CrashLogText.h"
#include "crashreport/CrashReportZip.h"

#include <system_error>

namespace crashreport {

// Values and settings are copied into members, so the sender does not depend on the caller's
// objects afterwards.
CrashReportSender::CrashReportSender(const CrashReportValues& values, const CrashReportSettings& settings)
    : values_(values), settings_(settings)
{
}

// A Post running on another thread must have returned before this, since it uses members of this
// object.
CrashReportSender::~CrashReportSender()
{
    RemoveFiles();
}

// Dropping the transfer makes a later Post answer that nothing is prepared instead of sending a
// half-built form.
CrashReportSender::Preparation CrashReportSender::Fail(const std::string& reason)
{
    failureReason_ = reason;
    transfer_.reset();
    RemoveFiles();
    return Preparation::Failed;
}

CrashReportSender::Preparation CrashReportSender::Prepare(const CrashReportUserInput& input)
{
    failureReason_.clear();
    std::string whyNot;
    // The endpoint is checked before anything is written, so a refused one leaves no file with the
    // player's data on the disk.
    if (!IsAllowedCrashReportEndpoint(settings_.endpoint, whyNot))
        return Fail("the endpoint " + whyNot);

    // Prepare may be called again on the same sender; the folder of the earlier call goes first.
    RemoveFiles();
    try {
        folder_ = std::make_unique<PrivateTempFolder>();
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }

    // Without the description file the report still goes, one entry short.
    std::filesystem::path descriptionPath;
    try {
        descriptionPath = folder_->WriteFile("userdescription.txt", BuildUserDescriptionText(input));
    } catch (const std::system_error&) {
        descriptionPath.clear();
    }

    std::filesystem::path crashLogTextPath;
    try {
        // Failing to write this text ends the attempt, unlike the description above, because the
        // form names the file as its "crashlog" part.
        crashLogTextPath = WriteCrashLogText();
    } catch (const std::system_error& error) {
        return Fail(std::string("the crash report's text could not be written: ") + error.what());
    }

    std::filesystem::path zipPath;
    try {
        zipPath = WriteZip(descriptionPath);
    } catch (const CrashReportZip::Error& error) {
        return Fail(std::string("the zip could not be built: ") + error.what());
    } catch (const std::system_error& error) {
        return Fail(std::string("the zip could not be written: ") + error.what());
    }

    transfer_ = std::make_unique<CurlHTTP>(settings_.endpoint, "", "", nullptr, false, false);
    if (!transfer_->HasHandle())
        return Fail("libcurl could not start a transfer");
    transfer_->SetVerbose(true);
    transfer_->SetTimeouts(settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds);
    for (const CurlHTTP::FormPart& part :
         BuildCrashReportForm(values_, input, crashLogTextPath.string(), zipPath.string())) {
        // One refused part discards the whole form. This does not go through Fail because the
        // caller must be able to tell FormRefused from Failed.
        if (!transfer_->AddFormPart(false, part.name, part.content, part.value)) {
            failureReason_ = "the form part \"" + part.name + "\" was refused";
            transfer_.reset();
            RemoveFiles();
            return Preparation::FormRefused;
        }
    }
    return Preparation::Ready;
}

std::filesystem::path CrashReportSender::WriteCrashLogText() const
{
    const std::string name = "crashlogtext.txt";
    UniqueDescriptor file = folder_->CreateFile(name);
    // After a failed write the remaining pieces are skipped, yet the conversion reads on to the
    // end, as the sink has no way to stop it.
    bool written = true;
    // A report that cannot be read is sent as an empty text, as one that is missing.
    ConvertCrashLogText(values_.crashReportPath,
                        [&](std::string_view piece) { written = written && WriteAll(file.Get(), piece); });
    // The file is closed explicitly because closing can report a write error that would go
    // unnoticed if it were left to the destructor.
    if (!written || !file.Close())
        throw std::system_error(errno, std::generic_category(), "cannot write " + name);
    return folder_->GetPath() / name;
}

std::filesystem::path CrashReportSender::WriteZip(const std::filesystem::path& descriptionPath) const
{
    const std::string name = "crashreport.zip";
    UniqueDescriptor file = folder_->CreateFile(name);
    // The zip writes through the descriptor owned by file, so file is declared first and outlives
    // it.
    CrashReportZip zip(file.Get());
    // The game's report is optional; the dump and the log are packed whenever the game named them, and a named
    // one that cannot be read spoils the zip rather than being silently dropped.
    std::error_code error;
    if (!values_.crashReportPath.empty() && std::filesystem::is_regular_file(values_.crashReportPath, error))
        zip.AddFile("crashlog.txt", values_.crashReportPath);
    if (!values_.crashDumpPath.empty())
        zip.AddFile("crashdump.dmp", values_.crashDumpPath);
    if (!descriptionPath.empty())
        zip.AddFile("UserDescription.txt", descriptionPath);
    if (!values_.mainLogPath.empty())
        zip.AddFile("mainlog.txt", values_.mainLogPath);
    // Finish has to come before Close, while the descriptor can still be written to. Once closed,
    // the finished file is handed on by its path.
    zip.Finish();
    if (!file.Close())
        throw std::system_error(errno, std::generic_category(), "cannot write " + name);
    return folder_->GetPath() / name;
}

bool CrashReportSender::Post()
{
    failure_ = Failure::None;
    if (!transfer_) {
        failureReason_ = "there is nothing prepared to send";
        failure_ = Failure::Other;
        return false;
    }
    // The check is handed over at the start of each Post, so SetContinueCheck must be called
    // before it.
    transfer_->SetContinueCheck(continueCheck_);
    if (transfer_->PostForm(""))
        return true;
    failure_ = Failure::Other;
    // Asked before the response code, so that this problem is reported as such even if a status is
    // known.
    if (transfer_->GetProblem() == CurlBase::Problem::AnswerHeaderTooLong) {
        failure_ = Failure::AnswerHeaderTooLong;
        // A code of 0 or more counts as an answer, so a status of 500 gives "the server answered
        // 500"; a negative one means there was none, and the transfer's own error text is used.
        failureReason_ = "the transfer failed: the server's answer has a header longer than " +
                         std::to_string(CurlBase::MaxResponseHeaderBytes / 1024) +
                         " KB or a header line too long to read";
    } else if (transfer_->GetResponseCode() >= 0)
        failureReason_ = "the server answered " + std::to_string(transfer_->GetResponseCode());
    else
        failureReason_ = "the transfer failed: " + transfer_->GetErrorText();
    return false;
}

// Releasing the folder object removes the files. A prepared transfer still names them, so this
// must not come before Post has finished. Calling it without a folder does nothing.
void CrashReportSender::RemoveFiles()
{
    folder_.reset();
}

std::filesystem::path CrashReportSender::GetFolder() const
{
    return folder_ ? folder_->GetPath() : std::filesystem::path();
}

} // namespace crashreport
