// The survey of the quest's difficulty: what a sweep of line-by-line reasoning decides, how near two
// pictures come, which breaches of the bounds it names, and the shipped quest keeping all of them.

#include <sstream>

#include <gtest/gtest.h>

#include "tools/leveltool/LevelSurvey.h"
#include "tools/leveltool/LevelTool.h"

namespace {

using namespace leveltool;

TEST(LevelSurveyTest, SweepsCountTheRoundsOfReasoning)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        bool solved;
        int sweeps;
        double firstSweepShare;
    };
    const Case cases[] = {
        // Every row is full or empty: the rows alone decide everything.
        {"stripes", {"####", "....", "####"}, true, 1, 1.0},
        // Rows "3" and "1 1" of three fields decide their lines at once.
        {"ring", {"###", "#.#", "###"}, true, 1, 1.0},
        // First sweep: no row decides anything, only the empty third column. Second: row 1 "2" must
        // keep off that column, which settles columns 0 and 1 and the top of column 3. Third: rows 2
        // and 3 place their single gems.
        {"three rounds", {"...#", "##..", "...#", ".#.."}, true, 3, 0.25},
        {"two ways for a diagonal pair", {"#.", ".#"}, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        const SweepFigures figures = SweepLineByLine(PictureFromRows(c.rows));
        EXPECT_EQ(figures.solved, c.solved) << c.what;
        EXPECT_EQ(figures.sweeps, c.sweeps) << c.what;
        EXPECT_DOUBLE_EQ(figures.firstSweepShare, c.firstSweepShare) << c.what;
    }
}

TEST(LevelSurveyTest, SharedGemsCountAgainstTheGemsOfEither)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> a;
        std::vector<std::string> b;
        double share;
    };
    const Case cases[] = {
        {"the same picture", {"##.", ".#."}, {"##.", ".#."}, 1.0},
        {"nothing in common", {"##.", "..."}, {"..#", "..#"}, 0.0},
        {"half", {"####", "...."}, {"##..", "...."}, 0.5},
        {"different sizes", {"##", "##"}, {"##.", "##."}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SharedGemShare(PictureFromRows(c.a), PictureFromRows(c.b)), c.share) << c.what;
        EXPECT_DOUBLE_EQ(SharedGemShare(PictureFromRows(c.b), PictureFromRows(c.a)), c.share) << c.what;
    }
}

SurveyedLevel Level(const std::string& name, int temple, int sweeps, double firstSweepShare)
{
    SurveyedLevel level;
    level.name = name;
    level.temple = temple;
    level.sweep.solved = true;
    level.sweep.sweeps = sweeps;
    level.sweep.firstSweepShare = firstSweepShare;
    return level;
}

SurveyedTemple Temple(double sweeps, double firstSweepShare)
{
    SurveyedTemple temple;
    temple.meanSweeps = sweeps;
    temple.meanFirstSweepShare = firstSweepShare;
    return temple;
}

// A quest of five temples that keeps every bound; each case breaks one.
Survey GoodSurvey()
{
    Survey survey;
    survey.levels = {Level("a.lv", 0, 2, 0.8), Level("b.lv", 4, 6, 0.3)};
    survey.temples = {Temple(2, 0.8), Temple(3, 0.7), Temple(3.5, 0.6), Temple(5, 0.4), Temple(6, 0.3)};
    return survey;
}

TEST(LevelSurveyTest, EveryBreachOfTheBoundsIsNamed)
{
    SurveyBounds bounds;
    bounds.hardestTemples = 2;
    ASSERT_TRUE(FindBreaches(GoodSurvey(), bounds).empty());

    struct Case
    {
        const char* what;
        void (*spoil)(Survey&);
        const char* breach;
    };
    const Case cases[] = {
        {"a level with a choice", [](Survey& s) { s.levels[0].sweep.solved = false; },
         "a.lv cannot be solved line by line"},
        {"a level given away", [](Survey& s) { s.levels[1].sweep.firstSweepShare = 0.95; },
         "b.lv is decided almost entirely by its first sweep"},
        {"a temple easing off", [](Survey& s) { s.temples[2].meanSweeps = 2.6; },
         "temple 3 takes no more sweeps than the temple before"},
        {"a temple only as hard as the one before", [](Survey& s) { s.temples[2].meanSweeps = 3; },
         "temple 3 takes no more sweeps than the temple before"},
        {"a temple giving more away", [](Survey& s) { s.temples[2].meanFirstSweepShare = 0.75; },
         "temple 3 gives more away in the first sweep than the temple before"},
        {"a last temple giving more away than an earlier one",
         [](Survey& s) { s.temples[3].meanFirstSweepShare = 0.62; }, "temple 4 is not harder than temple 3"},
        {"a level far harder than its temple", [](Survey& s) { s.temples[1].mostSweeps = 7; },
         "temple 2 has a level far harder than the rest"},
    };
    for (const Case& c : cases) {
        Survey survey = GoodSurvey();
        c.spoil(survey);
        const auto breaches = FindBreaches(survey, bounds);
        ASSERT_EQ(breaches.size(), 1u) << c.what;
        EXPECT_EQ(breaches[0].rfind(c.breach, 0), 0u) << c.what << ": " << breaches[0];
    }

    // A temple a little harder than the one before keeps the rise, and its first sweep may give away
    // a little more within the tolerance.
    Survey eased = GoodSurvey();
    eased.temples[2].meanSweeps = 3.1;
    eased.temples[2].meanFirstSweepShare = 0.72;
    eased.temples[1].mostSweeps = 6; // twice the mean of 3
    EXPECT_TRUE(FindBreaches(eased, bounds).empty());

    // The first temple's small boards are held to the same bound.
    Survey firstTemple = GoodSurvey();
    firstTemple.levels[0].sweep.firstSweepShare = 1.0;
    const auto breaches = FindBreaches(firstTemple, bounds);
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches[0].rfind("a.lv is decided almost entirely by its first sweep", 0), 0u) << breaches[0];
}

TEST(LevelSurveyTest, ARepeatedPictureIsNamedOnce)
{
    const GemPicture frog = PictureFromRows({"##..", "####", ".##.", "#..#"});
    GemPicture toad = frog;
    toad.gems[0] = false; // one gem fewer: 9 of 10 shared
    const GemPicture other = PictureFromRows({"#..#", "....", ".##.", "#..#"});
    const Survey survey = SurveyLevels({{"frog.lv", frog}, {"other.lv", other}, {"toad.lv", toad}}, 14);
    ASSERT_EQ(survey.levels.size(), 3u);
    EXPECT_EQ(survey.levels[0].nearestName, "toad.lv");
    EXPECT_DOUBLE_EQ(survey.levels[0].nearestShare, 0.9);
    SurveyBounds bounds;
    bounds.maxFirstSweepShare = 1.0;
    std::vector<std::string> repeats;
    for (const std::string& breach : FindBreaches(survey, bounds))
        if (breach.find("repeats") != std::string::npos)
            repeats.push_back(breach);
    ASSERT_EQ(repeats.size(), 1u);
    EXPECT_EQ(repeats[0].rfind("frog.lv nearly repeats toad.lv", 0), 0u) << repeats[0];
}

// The temples' first-sweep means are bounded by each other to a few thousandths, so the report gives
// them to three places: a temple a hair under its bound shows how near it is.
TEST(LevelSurveyTest, TheReportGivesTheTemplesFirstSweepToThreePlaces)
{
    Survey survey = GoodSurvey();
    survey.temples[3].meanFirstSweepShare = 0.4071;
    survey.temples[4].meanFirstSweepShare = 0.4089;
    const std::string text = FormatSurvey(survey);
    EXPECT_NE(text.find("0.407\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0.409\n"), std::string::npos) << text;
}

// The shipped quest keeps every bound, and the level tool's report says so.
TEST(LevelSurveyTest, TheQuestKeepsItsBoundsAndItsCurve)
{
    std::ostringstream out, err;
    const int status = leveltool::Run({"report", MARROWDALE_LEVELS_XML, MARROWDALE_LEVELS_DIR}, out, err);
    EXPECT_EQ(status, 0) << err.str() << "\n" << out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("level001.lv"), std::string::npos);
    EXPECT_NE(out.str().find("level210.lv"), std::string::npos);
}

} // namespace
