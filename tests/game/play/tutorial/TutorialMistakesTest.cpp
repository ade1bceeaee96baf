#include <gtest/gtest.h>

#include "game/play/tutorial/TutorialMistakes.h"
#include "game/play/tutorial/TutorialTexts.h"
#include "tests/game/play/rules/ModeBoards.h"

using namespace NoNo;
using L = TTutorialText;
using TAfter = TTutorialMistakes::TAfter;

namespace {

struct MistakeCase
{
    TTutorialKind kind;
    int32_t step;
    bool gemSmashed; // else a cursed field uncovered
    const char* board;
    int32_t x, y;
    bool field19Marked;
    std::vector<L> text; // empty: no popup
    TAfter after;
};

std::string Join(const std::vector<L>& labels)
{
    std::string text;
    for (const L label : labels)
        text += TTutorialTexts::Get(label);
    return text;
}

constexpr auto Two = TTutorialKind::TwoPart;
constexpr auto Full = TTutorialKind::Full;
constexpr auto None = TAfter::Nothing;

class MistakeTable : public testing::TestWithParam<MistakeCase>
{
};

TEST_P(MistakeTable, ExplainsTheMistakeOfTheStep)
{
    const MistakeCase& c = GetParam();
    auto board = modetest::MakeBoard(modetest::LevelPicture(c.board));
    if (c.field19Marked)
        board->GetField(3, 4)->SetMark(TFieldMark::Gem);
    const TBoardField& field = *board->GetField(c.x, c.y);
    ASSERT_EQ(field.IsGem(), c.gemSmashed);
    const auto answer = c.gemSmashed ? TTutorialMistakes::GemSmashed(c.kind, c.step, field, *board)
                                     : TTutorialMistakes::TrapTriggered(c.kind, c.step, field, *board);
    if (c.text.empty()) {
        EXPECT_FALSE(answer.has_value());
        return;
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, Join(c.text));
    EXPECT_EQ(answer->after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    GemsSmashed, MistakeTable,
    testing::Values(
        MistakeCase{Two, 10, true, "tutorial3", 2, 1, false, {L::GEM, L::HAND}, TAfter::HighlightHandButton},
        MistakeCase{Full, 9, true, "tutorial3", 2, 1, false, {L::GEM, L::HAND}, TAfter::HighlightHandButton},
        MistakeCase{Two, 17, true, "tutorial2", 0, 0, false, {L::GEM, L::X22}, None},
        MistakeCase{Full, 15, true, "tutorial2", 0, 0, false, {L::GEM, L::X22}, None},
        MistakeCase{Two, 19, true, "tutorial2", 0, 1, false, {L::GEM, L::XC2}, None},
        MistakeCase{Full, 17, true, "tutorial2", 0, 1, false, {L::GEM, L::XC2}, None},
        MistakeCase{Two, 20, true, "tutorial2", 1, 2, false, {L::GEM, L::X12}, None},
        MistakeCase{Full, 18, true, "tutorial2", 1, 2, false, {L::GEM, L::X12}, None},
        MistakeCase{Two, 21, true, "tutorial2", 1, 0, false, {L::GEM, L::X111}, None},
        MistakeCase{Full, 19, true, "tutorial2", 1, 0, false, {L::GEM, L::X111}, None},
        MistakeCase{Two, 22, true, "tutorial2", 4, 0, false, {L::GEM, L::X31}, None},
        MistakeCase{Full, 20, true, "tutorial2", 4, 0, false, {L::GEM, L::X31}, None},
        MistakeCase{Full, 21, true, "tutorial2", 3, 1, false, {L::GEM, L::X12S}, None},
        MistakeCase{Full, 22, true, "tutorial2", 3, 4, false, {L::GEM, L::XLEFT1}, None},
        MistakeCase{Full, 22, true, "tutorial2", 1, 4, false, {L::GEM, L::XEASY}, None},
        MistakeCase{Full, 22, true, "tutorial2", 1, 4, true, {L::GEM, L::XSINGLE}, None},
        MistakeCase{Two, 5, true, "tutorial3", 0, 4, false, {}, None},
        MistakeCase{Full, 6, true, "tutorial3", 3, 1, false, {}, None}));

INSTANTIATE_TEST_SUITE_P(
    TrapsTriggered, MistakeTable,
    testing::Values(
        MistakeCase{Two, 6, false, "tutorial3", 3, 0, false, {L::TRAP, L::XC4}, None},
        MistakeCase{Full, 6, false, "tutorial3", 3, 0, false, {L::TRAP, L::XC4}, None},
        MistakeCase{Two, 8, false, "tutorial3", 4, 0, false, {L::DONE, L::HAMMER}, TAfter::HighlightHammerButton},
        MistakeCase{Two, 9, false, "tutorial3", 4, 0, false, {L::DONE, L::HAMMER}, TAfter::HighlightHammerButton},
        MistakeCase{Full, 8, false, "tutorial3", 4, 0, false, {L::DONE, L::HAMMER}, TAfter::HighlightHammerButton},
        MistakeCase{Two, 10, false, "tutorial3", 0, 1, false, {L::TRAPH, L::XR2}, None},
        MistakeCase{Full, 9, false, "tutorial3", 0, 1, false, {L::TRAP, L::XR2}, None},
        MistakeCase{Two, 17, false, "tutorial2", 2, 0, false, {L::TRAPH, L::X22}, None},
        MistakeCase{Full, 15, false, "tutorial2", 2, 0, false, {L::TRAP, L::X22}, None},
        MistakeCase{Two, 19, false, "tutorial2", 0, 2, false, {L::TRAPH, L::XC2R}, None},
        MistakeCase{Full, 17, false, "tutorial2", 0, 2, false, {L::TRAP, L::XC2R}, None},
        MistakeCase{Two, 20, false, "tutorial2", 2, 2, false, {L::TRAPH, L::X12}, None},
        MistakeCase{Two, 21, false, "tutorial2", 1, 1, false, {L::TRAPH, L::X111}, None},
        MistakeCase{Full, 20, false, "tutorial2", 4, 3, false, {L::TRAP, L::X31}, None},
        MistakeCase{Full, 21, false, "tutorial2", 2, 1, false, {L::TRAP, L::X12S}, None},
        MistakeCase{Full, 22, false, "tutorial2", 2, 4, false, {L::TRAP, L::XONE}, None},
        MistakeCase{Full, 22, false, "tutorial2", 2, 4, true, {L::TRAP, L::XLEFT2}, None},
        MistakeCase{Two, 4, false, "tutorial3", 0, 0, false, {}, None}));

TEST(TutorialMistakesTest, FieldsAreCountedColumnByColumn)
{
    auto board = modetest::MakeBoard(modetest::LevelPicture("tutorial2"));
    EXPECT_EQ(TTutorialMistakes::LinearIndex(*board->GetField(1, 4), *board), 9);
    EXPECT_EQ(TTutorialMistakes::LinearIndex(*board->GetField(3, 4), *board), 19);
}

TEST(TutorialMistakesTest, ASolvedFieldSaysWhatItHeld)
{
    auto board = modetest::MakeBoard({"#."});
    EXPECT_EQ(TTutorialMistakes::SolvedFieldClicked(*board->GetField(0, 0)), TTutorialTexts::Get(L::SOLVEDGEM));
    EXPECT_EQ(TTutorialMistakes::SolvedFieldClicked(*board->GetField(1, 0)), TTutorialTexts::Get(L::SOLVEDTRAP));
}

TEST(TutorialMistakesTest, TheActionLineSaysWhatIsStillOpen)
{
    const struct
    {
        const char* marks;
        int32_t task;
        std::optional<std::string> line;
    } cases[] = {
        {"-----", ttUncoverGems, " die restlichen Edelsteine aufdecken."},
        {"g----", ttUncoverGems, " den letzten Edelstein aufdecken."},
        {"gg---", ttUncoverGems, std::nullopt},
        {"--e--", ttSmashTraps, " die restlichen Fallen zerschlagen."},
        {"--ee-", ttSmashTraps, " die letzte Falle zerschlagen"},
        {"--eee", ttSmashTraps, std::nullopt},
        {"g-e--", ttSolveLine, " die restlichen 3 Felder l\xF6sen."},
        {"g-eee", ttSolveLine, " das letzte Feld l\xF6sen."},
        {"ggeee", ttSolveLine, std::nullopt},
        {"-----", ttTakeHammer, std::nullopt},
    };
    auto board = modetest::MakeBoard({"##..."});
    for (const auto& c : cases) {
        modetest::MarkRow(*board, 0, c.marks);
        const auto text =
            TTutorialMistakes::UpdateActionLine("Page.\n\n<action>old action", c.task, *board->GetLine(0, true));
        if (!c.line) {
            EXPECT_FALSE(text.has_value()) << c.marks;
            continue;
        }
        EXPECT_EQ(text, "Page.\n\n<action>Du musst noch" + *c.line) << c.marks;
    }
}

} // namespace
