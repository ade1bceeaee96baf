/*
 * Asks for level and picture paths and remembers the last answer of each kind in the settings. The
 * public Ask functions differ only in the request they fill in; Ask passes it to the chooser with
 * the remembered path and stores an answer that is not empty. The toolkit's chooser shows the
 * dialog made by CreateLevelEditorFileDialog. Loading and saving a level share one setting, so a
 * save starts at the file last loaded or saved.
 */
#include "game/editor/LevelFileDialogs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <wx/app.h>
#include <wx/filedlg.h>

#include "engine/foundation/Settings.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"
#include "platform/Folders.h"

namespace NoNo {

namespace {

constexpr const char* kLevelFilter = "*.lv";
constexpr const char* kImageFilter =
    "JPG files (*.jpg)|*.jpg|GIF files (*.gif)|*.gif|PNG files (*.png)|*.png|BMP files (*.bmp)|*.bmp";

struct TDialogStart
{
    std::string folder;
    std::string file;
};

// A remembered /a/b.lv gives folder /a and file b.lv as long as /a exists, even when b.lv itself
// is gone. An empty text, a folder or a bare file name leads to the home folder. The error code
// keeps a failed file system query from throwing; it then counts as no folder.
TDialogStart FindDialogStart(const std::string& remembered)
{
    const std::filesystem::path path(remembered);
    std::error_code error;
    if (!remembered.empty() && path.has_filename() && !std::filesystem::is_directory(path, error) &&
        std::filesystem::is_directory(path.parent_path(), error))
        return {path.parent_path().string(), path.filename().string()};
    std::string home = platform::GetHomeFolder();
    // Turns /home/x/ into /home/x; the size test keeps a lone / from becoming empty.
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return {home, std::string()};
}

std::string AskWithToolkit(const TPathRequest& request, const std::string& startPath)
{
    // Without a display (and in the headless test runs) no dialog can answer: that is a cancel.
    if (!CanShowToolkitDialogs())
        return std::string();
    const std::unique_ptr<wxFileDialog> dialog = CreateLevelEditorFileDialog(request, startPath);
    if (dialog->ShowModal() != wxID_OK)
        return std::string();
    return std::string(dialog->GetPath().utf8_str());
}

class TToolkitPathChooser final : public IEditorPathChooser
{
public:
    std::string ChoosePath(const TPathRequest& request, const std::string& startPath) override
    {
        return AskWithToolkit(request, startPath);
    }
};

// Without a host the chooser starts from an empty path, and its answer is returned but not
// remembered.
std::string Ask(IEditorPathChooser& chooser, const TPathRequest& request)
{
    GFX::TGameBase* host = GetScreenHost();
    const std::string start = host != nullptr ? host->GetSettings().Get(request.setting) : std::string();
    const std::string path = chooser.ChoosePath(request, start);
    if (!path.empty() && host != nullptr)
        host->GetSettings().Set(request.setting, path);
    return path;
}

} // namespace

std::unique_ptr<wxFileDialog> CreateLevelEditorFileDialog(const TPathRequest& request, const std::string& remembered)
{
    // The toolkit makes its native dialog when the window is made: the style must be there from
    // the start, a later one is not heard (an open dialog stays one).
    const long style = request.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    const TDialogStart start = FindDialogStart(remembered);
    return std::make_unique<wxFileDialog>(
        nullptr, wxString::FromUTF8(request.message), wxString::FromUTF8(start.folder), wxString::FromUTF8(start.file),
        wxString::FromUTF8(request.filter), style, wxDefaultPosition, wxDefaultSize, "filedlg");
}

bool CanShowToolkitDialogs()
{
    // Only the exact value 1 means headless. The variable may be unset, so null is tested before a
    // string is made from it.
    const char* headless = std::getenv("MARROWDALE_HEADLESS");
    // Dialogs need a windowed application; a test's console stand-in is none (no downcast to find out).
    return dynamic_cast<wxApp*>(wxAppConsole::GetInstance()) != nullptr &&
           (headless == nullptr || std::string(headless) != "1");
}

IEditorPathChooser& ToolkitPathChooser()
{
    static TToolkitPathChooser chooser;
    return chooser;
}

std::string AskLevelLoadPath(IEditorPathChooser& chooser)
{
    return Ask(chooser, {"Please select a level to load", kLevelFilter, "leveleditor_levelsdir", false});
}

std::string AskLevelSavePath(IEditorPathChooser& chooser)
{
    return Ask(chooser, {"Please select a saving location", kLevelFilter, "leveleditor_levelsdir", true});
}

std::string AskImageLoadPath(IEditorPathChooser& chooser)
{
    return Ask(chooser, {"Please select an image to load", kImageFilter, "leveleditor_imagesdir", false});
}

} // namespace NoNo
