#pragma once

#include "crashreport/CrashReportSettings.h"
#include "crashreport/CrashReportValues.h"

#include <memory>

#include <wx/app.h>

class wxLocale;

namespace crashreport {

class CrashDumper;
class KestranyTestDriver;

// The crash-report program. The game starts it after a fatal error with
//   -v=<version> -a=<application id> -c=<dump> -n=<readable name> -l=<main log> -r=<report>
// (each option and its value one argument; "-v 1.402" and quoted values work too). It shows the dialog and ends
// when the dialog goes.
class CKestrany : public wxApp
{
public:
    CKestrany();
    ~CKestrany() override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    void ShowMessage(const wxString& text, const wxString& caption);

    // Owned by the toolkit, which destroys it.
    CrashDumper* crashDumper_ = nullptr;

    CrashReportValues values_;
    CrashReportSettings settings_;
    std::unique_ptr<wxLocale> locale_;
    std::unique_ptr<KestranyTestDriver> testDriver_;
};

} // namespace crashreport
