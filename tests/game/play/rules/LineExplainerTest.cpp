/*
 * Checks the professor's explanations for one line of the board, kind by kind. The parameterised
 * test builds a single-row board, marks it, asks TLineExplainer::Explain for a given kind and
 * compares the text and the highlighting; then ApplyGuidance must flag exactly the listed fields.
 * The plain tests cover the other side: conditions that fail, unknown kinds, finished lines and a
 * column. Explain returns an empty optional whenever it has nothing to say.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "game/play/rules/HelpOffer.h"
#include "game/play/rules/LineExplainer.h"
#include "tests/game/play/rules/ModeBoards.h"

using namespace NoNo;

namespace {

// One crafted line and the explanation expected for it. All positions count from 0 along the line.
struct ExplainCase
{
    const char* name;
    std::string gems;  // the one row of the board
    // One character for each field of the row; '-' leaves the field unmarked.
    std::string marks; // 'g' gem mark, 'e' empty mark
    int32_t kind;
    // 0 is the hammer and 1 the hand. The tool changes the wording: with the hand the player is
    // told to fetch the hammer first, with the hammer to start smashing.
    int32_t tool;
    std::string text;
    // The fields the hint is about, which may include some that are already marked. In ".####." a
    // block of 4 lies on fields 0 to 3 at the earliest and 2 to 5 at the latest, so fields 2 and 3
    // are gems in any case. Once field 2 is found, only field 3 is listed.
    std::vector<int32_t> guided;
    // 1 where the hint speaks of the line as a whole, 0.5 where it frames a single field, and 0
    // where it highlights blocks instead.
    float lineFactor;
    // -1 for no frame. Kind 4 frames the cursed field beside a finished block: after "gg---" on
    // "##.#." that is field 2.
    int32_t framed;
    // Blocks alternate between cursed and gem runs and begin with a cursed one, which may be
    // empty. Gem blocks therefore have odd numbers: "###.#" has its gems in blocks 1 and 3,
    // because block 0 has no fields.
    std::vector<int32_t> blocks;
};

// The ending when one gem of the block is still covered. With more to find, the cases spell out
// the plural and the number.
const std::string kLast = "\nDecke den letzten Edelstein auch noch auf.";

class LineExplainerKinds : public testing::TestWithParam<ExplainCase>
{
};

TEST_P(LineExplainerKinds, ExplainsTheCraftedLine)
{
    const ExplainCase& c = GetParam();
    // With a single row the line under test is row 0, and its index is the x of the field.
    auto board = modetest::MakeBoard({c.gems});
    modetest::MarkRow(*board, 0, c.marks);
    TBoardRow& row = *board->GetLine(0, true);

    const auto explanation = TLineExplainer::Explain(row, c.kind, c.tool);
    // The checks below read through the optional, so an empty one has to stop the test here.
    ASSERT_TRUE(explanation.has_value());
    EXPECT_EQ(explanation->kind, c.kind);
    EXPECT_EQ(explanation->text, c.text);
    EXPECT_EQ(explanation->guidedFields, c.guided);
    EXPECT_FLOAT_EQ(explanation->lineHighlightFactor, c.lineFactor);
    EXPECT_EQ(explanation->framedField, c.framed);
    std::vector<int32_t> blocks;
    // Only the numbers of the blocks are compared, in the order in which they are highlighted.
    for (const auto& highlight : explanation->blockHighlights)
        blocks.push_back(highlight.blockIndex);
    EXPECT_EQ(blocks, c.blocks);

    TLineExplainer::ApplyGuidance(row, *explanation);
    // Runs over the whole row, not just the listed fields, so a flag set on one field too many
    // fails as well.
    for (std::size_t i = 0; i < row.GetFieldCount(); ++i) {
        const bool guided = std::find(c.guided.begin(), c.guided.end(), int32_t(i)) != c.guided.end();
        EXPECT_EQ((row.GetFields()[i]->GetFlags() & kFlagGuidedLine) != 0, guided) << i;
    }
}

// Each kind from 0 to 8 has at least one case, with a second where the wording or the direction
// changes, such as singular and plural or the start and the end of the line. Two lines show the
// reasoning. For kind 3, four gems with one found leave three, and exactly three fields are
// unmarked. For kind 6, "###.#" needs 3 + 1 + 1 = 5 fields, the full length, so no block can move.
// The name of a case becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, LineExplainerKinds,
    testing::Values(
        ExplainCase{"NoGemsWithTheHand",
                    ".....",
                    "-----",
                    0,
                    1,
                    "In diese Reihe sind null Edelsteine, also sind hier alle Platten verflucht. Schnapp' Dir doch den "
                    "Hammer und zerschlage alle verfluchten Platten!",
                    {0, 1, 2, 3, 4},
                    1.0f,
                    -1,
                    {}},
        ExplainCase{"NoGemsWithTheHammer",
                    ".....",
                    "e----",
                    0,
                    0,
                    "In diese Reihe sind null Edelsteine, also sind hier alle Platten verflucht. Zerschlage doch erst "
                    "einmal alle verfluchten Platten!",
                    {0, 1, 2, 3, 4},
                    1.0f,
                    -1,
                    {}},
        ExplainCase{"AllGems",
                    "#####",
                    "-----",
                    1,
                    1,
                    "In diese Reihe sind unter allen f\xFCnf Feldern Edelsteine. Lass uns diese erstmal ausgraben!",
                    {0, 1, 2, 3, 4},
                    1.0f,
                    -1,
                    {}},
        ExplainCase{"RestAreTraps",
                    "#.#..",
                    "g-g--",
                    2,
                    0,
                    "Du hast in dieser Reihe alle zwei Edelsteine gefunden. Die restlichen drei Felder m\xFCssen "
                    "verflucht sein!\nZerschlage sie am besten gleich, dann kannst Du die anderen Reihen leichter "
                    "l\xF6sen.",
                    {0, 1, 2, 3, 4},
                    1.0f,
                    -1,
                    {}},
        // One found gem is the only one, in words of the singular.
        ExplainCase{"RestAreTrapsAfterOneGem",
                    "#....",
                    "g----",
                    2,
                    1,
                    "Du hast in dieser Reihe den einzigen Edelstein gefunden. Die restlichen vier Felder "
                    "m\xFCssen verflucht sein!\nSchnapp Dir den Hammer und zerschlage diese Felder.",
                    {0, 1, 2, 3, 4},
                    1.0f,
                    -1,
                    {}},
        ExplainCase{
            "RestAreGems",
            "##.##",
            "g-e--",
            3,
            1,
            "In dieser Reihe sind insgesamt vier Edelsteine. Davon musst Du noch drei Edelsteine finden, und es "
            "sind genau drei ungel\xF6ste Felder \xFC"
            "brig. Hinter den restlichen Feldern m\xFCssen also Edelsteine sein. Lege diese frei!",
            {1, 2, 3, 4},
            1.0f,
            -1,
            {}},
        ExplainCase{"NextToAFinishedBlock",
                    "##.#.",
                    "gg---",
                    4,
                    1,
                    "Dieses Feld ist neben einem Block von 2 direkt nebeinander liegenden Edelsteinen, den Du schon "
                    "vollst\xE4ndig aufgedeckt hast.Das Feld muss daher verflucht sein!\nZerschlage das verfluchte "
                    "Feld!",
                    {2},
                    0.5f,
                    2,
                    {}},
        ExplainCase{"NextToASingleGem",
                    "#.#..",
                    "--g--",
                    4,
                    1,
                    "Dieses Feld ist neben einem einzeln liegenden Edelstein, den Du schon aufgedeckt hast.Das Feld "
                    "muss daher verflucht sein!\nZerschlage das verfluchte Feld!",
                    {1},
                    0.5f,
                    1,
                    {}},
        ExplainCase{"BlockAtTheEdge",
                    "...##",
                    "----g",
                    5,
                    1,
                    "Dieser Edelstein am Rand des Spielfeldes geh\xF6rt zu einem 2-er Block von Edelsteinen." + kLast,
                    {3, 4},
                    0.0f,
                    -1,
                    {1}},
        ExplainCase{"BlockAtTheStart",
                    "###..",
                    "g----",
                    5,
                    1,
                    "Dieser Edelstein am Rand des Spielfeldes geh\xF6rt zu einem 3-er Block von Edelsteinen.\nDecke "
                    "die letzten zwei Edelsteine auch noch auf.",
                    {0, 1, 2},
                    0.0f,
                    -1,
                    {1}},
        ExplainCase{
            "PositionsKnown",
            "###.#",
            "-----",
            6,
            1,
            "In dieser Reihe sind so viele Edelsteine, dass Du Ihre Position schon jetzt erkennen kannst.\nDecke "
            "die letzten vier Edelsteine auch noch auf.",
            {0, 1, 2, 4},
            0.0f,
            -1,
            {1, 3}},
        ExplainCase{"ClosedEnd",
                    ".##..",
                    "eg---",
                    7,
                    1,
                    "Dieser zwei-er Block von Edelsteinen grenzt direkt an ein verfluchtes Feld, das Du bereits "
                    "zerschlagen hast." +
                        kLast,
                    {1, 2},
                    0.0f,
                    -1,
                    {1}},
        ExplainCase{"OverlapWithoutAGem",
                    ".####.",
                    "------",
                    8,
                    1,
                    "In dieser Reihe sind so viele Edelsteine direkt nebeneinander, dass in der Mitte mindestens zwei "
                    "Edelsteine liegen m\xFCssten. Decke die Edelsteine auf!",
                    {2, 3},
                    1.0f,
                    -1,
                    {}},
        ExplainCase{"OverlapAfterAGem",
                    ".####.",
                    "--g---",
                    8,
                    1,
                    "In dieser Reihe sind so viele Edelsteine direkt nebeneinander, dass in der Mitte noch mindestens "
                    "ein weiterer Edelstein liegen m\xFCsste. Decke ihn auf!",
                    {3},
                    1.0f,
                    -1,
                    {}}),
    [](const testing::TestParamInfo<ExplainCase>& info) { return std::string(info.param.name); });

TEST(LineExplainerTest, KindsWhoseConditionFailsGiveNothing)
{
    // Three gems in five fields are neither none nor all, and with no mark set there is no found
    // gem or smashed field to argue from. The blocks and their gap need 2 + 1 + 1 = 4 of the 5
    // fields, so their position is not fixed either.
    auto board = modetest::MakeBoard({"##.#."});
    TBoardRow& row = *board->GetLine(0, true);
    for (const int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(TLineExplainer::Explain(row, kind, 1).has_value()) << kind;
}

TEST(LineExplainerTest, ALineWithoutAnUnmarkedFieldOrAnUnknownKindIsNeverExplained)
{
    auto board = modetest::MakeBoard({"....."});
    TBoardRow& row = *board->GetLine(0, true);
    // The empty row would satisfy kind 0, so these two calls fail because of the kind number
    // alone.
    EXPECT_FALSE(TLineExplainer::Explain(row, 9, 1).has_value());
    EXPECT_FALSE(TLineExplainer::Explain(row, -1, 1).has_value());
    // Now each field is solved. Even kind 0, whose condition still holds for this row, has nothing
    // left to point at.
    modetest::MarkRow(*board, 0, "eeeee");
    for (int32_t kind = 0; kind < TLineExplainer::kKindCount; ++kind)
        EXPECT_FALSE(TLineExplainer::Explain(row, kind, 1).has_value()) << kind;
}

TEST(LineExplainerTest, AColumnIsExplainedAlongItsOwnBlocks)
{
    // Column 0 is "2 1" top to bottom; the rows cross it.
    auto board = modetest::MakeBoard({"#.", "#.", "..", "#.", ".."});
    // The marks complete the block of 2 at the top of the column, which is the condition of kind
    // 4.
    board->GetField(0, 0)->SetMark(TFieldMark::Gem);
    board->GetField(0, 1)->SetMark(TFieldMark::Gem);
    const auto explanation = TLineExplainer::Explain(*board->GetLine(0, false), 4, 1);
    ASSERT_TRUE(explanation.has_value());
    // The index runs down the column: 2 is the field at x 0, y 2, just below the finished block.
    // The board is only two fields wide, so an index taken along a row could not reach 2.
    EXPECT_EQ(explanation->framedField, 2);
}

} // namespace
