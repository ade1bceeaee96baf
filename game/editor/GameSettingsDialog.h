#pragma once

#include <string>
#include <wx/dialog.h>

namespace NoNo {
struct TLevelSettings;
}

// The level settings of the edited board in three notebook pages: general settings, combos and
// the puzzle generator. Filled from a settings block and read back into one; OK refuses values the
// game cannot play (see CheckLevelSettings) and keeps the dialog open with a message.
class TGameSettingsDialog : public wxDialog
{
public:
    static constexpr int kOkResult = 5100;
    static constexpr int kCancelResult = 16;

    TGameSettingsDialog();
    TGameSettingsDialog(wxWindow* parent, const wxString& title, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& title, const wxSize& size);
    void CreateControls();

    void FillFrom(const NoNo::TLevelSettings& settings);
    // Every control into its field; texts through the C library's text-to-number rule (leading
    // digits, else 0).
    void ReadInto(NoNo::TLevelSettings& settings) const;
    // What OK does: checks the values and ends the dialog with kOkResult, or shows why not and
    // stays; true when it ended.
    bool Confirm();

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TGameSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

namespace NoNo {

// Why the settings cannot be played, in the editor's words, or the empty text: negative times,
// a maximum line length below the minimum, percentages outside 0 … 100.
std::string CheckLevelSettings(const TLevelSettings& settings);

} // namespace NoNo
