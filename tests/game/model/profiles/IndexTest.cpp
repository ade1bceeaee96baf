/*
 * Checks the temple and rank indexes, which read levels.xml and raenge.xml from a data folder when
 * they are built. The tests put an XML file into a temporary folder and set the game's language
 * before they build an index, since the texts are picked by the current language. Errors surface
 * as ParseException from the constructor or from a getter given an index out of range, and
 * ExceptionText turns them into strings to search. The closing tests map level numbers to temples
 * and find the level folder without building an index.
 */
#include <gtest/gtest.h>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/SystemHelpers.h"
#include "game/editor/SortedLevelsWriter.h"
#include "game/model/GameRun.h"
#include "game/model/ProfileState.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

// Puts the language back in the destructor, which also runs when a failed assertion ends a test
// body early. The language is shared by the whole process, so later tests would otherwise start in
// the wrong one.
class IndexTest : public ::testing::Test
{
protected:
    IndexTest() : m_language(GetLanguageCode()) {}
    ~IndexTest() override { GFX::SetLanguageCode(m_language); }

    std::string Data(const std::string& name) const { return data.Path() + name; }

    testsupport::TempFolder data{"index"};

private:
    std::string m_language;
};

// Gives the message of a ParseException thrown by the call, or a fixed text when nothing was
// thrown. Exceptions of another type are not caught here.
std::string ExceptionText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ParseException& e) {
        return e.GetMessage();
    }
    return "(no exception)";
}

} // namespace

TEST_F(IndexTest, TheLevelIndexReadsTemplesAndLevelsInTheCurrentLanguage)
{
    std::filesystem::copy_file(std::string(PROFILES_FIXTURES) + "levels.xml", Data("levels.xml"));
    struct Case
    {
        const char* language;
        const char* firstTemple;
        const char* firstComment;
        const char* firstSolution;
        const char* secondComment;
        const char* fourthComment;
    };
    // The literal is split because f is a hex digit and would be read as part of the \xE4 escape;
    // in B\xE4r the r ends the escape by itself.
    const Case cases[] = {{"en", "Gate of Roots", "A first step.", "Leaf", "Two rows",
                           "\xE4"
                           "ffchen"},
                          {"de", "Tor der Wurzeln", "Ein erster Schritt.", "Blatt", "", "B\xE4r"}};
    for (const Case& c : cases) {
        GFX::SetLanguageCode(c.language);
        TTempleIndex index(data.Path());
        ASSERT_EQ(index.GetTempleCount(), 2);
        ASSERT_EQ(index.GetLevelCount(), 5);
        EXPECT_EQ(index.GetTempleName(0), c.firstTemple);
        EXPECT_EQ(index.GetTemple(1)->index, 1);
        EXPECT_EQ(index.GetTemple(1)->owner, &index);
        const auto first = index.GetLevel(0);
        EXPECT_EQ(first->comment, c.firstComment);
        EXPECT_EQ(first->solution, c.firstSolution);
        EXPECT_EQ(first->path, GetLevelsDirectory() + "level001.lvl");
        EXPECT_EQ(first->reserved, -1);
        EXPECT_EQ(index.GetLevel(1)->comment, c.secondComment);
        EXPECT_EQ(index.GetLevel(2)->comment, "");
        EXPECT_EQ(index.GetLevel(3)->comment, c.fourthComment);
        EXPECT_EQ(index.GetLevel(4)->comment, "");
        EXPECT_EQ(index.GetLevel(4)->index, 4);
        // While an index lives, the free function TempleIndex hands out its address; once the
        // loop's last index is destroyed it gives null, as checked after the loop.
        EXPECT_EQ(TempleIndex(), &index);
    }
    EXPECT_EQ(TempleIndex(), nullptr);
}

TEST_F(IndexTest, BrokenLevelIndexesNameTheFile)
{
    struct Case
    {
        const char* text;
        const char* expect;
    };
    // With both lists missing, as in the last row, the temple list is the one reported.
    const Case cases[] = {
        {"<r><t><temple templename_en='A'/></t><l><level comment_en='x'/></l></r>", "level node has no filename"},
        {"<r><t><temple/></t><l/></r>", "temple node has no templename_en"},
        {"<r><t><temple templename_en='A'/></t></r>", "levels.xml has no level list"},
        {"<r/>", "levels.xml has no temple list"},
    };
    GFX::SetLanguageCode("en");
    for (const Case& c : cases) {
        WriteText(Data("levels.xml"), c.text);
        const std::string text = ExceptionText([&] { TTempleIndex index(data.Path()); });
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
    }
    WriteText(Data("levels.xml"), "<r><t><temple templename_en='A'/></t><l><level filename='a'/></l></r>");
    TTempleIndex index(data.Path());
    // The file holds one level and one temple, so 1 is the first index past the end; a negative
    // index is refused the same way.
    EXPECT_NE(ExceptionText([&] { index.GetLevel(1); }).find("levels.xml has no level 1"), std::string::npos);
    EXPECT_NE(ExceptionText([&] { index.GetTemple(-1); }).find("levels.xml has no temple -1"), std::string::npos);
}

TEST_F(IndexTest, ATextMissingInTheGamesLanguageStopsTheStartUnlessOurDataHasNoneInIt)
{
    struct Case
    {
        const char* what;
        const char* language;
        const char* levels;
        const char* ranks;
        // The error's words, or "" when the index reads.
        const char* error;
        const char* templeName;
        const char* rankTitle;
    };
    const char* const bothLevels =
        "<r><t><temple templename_en='Gate' templename_de='Tor'/></t><l><level filename='a'/></l></r>";
    const char* const englishLevels = "<r><t><temple templename_en='Gate'/></t><l><level filename='a'/></l></r>";
    const char* const germanLevels = "<r><t><temple templename_de='Tor'/></t><l><level filename='a'/></l></r>";
    const char* const bothRanks =
        "<raenge><rang verlangtepunkte='1' Titel-en='One' Titel-de='Eins' bildunterschrift-en='c' "
        "bildunterschrift-de='k'/></raenge>";
    const char* const noGermanTitle =
        "<raenge><rang verlangtepunkte='1' Titel-en='One' bildunterschrift-en='c' bildunterschrift-de='k'/></raenge>";
    const char* const noGermanCaption =
        "<raenge><rang verlangtepunkte='1' Titel-en='One' Titel-de='Eins' bildunterschrift-en='c'/></raenge>";
    // English and German texts must be present when the game runs in that language; a gap there is
    // an error, while a gap in the other language does no harm. For a language the data lacks,
    // such as French, the English text stands in, and if that is missing too the error still names
    // the French attribute.
    const Case cases[] = {
        {"German game, German temple name missing", "de", englishLevels, bothRanks, "temple node has no templename_de",
         "", ""},
        {"German game, German title missing", "de", bothLevels, noGermanTitle, "rang node has no Titel-de", "", ""},
        {"German game, German caption missing", "de", bothLevels, noGermanCaption,
         "rang node has no bildunterschrift-de", "", ""},
        {"English game, English temple name missing", "en", germanLevels, bothRanks, "temple node has no templename_en",
         "", ""},
        {"English game, German texts missing", "en", englishLevels, noGermanTitle, "", "Gate", "One"},
        {"German game, every text there", "de", bothLevels, bothRanks, "", "Tor", "Eins"},
        // Our data has no French texts: the English ones stand in.
        {"French game", "fr", bothLevels, noGermanTitle, "", "Gate", "One"},
        {"French game, English temple name missing", "fr", germanLevels, bothRanks, "temple node has no templename_fr",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GFX::SetLanguageCode(c.language);
        WriteText(Data("levels.xml"), c.levels);
        WriteText(Data("raenge.xml"), c.ranks);
        // The temples are built first, and a throw ends the lambda, so rows that expect an error
        // do not reach the two comparisons and leave their names empty.
        const std::string error = ExceptionText([&] {
            TTempleIndex temples(data.Path());
            TRankIndex ranks(data.Path());
            EXPECT_EQ(temples.GetTempleName(0), c.templeName);
            EXPECT_EQ(ranks.GetRank(0)->title, c.rankTitle);
        });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "(no exception)");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(IndexTest, AnEnglishTextStandingInIsLogged)
{
    // Set up before the index, because the messages to be caught are written while the index is
    // built.
    CapturedMainLog log;
    GFX::SetLanguageCode("it");
    WriteText(Data("raenge.xml"),
              "<raenge><rang verlangtepunkte='1' Titel-en='One' bildunterschrift-en='c'/></raenge>");
    TRankIndex ranks(data.Path());
    EXPECT_EQ(ranks.GetRank(0)->caption, "c");
    const std::string text = log.Text();
    EXPECT_NE(text.find("rang node has no Titel-it attribute in row 1: the English text stands in"), std::string::npos)
        << text;
    EXPECT_NE(text.find("has no bildunterschrift-it"), std::string::npos) << text;
}

TEST_F(IndexTest, TempleNamesInBothLanguagesWhateverTheGamesLanguage)
{
    // The empty l element passes as a level list with no entries; without it the index would
    // report a missing level list. The second temple has its attributes swapped, so their order
    // must not matter.
    WriteText(Data("levels.xml"), "<r><t><temple templename_en='Gate of Roots' templename_de='Tor der Wurzeln'/>"
                                  "<temple templename_de='Halle' templename_en='Hall'/></t><l/></r>");
    for (const char* language : {"en", "de", "fr"}) {
        SCOPED_TRACE(language);
        GFX::SetLanguageCode(language);
        TTempleIndex index(data.Path());
        // Naming a language overrides the game's, so these four results are the same in all three
        // passes.
        EXPECT_EQ(index.GetTempleName(0, "en"), "Gate of Roots");
        EXPECT_EQ(index.GetTempleName(0, "de"), "Tor der Wurzeln");
        EXPECT_EQ(index.GetTempleName(1, "en"), "Hall");
        EXPECT_EQ(index.GetTempleName(1, "de"), "Halle");
        const TSortedLevelsInput input = CollectSortedLevelsInput(index);
        // The pairs hold the English name first and the German one second, in the order of the
        // temples.
        const std::vector<std::pair<std::string, std::string>> names = {{"Gate of Roots", "Tor der Wurzeln"},
                                                                        {"Hall", "Halle"}};
        EXPECT_EQ(input.templeNames, names);
    }
}

TEST_F(IndexTest, RanksAreFoundAnywhereInDocumentOrder)
{
    // The second entry sits inside a group and the third inside the second, so the count of 3
    // shows that nesting does not hide entries and that a parent comes before its child.
    WriteText(Data("raenge.xml"),
              "<raenge><rang verlangtepunkte='10' Titel-en='One' bildunterschrift-en='c1' Titel-de='Eins' "
              "bildunterschrift-de='k1'/><group><rang verlangtepunkte='20' Titel-en='Two' bildunterschrift-en='c2' "
              "Titel-de='Zwei' bildunterschrift-de='k2'><rang verlangtepunkte='30' Titel-en='Three' "
              "bildunterschrift-en='c3' Titel-de='Drei' bildunterschrift-de='k3'/></rang></group><other/></raenge>");
    GFX::SetLanguageCode("de");
    {
        TRankIndex index(data.Path());
        ASSERT_EQ(index.GetRankCount(), 3);
        EXPECT_EQ(index.GetRank(1)->title, "Zwei");
        EXPECT_EQ(index.GetRank(2)->caption, "k3");
        EXPECT_EQ(index.GetRank(2)->requiredPoints, 30);
        EXPECT_EQ(index.GetRank(2)->index, 2);
        EXPECT_NE(ExceptionText([&] { index.GetRank(3); }).find("raenge.xml has no rank 3"), std::string::npos);
    }
    // Languages without texts of their own show the English ones.
    GFX::SetLanguageCode("fr");
    // The temporary index lives until the end of the full expression, long enough for the title to
    // be compared.
    EXPECT_EQ(TRankIndex(data.Path()).GetRank(0)->title, "One");
}

// Callers that carry on without an entry ask for it without an exception: each index finds what it
// has and answers null for what it lacks, on either side of its list.
TEST_F(IndexTest, FindingATempleOrRankGivesNullForOneTheIndexLacks)
{
    WriteText(Data("levels.xml"), "<r><t><temple templename_en='A'/><temple templename_en='B'/></t>"
                                  "<l><level filename='a'/></l></r>");
    WriteText(Data("raenge.xml"), "<raenge><rang verlangtepunkte='10' Titel-en='One' bildunterschrift-en='c1'/>"
                                  "<rang verlangtepunkte='20' Titel-en='Two' bildunterschrift-en='c2'/></raenge>");
    GFX::SetLanguageCode("en");
    const TTempleIndex temples(data.Path());
    const TRankIndex ranks(data.Path());
    struct Case
    {
        int32_t index;
        // Empty when the index has no entry there.
        const char* temple;
        const char* rank;
    };
    // Both lists have two entries, so 2 is just past the end and -1 just before the start.
    const Case cases[] = {{0, "A", "One"}, {1, "B", "Two"}, {2, "", ""}, {-1, "", ""}, {1000, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const TTemple* temple = temples.FindTemple(c.index);
        const TRank* rank = ranks.FindRank(c.index);
        EXPECT_EQ(temple != nullptr ? temple->name : "", c.temple);
        EXPECT_EQ(rank != nullptr ? rank->title : "", c.rank);
        if (temple != nullptr) {
            // Comparing addresses shows that the find method hands out the index's own entry, not
            // a copy.
            EXPECT_EQ(temple, temples.GetTemple(c.index).get()) << "the entry the index holds";
        }
        if (rank != nullptr) {
            EXPECT_EQ(rank, ranks.GetRank(c.index).get()) << "the entry the index holds";
        }
    }
}

TEST_F(IndexTest, ARankWithoutItsPointsStopsTheStart)
{
    WriteText(Data("raenge.xml"), "<raenge><rang Titel-en='One' bildunterschrift-en='c'/></raenge>");
    GFX::SetLanguageCode("en");
    EXPECT_NE(ExceptionText([&] { TRankIndex index(data.Path()); }).find("rang node has no verlangtepunkte"),
              std::string::npos);
}

TEST_F(IndexTest, TheGamesRankListHasThirtyRisingRanksInBothLanguages)
{
    // Uses the game's own file rather than a made-up one, so an edit that breaks the rising order
    // or drops a text fails here.
    std::filesystem::copy_file(std::string(GAME_DATA_SOURCE) + "raenge.xml", Data("raenge.xml"));
    for (const char* language : {"en", "de"}) {
        GFX::SetLanguageCode(language);
        TRankIndex index(data.Path());
        ASSERT_EQ(index.GetRankCount(), 30);
        EXPECT_GT(index.GetRank(0)->requiredPoints, 100);
        if (std::string(language) == "de") {
            EXPECT_EQ(index.GetRank(0)->title, "Tr\xE4ger");
        }
        for (int32_t i = 0; i < 30; ++i) {
            EXPECT_FALSE(index.GetRank(i)->title.empty());
            EXPECT_FALSE(index.GetRank(i)->caption.empty());
            if (i > 0) {
                // Points must rise strictly; two neighbouring ranks with the same points would
                // fail.
                EXPECT_GT(index.GetRank(i)->requiredPoints, index.GetRank(i - 1)->requiredPoints);
            }
        }
    }
}

TEST(TempleOfLevelTest, PassCountsAndTheLastTemple)
{
    // A temple has 14 levels, and thousands are dropped first: 1016 becomes 16, and 16 / 14 = 1;
    // 2195 becomes 195 and gives 13. The result stops at the last temple: 210 / 14 = 15 is cut to
    // 14.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {13, 0}, {14, 1}, {1016, 1}, {210, 14}, {209, 14}, {2195, 13}};
    for (const auto& [level, temple] : cases)
        EXPECT_EQ(TempleOfLevelNumber(level), temple) << level;
    TProfileState profile;
    // The solved count is used as the level number: 30 / 14 = 2, rounded down.
    profile.levelsSolved = 30;
    EXPECT_EQ(profile.GetTempleOfLevel(), 2);
}

TEST(LevelsDirectoryTest, ALevelsFolderBesideTheGameFolderWins)
{
    // Whether a folder beside the game's exists depends on where the test runs, so the expected
    // answer is chosen by a look at the disk.
    const std::string beside = GetInstallPath() + "../levels/";
    const bool existed = std::filesystem::exists(beside);
    EXPECT_EQ(GetLevelsDirectory(), existed ? beside : GetInstallPath() + "levels/");
}
