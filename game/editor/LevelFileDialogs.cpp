#include "game/editor/LevelFileDialogs.h"

#include <cstdlib>
#include <wx/app.h>
#include <wx/filedlg.h>

#include "engine/foundation/Service.h"
#include "engine/foundation/Settings.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr const char* kLevelFilter = "*.lv";
constexpr const char* kImageFilter =
    "JPG files (*.jpg)|*.jpg|GIF files (*.gif)|*.gif|PNG files (*.png)|*.png|BMP files (*.bmp)|*.bmp";

std::string AskWithToolkit(const TPathRequest& request, const std::string& startPath)
{
    // Without a display (and in the headless test runs) no dialog can answer: that is a cancel.
    if (!CanShowToolkitDialogs())
        return std::string();
    wxFileDialog dialog(nullptr, wxString::FromUTF8(request.message), wxString(), wxString(), "*.*", wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.SetWildcard(wxString::FromUTF8(request.filter));
    if (request.save)
        dialog.SetWindowStyle(wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.SetPath(wxString::FromUTF8(startPath));
    if (dialog.ShowModal() != wxID_OK)
        return std::string();
    return std::string(dialog.GetPath().utf8_str());
}

std::string Ask(const TPathRequest& request)
{
    GFX::TGameBase* host = GetScreenHost();
    const std::string start = host != nullptr ? host->ReadSetting(request.setting) : std::string();
    IEditorPathChooser* chooser = GFX::TService<IEditorPathChooser>::Get();
    const std::string path = chooser != nullptr ? chooser->ChoosePath(request, start) : AskWithToolkit(request, start);
    if (!path.empty() && host != nullptr)
        host->GetSettings().Set(request.setting, path);
    return path;
}

} // namespace

bool CanShowToolkitDialogs()
{
    const char* headless = std::getenv("MARROWDALE_HEADLESS");
    // Dialogs need a windowed application; a test's console stand-in is none (no downcast to find out).
    return dynamic_cast<wxApp*>(wxAppConsole::GetInstance()) != nullptr &&
           (headless == nullptr || std::string(headless) != "1");
}

std::string AskLevelLoadPath()
{
    return Ask({"Please select a level to load", kLevelFilter, "leveleditor_levelsdir", false});
}

std::string AskLevelSavePath()
{
    return Ask({"Please select a saving location", kLevelFilter, "leveleditor_levelsdir", true});
}

std::string AskImageLoadPath()
{
    return Ask({"Please select an image to load", kImageFilter, "leveleditor_imagesdir", false});
}

} // namespace NoNo
