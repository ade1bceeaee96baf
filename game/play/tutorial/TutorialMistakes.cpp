/*
 * Works out the words that answer a player's move in a tutorial. The step number is first mapped
 * to the full tutorial's numbering, so one set of conditions serves both tutorials; a popup text
 * is then an opening text joined with the explanation for that step. The action line is separate:
 * it counts the fields of the task line that are still covered and rewrites the end of the page
 * text. An empty optional means there is nothing to show, and no state is kept between calls.
 */
#include "game/play/tutorial/TutorialMistakes.h"

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "game/model/Board.h"
#include "game/play/tutorial/TutorialTexts.h"

namespace NoNo {
namespace {

using TAnswer = TTutorialMistakes::TAnswer;
using TAfter = TTutorialMistakes::TAfter;
using L = TTutorialText;

std::string Text(L label)
{
    return TTutorialTexts::Get(label);
}

// The explanations of the later steps are the same in both tutorials; the two-part tutorial counts
// its steps two higher there. The full tutorial's step is used below.
int32_t FullStep(TTutorialKind kind, int32_t step)
{
    // A two-part step outside the cases below gives -1, which matches no explanation. Two-part
    // step 19 becomes 17 and 24 becomes 22, while 8 and 9 both become 8, because the full tutorial
    // takes up the hammer and smashes the traps on one page.
    if (kind == TTutorialKind::Full)
        return step;
    if (step == 10)
        return 9;
    if (step == 8 || step == 9)
        return 8;
    if (step == 6)
        return 6;
    if (step >= 17 && step <= 24)
        return step == 17 ? 15 : step - 2;
    return -1;
}

bool FieldMarked(const TBoard& board, int32_t linearIndex)
{
    const int32_t height = board.GetHeight();
    if (height <= 0 || linearIndex >= board.GetCellCount())
        return false;
    // Undoes LinearIndex: on a board five rows high, 19 is column 3, row 4. The height check above
    // also keeps this division defined.
    return board.GetField(linearIndex / height, linearIndex % height)->GetMark() != TFieldMark::Covered;
}

std::optional<L> LaterExplanation(int32_t fullStep)
{
    switch (fullStep) {
    case 15:
        return L::X22;
    case 18:
        return L::X12;
    case 19:
        return L::X111;
    case 20:
        return L::X31;
    case 21:
        return L::X12S;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> TTutorialMistakes::UpdateActionLine(const std::string& pageText, int32_t taskKind,
                                                               const TBoardRow& taskLine)
{
    int32_t gems = 0;
    int32_t traps = 0;
    for (const auto& field : taskLine.GetFields())
        if (field->GetMark() == TFieldMark::Covered)
            ++(field->IsGem() ? gems : traps);
    std::string completion;
    switch (taskKind) {
    case ttTakeHammer:
        return std::nullopt;
    case ttUncoverGems:
        if (gems == 0)
            return std::nullopt;
        completion = gems >= 2 ? GFX::TranslateText(" die restlichen Edelsteine aufdecken.")
                               : GFX::TranslateText(" den letzten Edelstein aufdecken.");
        break;
    case ttSmashTraps:
        if (traps == 0)
            return std::nullopt;
        completion = traps >= 2 ? GFX::TranslateText(" die restlichen Fallen zerschlagen.")
                                : GFX::TranslateText(" die letzte Falle zerschlagen");
        break;
    default: {
        // Solving a line counts both sorts: two covered gems and one covered trap leave 3 fields
        // to solve.
        const int32_t open = gems + traps;
        if (open == 0)
            return std::nullopt;
        completion = open >= 2 ? GFX::TranslateText(" die restlichen ") + IntToString(open) +
                                     GFX::TranslateText(" Felder l\xF6sen.")
                               : GFX::TranslateText(" das letzte Feld l\xF6sen.");
        break;
    }
    }
    // Everything from the first tag on is replaced, so a result can be passed in again as page
    // text. Without the tag, find returns npos, substr keeps the whole text and the action part is
    // appended.
    const std::size_t action = pageText.find("<action>");
    return pageText.substr(0, action) + GFX::TranslateText("<action>Du musst noch") + completion;
}

int32_t TTutorialMistakes::LinearIndex(const TBoardField& field, const TBoard& board)
{
    return field.GetColumnIndex() * board.GetHeight() + field.GetRowIndex();
}

std::optional<TAnswer> TTutorialMistakes::GemSmashed(TTutorialKind kind, int32_t step, const TBoardField& field,
                                                     const TBoard& board)
{
    const std::string head = Text(L::GEM);
    const int32_t fullStep = FullStep(kind, step);
    if (fullStep == 9 && (kind == TTutorialKind::Full || step == 10))
        return TAnswer{head + Text(L::HAND), TAfter::HighlightHandButton};
    if (fullStep == 17)
        return TAnswer{head + Text(L::XC2)};
    // Here the answer depends on the field. On a five-row board index 9 is column 1, row 4; for
    // that field, the text depends on whether index 19, in the same row, is still covered.
    if (fullStep == 22) {
        if (LinearIndex(field, board) != 9)
            return TAnswer{head + Text(L::XLEFT1)};
        return TAnswer{head + Text(FieldMarked(board, 19) ? L::XSINGLE : L::XEASY)};
    }
    if (const auto explanation = LaterExplanation(fullStep))
        return TAnswer{head + Text(*explanation)};
    return std::nullopt;
}

std::optional<TAnswer> TTutorialMistakes::TrapTriggered(TTutorialKind kind, int32_t step, const TBoardField& field,
                                                        const TBoard& board)
{
    (void)field;
    const int32_t fullStep = FullStep(kind, step);
    // Steps 6 and 8 open the same way in both tutorials, so they are answered before the head that
    // differs by tutorial is chosen.
    if (fullStep == 6)
        return TAnswer{Text(L::TRAP) + Text(L::XC4)};
    if (fullStep == 8)
        return TAnswer{Text(L::DONE) + Text(L::HAMMER), TAfter::HighlightHammerButton};
    const std::string head = Text(kind == TTutorialKind::TwoPart ? L::TRAPH : L::TRAP);
    if (fullStep == 9 && (kind == TTutorialKind::Full || step == 10))
        return TAnswer{head + Text(L::XR2)};
    if (fullStep == 17)
        return TAnswer{head + Text(L::XC2R)};
    if (fullStep == 22)
        return TAnswer{head + Text(FieldMarked(board, 19) ? L::XLEFT2 : L::XONE)};
    if (const auto explanation = LaterExplanation(fullStep))
        return TAnswer{head + Text(*explanation)};
    return std::nullopt;
}

std::string TTutorialMistakes::SolvedFieldClicked(const TBoardField& field)
{
    return Text(field.IsGem() ? L::SOLVEDGEM : L::SOLVEDTRAP);
}

} // namespace NoNo
