#include "game/app/WxMessageBoxPresenter.h"

#include "engine/foundation/BoxTextLines.h"
#include "engine/foundation/Translation.h"

#include <wx/msgdlg.h>
// After the toolkit's own declarations, which it needs.
#include <wx/generic/msgdlgg.h>
#include <wx/strconv.h>

namespace NoNo {

int TWxMessageBoxPresenter::ShowDialog(const std::string& text, const std::string& caption, unsigned type)
{
    long style = wxOK;
    if ((type & 0xF) == GFX::MessageBoxButtons::OkCancel)
        style = wxOK | wxCANCEL;
    else if ((type & 0xF) == GFX::MessageBoxButtons::YesNo)
        style = wxYES_NO;
    switch (type & 0xF0) {
    case GFX::MessageBoxIcon::Error:
        style |= wxICON_ERROR;
        break;
    case GFX::MessageBoxIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case GFX::MessageBoxIcon::Question:
        style |= wxICON_QUESTION;
        break;
    case GFX::MessageBoxIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    // The game's texts are Windows-1252 bytes.
    const wxCSConv charset(wxFONTENCODING_CP1252);
    // The toolkit's own box (wxGenericMessageDialog) runs the toolkit's modal loop, which a termination
    // signal can end (platform/wx/DialogsOnTermination.h); the system's native box runs a loop of its own.
    // The dialog keeps each line whole, however long: a long one would run off the screen.
    constexpr std::size_t kColumns = 80;
    wxGenericMessageDialog box(nullptr, wxString(GFX::BreakIntoBoxLines(text, kColumns).c_str(), charset),
                               wxString(caption.c_str(), charset), style | wxCENTRE);
    // In the game's language, not the system's.
    const auto wx = [&charset](const std::string& text) { return wxString(text.c_str(), charset); };
    if ((type & 0xF) == GFX::MessageBoxButtons::YesNo)
        box.SetYesNoLabels(wx(GFX::TranslateText("Yes")), wx(GFX::TranslateText("No")));
    else if ((type & 0xF) == GFX::MessageBoxButtons::OkCancel)
        box.SetOKCancelLabels(wx(GFX::TranslateText("OK")), wx(GFX::TranslateText("Cancel")));
    else
        box.SetOKLabel(wx(GFX::TranslateText("OK")));
    switch (box.ShowModal()) {
    case wxID_CANCEL:
        return GFX::MessageBoxResultCancel;
    case wxID_YES:
        return GFX::MessageBoxResultYes;
    case wxID_NO:
        return GFX::MessageBoxResultNo;
    default:
        return GFX::MessageBoxResultOk;
    }
}

} // namespace NoNo
