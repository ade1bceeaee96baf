#include "crashreport/Kestrany.h"

#include "crashreport/AbandonedFolders.h"
#include "crashreport/CrashDumper.h"
#include "crashreport/CrashReportLanguage.h"
#include "crashreport/KestranyCommandLine.h"
#include "crashreport/KestranyTestDriver.h"
#include "crashreport/PrivateTempFolder.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace crashreport {

CKestrany::CKestrany() = default;

CKestrany::~CKestrany() = default;

namespace {
// A termination signal (a person or the session ending the program) must not leave the report's private
// files behind: they go, then the signal takes its ordinary course.
void RemovePrivateFilesAndEnd(int signalNumber)
{
    PrivateTempFolder::RemoveAllFromSignalHandler();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void RemovePrivateFilesOnTermination()
{
    struct sigaction action
    {
    };
    action.sa_handler = &RemovePrivateFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}
} // namespace

bool CKestrany::OnInit()
{
    RemovePrivateFilesOnTermination();
    // What an earlier copy could not remove (it was killed outright) holds the player's data: it goes first.
    RemoveAbandonedPrivateFolders();
    SetVendorName("'Vantorel'");
    SetAppName("'Crash Reporter'");
    testDriver_ = KestranyTestDriver::FromEnvironment();
    settings_ = CrashReportSettings::FromEnvironment();

    if (!wxApp::OnInit())
        return false;

    // The program's own folder, as bytes: the toolkit would decode the name in the locale's encoding.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const CrashReportLanguage language = ChooseCrashReportLanguage(DetectSystemLanguage());
    locale_ = InstallCrashReportTranslations(
        language, CrashReportCatalogFolders(error ? std::string() : program.parent_path().string()));
    values_.languageName = language.languageName;

    crashDumper_ = new CrashDumper(values_, settings_);
    if (testDriver_)
        crashDumper_->SetMessagePresenter([this](const wxString& text, const wxString& caption) {
            return testDriver_->RecordMessage(text, caption);
        });
    // Sized before it is shown as well, so GTK never lays the controls out in a default-sized window; only a shown
    // dialog knows what its controls really need.
    crashDumper_->SetClientArea(language.clientWidth, language.clientHeight);
    crashDumper_->Show(true);
    crashDumper_->SetClientArea(language.clientWidth, language.clientHeight);
    if (testDriver_)
        testDriver_->Drive(*crashDumper_);
    return true;
}

int CKestrany::OnExit()
{
    delete wxConfigBase::Set(nullptr);
    wxApp::OnExit();
    return 0;
}

void CKestrany::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    DeclareKestranyOptions(parser);
}

bool CKestrany::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    const KestranyCommandLine commandLine = ReadKestranyOptions(parser);
    values_ = ToCrashReportValues(commandLine);

    const CommandLineProblem problem = CheckKestranyCommandLine(commandLine);
    if (problem == CommandLineProblem::None)
        return true;
    std::cerr << "kestrany: " << DescribeCommandLineProblem(problem, commandLine) << "\n";
    ShowMessage(_("Invalid parameters"), _("Crash report aborted"));
    return false;
}

void CKestrany::ShowMessage(const wxString& text, const wxString& caption)
{
    if (testDriver_ && testDriver_->RecordMessage(text, caption))
        return;
    wxMessageBox(text, caption, wxOK | wxICON_INFORMATION, nullptr);
}

} // namespace crashreport
