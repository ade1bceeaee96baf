#pragma once

#include "crashreport/CrashReportSettings.h"
#include "crashreport/CrashReportValues.h"

#include <atomic>
#include <functional>

#include <wx/dialog.h>

class wxBoxSizer;
class wxTextCtrl;

namespace crashreport {

// The program's one window: tells the player the game crashed, asks for a name, an e-mail address and a
// description, and sends the report on request.
class CrashDumper : public wxDialog
{
public:
    // Window ids the game's translators and the tests rely on.
    static constexpr int ID_NAME = 10008;
    static constexpr int ID_EMAIL = 10009;
    static constexpr int ID_LINE = 10010;
    static constexpr int ID_DESCRIPTION = 10011;
    static constexpr int ID_SEND = 10012;
    static constexpr int ID_DONT_SEND = 10013;

    // Takes a message instead of the system message box owned by the dialog; false leaves it to that box.
    using MessagePresenter = std::function<bool(const wxString& text, const wxString& caption)>;

    CrashDumper(const CrashReportValues& values, const CrashReportSettings& settings);

    void CreateControls();
    // Sets the client area, grown where the controls need more (another theme or larger fonts) so that nothing is
    // ever cut off.
    void SetClientArea(int width, int height);
    void SetMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }

    void OnSend(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnClose(wxCommandEvent& event);

private:
    void ShowMessage(const wxString& text, const wxString& caption);
    void CloseOrAbort();

    wxBoxSizer* mainSizer_ = nullptr;
    wxTextCtrl* nameField_ = nullptr;
    wxTextCtrl* emailField_ = nullptr;
    wxTextCtrl* descriptionField_ = nullptr;
    // While a report is posted the dialog keeps answering; closing it then aborts the transfer.
    bool sending_ = false;
    std::atomic<bool> abortRequested_{false};

    CrashReportValues values_;
    CrashReportSettings settings_;
    MessagePresenter presenter_;

    wxDECLARE_CLASS(CrashDumper);
    wxDECLARE_EVENT_TABLE();
};

} // namespace crashreport
