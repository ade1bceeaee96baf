// What the player sees of three things on the game screen of a regular level: the tool buttons show
// which tool is chosen, however it was chosen; the pot of a spent glue portion fades away evenly over
// a second; the temple's carving, come out at the level's end, shows behind the tally's rows.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/play/effects/GluePotFade.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tally/TempleCarving.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/LeftClickEvents.h"

namespace {

using menutest::SaveScreenshot;

// A field is a gem where the picture has '#'; (0, 0) is a gem.
const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

class LevelLooksOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    void TearDown() override
    {
        m_watch.reset();
        m_main.reset();
        TGameHostTest::TearDown();
        m_progress.reset();
    }

    // A level of the quest in the temple of the solved count, entered on the game screen.
    NoNo::S41_Regular& EnterLevel(int32_t levelsSolved = 3)
    {
        return StartQuestLevel(
            kPicture, {.index = levelsSolved, .totalTime = 900, .player = [levelsSolved](NoNo::TProfileState& ada) {
                           ada.levelsSolved = levelsSolved;
                           // Every explanation was read before: the professor stays away.
                           ada.helpCounts.assign(16, 1);
                       }});
    }

    GFX::TBlitter* Find(const char* tag) const { return host->GetBlitManager()->FindByTag(tag); }
    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }

    // A mouse button as the main loop hands it over, at the point.
    void Press(uint8_t button, GFX::TMyPoint at)
    {
        for (SDL_Event& event : testsupport::ClickEvents(at.x, at.y, button))
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
        // Longer than the wheel's repeat guard.
        host->RunFramesFor(500, false);
    }

    GFX::TMyPoint CentreOf(const char* tag)
    {
        GFX::TBlitter* element = Find(tag);
        EXPECT_NE(element, nullptr) << tag;
        if (element == nullptr)
            return {};
        const GFX::TMyRect rect = element->GetCurrentRect();
        return {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }

    // The drawn pixel at the point, as the player sees it.
    uint32_t PixelAt(GFX::TMyPoint at) const
    {
        GFX::TBlitSurface& surface = *host->GetScreenSurface();
        uint32_t pixel = 0;
        std::memcpy(&pixel, surface.GetBits() + std::size_t(at.y) * surface.GetPitch() + std::size_t(at.x) * 4, 4);
        return pixel & 0xFFFFFFu;
    }

    std::unique_ptr<GFX::TTrackableListener> m_watch;
};

enum class TChoice
{
    ButtonClick,
    RightButton,
    Wheel,
};

const char* Name(TChoice choice)
{
    switch (choice) {
    case TChoice::ButtonClick:
        return "button click";
    case TChoice::RightButton:
        return "right button";
    case TChoice::Wheel:
        return "wheel";
    }
    return "?";
}

} // namespace

TEST_F(LevelLooksOnHostTest, TheChosenToolsButtonWearsItsHighlightedLookWhicheverWayItWasChosen)
{
    NoNo::S41_Regular& play = EnterLevel();
    auto* hand = dynamic_cast<GFX::TIconButtonBlitter*>(Find("hand"));
    auto* hammer = dynamic_cast<GFX::TIconButtonBlitter*>(Find("hammer"));
    auto* owl = dynamic_cast<GFX::TIconButtonBlitter*>(Find("hintbutton"));
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(owl, nullptr);
    // A field away from the buttons, for the right button and the wheel.
    const GFX::TMyPoint board = LayoutOf(play.GetBoard()).GetFieldCentre(2, 2);

    struct Case
    {
        TChoice choice;
        // The button clicked, for a button click.
        const char* button;
        int32_t tool;
    };
    const Case cases[] = {
        {TChoice::ButtonClick, "hammer", NoNo::kToolHammer},  {TChoice::RightButton, nullptr, NoNo::kToolHand},
        {TChoice::RightButton, nullptr, NoNo::kToolHammer},   {TChoice::Wheel, nullptr, NoNo::kToolHand},
        {TChoice::Wheel, nullptr, NoNo::kToolHammer},         {TChoice::ButtonClick, "hand", NoNo::kToolHand},
        {TChoice::ButtonClick, "hintbutton", NoNo::kToolOwl}, {TChoice::ButtonClick, "hand", NoNo::kToolHand},
    };
    auto expectLooks = [&](int32_t tool, const std::string& after) {
        EXPECT_EQ(play.GetBoard().GetCurrentTool(), tool) << after;
        EXPECT_EQ(hand->GetButtonState(),
                  tool == NoNo::kToolHand ? GFX::ButtonState::Disabled : GFX::ButtonState::Normal)
            << "hand after " << after;
        EXPECT_EQ(hammer->GetButtonState(),
                  tool == NoNo::kToolHammer ? GFX::ButtonState::Disabled : GFX::ButtonState::Normal)
            << "hammer after " << after;
        if (tool != NoNo::kToolOwl) {
            EXPECT_EQ(owl->GetButtonState(), GFX::ButtonState::Normal) << "owl after " << after;
        }
    };
    expectLooks(NoNo::kToolHand, "the screen was built");
    SaveScreenshot(*host->GetScreenSurface(), "s41_tools_hand-" + Size());
    for (const Case& c : cases) {
        switch (c.choice) {
        case TChoice::ButtonClick:
            Press(SDL_BUTTON_LEFT, CentreOf(c.button));
            break;
        case TChoice::RightButton:
            Press(SDL_BUTTON_RIGHT, board);
            break;
        case TChoice::Wheel:
            Press(SDL_BUTTON_WHEELDOWN, board);
            break;
        }
        expectLooks(c.tool, std::string(Name(c.choice)) + (c.button != nullptr ? std::string(" on ") + c.button : ""));
        if (c.choice == TChoice::ButtonClick && c.tool == NoNo::kToolHammer)
            SaveScreenshot(*host->GetScreenSurface(), "s41_tools_hammer-" + Size());
        if (c.tool == NoNo::kToolOwl)
            SaveScreenshot(*host->GetScreenSurface(), "s41_tools_owl-" + Size());
    }

    // The chosen tool's button takes no click: a second click on the hand leaves the hand chosen.
    Press(SDL_BUTTON_LEFT, CentreOf("hand"));
    expectLooks(NoNo::kToolHand, "a click on the chosen hand");
}

TEST_F(LevelLooksOnHostTest, TheChosenToolsButtonIsLeftAloneWhileTheRightButtonSwitchesTheTools)
{
    NoNo::S41_Regular& play = StartQuestLevel(kPicture, {.totalTime = 900, .player = [](NoNo::TProfileState& ada) {
                                                             ada.levelsSolved = 3;
                                                             ada.rightMouseButtonOption = 1;
                                                         }});
    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    host->RunFramesFor(400, false);
    for (const char* tag : {"hand", "hammer"}) {
        auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(Find(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetButtonState(), GFX::ButtonState::Normal) << tag;
    }
}

TEST_F(LevelLooksOnHostTest, ASpentGluePortionsPotFadesAwayEvenlyOverOneSecond)
{
    NoNo::S41_Regular& play = EnterLevel();
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    ASSERT_GT(glue, 1);
    auto* pot = dynamic_cast<GFX::TDIBBlitter*>(Find(("glue" + std::to_string(glue - 1)).c_str()));
    ASSERT_NE(pot, nullptr);
    ASSERT_EQ(pot->GetAlpha(), 1.0f);

    // The pot's alpha in every frame drawn while the glue mends the gem, from the start of its fade.
    struct TSample
    {
        int64_t ms;
        float alpha;
    };
    std::vector<TSample> samples;
    GFX::TMyTime fadeStart, fadeEnd;
    const GFX::TTimeIntervalFactorizer* before = pot->GetAlphaFader();
    m_watch = std::make_unique<GFX::TTrackableListener>();
    host->ConnectFrameListener(m_watch.get(), [&] {
        if (fadeStart == GFX::TMyTime()) {
            GFX::TTimeIntervalFactorizer* fader = pot->GetAlphaFader();
            if (fader == nullptr || fader == before)
                return;
            fadeStart = fader->GetStart();
            fadeEnd = fader->GetEnd();
        }
        samples.push_back({GFX::TMyTime::Minus(GFX::TMyTime::Now(), fadeStart).ToMilliseconds(), pot->GetAlpha()});
    });
    play.GetPlay().SelectTool(NoNo::kToolHammer, true);
    const GFX::TMyPoint gem = LayoutOf(play.GetBoard()).GetFieldCentre(0, 0);
    play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
    play.GetPlay().OnMouseUp();
    host->RunFramesFor(1500, false);
    m_watch.reset();
    ASSERT_EQ(play.GetPlay().GetProgress().glueLeft, glue - 1);
    ASSERT_NE(fadeStart, GFX::TMyTime()) << "the pot fades";
    EXPECT_EQ(GFX::TMyTime::Minus(fadeEnd, fadeStart).ToMilliseconds(), NoNo::TGluePotFade::kFadeMs);

    // Even: in every frame drawn, the alpha has fallen by the same amount in every millisecond since the start.
    for (const TSample& sample : samples) {
        if (sample.ms < 0)
            continue;
        const float expected = std::max(0.0f, 1.0f - float(sample.ms) / float(NoNo::TGluePotFade::kFadeMs));
        EXPECT_NEAR(sample.alpha, expected, 0.02f) << "at " << sample.ms << " ms";
    }
    // And seen all the way: frames fall in every quarter of the fade, and after its end the pot is clear. A busy
    // machine may draw a frame late, so the test asks for a frame in each span, not at given moments.
    struct Span
    {
        int64_t from, to;
    };
    const Span spans[] = {{0, 250}, {250, 500}, {500, 750}, {750, 1000}, {1000, 1500}};
    for (const Span& span : spans) {
        const auto inSpan = std::find_if(samples.begin(), samples.end(), [&](const TSample& sample) {
            return sample.ms >= span.from && sample.ms < span.to;
        });
        EXPECT_NE(inSpan, samples.end()) << "a frame between " << span.from << " and " << span.to << " ms";
    }
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().alpha, 0.0f) << "the fade has ended";
    EXPECT_FALSE(pot->IsShown()) << "the spent pot has gone";
}

TEST_F(LevelLooksOnHostTest, TheTemplesCarvingShowsBehindTheTallyOfASolvedLevel)
{
    // Temple 2: its carving waits hidden until the level is solved.
    NoNo::S41_Regular& play = EnterLevel(2 * 14 + 3);
    auto* carving = dynamic_cast<GFX::TDIBBlitter*>(Find(NoNo::TTempleCarving::kTag));
    ASSERT_NE(carving, nullptr);
    EXPECT_FALSE(carving->IsShown());

    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(25000, false);
    ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done) << "the tally has run";
    ASSERT_TRUE(carving->IsShown());
    SaveScreenshot(*host->GetScreenSurface(), "s62_tally_carving-" + Size());
    // The player sees the carving when the drawn picture changes without it: a grid of points over its
    // middle half, read with the carving and again once it has gone.
    const GFX::TMyRect area = carving->GetCurrentRect();
    ASSERT_GT(area.width, 0);
    std::vector<GFX::TMyPoint> points;
    for (int32_t i = 1; i <= 5; ++i)
        for (int32_t j = 1; j <= 5; ++j)
            points.push_back({area.origin.x + area.width / 4 + area.width * i / 12,
                              area.origin.y + area.height / 4 + area.height * j / 12});
    std::vector<uint32_t> with;
    for (const GFX::TMyPoint& at : points)
        with.push_back(PixelAt(at));
    carving->Hide(0);
    host->RunFramesFor(200, false);
    int32_t changed = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        changed += PixelAt(points[i]) != with[i] ? 1 : 0;
    EXPECT_GE(changed, int32_t(points.size()) / 2) << "of " << points.size() << " points over the carving";
}

TEST_F(LevelLooksOnHostTest, TheTallyPaysOutTheGluePotsLeftOneAfterAnotherEvenly)
{
    NoNo::S41_Regular& play = EnterLevel();
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    ASSERT_EQ(glue, 4);
    struct TPot
    {
        GFX::TDIBBlitter* blitter = nullptr;
        const GFX::TTimeIntervalFactorizer* before = nullptr;
        GFX::TMyTime start, end;
        // (frame time, alpha) of the frames drawn while the pot fades.
        std::vector<std::pair<GFX::TMyTime, float>> samples;
    };
    std::vector<TPot> pots(static_cast<std::size_t>(glue));
    for (int32_t i = 0; i < glue; ++i) {
        pots[std::size_t(i)].blitter = dynamic_cast<GFX::TDIBBlitter*>(Find(("glue" + std::to_string(i)).c_str()));
        ASSERT_NE(pots[std::size_t(i)].blitter, nullptr) << i;
        pots[std::size_t(i)].before = pots[std::size_t(i)].blitter->GetAlphaFader();
    }
    m_watch = std::make_unique<GFX::TTrackableListener>();
    host->ConnectFrameListener(m_watch.get(), [&] {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        for (TPot& pot : pots) {
            GFX::TTimeIntervalFactorizer* fader = pot.blitter->GetAlphaFader();
            if (pot.start == GFX::TMyTime() && fader != nullptr && fader != pot.before) {
                pot.start = fader->GetStart();
                pot.end = fader->GetEnd();
            }
            if (pot.start != GFX::TMyTime() && !(now < pot.start) && !(pot.end < now))
                pot.samples.emplace_back(now, pot.blitter->GetAlpha());
        }
    });
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(25000, false);
    m_watch.reset();
    ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done);

    // One after another, each over the same share of the glue row's count.
    const int64_t share = GFX::TMyTime::Minus(pots[0].end, pots[0].start).ToMilliseconds();
    EXPECT_GT(share, 0);
    for (std::size_t i = 0; i < pots.size(); ++i) {
        const TPot& pot = pots[i];
        ASSERT_NE(pot.start, GFX::TMyTime()) << "pot " << i << " fades";
        EXPECT_EQ(GFX::TMyTime::Minus(pot.end, pot.start).ToMilliseconds(), share) << "pot " << i;
        if (i > 0) {
            EXPECT_EQ(GFX::TMyTime::Minus(pot.start, pots[i - 1].start).ToMilliseconds(), share) << "pot " << i;
        }
        // Evenly: the alpha of every frame drawn during the fade lies on the straight line.
        EXPECT_GE(pot.samples.size(), 3u) << "pot " << i;
        for (const auto& [time, alpha] : pot.samples) {
            const float elapsed = float(GFX::TMyTime::Minus(time, pot.start).ToMilliseconds());
            EXPECT_NEAR(alpha, 1.0f - elapsed / float(share), 0.03f) << "pot " << i << " at " << elapsed << " ms";
        }
        EXPECT_FALSE(pot.blitter->IsShown()) << "pot " << i;
    }
}
