// The engine's test screen as the game shows it, with its name field, on the real host: what is
// typed goes through the host's event pump, as a developer's keys do.

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/screens/EngineTestScreen.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"

namespace {

const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc"};

class EngineTestScreenOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    EngineTestScreenOnHostTest() : THostOnFakeClockTest("enginetestscreen-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\enginetestscreentest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        // The test keeps its own shared pointer to the screen, so it can ask for blitters while
        // the manager runs the same object. The checks follow ApplySwitch, which brings the
        // started state in, and the frame drawn last gives the first click a laid out screen.
        screen = std::make_shared<NoNo::TEngineTestScreen>();
        Manager().Start(screen);
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), screen);
        ASSERT_NE(screen->GetScreen(), nullptr);
        host->DoFrame(true, false, false);
    }

    // The test's reference goes before the host stops, so that this pointer does not keep the
    // screen alive longer than the host it was built on.
    void TearDown() override
    {
        screen.reset();
        StopHost();
    }

    void Pump(SDL_Event event)
    {
        // SDL copies the event into its queue, so the address of the local copy is enough. The
        // result is 0 when the event was queued.
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
        host->DoFrame(false, false, false);
    }

    void ClickOn(GFX::TBlitter& blitter) { Pump(testsupport::LeftPressAtMiddle(blitter.GetCurrentRect())); }

    void Type(char c)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        // Both the key symbol and the character are set, as for a real key. The cast through
        // unsigned char stops sign extension: the byte 0xFC becomes 0x00FC and not 0xFFFC where
        // char is signed.
        event.key.keysym.sym = SDLKey(c);
        event.key.keysym.unicode = Uint16(static_cast<unsigned char>(c));
        Pump(event);
    }

    GFX::TLCDBlitter& Counter() { return *screen->GetLCDBlitter("lcdtester"); }
    GFX::TEditBlitter& NameField() { return *screen->GetTypedBlitter<GFX::TEditBlitter>("testedit"); }

    std::shared_ptr<NoNo::TEngineTestScreen> screen;
};

TEST_F(EngineTestScreenOnHostTest, TheKeysOnItsHelpLineDriveTheCounterAndTheGems)
{
    ASSERT_EQ(Counter().GetValue(), 1234);
    struct Step
    {
        char key;
        int32_t counter;
    };
    // The steps build on each other, so their order matters: 1234 + 1 = 1235, back to 1234, + 123
    // = 1357, and back again. "o" follows "d" and leaves the counter at 0.
    const Step steps[] = {{'q', 1235}, {'a', 1234}, {'w', 1357}, {'s', 1234}, {'e', 12345678}, {'d', 0}, {'o', 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Type(step.key);
        EXPECT_EQ(Counter().GetValue(), step.counter);
    }
    // "d" and "o" fade the gems.
    for (const char* gem : {"g1", "g2", "g3"})
        EXPECT_NE(screen->GetDIBBlitter(gem)->GetAlphaFader(), nullptr) << gem;
    EXPECT_EQ(NameField().GetText(), NoNo::TEngineTestScreen::GetDefaultName());
}

TEST_F(EngineTestScreenOnHostTest, TheNameFieldTakesTheKeysOnlyUntilAClickElsewhere)
{
    ClickOn(NameField());
    ASSERT_TRUE(NameField().IsEditing());
    Type('q');
    EXPECT_EQ(NameField().GetText(), NoNo::TEngineTestScreen::GetDefaultName() + "q");
    // The counter staying at 1234 shows that the key went to the field alone; unedited, the same
    // "q" raises it to 1235, as the end of this test checks.
    EXPECT_EQ(Counter().GetValue(), 1234);

    ClickOn(*screen->GetBlitter("heading"));
    EXPECT_FALSE(NameField().IsEditing());
    Type('q');
    EXPECT_EQ(Counter().GetValue(), 1235);
    EXPECT_EQ(NameField().GetText(), NoNo::TEngineTestScreen::GetDefaultName() + "q");
}

} // namespace
