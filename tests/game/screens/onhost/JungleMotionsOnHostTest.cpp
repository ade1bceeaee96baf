// The credits and the high-score table on the real game host with the game's data and the fake
// frame clock: each of their movements and fades goes its way once and stays at its end.

#include <gtest/gtest.h>

// Before anything that might pull in FreeImage's Windows-type names.
#include <wx/init.h>

#include <SDL/SDL.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/host/SDLGameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameProgress.h"
#include "game/screens/CreditsText.h"
#include "game/screens/S200_Credits.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-pages.krc"};
// Long frames: the movements watched here last seconds, and each frame still lands well inside
// the second after a movement's end in which a second pass would show.
constexpr uint32_t kFrameMs = 40;

class JungleMotionsOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    JungleMotionsOnHostTest() : THostOnFakeClockTest("junglemotions-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\junglemotionstest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)),
                  [] { return kFrameMs; });
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->ResetHighScores();
        progress->AddProfile("Ottilie");
    }

    void TearDown() override
    {
        StopHost();
        progress.reset();
    }

    // Makes the state current and records what `sample` reads after every frame from then on.
    void EnterWatching(const std::shared_ptr<TAbstractState>& state, std::function<void()> sample)
    {
        host->ConnectFrameListener(&m_watcher, std::move(sample));
        Manager().Start(state);
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), state);
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    GFX::TTrackableListener m_watcher;
};

// How often a series turns: from rising to falling and from falling to rising.
struct TTurns
{
    int down = 0;
    int up = 0;
};

TTurns TurnsOf(const std::vector<float>& values)
{
    TTurns turns;
    int trend = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const int step = values[i] > values[i - 1] ? 1 : values[i] < values[i - 1] ? -1 : 0;
        if (step == 0)
            continue;
        if (trend == 1 && step == -1)
            ++turns.down;
        if (trend == -1 && step == 1)
            ++turns.up;
        trend = step;
    }
    return turns;
}

bool NeverFalls(const std::vector<float>& values)
{
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
            return false;
    return true;
}

// The text rises from below the screen until it has left the top, once: it does not come up from
// the bottom again in the time that the screen still stays.
TEST_F(JungleMotionsOnHostTest, TheCreditsTextRisesOnce)
{
    auto credits = std::make_shared<NoNo::S200_Credits>();
    std::vector<float> heights;
    EnterWatching(credits, [&] {
        if (GFX::TFontBlitter* text = credits->GetCreditsText())
            heights.push_back(-float(text->GetPosition().y));
    });
    GFX::TFontBlitter* text = credits->GetCreditsText();
    ASSERT_NE(text, nullptr);
    const NoNo::TCreditsTiming timing = NoNo::CreditsTimingFor(text->GetText().size());
    const int32_t height = text->GetCurrentRect().height;
    ASSERT_GE(timing.stayMilliseconds - timing.scrollMilliseconds, 1000) << "the screen stays after the scroll";

    host->RunFramesFor(uint32_t(timing.scrollMilliseconds + 1000), false);
    EXPECT_EQ(text->GetPosition().y, -height) << "the text has left the top";
    EXPECT_TRUE(NeverFalls(heights)) << "the text started again from the bottom";
}

// A new first place: every row slides down one step and fades out, the entry fades in on the last
// row and the gem fountain swells to its full rate, each once, then all stay as they came.
TEST_F(JungleMotionsOnHostTest, TheHighScoreEntrysRowsSlideAndFadeOnce)
{
    auto table = std::make_shared<NoNo::S71_ArcadeHighscores>(NoNo::THighScore("Ottilie", 600000, 12));
    std::vector<float> firstRowHeights;
    std::vector<float> firstRowAlphas;
    std::vector<float> lastRowAlphas;
    std::vector<std::vector<float>> fountainRates;
    EnterWatching(table, [&] {
        GFX::TCompositeBlitter* screen = table->GetScreen();
        if (screen == nullptr)
            return;
        auto* first = dynamic_cast<GFX::TFontBlitter*>(screen->FindByTag("name0"));
        auto* last = dynamic_cast<GFX::TFontBlitter*>(screen->FindByTag("name9"));
        if (first == nullptr || last == nullptr)
            return;
        firstRowHeights.push_back(float(first->GetPosition().y));
        if (first->GetCurrentAlpha() >= 0.0f)
            firstRowAlphas.push_back(first->GetCurrentAlpha());
        if (last->GetCurrentAlpha() >= 0.0f)
            lastRowAlphas.push_back(last->GetCurrentAlpha());
        auto* jewels = dynamic_cast<GFX::TCompositeBlitter*>(screen->FindByTag("jewels"));
        if (jewels == nullptr)
            return;
        std::size_t index = 0;
        for (std::size_t i = 0; i < jewels->GetChildCount(); ++i)
            if (auto* fountain = dynamic_cast<GFX::TParticleBlitter*>(jewels->GetChild(i))) {
                if (fountainRates.size() <= index)
                    fountainRates.emplace_back();
                fountainRates[index++].push_back(fountain->GetEmissionRateFactor());
            }
    });
    ASSERT_EQ(table->GetPlace(), 1);
    // The entry's steps, then past the fountain's swell of ten seconds.
    host->RunFramesFor(12000, false);

    ASSERT_EQ(table->GetFontBlitter("name9")->GetText(), "Ottilie");
    EXPECT_GT(firstRowHeights.back(), firstRowHeights.front()) << "the first row has slid down";
    EXPECT_TRUE(NeverFalls(firstRowHeights)) << "the first row slid from its place again";
    EXPECT_EQ(firstRowAlphas.back(), 0.0f) << "the first row has faded out";
    EXPECT_EQ(TurnsOf(firstRowAlphas).up, 0) << "the first row faded out again";
    // The last row fades out with the others, then in with the entry.
    EXPECT_EQ(lastRowAlphas.back(), 1.0f) << "the entry shows";
    EXPECT_EQ(TurnsOf(lastRowAlphas).up, 1) << "the old row faded out again, or the entry did not fade in";
    EXPECT_EQ(TurnsOf(lastRowAlphas).down, 0) << "the entry faded in again";
    for (const std::vector<float>& rates : fountainRates) {
        EXPECT_EQ(rates.back(), 1.0f) << "the fountain plays at its full rate";
        EXPECT_TRUE(NeverFalls(rates)) << "the fountain swelled again from nothing";
    }
}

} // namespace
