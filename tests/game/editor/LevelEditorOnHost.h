#pragma once

// The level editor on the real game host (dummy video driver) with the generated data set: the host,
// the editor started on it, and the hands that make boards, click fields and type keys. Files are
// chosen by a test chooser in place of the toolkit's dialogs.

#include <gtest/gtest.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <SDL/SDL.h>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/editor/S33_LevelEditor_CreateNewScreen.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/TempleIndex.h"
#include "game/screens/LevelEditorFlag.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/ScopedHooks.h"

namespace editortest {

inline const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
inline const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                               "resources-frontend.krc"};

// Answers the editor's file questions with the paths the test lines up; an empty answer is a cancel.
class TestPathChooser final : public NoNo::IEditorPathChooser
{
public:
    std::string ChoosePath(const NoNo::TPathRequest& request, const std::string&) override
    {
        asked.push_back(request.message);
        if (answers.empty())
            return std::string();
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<std::string> answers;
    std::vector<std::string> asked;
};

// The game control as far as the editor reaches it: the editor flag.
class TestGameControl final : public testsupport::ScopedRegistration<GFX::IGameControl>,
                              public NoNo::ILevelEditorFlagHolder
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string&) override {}
    std::string GetPlayerName() const override { return std::string(); }
    void SetEditorFlag() override { flag = true; }
    bool IsEditorFlagSet() const override { return flag; }

    bool flag = false;
};

class LevelEditorOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    LevelEditorOnHostTest() : THostOnFakeClockTest("leveleditor-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\leveleditortest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        templeIndex = std::make_unique<NoNo::TTempleIndex>(kDataFolder);
    }

    void TearDown() override
    {
        editor.reset();
        host.reset();
        GFX::CollectDeferredStates();
        templeIndex.reset();
        SDL_Quit();
        m_toolkit.reset();
    }

    void StartEditor()
    {
        editor = std::make_shared<NoNo::S32_LevelEditor>(chooser);
        Manager().Start(editor);
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), editor);
        ASSERT_NE(editor->GetScreen(), nullptr);
    }

    void Command(const std::string& command, bool ctrl = false)
    {
        GFX::TUserInteractionEvent event;
        event.ctrl = ctrl;
        editor->OnCommand(event, command);
    }

    // The new-board question answered with the two texts.
    void MakeBoard(const std::string& width, const std::string& height)
    {
        Command("new");
        ApplySwitch();
        auto* question = dynamic_cast<NoNo::S33_LevelEditor_CreateNewScreen*>(Manager().GetCurrentState().get());
        ASSERT_NE(question, nullptr);
        question->GetTypedBlitter<GFX::TEditBlitter>("widthedit")->SetText(width);
        question->GetTypedBlitter<GFX::TEditBlitter>("heightedit")->SetText(height);
        question->OnCommand(GFX::TUserInteractionEvent(), "mr_ok");
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), editor);
    }

    void Click(int32_t x, int32_t y, Uint8 button)
    {
        const NoNo::TBoard& board = *editor->GetBoard();
        const GFX::TMyPoint centre = LayoutOf(board).GetFieldCentre(x, y);
        for (SDL_Event& event : testsupport::ClickEvents(centre.x, centre.y, button))
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    void Type(char letter)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLKey(letter);
        event.key.keysym.unicode = Uint16(letter);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    NoNo::TFieldState State(int32_t x, int32_t y) const { return editor->GetBoard()->GetField(x, y)->GetState(); }

    std::string Text(const char* tag) { return editor->GetFontBlitter(tag, true)->GetText(); }

    // The board's states column by column, for comparing boards.
    static std::vector<NoNo::TFieldState> States(const NoNo::TBoard& board)
    {
        std::vector<NoNo::TFieldState> states;
        board.ForEachField(
            [&](const std::shared_ptr<NoNo::TBoardField>& field) { states.push_back(field->GetState()); });
        return states;
    }

    int32_t CountTagged(const std::string& tag)
    {
        int32_t count = 0;
        GFX::TCompositeBlitter* screen = editor->GetScreen();
        for (std::size_t i = 0; i < screen->GetChildCount(); ++i)
            count += screen->GetChild(i)->GetTag() == tag && !screen->GetChild(i)->IsObsolete() ? 1 : 0;
        return count;
    }

    std::unique_ptr<NoNo::TTempleIndex> templeIndex;
    // Before the editor, which asks it.
    TestPathChooser chooser;
    std::shared_ptr<NoNo::S32_LevelEditor> editor;
};

} // namespace editortest
