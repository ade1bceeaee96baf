/*
 * Builds the professor's explanation of one deduction in a line of the board, together with the
 * fields and hint blocks to point out. Explain counts the line's fields and passes the line to the
 * one helper for the requested kind, which tests its condition and returns nothing if that fails.
 * Texts are looked up by their German wording with the placeholders still in it, and the numbers
 * are filled in afterwards. No state is kept between calls, and the board changes only when
 * ApplyGuidance is called with a result.
 */
#include "game/play/rules/LineExplainer.h"

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {
namespace {

// The texts that depend on the tool tell the hand apart from everything else; no other tool has a
// wording of its own.
constexpr int32_t kToolHand = 1;

// A dug-out gem and a smashed field both count as marked; whether the field holds a gem is a
// separate question, answered by IsGem.
bool IsMarked(const TBoardField& field)
{
    return field.GetMark() != TFieldMark::Covered;
}

// The catalog has no plural forms of its own: both languages use one form for 1 and another for
// every other count, so the two keys are looked up as they are.
std::string Plural(const std::string& singular, const std::string& plural, int64_t count)
{
    return count == 1 ? singular : plural;
}

// "Covered" has two senses here: GetCoveredFields gives the fields the hint block spans in the
// line, while TFieldMark::Covered means that the player has not solved a field yet. The result is
// how many fields of the block are still to be dug out.
int32_t UnmarkedCount(const THintBlockBase& block)
{
    int32_t count = 0;
    for (const auto& field : block.GetCoveredFields())
        if (!IsMarked(*field))
            ++count;
    return count;
}

// Translates the block's fields into indices within the line, the form that guidedFields needs.
std::vector<int32_t> BlockPositions(const TBoardRow& line, const THintBlockBase& block)
{
    std::vector<int32_t> positions;
    for (const auto& field : block.GetCoveredFields())
        positions.push_back(line.IndexOfField(*field));
    return positions;
}

// Both texts begin with a line break because they are appended to a finished sentence. A count of
// 1 takes the singular text, which has no placeholder; other counts take the plural, so callers
// should have at least one gem left to uncover.
std::string LastGemsText(int32_t unmarked)
{
    if (unmarked == 1)
        return GFX::TranslateText("\nDecke den letzten Edelstein auch noch auf.");
    return ReplaceAll(GFX::TranslateText("\nDecke die letzten <GEMSLEFT> Edelsteine auch noch auf."), "<GEMSLEFT>",
                      NumberToWord(unmarked));
}

// Orientation 1 is a row; other values are worded as a column. The same number selects the line in
// FindCoveringBlock.
bool IsRow(const TBoardRow& line)
{
    return line.GetOrientation() == 1;
}

std::vector<int32_t> AllPositions(const TBoardRow& line)
{
    std::vector<int32_t> positions;
    for (std::size_t i = 0; i < line.GetFieldCount(); ++i)
        positions.push_back(int32_t(i));
    return positions;
}

// Kind 0: the hint reads "0", so the whole line is cursed. The hint text alone decides, without
// looking at the fields, and the guidance covers the full line, including fields that are already
// smashed.
std::optional<TLineExplanation> NoGems(const TBoardRow& line, int32_t tool)
{
    if (line.GetHint()->BuildHintText() != "0")
        return std::nullopt;
    TLineExplanation result;
    // Row and column have complete sentences of their own, as have the two tool cases, because
    // each sentence is one lookup key and cannot be assembled from parts without changing the key.
    if (IsRow(line))
        result.text =
            tool == kToolHand
                ? GFX::TranslateText("In diese Reihe sind null Edelsteine, also sind hier alle Platten verflucht. "
                                     "Schnapp' Dir doch den Hammer und zerschlage alle verfluchten Platten!")
                : GFX::TranslateText("In diese Reihe sind null Edelsteine, also sind hier alle Platten verflucht. "
                                     "Zerschlage doch erst einmal alle verfluchten Platten!");
    else
        result.text =
            tool == kToolHand
                ? GFX::TranslateText("In dieser Spalte sind null Edelsteine, also sind hier alle Platten "
                                     "verflucht. Schnapp' Dir doch den Hammer und zerschlage alle verfluchten "
                                     "Platten!")
                : GFX::TranslateText("In dieser Spalte sind null Edelsteine, also sind hier alle Platten "
                                     "verflucht. Zerschlage doch erst einmal alle verfluchten Platten!");
    result.lineHighlightFactor = 1.0f;
    result.guidedFields = AllPositions(line);
    return result;
}

// The tool advice is the reverse of that in NoGems: here gems must be dug out, so the hand is
// already right and the other wording asks the player to put the hammer away.
std::string AllGemsText(const TBoardRow& line, int32_t tool)
{
    if (IsRow(line))
        return tool == kToolHand ? GFX::TranslateText("In diese Reihe sind unter allen <NROFGEMS> Feldern Edelsteine. "
                                                      "Lass uns diese erstmal ausgraben!")
                                 : GFX::TranslateText("In diese Reihe sind unter allen <NROFGEMS> Feldern Edelsteine. "
                                                      "Lege den Hammer weg und lass uns diese erst einmal ausgraben!");
    return tool == kToolHand ? GFX::TranslateText("In dieser Spalte sind unter allen <NROFGEMS> Feldern Edelsteine. "
                                                  "Lass uns diese erstmal ausgraben!")
                             : GFX::TranslateText("In dieser Spalte sind unter allen <NROFGEMS> Feldern Edelsteine. "
                                                  "Lege den Hammer weg und lass uns diese erst einmal ausgraben!");
}

// Kind 1: the hint is one number equal to the line's length. In a line of 5 fields the hint "5"
// qualifies, while "2 2" or "4" does not, since the complete text is compared.
std::optional<TLineExplanation> AllGems(const TBoardRow& line, int32_t tool)
{
    const auto count = int64_t(line.GetFieldCount());
    // "All one fields" says nothing: a line of one gem is explained as the last gem left (kind 3).
    if (count < 2 || line.GetHint()->BuildHintText() != IntToString(count))
        return std::nullopt;
    TLineExplanation result;
    result.text = ReplaceAll(AllGemsText(line, tool), "<NROFGEMS>", NumberToWord(count));
    result.lineHighlightFactor = 1.0f;
    result.guidedFields = AllPositions(line);
    return result;
}

// What was found in a line whose gems are all dug out: none, the only one, or all of several.
std::string FoundAllGemsText(const TBoardRow& line, int32_t foundGems)
{
    const bool row = IsRow(line);
    if (foundGems == 0)
        return row ? GFX::TranslateText("In dieser Reihe ist kein Edelstein.")
                   : GFX::TranslateText("In dieser Spalte ist kein Edelstein.");
    if (foundGems == 1)
        return row ? GFX::TranslateText("Du hast in dieser Reihe den einzigen Edelstein gefunden.")
                   : GFX::TranslateText("Du hast in dieser Spalte den einzigen Edelstein gefunden.");
    return ReplaceAll(row ? GFX::TranslateText("Du hast in dieser Reihe alle <TOTALGEMS> Edelsteine gefunden.")
                          : GFX::TranslateText("Du hast in dieser Spalte alle <TOTALGEMS> Edelsteine gefunden."),
                      "<TOTALGEMS>", NumberToWord(foundGems));
}

// Both wordings start with a space because they follow the sentence from FoundAllGemsText
// directly. The count is of traps not yet smashed, so it can be smaller than the number of traps
// in the line.
std::string CursedRestText(int32_t openTraps, int32_t tool)
{
    if (openTraps == 1)
        return tool == kToolHand ? GFX::TranslateText(" Das letzte Feld muss verflucht sein!\nSchnapp Dir den Hammer "
                                                      "und zerschlage dieses Feld.")
                                 : GFX::TranslateText(" Das letzte Feld muss verflucht sein!\nZerschlage es am besten "
                                                      "gleich, dann kannst Du die anderen Reihen leichter l\xF6sen.");
    return ReplaceAll(tool == kToolHand
                          ? GFX::TranslateText(" Die restlichen <NROFTILESLEFT> Felder m\xFCssen verflucht sein!\n"
                                               "Schnapp Dir den Hammer und zerschlage diese Felder.")
                          : GFX::TranslateText(" Die restlichen <NROFTILESLEFT> Felder m\xFCssen verflucht sein!\n"
                                               "Zerschlage sie am besten gleich, dann kannst Du die anderen Reihen "
                                               "leichter l\xF6sen."),
                      "<NROFTILESLEFT>", NumberToWord(openTraps));
}

// Kind 2: all gems are found and at least one trap is still unmarked. With 2 gems found, 1 field
// smashed and 2 traps open, the text says that both gems are found and that the remaining 2 fields
// must be cursed.
std::optional<TLineExplanation> RestAreTraps(const TBoardRow& line, const TLineExplainer::TCounts& counts, int32_t tool)
{
    if (counts.openTraps < 1 || counts.openGems != 0)
        return std::nullopt;
    TLineExplanation result;
    result.text = FoundAllGemsText(line, counts.foundGems) + CursedRestText(counts.openTraps, tool);
    result.lineHighlightFactor = 1.0f;
    // The full line is guided here, not just the open traps.
    result.guidedFields = AllPositions(line);
    return result;
}

// The line's gems in all, how many are still hidden, and that as many fields are left.
std::string RestAreGemsText(const TBoardRow& line, int32_t totalGems, int32_t openGems)
{
    const bool row = IsRow(line);
    // The literals are split after \xFC because a hex escape swallows all hex digits that follow
    // it: the "b" of "brig" would become part of the number. Joining the pieces would break the
    // character.
    if (totalGems == 1)
        return row ? GFX::TranslateText("In dieser Reihe ist nur ein Edelstein. Du musst ihn noch finden, und es ist "
                                        "genau ein ungel\xF6stes Feld \xFC"
                                        "brig. Hinter diesem Feld muss also der "
                                        "Edelstein sein. Lege ihn frei!")
                   : GFX::TranslateText("In dieser Spalte ist nur ein Edelstein. Du musst ihn noch finden, und es ist "
                                        "genau ein ungel\xF6stes Feld \xFC"
                                        "brig. Hinter diesem Feld muss also der "
                                        "Edelstein sein. Lege ihn frei!");
    // With openGems at least 1, a total of 1 has already been dealt with above, so this case means
    // that other gems of the line were found earlier and one is missing.
    if (openGems == 1)
        return row ? GFX::TranslateText("In dieser Reihe sind insgesamt <TOTALGEMS> Edelsteine. Davon musst Du noch "
                                        "einen Edelstein finden, und es ist genau ein ungel\xF6stes Feld \xFC"
                                        "brig. "
                                        "Hinter diesem Feld muss also ein Edelstein sein. Lege ihn frei!")
                   : GFX::TranslateText("In dieser Spalte sind insgesamt <TOTALGEMS> Edelsteine. Davon musst Du noch "
                                        "einen Edelstein finden, und es ist genau ein ungel\xF6stes Feld \xFC"
                                        "brig. "
                                        "Hinter diesem Feld muss also ein Edelstein sein. Lege ihn frei!");
    // <NROFTILESLEFT> stands for both the missing gems and the unsolved fields. One number serves
    // for both because RestAreGems has made sure that no trap is open.
    return row ? GFX::TranslateText("In dieser Reihe sind insgesamt <TOTALGEMS> Edelsteine. Davon musst Du noch "
                                    "<NROFTILESLEFT> Edelsteine finden, und es sind genau <NROFTILESLEFT> ungel\xF6ste "
                                    "Felder \xFC"
                                    "brig. Hinter den restlichen Feldern m\xFCssen also Edelsteine sein. "
                                    "Lege diese frei!")
               : GFX::TranslateText("In dieser Spalte sind insgesamt <TOTALGEMS> Edelsteine. Davon musst Du noch "
                                    "<NROFTILESLEFT> Edelsteine finden, und es sind genau <NROFTILESLEFT> ungel\xF6ste "
                                    "Felder \xFC"
                                    "brig. Hinter den restlichen Feldern m\xFCssen also Edelsteine sein. "
                                    "Lege diese frei!");
}

// Kind 3: each unmarked field must be a gem, as no open trap is left. With 2 gems found and 3
// open, the text speaks of 5 gems in all and 3 still to find.
std::optional<TLineExplanation> RestAreGems(const TBoardRow& line, const TLineExplainer::TCounts& counts)
{
    if (counts.openGems < 1 || counts.openTraps != 0)
        return std::nullopt;
    TLineExplanation result;
    std::string text = RestAreGemsText(line, counts.foundGems + counts.openGems, counts.openGems);
    text = ReplaceAll(text, "<FOUNDGEMS>", NumberToWord(counts.foundGems));
    text = ReplaceAll(text, "<TOTALGEMS>", NumberToWord(counts.foundGems + counts.openGems));
    result.text = ReplaceAll(text, "<NROFTILESLEFT>", NumberToWord(counts.openGems));
    result.lineHighlightFactor = 1.0f;
    const auto& fields = line.GetFields();
    // The test is on the mark and not on IsGem, so the list takes in whatever has not been marked
    // as a gem.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->GetMark() != TFieldMark::Gem)
            result.guidedFields.push_back(int32_t(i));
    return result;
}

// Kind 4: an open trap directly beside a finished block. Only a block as long as the longest in
// the hint proves anything to the player: with the hint "1 3", a single dug-out gem could still be
// part of the 3, but nothing can adjoin a finished 3. The search goes from the start of the line
// and explains the first such field only.
std::optional<TLineExplanation> NextToFinishedBlock(const TBoardRow& line)
{
    const auto& fields = line.GetFields();
    const int32_t longest = line.GetHint()->GetLongestBlock();
    const int32_t which = line.GetOrientation();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TBoardField& field = *fields[i];
        if (IsMarked(field) || field.IsGem())
            continue;
        // For i = 0 the unsigned i - 1 wraps round to the largest value, which the bounds test
        // below rejects just like an index past the end.
        for (const std::size_t neighbour : {i - 1, i + 1}) {
            if (neighbour >= fields.size() || !fields[neighbour]->IsGem())
                continue;
            const THintBlockBase* block = fields[neighbour]->FindCoveringBlock(which);
            if (!block || !block->IsFullyMarked() || block->GetLength() != longest)
                continue;
            TLineExplanation result;
            // Both forms are looked up before Plural picks one. The singular names a lone gem and
            // has no <NUMGEMS>, so the replacement that follows leaves it as it is.
            const std::string first =
                Plural(GFX::TranslateText(
                           "Dieses Feld ist neben einem einzeln liegenden Edelstein, den Du schon aufgedeckt hast."),
                       GFX::TranslateText("Dieses Feld ist neben einem Block von <NUMGEMS> direkt nebeinander "
                                          "liegenden Edelsteinen, den Du schon vollst\xE4ndig aufgedeckt hast."),
                       block->GetLength());
            result.text = ReplaceAll(first, "<NUMGEMS>", IntToString(block->GetLength())) +
                          GFX::TranslateText("Das Feld muss daher verflucht sein!\nZerschlage das verfluchte Feld!");
            // The weaker factor and the frame draw attention to the single field; kinds that argue
            // about the complete line use 1.0.
            result.lineHighlightFactor = 0.5f;
            result.guidedFields = {int32_t(i)};
            result.framedField = int32_t(i);
            return result;
        }
    }
    return std::nullopt;
}

// Kind 5: a dug-out gem on the edge of the board must be the end of the outermost gem block, so
// the rest of that block follows from its length. Hint blocks alternate, with a gap at both ends
// and gem blocks at indices 1, 3 and so on. Two gem blocks therefore make 5 entries, and the last
// gem block is entry 3, or count - 2.
std::optional<TLineExplanation> BlockAtEdge(const TBoardRow& line)
{
    const TRowHint& hint = *line.GetHint();
    const auto& fields = line.GetFields();
    if (hint.GetBlockCount() < 3 || fields.empty())
        return std::nullopt;
    // The block must be partly dug out and longer than 1, otherwise there is nothing left to
    // conclude. IsMarked comes with IsGem because a gem that is still hidden would give away the
    // solution.
    auto qualifies = [](const TBoardField& edge, const THintBlockBase& block) {
        return IsMarked(edge) && edge.IsGem() && block.GetKind() == kBlockBlack && block.IsPartlyMarked() &&
               block.GetLength() > 1;
    };
    const THintBlockBase* block = nullptr;
    // The far edge is tried first, so it wins when both edges qualify. With a single gem block
    // both branches refer to entry 1.
    if (qualifies(*fields.back(), *hint.GetBlock(hint.GetBlockCount() - 2)))
        block = hint.GetBlock(hint.GetBlockCount() - 2);
    else if (qualifies(*fields.front(), *hint.GetBlock(1)))
        block = hint.GetBlock(1);
    if (!block)
        return std::nullopt;
    TLineExplanation result;
    result.text = ReplaceAll(GFX::TranslateText("Dieser Edelstein am Rand des Spielfeldes geh\xF6rt zu einem "
                                                "<TOTALGEMS>-er Block von Edelsteinen."),
                             "<TOTALGEMS>", IntToString(block->GetLength())) +
                  LastGemsText(UnmarkedCount(*block));
    result.guidedFields = BlockPositions(line, *block);
    // The index is the pointer distance from entry 0, which requires the hint to keep its blocks
    // in one contiguous array.
    const auto blockIndex = int32_t(block - hint.GetBlock(0));
    result.blockHighlights.push_back({blockIndex, kExplainAmber, false});
    return result;
}

// Kind 6: the gem blocks fill the line so tightly that one arrangement remains. That holds when
// the non-gem fields are exactly the single separators between blocks: the hint "2 1 1" in a line
// of 6 has 3 gem blocks, 7 entries and 2 non-gems, and 3 equals 2 + 1. One more field in the line
// would leave room to shift.
std::optional<TLineExplanation> PositionsKnown(const TBoardRow& line, const TLineExplainer::TCounts& counts)
{
    const TRowHint& hint = *line.GetHint();
    const auto blocks = int32_t(hint.GetBlockCount());
    int32_t nonGems = 0;
    for (const auto& field : line.GetFields())
        if (!field->IsGem())
            ++nonGems;
    // With every gem dug out there is nothing left to uncover, and the rest are traps (kind 2).
    if (blocks <= 1 || (blocks - 1) / 2 != nonGems + 1 || counts.openGems == 0)
        return std::nullopt;
    TLineExplanation result;
    result.text = (IsRow(line) ? GFX::TranslateText("In dieser Reihe sind so viele Edelsteine, dass Du Ihre Position "
                                                    "schon jetzt erkennen kannst.")
                               : GFX::TranslateText("In dieser Spalte sind so viele Edelsteine, dass Du ihre Position "
                                                    "schon jetzt erkennen kannst.")) +
                  LastGemsText(counts.openGems);
    const auto& fields = line.GetFields();
    // Gems already found are listed too, so the player sees the full pattern, while the text above
    // counts just the open ones.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->IsGem())
            result.guidedFields.push_back(int32_t(i));
    bool otherSide = false;
    // The outer entries 0 and blocks - 1 are left out because they are gaps. otherSide flips after
    // each highlighted block, so with 7 entries the blocks 1, 3 and 5 get false, true, false.
    for (int32_t j = 1; j <= blocks - 2; ++j) {
        if (hint.GetBlock(std::size_t(j))->GetKind() != kBlockBlack)
            continue;
        result.blockHighlights.push_back({j, j % 2 == 1 ? kExplainAmber : kExplainGreen, otherSide});
        otherSide = !otherSide;
    }
    return result;
}

// Kind 7: a block that borders on a smashed field can grow in one direction only, which fixes its
// remaining gems. HasClosedEnd alone makes that decision, and the first block in hint order for
// which it holds is explained.
std::optional<TLineExplanation> ClosedEnd(const TBoardRow& line)
{
    const TRowHint& hint = *line.GetHint();
    for (std::size_t j = 0; j < hint.GetBlockCount(); ++j) {
        const THintBlockBase& block = *hint.GetBlock(j);
        if (!block.HasClosedEnd())
            continue;
        TLineExplanation result;
        result.text = ReplaceAll(GFX::TranslateText("Dieser <TOTALGEMS>-er Block von Edelsteinen grenzt direkt an ein "
                                                    "verfluchtes Feld, das Du bereits zerschlagen hast."),
                                 "<TOTALGEMS>", NumberToWord(block.GetLength())) +
                      LastGemsText(UnmarkedCount(block));
        result.guidedFields = BlockPositions(line, block);
        result.blockHighlights.push_back({int32_t(j), kExplainAmber, false});
        return result;
    }
    return std::nullopt;
}

// Kind 8: a single gem block longer than half the line covers the middle wherever it lies. With 10
// fields and a block of 7 it spans 0 to 6 at one extreme and 3 to 9 at the other, so 3 to 6 are
// certain. A block of 5 in 10 fields has no such overlap.
std::optional<TLineExplanation> Overlap(const TBoardRow& line)
{
    const TRowHint& hint = *line.GetHint();
    if (hint.GetBlockCount() != 3)
        return std::nullopt;
    const int32_t k = hint.GetBlock(1)->GetLength();
    const auto length = int32_t(line.GetFieldCount());
    if (2 * k <= length)
        return std::nullopt;
    TLineExplanation result;
    // The bounds are the start of the last possible placement and the end of the first. Solved
    // fields are skipped, so the number spoken is what remains to be dug out; if none remain, this
    // kind does not apply.
    for (int32_t i = length - k; i <= k - 1; ++i)
        if (!IsMarked(*line.GetFields()[std::size_t(i)]))
            result.guidedFields.push_back(i);
    const auto m = int64_t(result.guidedFields.size());
    if (m == 0)
        return std::nullopt;
    const bool row = IsRow(line);
    std::string text;
    // Once a gem has been dug out, the wording changes to "further" gems. Each sentence is joined
    // from two lookups, and <GEMSLEFT> is filled in after the join.
    if (line.HasMarkedGem())
        text = (row ? GFX::TranslateText("In dieser Reihe sind so viele Edelsteine direkt nebeneinander, dass in der "
                                         "Mitte noch mindestens")
                    : GFX::TranslateText("In dieser Spalte sind so viele Edelsteine direkt untereinander, dass in der "
                                         "Mitte noch mindestens")) +
               Plural(GFX::TranslateText(" ein weiterer Edelstein liegen m\xFCsste. Decke ihn auf!"),
                      GFX::TranslateText(" <GEMSLEFT> weitere Edelsteine liegen m\xFCssten. Decke die Edelsteine auf!"),
                      m);
    else
        text = (row ? GFX::TranslateText("In dieser Reihe sind so viele Edelsteine direkt nebeneinander, dass in der "
                                         "Mitte mindestens")
                    : GFX::TranslateText("In dieser Spalte sind so viele Edelsteine direkt untereinander, dass in der "
                                         "Mitte mindestens")) +
               Plural(GFX::TranslateText(" ein Edelstein liegen m\xFCsste. Decke ihn auf!"),
                      GFX::TranslateText(" <GEMSLEFT> Edelsteine liegen m\xFCssten. Decke die Edelsteine auf!"), m);
    result.text = ReplaceAll(text, "<GEMSLEFT>", NumberToWord(m));
    result.lineHighlightFactor = 1.0f;
    return result;
}

} // namespace

// Sorts each field into one of four counts by its content and its mark, so the four add up to the
// line's length. The content is the real solution, not what the player knows.
TLineExplainer::TCounts TLineExplainer::Count(const TBoardRow& line)
{
    TCounts counts;
    for (const auto& field : line.GetFields()) {
        const bool gem = field->IsGem();
        if (IsMarked(*field))
            ++(gem ? counts.foundGems : counts.smashedFields);
        else
            ++(gem ? counts.openGems : counts.openTraps);
    }
    return counts;
}

std::optional<TLineExplanation> TLineExplainer::Explain(const TBoardRow& line, int32_t kind, int32_t currentTool)
{
    const TCounts counts = Count(line);
    // The helpers use the hint without checking it, so a line without one must stop here. A line
    // with no open field has nothing left to explain.
    if (counts.openGems + counts.openTraps == 0 || kind < 0 || kind >= kKindCount || !line.GetHint())
        return std::nullopt;
    std::optional<TLineExplanation> result;
    switch (kind) {
    case 0:
        result = NoGems(line, currentTool);
        break;
    case 1:
        result = AllGems(line, currentTool);
        break;
    case 2:
        result = RestAreTraps(line, counts, currentTool);
        break;
    case 3:
        result = RestAreGems(line, counts);
        break;
    case 4:
        result = NextToFinishedBlock(line);
        break;
    case 5:
        result = BlockAtEdge(line);
        break;
    case 6:
        result = PositionsKnown(line, counts);
        break;
    case 7:
        result = ClosedEnd(line);
        break;
    // The range check above leaves kind 8 as the only value that gets here. A new kind needs both
    // a larger kKindCount and a case of its own.
    default:
        result = Overlap(line);
        break;
    }
    // The helpers leave kind at 0; it is set here in one place for all of them.
    if (result)
        result->kind = kind;
    return result;
}

// Old highlights are cleared first, so that guidance from an earlier explanation does not mix with
// the new one. Positions are used as indices without a check, so the explanation must have been
// built for this same line.
void TLineExplainer::ApplyGuidance(TBoardRow& line, const TLineExplanation& explanation)
{
    line.SetFieldsHighlighted(false);
    for (const int32_t position : explanation.guidedFields)
        line.GetFields()[std::size_t(position)]->SetFlag(kFlagGuidedLine, true);
}

} // namespace NoNo
