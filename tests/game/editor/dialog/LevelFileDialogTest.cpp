// The editor's file dialogs as the toolkit makes them on a real display: open or save (asking before
// a file is overwritten), the filter, and the folder they start in.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/init.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/editor/LevelFileDialogs.h"
#include "platform/Folders.h"
#include "tests/game/editor/dialog/WxDialogTest.h"
#include "tests/support/TempFolder.h"

namespace {

// Remembers what the editor asks, so that the real requests make the dialogs.
class RecordingChooser final : public NoNo::IEditorPathChooser
{
public:
    // The remembered path is not looked at: the tests hand it to the dialog themselves.
    std::string ChoosePath(const NoNo::TPathRequest& request, const std::string&) override
    {
        asked = request;
        // An empty path is how a cancelled choice looks, so the asking function ends without a
        // file.
        return std::string();
    }

    NoNo::TPathRequest asked;
};

// The native chooser's own answers, read from the toolkit underneath (loaded with the window
// library): its action (0 open, 1 save, 2 choose a folder) and whether it asks before overwriting.
int NativeAction(const wxFileDialog& dialog)
{
    using Getter = int (*)(void*);
    // Looked up by name among the libraries already loaded, so the test needs neither the headers
    // of GTK nor a link to it.
    const auto get = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_action"));
    // -1 is none of the actions, so a function that is not found fails the comparison instead of
    // passing unnoticed.
    return get != nullptr ? get(dialog.GetHandle()) : -1;
}

int NativeOverwritePrompt(const wxFileDialog& dialog)
{
    using Getter = int (*)(void*);
    const auto get = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_do_overwrite_confirmation"));
    // Here too -1 matches neither yes nor no.
    return get != nullptr ? get(dialog.GetHandle()) : -1;
}

class LevelFileDialogTest : public editordialogtest::WxDialogTest
{
protected:
    // The request the editor makes for `ask`.
    template <class Ask> NoNo::TPathRequest RequestOf(Ask ask)
    {
        // The editor's real asking function runs against the recorder, so the dialogs are tested
        // with the request it truly makes and not with one written out here.
        RecordingChooser chooser;
        EXPECT_EQ(ask(chooser), "");
        return chooser.asked;
    }

    static std::string Text(const wxString& text) { return std::string(text.utf8_str()); }

    static std::string WithoutSlash(std::string folder)
    {
        // Stops at one character, so that the root folder "/" is not cut down to nothing.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }

    // The order of these members counts: the folder must exist before its path goes into HOME, and
    // being destroyed in reverse order, the variable ends before the folder does.
    testsupport::TempFolder home{"dialog-home"};
    testsupport::ScopedEnvironment homeVariable{"HOME", home.Path()};
    testsupport::TempFolder levels{"dialog-levels"};
};

TEST_F(LevelFileDialogTest, TheSavingLocationIsASaveDialogForLevelsThatAsksBeforeOverwriting)
{
    const NoNo::TPathRequest request = RequestOf(NoNo::AskLevelSavePath);
    EXPECT_EQ(request.setting, "leveleditor_levelsdir");
    const std::string remembered = levels.Path() + "temple3.lv";
    std::ofstream(remembered) << "level\n";

    const std::unique_ptr<wxFileDialog> dialog = NoNo::CreateLevelEditorFileDialog(request, remembered);
    EXPECT_EQ(dialog->GetMessage(), "Please select a saving location");
    EXPECT_EQ(dialog->GetWildcard(), "*.lv");
    EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
    EXPECT_TRUE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
    // The flags above only tell what the toolkit was asked for; the native chooser tells what the
    // player gets.
    EXPECT_EQ(NativeAction(*dialog), 1);
    EXPECT_EQ(NativeOverwritePrompt(*dialog), 1);
    EXPECT_EQ(Text(dialog->GetDirectory()), WithoutSlash(levels.Path()));
    EXPECT_EQ(Text(dialog->GetFilename()), "temple3.lv");
}

TEST_F(LevelFileDialogTest, TheDialogsOpenWhereTheLastFileWasChosenElseInThePlayersHome)
{
    struct Case
    {
        const char* what;
        std::string remembered;
        std::string folder;
        std::string file;
    };
    const std::string levelFile = levels.Path() + "mine.lv";
    std::ofstream(levelFile) << "level\n";
    // The folder decides, not the file: "new.lv" does not exist, yet its folder does, so both
    // folder and name are used. When the folder is gone the name is dropped with it. The program's
    // own folder counts as no choice at all and leads to the home folder.
    const Case cases[] = {
        {"a level chosen before", levelFile, levels.Path(), "mine.lv"},
        {"a level not saved yet in a folder that is there", levels.Path() + "new.lv", levels.Path(), "new.lv"},
        {"the program's folder, as the setting starts", platform::GetExecutableFolder(), home.Path(), ""},
        {"nothing", "", home.Path(), ""},
        {"a folder that is gone", levels.Path() + "gone/old.lv", home.Path(), ""},
    };
    // All three questions go through the same cases, as they share the rule for where a dialog
    // opens and differ in message, filter and direction.
    for (const auto& ask : {NoNo::AskLevelSavePath, NoNo::AskLevelLoadPath, NoNo::AskImageLoadPath}) {
        const NoNo::TPathRequest request = RequestOf(ask);
        SCOPED_TRACE(request.message);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::unique_ptr<wxFileDialog> dialog = NoNo::CreateLevelEditorFileDialog(request, c.remembered);
            EXPECT_EQ(Text(dialog->GetDirectory()), WithoutSlash(c.folder));
            EXPECT_EQ(Text(dialog->GetFilename()), c.file);
            EXPECT_EQ(NativeAction(*dialog), request.save ? 1 : 0);
            // Only a saving dialog asks before overwriting; one that opens a file has nothing to
            // overwrite.
            EXPECT_EQ(dialog->HasFlag(wxFD_OVERWRITE_PROMPT), request.save);
        }
    }
}

TEST_F(LevelFileDialogTest, LevelsAndImagesHaveTheirFilters)
{
    const NoNo::TPathRequest load = RequestOf(NoNo::AskLevelLoadPath);
    const std::unique_ptr<wxFileDialog> levelDialog = NoNo::CreateLevelEditorFileDialog(load, "");
    EXPECT_EQ(levelDialog->GetMessage(), "Please select a level to load");
    EXPECT_EQ(levelDialog->GetWildcard(), "*.lv");
    EXPECT_TRUE(levelDialog->HasFlag(wxFD_OPEN));

    const NoNo::TPathRequest image = RequestOf(NoNo::AskImageLoadPath);
    // Pictures have a setting of their own, so choosing one does not change where the level
    // dialogs open.
    EXPECT_EQ(image.setting, "leveleditor_imagesdir");
    const std::unique_ptr<wxFileDialog> imageDialog = NoNo::CreateLevelEditorFileDialog(image, "");
    EXPECT_EQ(imageDialog->GetMessage(), "Please select an image to load");
    // Each filter is a pair of description and pattern, joined by bars; the level filter above is
    // a bare pattern.
    EXPECT_EQ(imageDialog->GetWildcard(),
              "JPG files (*.jpg)|*.jpg|GIF files (*.gif)|*.gif|PNG files (*.png)|*.png|BMP files (*.bmp)|*.bmp");
}

} // namespace
