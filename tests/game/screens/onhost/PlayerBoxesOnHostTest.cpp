// The main menu's boxes that speak to one player, on the real game host with the game's data: the
// new player's name as it is typed, and the question whether to resume the puzzle left unfinished.
#include <gtest/gtest.h>
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/BlitSurface.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/PlayerNameRules.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/KeyPressEvent.h"

namespace {

using menutest::SaveScreenshot;

const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-pages.krc"};

// The words of a text, whatever lines it was wrapped into.
std::string Words(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

class PlayerBoxesOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    PlayerBoxesOnHostTest() : THostOnFakeClockTest("playerboxes-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\playerboxestest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        NoNo::StartNewGameRun();
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        NoNo::FlowScreenMakers().templeSelection = [](uint32_t) { return std::make_shared<NoNo::TEngineTestScreen>(); };
    }

    void TearDown() override
    {
        NoNo::FlowScreenMakers().templeSelection = nullptr;
        host.reset();
        GFX::CollectDeferredStates();
        progress.reset();
        NoNo::StartNewGameRun();
        SDL_Quit();
        m_toolkit.reset();
    }

    void Type(const std::string& text)
    {
        for (const char c : text) {
            SDL_Event event = testsupport::KeyPressOf(c);
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            host->ProcessEvents();
            host->DoFrame(false, false, false);
        }
    }

    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }

    // The state on top once the menu's switches have taken effect.
    template <class T> T* Current() { return dynamic_cast<T*>(Manager().GetCurrentState().get()); }

    std::unique_ptr<NoNo::TGameProgress> progress;
};

} // namespace

// The name keeps its letters as they are typed, and typing stops where the name would grow too long
// instead of the name being refused on Return.
TEST_F(PlayerBoxesOnHostTest, TheNewPlayersNameIsTakenAsTypedUpToItsLongestLength)
{
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    Manager().Start(menu);
    ApplySwitch();
    ApplySwitch();
    auto* box = Current<NoNo::S4_AddNewPlayer>();
    ASSERT_NE(box, nullptr);
    auto* field = box->GetTypedBlitter<GFX::TEditBlitter>("namefield");
    ASSERT_NE(field, nullptr);
    Type("Maximilian-Alexander Von Hohenberg");
    const std::string kept = "Maximilian-Alexander Von";
    ASSERT_EQ(kept.size(), NoNo::kMaxPlayerNameLength);
    EXPECT_EQ(field->GetText(), kept);
    // The caret after the last letter stands inside the field.
    host->RunFramesFor(100, false);
    const GFX::TMyRect frame = field->GetBackground().GetCurrentRect();
    ASSERT_NE(field->GetCaret(), nullptr);
    const GFX::TMyRect caret = field->GetCaret()->GetCurrentRect();
    EXPECT_LE(caret.origin.x + caret.width, frame.origin.x + frame.width);
    SaveScreenshot(*host->GetScreenSurface(), "s4_addnewplayer_long_name-" + Size());

    Type("\r");
    ApplySwitch();
    ASSERT_EQ(progress->GetProfiles().size(), 1u);
    EXPECT_EQ(progress->GetPlayerName(), kept);
}

// The resume box says how the puzzle was left, and its buttons speak in the font of every other button.
TEST_F(PlayerBoxesOnHostTest, TheResumeBoxSaysHowThePuzzleWasLeft)
{
    progress->AddProfile("Ada");
    NoNo::TProfileState& ada = *progress->GetCurrentProfile();
    ada.firstTutorialDone = 1;
    ada.suspendedLevel = 3;
    struct Case
    {
        const char* how;
        bool putAsideThisRun;
        const char* message;
    };
    const Case cases[] = {
        {"closed", false, "The game was closed while you were solving a puzzle."},
        {"menu", true, "You left a puzzle unfinished."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::ofstream(progress->GetSuspendedGamePath()) << "suspended";
        if (c.putAsideThisRun)
            NoNo::CurrentGameRun().puzzlesPutAside.insert("Ada");
        auto menu = std::make_shared<NoNo::S3_MainMenu>();
        if (Manager().GetCurrentState())
            Manager().GetCurrentState()->ChangeState(menu);
        else
            Manager().Start(menu);
        ApplySwitch();
        menu->OnCommand(GFX::TUserInteractionEvent{}, "quest");
        ApplySwitch();
        auto* box = Current<GFX::S503_ChoiceBox>();
        ASSERT_NE(box, nullptr);
        host->RunFramesFor(500, false);
        const std::string message = box->GetFontBlitter("message")->GetText();
        EXPECT_EQ(Words(message).rfind(Words(c.message), 0), 0u) << message;
        SaveScreenshot(*host->GetScreenSurface(), std::string("s3_resume_") + c.how + "-" + Size());
        const std::string menuFont = menu->GetTextAndIconButtonBlitter("quest")->GetCaption().GetFontResourceName();
        for (const char* tag : {"mr_choice1", "mr_choice2"})
            EXPECT_EQ(box->GetTextAndIconButtonBlitter(tag)->GetCaption().GetFontResourceName(), menuFont) << tag;
        box->OnCommand(GFX::TUserInteractionEvent{}, "mr_choice2");
        ApplySwitch();
    }
}
