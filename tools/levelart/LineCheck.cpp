/*
 * Solves a board from its row and column hints one line at a time, and changes fields until that
 * succeeds. CheckLineSolvable derives the hints from the board, starts with every field undecided
 * and lets SolveLine work on rows and columns in turn; a newly decided field marks the crossing
 * line for another look. AdjustUntilSolvable runs this check on trial copies, keeps the best
 * single flip and repeats. Knowledge and board share the column-by-column order, so one field
 * index serves both.
 */
#include "tools/levelart/LineCheck.h"

#include <algorithm>
#include <array>
#include <map>

namespace LevelArt {
namespace {

using Table = std::vector<std::vector<char>>;

// Counts of a line's known empty cells before every cell, to test "no empty cell in this range" at once.
class KnownEmpties
{
public:
    // m_before[i] counts the known empty cells in [0, i), hence one entry more than the line has
    // cells. For the line -1, 0, -1, 0 it holds 0, 0, 1, 1, 2.
    explicit KnownEmpties(const std::vector<std::int8_t>& line) : m_before(line.size() + 1, 0)
    {
        for (std::size_t i = 0; i < line.size(); ++i)
            m_before[i + 1] = m_before[i] + (line[i] == 0 ? 1 : 0);
    }
    // The range is half open, from included and to excluded: in the line above, cells [2, 3) give
    // 1 - 1 = 0, so a block may lie there.
    bool NoneIn(int from, int to) const { return m_before[to] - m_before[from] == 0; }

private:
    std::vector<int> m_before;
};

// forward[i][b]: cells [0, i) can hold blocks [0, b), where cell i-1 is not inside a block's run
// unless that block ends exactly at i.
Table Forward(const std::vector<int>& hint, const std::vector<std::int8_t>& line, const KnownEmpties& empties)
{
    const int n = int(line.size());
    const int k = int(hint.size());
    std::vector<std::vector<char>> forward(n + 1, std::vector<char>(k + 1, 0));
    // No cells hold no blocks: the one certain start. Every step leads to a larger i, so a row is
    // complete by the time the loop reads it.
    forward[0][0] = 1;
    for (int i = 0; i <= n; ++i) {
        for (int b = 0; b <= k; ++b) {
            if (!forward[i][b])
                continue;
            if (i < n && line[i] != 1)
                forward[i + 1][b] = 1; // cell i empty
            if (b < k) {
                const int end = i + hint[b];
                if (end <= n && empties.NoneIn(i, end)) {
                    // A block ending at the border needs no gap; any other takes the next cell as
                    // its gap and moves on to end + 1. With hint 2, 1 on four cells, the 2 leads
                    // to forward[3][1] and the 1 then ends at 4, setting forward[4][2].
                    if (end == n)
                        forward[end][b + 1] = 1;
                    else if (line[end] != 1)
                        forward[end + 1][b + 1] = 1; // block, then its separating empty cell
                }
            }
        }
    }
    return forward;
}

// backward[i][b]: cells [i, n) can hold blocks [b, k).
Table Backward(const std::vector<int>& hint, const std::vector<std::int8_t>& line, const KnownEmpties& empties)
{
    const int n = int(line.size());
    const int k = int(hint.size());
    std::vector<std::vector<char>> backward(n + 2, std::vector<char>(k + 1, 0));
    backward[n][k] = 1;
    // Runs from the end to the start because each entry depends on entries with a larger i.
    for (int i = n; i >= 0; --i) {
        for (int b = k; b >= 0; --b) {
            if (i < n && line[i] != 1 && backward[i + 1][b])
                backward[i][b] = 1;
            if (b < k) {
                const int end = i + hint[b];
                if (end <= n && empties.NoneIn(i, end)) {
                    if (end == n ? backward[n][b + 1] : (line[end] != 1 && backward[end + 1][b + 1]))
                        backward[i][b] = 1;
                }
            }
        }
    }
    return backward;
}

// One line's deduction: which cells can be empty and which can be a gem in some arrangement of the
// blocks that agrees with the known cells. canPlace[i][b]: the first i cells can hold the first b
// blocks (with the gaps they need) consistently. Forward and backward tables meet in the middle.
bool SolveLine(const std::vector<int>& hint, std::vector<std::int8_t>& line)
{
    const int n = int(line.size());
    const int k = int(hint.size());
    const KnownEmpties empties(line);
    const Table forward = Forward(hint, line, empties);
    // No arrangement fits what is known: the line is left as it was. This cannot happen in
    // CheckLineSolvable, whose hints come from the board itself, so it ignores the result.
    if (!forward[n][k])
        return false;
    const Table backward = Backward(hint, line, empties);

    std::vector<char> canEmpty(n, 0), canGem(n, 0);
    // A block adds 1 where it starts and takes 1 away where it ends, which saves marking every
    // covered cell. Hint 3 on four unknown cells fits at 0 and at 1, and the running sums 1, 2, 2,
    // 1 say that each cell can be a gem. Cells 0 and 3 can also be empty, so just cells 1 and 2
    // are decided.
    std::vector<int> gemCover(n + 1, 0); // difference array of cells a consistent block covers
    for (int i = 0; i <= n; ++i) {
        for (int b = 0; b <= k; ++b) {
            if (!forward[i][b])
                continue;
            if (i < n && line[i] != 1 && backward[i + 1][b])
                canEmpty[i] = 1;
            if (b < k) {
                const int end = i + hint[b];
                if (end <= n && empties.NoneIn(i, end)) {
                    bool fits = false;
                    if (end == n)
                        fits = backward[n][b + 1];
                    else if (line[end] != 1 && backward[end + 1][b + 1]) {
                        fits = true;
                        // The gap after a block is jumped over in the tables, so it has to be
                        // marked as possibly empty here.
                        canEmpty[end] = 1;
                    }
                    if (fits) {
                        gemCover[i] += 1;
                        gemCover[end] -= 1;
                    }
                }
            }
        }
    }
    int running = 0;
    for (int i = 0; i < n; ++i) {
        running += gemCover[i];
        canGem[i] = running > 0 ? 1 : 0;
    }
    for (int i = 0; i < n; ++i) {
        // A cell that can be both keeps its value. Known cells come out unchanged, since the
        // tables admit only arrangements that agree with them.
        if (canGem[i] && !canEmpty[i])
            line[i] = 1;
        else if (canEmpty[i] && !canGem[i])
            line[i] = 0;
    }
    return true;
}

std::vector<std::vector<int>> Hints(const LevelBoard& board, bool rows)
{
    std::vector<std::vector<int>> hints;
    const int lines = rows ? board.Height() : board.Width();
    const int length = rows ? board.Width() : board.Height();
    for (int l = 0; l < lines; ++l) {
        std::vector<bool> gems(length);
        for (int i = 0; i < length; ++i)
            gems[i] = rows ? board.IsGem(i, l) : board.IsGem(l, i);
        hints.push_back(LineHint(gems));
    }
    return hints;
}

} // namespace

std::vector<int> LineHint(const std::vector<bool>& gems)
{
    // Gems 1, 1, 0, 1 give 2, 1. A line without gems gives an empty hint, not a 0, and SolveLine
    // relies on every block being at least 1 long.
    std::vector<int> hint;
    int run = 0;
    for (bool gem : gems) {
        if (gem) {
            ++run;
        } else if (run > 0) {
            hint.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the border has no empty cell after it to close it.
    if (run > 0)
        hint.push_back(run);
    return hint;
}

LineCheckResult CheckLineSolvable(const LevelBoard& board)
{
    const int w = board.Width(), h = board.Height();
    const auto rowHints = Hints(board, true);
    const auto columnHints = Hints(board, false);
    LineCheckResult result;
    result.knowledge.assign(std::size_t(w) * std::size_t(h), -1);
    // Must use the same order as LevelBoard, because AdjustUntilSolvable turns positions in
    // knowledge back into fields.
    auto at = [&](int x, int y) -> std::int8_t& { return result.knowledge[std::size_t(x) * h + y]; };

    // Every line is looked at once; later a line is solved again only after a crossing line has
    // decided one of its cells.
    std::vector<char> rowDirty(h, 1), columnDirty(w, 1);
    bool changed = true;
    while (changed) {
        changed = false;
        // The closing sweep that finds nothing new is counted too, so a board decided entirely in
        // the first sweep reports 2 passes. The loop ends because cells go from undecided to
        // decided and not back.
        ++result.passes;
        for (int y = 0; y < h; ++y) {
            if (!rowDirty[y])
                continue;
            rowDirty[y] = 0;
            std::vector<std::int8_t> line(w);
            for (int x = 0; x < w; ++x)
                line[x] = at(x, y);
            SolveLine(rowHints[y], line);
            for (int x = 0; x < w; ++x) {
                if (line[x] != at(x, y)) {
                    at(x, y) = line[x];
                    columnDirty[x] = 1;
                    changed = true;
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            if (!columnDirty[x])
                continue;
            columnDirty[x] = 0;
            std::vector<std::int8_t> line(h);
            for (int y = 0; y < h; ++y)
                line[y] = at(x, y);
            SolveLine(columnHints[x], line);
            for (int y = 0; y < h; ++y) {
                if (line[y] != at(x, y)) {
                    at(x, y) = line[y];
                    rowDirty[y] = 1;
                    changed = true;
                }
            }
        }
        // Taken after both the rows and the columns of the first sweep.
        if (result.passes == 1)
            result.decidedByFirstPass = int(
                std::count_if(result.knowledge.begin(), result.knowledge.end(), [](std::int8_t k) { return k >= 0; }));
    }
    result.undecided = int(std::count(result.knowledge.begin(), result.knowledge.end(), std::int8_t(-1)));
    return result;
}

namespace {

// Looks at the eight fields around, diagonals included. The map runs by ascending state and a
// later one must be strictly more common, so a tie goes to the lower state: two gems each of 1 and
// 3 give 1.
int NeighbourColour(const LevelBoard& board, int x, int y)
{
    std::map<int, int> counts;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < board.Width() && ny < board.Height() && board.IsGem(nx, ny))
                ++counts[board.State(nx, ny)];
        }
    }
    int best = -1, bestCount = 0;
    for (const auto& [state, count] : counts) {
        if (count > bestCount) {
            best = state;
            bestCount = count;
        }
    }
    if (best >= 0)
        return best;
    // No gem around: the board's most common gem colour.
    counts.clear();
    for (int state : board.States())
        if (IsGemState(state))
            ++counts[state];
    for (const auto& [state, count] : counts) {
        if (count > bestCount) {
            best = state;
            bestCount = count;
        }
    }
    // A board without any gem has no colour to copy, so a fixed one, yellow in the palette, is
    // used.
    return best >= 0 ? best : 3;
}

// A field whose neighbour across an edge is the other kind (gem beside empty), or the board's border.
bool IsOnOutline(const LevelBoard& board, int x, int y)
{
    const bool gem = board.IsGem(x, y);
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const int nx = x + dx[i], ny = y + dy[i];
        if (nx < 0 || ny < 0 || nx >= board.Width() || ny >= board.Height()) {
            // The border makes an outline for gems alone; an empty field there still needs a gem
            // beside it.
            if (gem)
                return true;
            continue;
        }
        if (board.IsGem(nx, ny) != gem)
            return true;
    }
    return false;
}

// Two flips of a field need not restore it, as the gem's old colour is lost. That is why trials
// work on a copy.
void Flip(LevelBoard& board, int x, int y)
{
    board.SetState(x, y, board.IsGem(x, y) ? kEmptyState : NeighbourColour(board, x, y));
}

} // namespace

// Changes the caller's board directly, and the flips made stay in it even when the result is not
// solved.
AdjustResult AdjustUntilSolvable(LevelBoard& board, int maxFlips)
{
    AdjustResult result;
    LineCheckResult check = CheckLineSolvable(board);
    const int h = board.Height();
    // Many candidates make a better choice, but each costs a whole solve: try an evenly spread
    // selection of the undecided fields.
    constexpr int kMaxCandidates = 400;
    while (!check.Solved() && result.flips < maxFlips) {
        std::vector<int> undecided;
        for (int i = 0; i < int(check.knowledge.size()); ++i)
            if (check.knowledge[i] < 0)
                undecided.push_back(i);
        std::vector<int> candidates;
        // The step rounds down, so the limit is a guide and not a hard cap: 1000 undecided fields
        // give step 2 and 500 candidates.
        const int step = std::max(1, int(undecided.size()) / kMaxCandidates);
        for (int i = 0; i < int(undecided.size()); i += step)
            candidates.push_back(undecided[i]);

        // Starting one above the present count admits a flip that brings no gain, which may open
        // the way for the next one. A field on the outline is admitted even if it leaves one more
        // undecided.
        int bestField = -1, bestUndecided = check.undecided + 1;
        bool bestOnEdge = false;
        for (int field : candidates) {
            LevelBoard trial = board;
            // Fields are numbered column by column: with height 10, field 37 is x = 3, y = 7.
            Flip(trial, field / h, field % h);
            const int left = CheckLineSolvable(trial).undecided;
            // Among equally good changes, one on the subject's outline shows least.
            const bool onEdge = IsOnOutline(board, field / h, field % h);
            if (left < bestUndecided || (left == bestUndecided && onEdge && !bestOnEdge)) {
                bestUndecided = left;
                bestField = field;
                bestOnEdge = onEdge;
            }
        }
        // No candidate was acceptable, so further rounds would end the same way.
        if (bestField < 0)
            break;
        Flip(board, bestField / h, bestField % h);
        ++result.flips;
        // The flip changed the hints of a row and a column, so nothing deduced earlier can be
        // kept.
        check = CheckLineSolvable(board);
    }
    result.solved = check.Solved();
    return result;
}

} // namespace LevelArt
