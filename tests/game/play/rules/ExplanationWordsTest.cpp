// What the professor says about a line, as an English and a German player read it: the line is named
// a row or a column as it is one, and counts of one read in the singular, counts of several in the
// plural, without a number word where the phrase wants none.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/LineExplainer.h"
#include "tests/game/play/rules/CatalogTranslator.h"

using namespace NoNo;

namespace {

// One line with its marks, the explanation asked for and the words expected. The same entry is
// laid out once as a row and once as a column, so nothing in it may depend on the direction.
struct Case
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string gems;  // the line from its first field, '#' a gem
    std::string marks; // 'g' dug out, 'e' smashed, anything else unmarked
    // Chooses which explanation is asked for. The line has to suit it, because Explain gives no
    // text for a line that the explanation does not fit.
    int32_t kind;
    int32_t tool;
    // Pieces the text must hold; "{line}" stands for the line's own word.
    std::vector<std::string> english;
    // One German piece serves both directions because Zeile and Spalte are both feminine: "dieser
    // {line}" is right for either.
    std::vector<std::string> german;
};

// Expected numbers follow from gems and marks. In "##.##" marked "g-e--" one of four gems is dug
// out, so three are left in exactly three open fields. In ".####." a block of four in six fields
// can start at the first, second or third field and always covers the two in the middle, hence "at
// least two"; with one of them marked, "one more" remains. For the traps left over, tool 0 expects
// the wording "right away" and tool 1 the plain "smash".
const Case cases[] = {
    {"NoGems", ".....", "-----", 0, 1, {"no gems in this {line}"}, {"In dieser {line} sind keine Edelsteine"}},
    {"AllGems",
     "#####",
     "-----",
     1,
     0,
     {"All five fields of this {line} hide gems"},
     {"In dieser {line} liegen unter allen fünf Feldern Edelsteine"}},
    {"TrapsLeftAfterSeveralGems",
     "#.#..",
     "g-g--",
     2,
     0,
     {"You have found all two gems in this {line}. The remaining three fields must be traps!", "smash them right away"},
     {"Du hast in dieser {line} alle zwei Edelsteine gefunden. Die restlichen drei Felder müssen",
      "Zerschlage sie am besten"}},
    {"TrapsLeftAfterTheOnlyGem",
     "#....",
     "g----",
     2,
     1,
     {"You have found the only gem in this {line}. The remaining four fields", "smash them."},
     {"Du hast in dieser {line} den einzigen Edelstein gefunden. Die restlichen vier Felder", "zerschlage sie."}},
    {"OneTrapLeft",
     "##.##",
     "gg-gg",
     2,
     1,
     {"You have found all four gems in this {line}. The one field left must be a trap!", "smash it."},
     {"alle vier Edelsteine gefunden. Das eine übrige Feld muss eine Falle sein!", "zerschlage es."}},
    {"OneTrapLeftWithTheHammer",
     "##.##",
     "gg-gg",
     2,
     0,
     {"The one field left must be a trap!", "smash it right"},
     {"Das eine übrige Feld muss eine Falle sein!", "Zerschlage es am besten"}},
    {"TrapsInALineWithoutGems",
     ".....",
     "e----",
     2,
     0,
     {"There is no gem in this {line}. The remaining four"},
     {"In dieser {line} ist kein Edelstein. Die restlichen vier"}},
    {"SeveralGemsLeft",
     "##.##",
     "g-e--",
     3,
     1,
     {"This {line} holds four gems in all. You still have to find three of them, and exactly three fields are "
      "unsolved."},
     {"In dieser {line} sind insgesamt vier Edelsteine. Du musst noch drei davon finden, und genau drei Felder "
      "sind noch ungelöst."}},
    {"OneGemLeftOfSeveral",
     "##.##",
     "g-egg",
     3,
     1,
     {"This {line} holds four gems in all. You still have to find one of them, and exactly one field is "
      "unsolved.",
      "Dig it out!"},
     {"In dieser {line} sind insgesamt vier Edelsteine. Du musst noch einen davon finden, und genau ein Feld ist "
      "noch ungelöst.",
      "Lege ihn frei!"}},
    {"TheOnlyGemLeft",
     "..#..",
     "ee-ee",
     3,
     1,
     {"This {line} holds only one gem. You still have to find it, and exactly one field is unsolved."},
     {"In dieser {line} ist nur ein Edelstein. Du musst ihn noch finden, und genau ein Feld ist noch ungelöst."}},
    {"NextToASingleGem",
     "#.#..",
     "--g--",
     4,
     1,
     {"next to a single gem", "So this field must be a trap!"},
     {"neben einem einzelnen Edelstein", "Das Feld muss daher eine Falle sein!"}},
    {"NextToABlock",
     "##.#.",
     "gg---",
     4,
     1,
     {"next to a block of 2 adjacent gems"},
     {"neben einem Block von 2 direkt aneinander liegenden Edelsteinen"}},
    {"LastGemOfAnEdgeBlock",
     "...##",
     "----g",
     5,
     1,
     {"belongs to a block of 2 gems.\nUncover the last gem as well."},
     {"gehört zu einem Block von 2 Edelsteinen.\nDecke den letzten Edelstein auch noch auf."}},
    {"LastGemsOfAnEdgeBlock",
     "###..",
     "g----",
     5,
     1,
     {"a block of 3 gems.\nUncover the last two gems as well."},
     {"einem Block von 3 Edelsteinen.\nDecke die letzten zwei Edelsteine auch noch auf."}},
    {"PositionsKnownSeveralLeft",
     "###.#",
     "-----",
     6,
     1,
     {"This {line} holds so many gems that you can already tell where they are.\nUncover the last four gems"},
     {"In dieser {line} sind so viele Edelsteine, dass du ihre Lage", "\nDecke die letzten vier Edelsteine"}},
    {"PositionsKnownOneLeft",
     "###.#",
     "ggg--",
     6,
     1,
     {"This {line} holds so many gems", "\nUncover the last gem as"},
     {"In dieser {line} sind so viele Edelsteine", "\nDecke den letzten Edelstein auch"}},
    {"ClosedEndSeveralLeft",
     ".###.",
     "eg---",
     7,
     1,
     {"This block of three gems borders directly", "\nUncover the last two gems as well."},
     {"Dieser Block von drei Edelsteinen grenzt direkt", "\nDecke die letzten zwei Edelsteine"}},
    {"ClosedEndOneLeft",
     ".##..",
     "eg---",
     7,
     1,
     {"This block of two gems borders", "\nUncover the last gem as well."},
     {"Dieser Block von zwei Edelsteinen grenzt", "\nDecke den letzten Edelstein"}},
    {"OverlapSeveral",
     ".####.",
     "------",
     8,
     1,
     {"This {line} holds so many adjacent gems", "at least two gems."},
     {"In dieser {line} liegen so viele Edelsteine direkt", "mindestens zwei Edelsteine liegen müssen."}},
    {"OverlapOneMore",
     ".####.",
     "--g---",
     8,
     1,
     {"This {line} holds so many", "at least one more gem. Uncover it!"},
     {"In dieser {line} liegen so viele", "noch mindestens ein weiterer Edelstein liegen muss. Decke ihn auf!"}},
};

// Names the case in a failure's message instead of its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The direction in which a case is laid out. It decides the board's shape, which line is fetched
// and which of the language's two words must appear.
enum class TLine
{
    Row,
    Column
};

// The catalog's language code and the two words a player of that language reads for a line. The
// word for the other direction is needed too, since its presence is a failure.
struct TLanguage
{
    const char* code;
    const char* row;
    const char* column;
};

const TLanguage kEnglish{"en", "row", "column"};
const TLanguage kGerman{"de", "Zeile", "Spalte"};

// Makes a board that consists of this one line, five fields wide and one high for a row of five,
// or the other way round for a column. The marks are read by the index of the gems, so both
// strings must have the same length.
std::shared_ptr<TBoard> BoardOf(const Case& c, TLine line)
{
    auto board = std::make_shared<TBoard>();
    const auto length = uint32_t(c.gems.size());
    board->Resize(line == TLine::Row ? length : 1, line == TLine::Row ? 1 : length);
    for (uint32_t i = 0; i < length; ++i) {
        TBoardField& field = line == TLine::Row ? *board->GetField(int32_t(i), 0) : *board->GetField(0, int32_t(i));
        field.SetState(c.gems[i] == '#' ? TFieldState::Red : TFieldState::Blank);
    }
    // Every field has its state before the lines are refreshed, so the refresh sees the whole
    // picture. The marks are set afterwards.
    board->RefreshAllLines();
    for (uint32_t i = 0; i < length; ++i) {
        TBoardField& field = line == TLine::Row ? *board->GetField(int32_t(i), 0) : *board->GetField(0, int32_t(i));
        const char mark = c.marks[i];
        // Any letter other than g or e leaves the field covered, so a '-' is an open field.
        field.SetMark(mark == 'g' ? TFieldMark::Gem : mark == 'e' ? TFieldMark::Empty : TFieldMark::Covered);
    }
    return board;
}

// Works on its own copy, so the table's pieces keep their placeholder for the other direction. A
// piece without one comes back unchanged.
std::string WithLineWord(std::string piece, const char* word)
{
    // The search starts from the beginning each time, so the word put in must not contain "{line}"
    // itself or the loop would not end. The 6 is the length of the placeholder.
    for (std::size_t at = piece.find("{line}"); at != std::string::npos; at = piece.find("{line}"))
        piece.replace(at, 6, word);
    return piece;
}

// Looks for a whole word: "row" is not found inside "borrow". Upper and lower case differ.
bool HasWord(const std::string& text, const std::string& word)
{
    // The word goes into the pattern as it is, so it must hold no characters with a meaning in
    // regular expressions.
    return std::regex_search(text, std::regex("\\b" + word + "\\b"));
}

// Explains one case in one direction and language and checks the text both ways: each expected
// piece must be in it, and words of the other direction, leftovers of translation and wrong counts
// must not.
void ExpectReadsRight(const Case& c, TLine line, const TLanguage& language, const std::vector<std::string>& pieces)
{
    // Has to exist before Explain is called and stay until the text is made, because the lookup is
    // registered only for its lifetime.
    const playtest::TCatalogTranslator catalog(language.code);
    auto board = BoardOf(c, line);
    const auto explanation = TLineExplainer::Explain(*board->GetLine(0, line == TLine::Row), c.kind, c.tool);
    // Ends only this helper when there is no text, which keeps the lines below from reading an
    // empty optional. The calling tests do nothing after it.
    ASSERT_TRUE(explanation.has_value());
    // The explanation is in Windows-1252 while the expected pieces are UTF-8. Without the
    // conversion a word such as "fünf" would not be found.
    const std::string text = testsupport::Windows1252ToUtf8(explanation->text);
    const char* own = line == TLine::Row ? language.row : language.column;
    const char* other = line == TLine::Row ? language.column : language.row;
    for (const std::string& piece : pieces)
        EXPECT_NE(text.find(WithLineWord(piece, own)), std::string::npos) << "missing: " << piece << "\nin: " << text;
    // Catches a phrase with a fixed line word, such as a column's text that still speaks of a row.
    EXPECT_FALSE(HasWord(text, other)) << text;
    // The translator puts this mark before a text that the catalog lacks, so an untranslated
    // phrase fails here even if the expected pieces happen to be in it.
    EXPECT_EQ(text.find("[missing]"), std::string::npos) << text;
    EXPECT_EQ(text.find('<'), std::string::npos) << "a placeholder is left: " << text;
    // The number word for one never stands in a phrase: a count of one has words of its own.
    EXPECT_FALSE(HasWord(text, "eins")) << text;
    // Catches a count of one that was put into the plural phrase.
    EXPECT_FALSE(HasWord(text, "one fields")) << text;
    // Compared as a string, since comparing two char pointers would compare addresses.
    if (language.code == std::string("en")) {
        // A plain search, not a whole-word one, so that "Edelsteine" and "Edelsteinen" are caught
        // as well.
        EXPECT_EQ(text.find("Edelstein"), std::string::npos) << text;
        EXPECT_FALSE(HasWord(text, "Reihe")) << text;
    } else {
        EXPECT_FALSE(HasWord(text, "Reihe")) << "the German player reads Zeile or Spalte: " << text;
    }
}

// Carries one entry of the table into the four parameterised tests below. The plain tests at the
// end share its name but not the class, and run once without a parameter.
class ExplanationWordsTest : public testing::TestWithParam<Case>
{
};

TEST_P(ExplanationWordsTest, ARowReadsRightInEnglish)
{
    ExpectReadsRight(GetParam(), TLine::Row, kEnglish, GetParam().english);
}

// Uses the same English pieces as the row test; only the word put in for "{line}" and the word
// that must not appear change places.
TEST_P(ExplanationWordsTest, AColumnReadsRightInEnglish)
{
    ExpectReadsRight(GetParam(), TLine::Column, kEnglish, GetParam().english);
}

// The German pieces are matched with their endings, so a wrong singular or plural, such as
// "Edelstein" for "Edelsteine", fails here.
TEST_P(ExplanationWordsTest, ARowReadsRightInGerman)
{
    ExpectReadsRight(GetParam(), TLine::Row, kGerman, GetParam().german);
}

TEST_P(ExplanationWordsTest, AColumnReadsRightInGerman)
{
    ExpectReadsRight(GetParam(), TLine::Column, kGerman, GetParam().german);
}

// Runs the four tests for each entry of the table and names each run after its case, so a failure
// shows the explanation and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryExplanation, ExplanationWordsTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ExplanationWordsTest, ALineOfOneGemIsExplainedAsItsLastGem)
{
    const playtest::TCatalogTranslator catalog("en");
    // The expected pieces stay empty because this test compares the text itself.
    const Case single{"Single", "#", "-", 1, 1, {}, {}};
    auto board = BoardOf(single, TLine::Column);
    // The line belongs to the board, so the board must stay alive as long as this reference is
    // used.
    const TBoardRow& line = *board->GetLine(0, false);
    // With a single field, "all fields hide gems" and "only one gem is left" would both be true.
    // The first gives no text, so the second is the one the player reads.
    EXPECT_FALSE(TLineExplainer::Explain(line, 1, 1).has_value());
    const auto explanation = TLineExplainer::Explain(line, 3, 1);
    ASSERT_TRUE(explanation.has_value());
    // A search backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(explanation->text.rfind("This column holds only one gem.", 0), 0u) << explanation->text;
}

TEST(ExplanationWordsTest, WithEveryGemFoundThePositionsAreNotExplainedAgain)
{
    // The gems fill the line with one gap between blocks, but none is left to uncover.
    const Case found{"Found", "###.#", "ggg-g", 6, 1, {}, {}};
    // Blocks of 3 and 1 with a gap fill the five fields exactly (3 + 1 + 1), which would suit kind
    // 6. Only the trap at the fourth field is still open, so kind 6 gives nothing and kind 2, the
    // traps left over, does. No catalog is needed, as only the presence of a text is checked.
    auto board = BoardOf(found, TLine::Row);
    EXPECT_FALSE(TLineExplainer::Explain(*board->GetLine(0, true), 6, 1).has_value());
    EXPECT_TRUE(TLineExplainer::Explain(*board->GetLine(0, true), 2, 1).has_value());
}

} // namespace
