// The tools' side of the real game screen, driven directly: a chosen tool's cursor, click, slider and
// highlighted button; the ring that pulses over a tool's button, or at the script's place without
// one; a choice ends its own tool's ring only.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/hud/ToolButtonsPresenter.h"
#include "game/play/hud/ToolSlider.h"
#include "game/play/rules/LevelPlay.h"
#include "tests/game/play/onhost/PresenterOnHostTest.h"

namespace {

using NoNo::TToolButtonsPresenter;
using Presenter = TToolButtonsPresenter;

const std::vector<std::string> kPicture = {"#.#", ".#.", "#.#"};
constexpr const char* kClick = "slider1.ogg";
constexpr const char* kPulseSound = "highlightbutton2.ogg";

// Adds to the base fixture a way to reach a tool's button and a count of the rings in place. Each
// test starts its own level, so no ring or slider position carries over from one test to the next.
class ToolButtonsPresenterOnHostTest : public playscreentest::TPresenterOnHostTest
{
protected:
    GFX::TIconButtonBlitter& Button(NoNo::S41_Regular& play, const char* tag) const
    {
        // The cast is to a reference, so a blitter of another kind throws std::bad_cast and fails
        // the test. The tag must belong to something already on the screen, since the lookup's
        // result is dereferenced at once.
        return dynamic_cast<GFX::TIconButtonBlitter&>(*play.GetScreen()->FindByTag(tag));
    }

    // The rings of both tools on the screen.
    static int32_t Rings(GFX::TCompositeBlitter& screen)
    {
        int32_t rings = 0;
        // Goes through the screen's direct children. A ring already marked obsolete but still in
        // the list is left out, so one being replaced does not count beside its successor; both
        // tags add to the same sum.
        for (std::size_t i = 0; i < screen.GetChildCount(); ++i)
            if (const GFX::TBlitter* child = screen.GetChild(i);
                !child->IsObsolete() &&
                (child->GetTag() == Presenter::kHandPulseTag || child->GetTag() == Presenter::kHammerPulseTag))
                ++rings;
        return rings;
    }
};

} // namespace

TEST_F(ToolButtonsPresenterOnHostTest, AChosenToolTakesItsCursorSliderAndButton)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    GFX::TBlitter* slider = screen.FindByTag(NoNo::TToolSlider::kTag);
    // This one slider is followed through all the cases, so a choice may hide it or move it but
    // must not put another in its place.
    ASSERT_NE(slider, nullptr);
    using GFX::ButtonState::Disabled;
    using GFX::ButtonState::Normal;
    struct Case
    {
        const char* what;
        int32_t tool;
        bool quiet;
        bool buttonsShowTool;
        const char* cursor;
        // Kept apart from quiet because the two do not simply mirror each other: the owl is chosen
        // with quiet false and still makes no click.
        bool click;
        // The button the slider lies under; none when it has faded away.
        const char* sliderUnder;
        // Disabled marks the tool in use: after the first case the hammer is Disabled and the hand
        // Normal. The owl is neither of the two, so both are Normal, and so they are when the
        // buttons do not show the tool.
        int32_t hand, hammer;
    };
    // One after the other, each from where the one before left the screen.
    const Case cases[] = {
        {"the hammer", NoNo::kToolHammer, false, true, "hammer", true, "hammer", Normal, Disabled},
        {"the hand, chosen by the game", NoNo::kToolHand, true, true, "hand", false, "hand", Disabled, Normal},
        {"the owl, whose professor speaks", NoNo::kToolOwl, false, true, "owl", false, nullptr, Normal, Normal},
        {"the hammer with the mouse buttons as the tools", NoNo::kToolHammer, false, false, "hammer", true, "hammer",
         Normal, Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sounds and cursors are emptied before each choice, otherwise the hammer's click would
        // still be heard in the hand's silent case.
        samples.names.clear();
        control.cursors.clear();
        Presenter::Chosen(&screen, c.tool, c.quiet, c.buttonsShowTool);
        // The slider travels for kMoveMs, and the extra 100 ms let it arrive: the check below asks
        // for the button's exact position, not for one on the way.
        host->RunFramesFor(NoNo::TToolSlider::kMoveMs + 100, false);
        // Comparing the whole list demands exactly one cursor change for a choice; a second one,
        // even to the same cursor, would fail.
        EXPECT_EQ(control.cursors, std::vector<std::string>{c.cursor});
        EXPECT_EQ(samples.Heard(kClick), c.click);
        EXPECT_EQ(slider->IsShown(), c.sliderUnder != nullptr);
        if (c.sliderUnder != nullptr) {
            EXPECT_EQ(slider->GetMotorPosition(), screen.FindByTag(c.sliderUnder)->GetMotorPosition());
        }
        EXPECT_EQ(Button(play, "hand").GetButtonState(), c.hand);
        EXPECT_EQ(Button(play, "hammer").GetButtonState(), c.hammer);
    }

    // Without a screen (between two screens) the cursor and the click still follow the choice.
    samples.names.clear();
    control.cursors.clear();
    // No frames are run after this, so the cursor and the click must both come out of the call
    // itself.
    Presenter::Chosen(nullptr, NoNo::kToolHand, false, true);
    EXPECT_EQ(control.cursors, std::vector<std::string>{"hand"});
    EXPECT_TRUE(samples.Heard(kClick));
}

// The cases share one screen and alternate hand, hammer, hand, hammer, so from the second on each
// Pulse meets the other tool's ring. Counting one ring after every pass shows that a new pulse
// also displaces the ring of the other tool.
TEST_F(ToolButtonsPresenterOnHostTest, ARingPulsesOverTheButtonOrAtItsPlaceWithoutOne)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    const NoNo::TGameScreenPlaces& places = Places();
    // A button not laid out yet covers nothing.
    GFX::TCompositeBlitter unplaced(nullptr, 0, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(5, 5)));
    GFX::TBlitter& hand = Button(play, "hand");
    GFX::TBlitter& hammer = Button(play, "hammer");
    struct Case
    {
        const char* what;
        GFX::TBlitter* button;
        const char* tag;
        GFX::TMyPoint fallback;
        GFX::TMyPoint centre;
    };
    // In the first two cases the button's centre must win over the fallback passed along with it.
    // In the last two the fallback is itself the expected centre, once for a null button and once
    // for one without an extent.
    const Case cases[] = {
        {"over the hand", &hand, Presenter::kHandPulseTag, places.handPulse, Centre(hand.GetCurrentRect())},
        {"over the hammer", &hammer, Presenter::kHammerPulseTag, places.hammerPulse, Centre(hammer.GetCurrentRect())},
        {"no hand button", nullptr, Presenter::kHandPulseTag, places.handPulse, places.handPulse},
        {"a hammer button not laid out", &unplaced, Presenter::kHammerPulseTag, places.hammerPulse, places.hammerPulse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples.names.clear();
        Presenter::Pulse(screen, c.button, c.tag, c.fallback);
        GFX::TBlitter* ring = screen.FindByTag(c.tag);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(samples.Heard(kPulseSound));
        host->RunFramesFor(200, false);
        // The ring was looked up before these 200 ms of frames, so it must outlast them, and it
        // must pulse in place without drifting from its centre.
        EXPECT_EQ(ring->GetMotorPosition(), c.centre);
        EXPECT_EQ(ring->GetDepth(), NoNo::TButtonHighlight::kDepth) << "over the buttons";
        EXPECT_TRUE(ring->IsShown());
        EXPECT_EQ(Rings(screen), 1) << "the next ring takes the place of the one before";
    }
}

TEST_F(ToolButtonsPresenterOnHostTest, AChoiceEndsOnlyItsOwnToolsRing)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    Presenter::Pulse(screen, &Button(play, "hand"), Presenter::kHandPulseTag, Places().handPulse);
    struct Case
    {
        int32_t tool;
        bool ringStays;
    };
    // The order matters: one hand ring is set up before the loop and has to survive the hammer and
    // the owl, because the hand's own choice at the end is what takes it away.
    const Case cases[] = {{NoNo::kToolHammer, true}, {NoNo::kToolOwl, true}, {NoNo::kToolHand, false}};
    for (const Case& c : cases) {
        Presenter::Chosen(&screen, c.tool, false, true);
        // No frame runs between the choice and this lookup, so an ended ring must be out of reach
        // by its tag at once, not only after it has faded.
        EXPECT_EQ(screen.FindByTag(Presenter::kHandPulseTag) != nullptr, c.ringStays) << c.tool;
    }

    // Rings of one tool that came from elsewhere go together; the other tool's stays.
    for (int32_t i = 0; i < 2; ++i)
        NoNo::TButtonHighlight::Show(screen, Places().hammerPulse, Presenter::kHammerPulseTag);
    NoNo::TButtonHighlight::Show(screen, Places().handPulse, Presenter::kHandPulseTag);
    Presenter::ForgetPulse(&screen, Presenter::kHammerPulseTag);
    EXPECT_EQ(screen.FindByTag(Presenter::kHammerPulseTag), nullptr);
    EXPECT_EQ(Rings(screen), 1);
    Presenter::ForgetPulse(nullptr, Presenter::kHandPulseTag);
    host->RunFramesFor(100, false);
    EXPECT_EQ(Rings(screen), 1) << "without a screen nothing goes";
}
