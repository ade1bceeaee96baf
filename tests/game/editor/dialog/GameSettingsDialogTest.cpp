// The level settings dialog on a real display: filled from a level's settings, edited as a developer
// edits it, stored into the level only with OK and only with values the game can play; a picture of
// each page with MARROWDALE_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/MessageBox.h"
#include "game/editor/GameSettingsDialog.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/model/Board.h"
#include "game/model/LevelSettings.h"
#include "tests/game/editor/dialog/WxDialogTest.h"
#include "tests/support/RecordedMessageBoxes.h"

namespace {

// Each test gets a fresh dialog without a parent and reaches its controls by their numeric ids, as
// the dialog has no named access to them. The modal loop is never entered: the tests call
// FillFrom, Confirm and ReadInto themselves.
class GameSettingsDialogTest : public editordialogtest::WxDialogTest
{
protected:
    void SetUp() override
    {
        // Made with new and never deleted here: a toolkit window is ended through Destroy.
        dialog = new TGameSettingsDialog(nullptr, "Game Settings", wxSize(400, 1000));
        boxes.Clear();
    }

    void TearDown() override
    {
        dialog->Destroy();
        // Destroy only marks a top-level window for deletion; the idle step carries it out, so
        // that no dialog is left over for the next test.
        wxTheApp->ProcessIdle();
    }

    // A missing id and a control of another class both give null here, and the failed check prints
    // the id.
    template <class T> T& Control(int id)
    {
        T* control = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    void Settle()
    {
        // One round is not enough, as handling an event can queue others, such as the painting
        // after a layout.
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
        }
    }

    // The dialog's client area as a PNG in the screenshot folder, when one is set.
    void SaveScreenshot(const std::string& name)
    {
        const char* folder = std::getenv("MARROWDALE_SCREENSHOT_DIR");
        // Without the variable, or with an empty one, the tests run the same and write no
        // pictures.
        if (folder == nullptr || *folder == '\0')
            return;
        std::filesystem::create_directories(folder);
        const wxSize size = dialog->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        // The pixels come from the window as it stands on the display, so it has to be shown and
        // settled before this is called.
        wxClientDC screen(dialog);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        // The bitmap has to be released from the drawing context before it can be used for
        // anything else, saving included.
        memory.SelectObject(wxNullBitmap);
        EXPECT_TRUE(bitmap.SaveFile(std::string(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    TGameSettingsDialog* dialog = nullptr;
    testsupport::TRecordedMessageBoxes boxes;
};

TEST_F(GameSettingsDialogTest, TheDialogShowsTheLevelAndStoresWhatWasEdited)
{
    NoNo::TLevelSettings settings;
    settings.GameMode = NoNo::gmS46_EvaporatingHints;
    settings.TrapAutosolveMode = NoNo::taAutoSolveNextField;
    settings.TotalTime = 480;
    settings.RowCombosOn = 1;
    settings.RowComboMode = 1;
    // No control shows this value, which makes it the probe for what storing leaves alone.
    settings.UnlistedValue = 4321;
    dialog->FillFrom(settings);
    dialog->Show();
    Settle();
    EXPECT_EQ(Control<wxChoice>(10029).GetStringSelection(), "gmS46_EvaporatingHints");
    EXPECT_EQ(Control<wxChoice>(10040).GetStringSelection(), "taAutoSolveNextField");
    EXPECT_EQ(Control<wxTextCtrl>(10002).GetValue(), "480");
    EXPECT_TRUE(Control<wxCheckBox>(10010).GetValue());
    EXPECT_EQ(Control<wxRadioBox>(10024).GetSelection(), 1);
    SaveScreenshot("settings-dialog-general");
    auto& notebook = Control<wxNotebook>(10030);
    notebook.SetSelection(1);
    // The page just turned to needs its events handled, or the picture would catch it before it is
    // painted.
    Settle();
    SaveScreenshot("settings-dialog-combos");
    notebook.SetSelection(2);
    Settle();
    SaveScreenshot("settings-dialog-generator");

    // A developer's edits: a number followed by letters keeps the number, letters alone give 0.
    Control<wxTextCtrl>(10002).SetValue("600");
    Control<wxTextCtrl>(10001).SetValue("abc");
    Control<wxTextCtrl>(10003).SetValue("35 points");
    Control<wxCheckBox>(10017).SetValue(true);
    Control<wxRadioBox>(10028).SetSelection(1);
    Control<wxChoice>(10029).SetStringSelection("gmS44_Collapse");
    Control<wxTextCtrl>(10036).SetValue("40");

    // The field the dialog does not show stays as it was.
    ASSERT_TRUE(dialog->Confirm());
    EXPECT_EQ(dialog->GetReturnCode(), TGameSettingsDialog::kOkResult);
    // Starts as a copy of the level, since ReadInto writes only what the dialog shows: 4321 can
    // survive only by being left alone.
    NoNo::TLevelSettings stored = settings;
    dialog->ReadInto(stored);
    EXPECT_EQ(stored.TotalTime, 600);
    EXPECT_EQ(stored.ScorePerGem, 0);
    EXPECT_EQ(stored.ScorePerTrap, 35);
    EXPECT_EQ(stored.AllInfoCombosOn, 1);
    EXPECT_EQ(stored.RowMode, 1);
    EXPECT_EQ(stored.GameMode, NoNo::gmS44_Collapse);
    // The choice was not touched after filling, so its name must turn back into the same value.
    EXPECT_EQ(stored.TrapAutosolveMode, NoNo::taAutoSolveNextField);
    EXPECT_EQ(stored.MinFillRate, 40);
    EXPECT_EQ(stored.UnlistedValue, 4321);
}

TEST_F(GameSettingsDialogTest, ValuesTheGameCannotPlayKeepTheDialogOpenWithAMessage)
{
    dialog->FillFrom(NoNo::TLevelSettings());
    dialog->Show();
    Settle();
    struct Case
    {
        int id;
        const char* text;
    };
    // A negative total time, a fill rate of 101 and a -1 in the neighbouring field.
    const Case cases[] = {{10002, "-30"}, {10036, "101"}, {10037, "-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled anew each time, so that the value under test is the only bad one.
        dialog->FillFrom(NoNo::TLevelSettings());
        Control<wxTextCtrl>(c.id).SetValue(c.text);
        boxes.Clear();
        // Reset to a known value, so that the check below shows that a refusal sets no result.
        dialog->SetReturnCode(0);
        EXPECT_FALSE(dialog->Confirm());
        EXPECT_EQ(dialog->GetReturnCode(), 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
    }
    dialog->FillFrom(NoNo::TLevelSettings());
    // Here two fields are refused as a pair: the 6 in the first is greater than the 5 in the
    // second.
    Control<wxTextCtrl>(10034).SetValue("6");
    Control<wxTextCtrl>(10035).SetValue("5");
    EXPECT_FALSE(dialog->Confirm());
}

TEST_F(GameSettingsDialogTest, AModeWithoutANameIsShownEmptyAndStoredAsZero)
{
    NoNo::TLevelSettings settings;
    settings.GameMode = 9;
    dialog->FillFrom(settings);
    EXPECT_EQ(Control<wxChoice>(10029).GetStringSelection(), "");
    NoNo::TLevelSettings stored;
    // Starts at 9 and not at the default, so the 0 afterwards must have been written by ReadInto.
    stored.GameMode = 9;
    dialog->ReadInto(stored);
    EXPECT_EQ(stored.GameMode, 0);
}

// The editor's "options": the dialog run by the test stands in for the modal loop; OK stores into the
// board, any other result leaves it.
TEST_F(GameSettingsDialogTest, TheEditorStoresOnlyWhenTheDialogEndsWithOk)
{
    NoNo::S32_LevelEditor editor(NoNo::ToolkitPathChooser());
    // No board is loaded yet, so even an OK has nothing to store into.
    EXPECT_FALSE(editor.EditGameSettings([](TGameSettingsDialog&) { return TGameSettingsDialog::kOkResult; }));
    auto board = std::make_shared<NoNo::TBoard>();
    board->Resize(5, 5);
    editor.ReplaceBoard(board);
    const auto edit = [](int result) {
        return [result](TGameSettingsDialog& shown) {
            dynamic_cast<wxTextCtrl*>(shown.FindWindow(10002))->SetValue("999");
            return result;
        };
    };
    EXPECT_FALSE(editor.EditGameSettings(edit(TGameSettingsDialog::kCancelResult)));
    EXPECT_EQ(board->GetSettings().TotalTime, NoNo::TLevelSettings().TotalTime);
    // The toolkit's own cancel code differs in name from the dialog's, and must count as a refusal
    // too.
    EXPECT_FALSE(editor.EditGameSettings(edit(wxID_CANCEL)));
    EXPECT_TRUE(editor.EditGameSettings(edit(TGameSettingsDialog::kOkResult)));
    EXPECT_EQ(board->GetSettings().TotalTime, 999);
    wxTheApp->ProcessIdle();
}

} // namespace
