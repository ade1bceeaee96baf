// The temple map's decisions as tables: the temples of every entry mode, the mode resets, the
// pedestal panel second by second, the flights across the sky and the glow around the current temple.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/TempleMapRules.h"

namespace {

using NoNo::TProfileState;

// Sets just the fields that the map's rules are tried with here; the solved count and the current
// level are separate, so a test that needs them to agree must pass both.
TProfileState Profile(int32_t solved, int32_t level = 5, int32_t cycle = 0)
{
    TProfileState profile;
    profile.levelsSolved = solved;
    profile.currentLevel = level;
    profile.cycle = cycle;
    return profile;
}

// The temples as a string, temple 0 first: '.' hidden, 'C' current, 'R' renovated.
std::string Picture(const NoNo::TTempleMapPlan& plan)
{
    std::string text;
    // Any state other than current or renovated is drawn as hidden, so the string has one
    // character for each temple in the plan.
    for (const int32_t state : plan.states)
        text += state == NoNo::kTempleCurrent ? 'C' : state == NoNo::kTempleRenovated ? 'R' : '.';
    return text;
}

TEST(TempleMapRulesTest, EveryEntryModeShowsItsTemples)
{
    struct Case
    {
        int32_t mode;
        int32_t solved;
        bool templeEnd;
        const char* temples;
        bool click;
        int32_t captionTemple;
    };
    // A temple has 14 levels, so 17 solved makes temple 1 current, as 17 / 14 is 1. At 28 the
    // division gives 2, but the temple end flag keeps temple 1, and mode 2 shows and captions the
    // temple just completed without that flag. With 250 solved, past the levels of 15 temples, the
    // last one stays current. Mode 1 hides them all.
    const Case cases[] = {
        {0, 0, false, "C..............", true, -1},   {0, 17, false, "RC.............", true, -1},
        {0, 28, true, "RC.............", true, -1}, // at the end of temple 1: it stays current
        {0, 250, false, "RRRRRRRRRRRRRRC", true, -1}, {1, 0, false, "...............", true, -1},
        {2, 28, false, "RC.............", false, 1},  {2, 14, false, "C..............", false, 0},
        {3, 17, false, "RC.............", false, -1}, {4, 42, false, "RRRC...........", false, -1},
        {5, 3, false, "C..............", false, -1},  {6, 30, false, "RRC............", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", solved " << c.solved);
        // The last argument is the click state before the plan; passing true makes the modes that
        // switch clicking off visible.
        const NoNo::TTempleMapPlan plan = NoNo::PlanTempleMap(c.mode, Profile(c.solved), c.templeEnd, true);
        EXPECT_EQ(Picture(plan), c.temples);
        EXPECT_EQ(plan.clickEnabled, c.click);
        EXPECT_EQ(plan.showCaptions, c.mode == 2);
        EXPECT_EQ(plan.captionTemple, c.captionTemple);
    }
    // Mode 1 leaves the click as it was.
    EXPECT_FALSE(NoNo::PlanTempleMap(1, Profile(0), false, false).clickEnabled);
}

TEST(TempleMapRulesTest, EntryModesAreResetForLaterCyclesLateLevelsAndTheFirstTemple)
{
    struct Case
    {
        int32_t mode;
        int32_t solved;
        int32_t level;
        int32_t cycle;
        int32_t shown;
    };
    // From cycle 1 on, the modes tried all fall back to 0. In the first cycle modes 3 and 4 last
    // up to level 20 and are reset from 21, while mode 5 is kept at 21. Mode 2 needs a finished
    // temple: 13 solved is one short of the 14 and gives the plain map.
    const Case cases[] = {
        {2, 28, 28, 1, 0},
        {3, 5, 5, 1, 0},
        {4, 5, 5, 1, 0},
        {5, 5, 5, 1, 0},
        {1, 0, 0, 1, 0},
        {4, 21, 21, 0, 0},
        {3, 21, 21, 0, 0},
        {5, 21, 21, 0, 5},
        {4, 20, 20, 0, 4},
        {3, 3, 3, 0, 3},
        {2, 28, 28, 0, 2},
        {6, 3, 3, 0, 6},
        {1, 0, 0, 0, 1},
        // A completion entry in the first temple has nothing to celebrate: the plain map.
        {2, 0, 0, 0, 0},
        {2, 13, 13, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", solved " << c.solved << ", cycle " << c.cycle);
        EXPECT_EQ(NoNo::ResetTempleEntryMode(c.mode, Profile(c.solved, c.level, c.cycle)), c.shown);
    }
}

NoNo::TPanelSources Sources()
{
    NoNo::TPanelSources sources;
    sources.translate = [](const std::string& text) { return "<" + text + ">"; };
    sources.templeName = [](int32_t temple) { return "Temple " + std::to_string(temple); };
    sources.rankTitle = [](int32_t rank) { return "Rank " + std::to_string(rank); };
    sources.groupedNumber = [](uint32_t value) { return "#" + std::to_string(value); };
    return sources;
}

// What the panel's hidden label receives each second after the start, and when the labels swap.
TEST(TempleMapRulesTest, ThePanelCyclesThroughLevelGemsRankAndScore)
{
    TProfileState profile = Profile(17);
    profile.totalGems = 321;
    profile.rank = 4;
    // Read as an unsigned 32-bit number, -5 is 4294967296 - 5 = 4294967291.
    profile.totalScore = -5; // shown unsigned
    const NoNo::TPanelSources sources = Sources();
    EXPECT_EQ(NoNo::PanelScoreText(profile, sources), "<Total score:>\n#4294967291");

    // Solved levels count from 0 and the panel from 1: 17 solved is temple 17 / 14 = 1 and level
    // 17 % 14 + 1 = 4.
    const std::string level = "Temple 1\n<Level> 4 <of> 14";
    const std::string gems = "<Total Gems Found:>\n321";
    const std::string rank = "<Current Rank:>\nRank 4";
    const std::string score = "<Total score:>\n#4294967291";
    // Seconds 1 to 20 after the start: the text set in that second, "" for none.
    const std::vector<std::string> expected = {"", "", "",    level, "",   gems, "",   rank, "",    score,
                                               "", "", level, "",    gems, "",   rank, "",   score, ""};
    int32_t counter = NoNo::kPanelStartCounter;
    for (std::size_t second = 0; second < expected.size(); ++second) {
        SCOPED_TRACE(second + 1);
        const NoNo::TPanelStep step = NoNo::PanelTick(counter, profile, false, sources);
        EXPECT_EQ(step.changes, !expected[second].empty());
        EXPECT_EQ(step.text, expected[second]);
        // The step keeps no state of its own; the caller has to hand the next counter back for the
        // cycle to advance.
        counter = step.nextCounter;
    }
}

TEST(TempleMapRulesTest, ThePanelNamesTheBonusLevelAndSkipsAMissingRank)
{
    TProfileState profile = Profile(28);
    profile.rank = -1;
    const NoNo::TPanelSources sources = Sources();
    // The same 28 solved levels read two ways: at the temple's end they are the bonus level of
    // temple 1, otherwise the first level of temple 2.
    EXPECT_EQ(NoNo::PanelTick(5, profile, true, sources).text, "Temple 1\n<Bonus Level>");
    EXPECT_EQ(NoNo::PanelTick(5, profile, false, sources).text, "Temple 2\n<Level> 1 <of> 14");
    const NoNo::TPanelStep rank = NoNo::PanelTick(1, profile, false, sources);
    // Without a rank the labels still swap in that second, but no text is given, so the two flags
    // must be looked at separately.
    EXPECT_TRUE(rank.changes);
    EXPECT_FALSE(rank.hasText);
    EXPECT_EQ(NoNo::PanelTick(-1, profile, false, sources).nextCounter, 7);
}

TEST(TempleMapRulesTest, FlightsGoBiplaneBalloonNothingWithAlternatingBanners)
{
    const NoNo::TFlyingObject expected[] = {NoNo::TFlyingObject::Biplane, NoNo::TFlyingObject::Balloon,
                                            NoNo::TFlyingObject::Nothing, NoNo::TFlyingObject::Biplane,
                                            NoNo::TFlyingObject::Balloon, NoNo::TFlyingObject::Nothing,
                                            NoNo::TFlyingObject::Biplane};
    // The order repeats after three launches, so launches 0, 3 and 6 are biplanes.
    for (int32_t launch = 0; launch < 7; ++launch)
        EXPECT_EQ(NoNo::FlyingObjectOfLaunch(launch), expected[launch]) << launch;
    // The first, fourth and seventh launches fly the biplane: flights 0, 1 and 2.
    EXPECT_EQ(NoNo::BannerCaptionAnimation("en", 0), "s5-animation-biplane-banner-font-en-01.gif");
    // The number passed is the count of biplane flights, not of launches; even flights get caption
    // 01 and odd ones 02.
    EXPECT_EQ(NoNo::BannerCaptionAnimation("en", 1), "s5-animation-biplane-banner-font-en-02.gif");
    EXPECT_EQ(NoNo::BannerCaptionAnimation("de", 2), "s5-animation-biplane-banner-font-de-01.gif");
}

TEST(TempleMapRulesTest, SmallGlowsCountTheLevelsDoneInTheGlowingTemple)
{
    struct Case
    {
        int32_t solved;
        bool templeEnd;
        int32_t temple;
        int32_t glows;
    };
    // The temple end flag decides what 14 solved means: temple 0 with its 14 glows, or temple 1
    // with none yet. 1017 counts like 17, which is temple 1 with 17 - 14 = 3 levels done.
    const Case cases[] = {
        {0, false, 0, 0}, {13, false, 0, 13}, {14, true, 0, 14}, {14, false, 1, 0}, {1017, false, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        EXPECT_EQ(NoNo::GlowingTempleOf(Profile(c.solved), c.templeEnd), c.temple);
        EXPECT_EQ(NoNo::SmallGlowCountOf(Profile(c.solved), c.templeEnd), c.glows);
    }
    std::vector<int32_t> offsets;
    for (int32_t j = 0; j < 14; ++j)
        offsets.push_back(NoNo::SmallGlowOffsetDegrees(j));
    // The 14 glows share the full circle, each angle being j * 360 / 14 cut to whole degrees.
    // Multiplying before dividing keeps the error below one degree: glow 7 sits at exactly 180,
    // and glow 13 at 334 rather than at 13 * 25 = 325.
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 25, 51, 77, 102, 128, 154, 180, 205, 231, 257, 282, 308, 334}));
}

TEST(TempleMapRulesTest, OnlyTheLostLevelModesHaveADialogMessage)
{
    for (int32_t mode = 0; mode <= 6; ++mode) {
        const std::string message = NoNo::FailureMessageOfMode(mode);
        // Modes 3, 4 and 5 must give a text and the others an empty string, so emptiness alone
        // tells whether there is a message to show.
        EXPECT_EQ(message.empty(), mode < 3 || mode > 5) << mode;
        if (!message.empty()) {
            EXPECT_NE(message.find("\n\nWould you like to try again or replay the tutorial?"), std::string::npos);
        }
    }
    // The opening words differ by the way the level was lost, while the closing question checked
    // above is shared by the three.
    EXPECT_EQ(NoNo::FailureMessageOfMode(3).substr(0, 20), "You ran out of time ");
    EXPECT_EQ(NoNo::FailureMessageOfMode(4).substr(0, 26), "You ran out of magic glue ");
    EXPECT_EQ(NoNo::FailureMessageOfMode(5).substr(0, 32), "You triggered too many cursed ti");
}

} // namespace
