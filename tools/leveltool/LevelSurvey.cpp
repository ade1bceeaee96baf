/*
 * Measures how hard gem pictures are to solve from their hints alone and checks the figures
 * against bounds. SurveyLevels takes the pictures in playing order, runs SweepLineByLine on each,
 * compares every pair with SharedGemShare and averages the results per temple. FindBreaches and
 * FormatSurvey then only read the finished Survey. The solving rests on ReasonLine, which treats
 * one row or column at a time. Pictures and the solver's grid are both stored column by column,
 * with field (x, y) at x * height + y.
 */
#include "tools/leveltool/LevelSurvey.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace leveltool {
namespace {

// What the solver knows of a field. A field only ever goes from unknown to one of the other two
// and is not changed after that.
constexpr std::int8_t kUnknown = -1;
constexpr std::int8_t kEmpty = 0;
constexpr std::int8_t kGem = 1;

// Collects the lengths of the gem runs in order: gem, gem, empty, gem gives {2, 1}. A line without
// gems gives an empty list, not a zero.
std::vector<int> HintOf(const std::vector<bool>& gems)
{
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
    // A run that reaches the end of the line has no empty field after it to close it.
    if (run > 0)
        hint.push_back(run);
    return hint;
}

// Decides what every arrangement of the hint's blocks that agrees with the known fields agrees on.
// ahead[i][b]: fields [0, i) hold exactly blocks [0, b), each block followed by its empty separator
// unless it ends the line; behind[i][b]: fields [i, n) hold exactly blocks [b, k). Returns whether the
// line changed.
bool ReasonLine(const std::vector<int>& hint, std::vector<std::int8_t>& line)
{
    const int n = int(line.size());
    const int k = int(hint.size());
    // Running count of known empty fields. Equal counts at the two ends of a stretch show, without
    // a loop, that no known empty field lies in it.
    std::vector<int> emptiesBefore(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        emptiesBefore[std::size_t(i) + 1] = emptiesBefore[std::size_t(i)] + (line[std::size_t(i)] == kEmpty ? 1 : 0);
    // A block fits if it ends within the line, covers no known empty field and is not followed
    // directly by a known gem, which would make it longer. The field before it needs no test here,
    // since the tables already place a separator behind each earlier block.
    auto blockFits = [&](int start, int b) {
        const int end = start + hint[std::size_t(b)];
        return end <= n && emptiesBefore[std::size_t(end)] == emptiesBefore[std::size_t(start)] &&
               (end == n || line[std::size_t(end)] != kGem);
    };
    // The first field free for the next block, past the separator. A block that ends the line has
    // no separator, so the result is capped: with n = 5, start 2 and length 3 it is 5, not 6.
    auto after = [&](int start, int b) { return std::min(n, start + hint[std::size_t(b)] + 1); };

    std::vector<std::vector<char>> ahead(std::size_t(n) + 1, std::vector<char>(std::size_t(k) + 1, 0));
    std::vector<std::vector<char>> behind(std::size_t(n) + 1, std::vector<char>(std::size_t(k) + 1, 0));
    ahead[0][0] = 1;
    // Each step leads from position i to a later one, so in ascending order an entry is complete
    // before it is read. A field can be passed as empty, or the next block can start on it.
    for (int i = 0; i < n; ++i) {
        for (int b = 0; b <= k; ++b) {
            if (!ahead[std::size_t(i)][std::size_t(b)])
                continue;
            if (line[std::size_t(i)] != kGem)
                ahead[std::size_t(i) + 1][std::size_t(b)] = 1;
            if (b < k && blockFits(i, b))
                ahead[std::size_t(after(i, b))][std::size_t(b) + 1] = 1;
        }
    }
    behind[std::size_t(n)][std::size_t(k)] = 1;
    // The mirror of the table above, filled from the end because each entry depends on later
    // positions only.
    for (int i = n - 1; i >= 0; --i) {
        for (int b = k; b >= 0; --b) {
            bool possible = line[std::size_t(i)] != kGem && behind[std::size_t(i) + 1][std::size_t(b)];
            if (!possible && b < k && blockFits(i, b))
                possible = behind[std::size_t(after(i, b))][std::size_t(b) + 1];
            behind[std::size_t(i)][std::size_t(b)] = possible ? 1 : 0;
        }
    }
    if (!ahead[std::size_t(n)][std::size_t(k)])
        return false; // no arrangement fits: nothing can be learnt here

    std::vector<char> canBeEmpty(std::size_t(n), 0);
    // Marks where possible blocks begin and end instead of each field they cover. The running sum
    // further down is above zero exactly where at least one possible block lies.
    std::vector<int> gemCover(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        for (int b = 0; b <= k; ++b) {
            if (!ahead[std::size_t(i)][std::size_t(b)])
                continue;
            // Both tables have to agree: the fields before i must be fillable with b blocks and
            // the fields after it with the rest. Only then is this step part of a complete
            // arrangement.
            if (line[std::size_t(i)] != kGem && behind[std::size_t(i) + 1][std::size_t(b)])
                canBeEmpty[std::size_t(i)] = 1;
            if (b < k && blockFits(i, b) && behind[std::size_t(after(i, b))][std::size_t(b) + 1]) {
                const int end = i + hint[std::size_t(b)];
                ++gemCover[std::size_t(i)];
                --gemCover[std::size_t(end)];
                // The separator is marked here because the step to after() jumps over it, so the
                // test for single empty fields can miss it.
                if (end < n)
                    canBeEmpty[std::size_t(end)] = 1;
            }
        }
    }
    bool changed = false;
    int cover = 0;
    for (int i = 0; i < n; ++i) {
        cover += gemCover[std::size_t(i)];
        const bool canBeGem = cover > 0;
        // A field is decided when only one of the two is possible. With n = 5 and the hint {3},
        // blocks can start at 0, 1 or 2, and the cover is 1, 2, 3, 2, 1. All fields but the middle
        // one can also be empty, so just field 2 becomes a gem.
        const std::int8_t decided = canBeGem && !canBeEmpty[std::size_t(i)]   ? kGem
                                    : canBeEmpty[std::size_t(i)] && !canBeGem ? kEmpty
                                                                              : kUnknown;
        // Only unknown fields are written, so changed reports real progress. SweepLineByLine
        // depends on that to stop.
        if (decided != kUnknown && line[std::size_t(i)] == kUnknown) {
            line[std::size_t(i)] = decided;
            changed = true;
        }
    }
    return changed;
}

// For a row, index is y and the fields run from left to right. For a column it is x and they run
// from top to bottom.
std::vector<bool> LineOf(const GemPicture& picture, int index, bool row)
{
    std::vector<bool> gems;
    const int length = row ? picture.width : picture.height;
    for (int i = 0; i < length; ++i)
        gems.push_back(row ? picture.Gem(i, index) : picture.Gem(index, i));
    return gems;
}

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Fills up with spaces but never cuts, so a longer text pushes the rest of its table line to the
// right.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

int GemPicture::CountGems() const
{
    return int(std::count(gems.begin(), gems.end(), true));
}

// The first row sets the width. Shorter rows are filled up with empty fields, longer ones are cut,
// and every character other than '#' counts as empty.
GemPicture PictureFromRows(const std::vector<std::string>& rows)
{
    GemPicture picture;
    picture.height = int(rows.size());
    picture.width = rows.empty() ? 0 : int(rows.front().size());
    picture.gems.assign(std::size_t(picture.width) * std::size_t(picture.height), false);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width && x < int(rows[std::size_t(y)].size()); ++x)
            picture.gems[std::size_t(x) * std::size_t(picture.height) + std::size_t(y)] =
                rows[std::size_t(y)][std::size_t(x)] == '#';
    return picture;
}

// Repeats sweeps, each going over all rows and then all columns, until the grid is full or a sweep
// changes nothing. The picture serves only to derive the hints, so solved means that the hints
// force every field. Each sweep that continues the loop has decided at least one field, so the
// loop ends.
SweepFigures SweepLineByLine(const GemPicture& picture)
{
    const int w = picture.width, h = picture.height;
    std::vector<std::vector<int>> rowHints, columnHints;
    for (int y = 0; y < h; ++y)
        rowHints.push_back(HintOf(LineOf(picture, y, true)));
    for (int x = 0; x < w; ++x)
        columnHints.push_back(HintOf(LineOf(picture, x, false)));

    std::vector<std::int8_t> known(std::size_t(w) * std::size_t(h), kUnknown);
    auto at = [&](int x, int y) -> std::int8_t& { return known[std::size_t(x) * std::size_t(h) + std::size_t(y)]; };
    SweepFigures figures;
    const int fields = w * h;
    // A picture without fields counts as solved after no sweeps. Returning here also keeps the
    // share below from dividing by zero.
    if (fields == 0) {
        figures.solved = true;
        return figures;
    }
    for (;;) {
        ++figures.sweeps;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            // The fields of a row lie h apart in the grid, so they are gathered one by one and
            // written back the same way.
            std::vector<std::int8_t> line(static_cast<std::size_t>(w));
            for (int x = 0; x < w; ++x)
                line[std::size_t(x)] = at(x, y);
            if (ReasonLine(rowHints[std::size_t(y)], line)) {
                changed = true;
                for (int x = 0; x < w; ++x)
                    at(x, y) = line[std::size_t(x)];
            }
        }
        for (int x = 0; x < w; ++x) {
            // A column is contiguous in the grid and can be copied as a range. It already contains
            // what the rows have found in this same sweep.
            std::vector<std::int8_t> line(known.begin() + std::ptrdiff_t(x) * h,
                                          known.begin() + std::ptrdiff_t(x + 1) * h);
            if (ReasonLine(columnHints[std::size_t(x)], line)) {
                changed = true;
                std::copy(line.begin(), line.end(), known.begin() + std::ptrdiff_t(x) * h);
            }
        }
        // Counted after rows and columns, so the first sweep's share includes both directions.
        const int decided = fields - int(std::count(known.begin(), known.end(), kUnknown));
        if (figures.sweeps == 1)
            figures.firstSweepShare = double(decided) / fields;
        if (decided == fields) {
            figures.solved = true;
            return figures;
        }
        // Two gems on the diagonal of a 2 x 2 picture show this: every hint is {1} on two unknown
        // fields, the first sweep decides nothing, and the count goes back to 0.
        if (!changed) {
            // The last sweep taught nothing: the hints alone leave a choice.
            --figures.sweeps;
            return figures;
        }
    }
}

// Divides the fields that are gems in both pictures by those that are gems in at least one. Two
// pictures of three gems with two in common give 2 / 4 = 0.5. Pictures of different size give 0,
// as their indices do not stand for the same fields, and so do two blank ones.
double SharedGemShare(const GemPicture& a, const GemPicture& b)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    int shared = 0, either = 0;
    for (std::size_t i = 0; i < a.gems.size(); ++i) {
        shared += a.gems[i] && b.gems[i] ? 1 : 0;
        either += a.gems[i] || b.gems[i] ? 1 : 0;
    }
    return either == 0 ? 0 : double(shared) / either;
}

// Works in two passes: first the figures of each level, then the sums per temple, which are
// divided at the end. Comparing each picture with all others makes the time grow with the square
// of the number of levels.
Survey SurveyLevels(const std::vector<NamedPicture>& levels, int levelsPerTemple)
{
    Survey survey;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const GemPicture& picture = levels[i].picture;
        SurveyedLevel level;
        level.name = levels[i].name;
        // Temples follow from the position alone: with 5 levels per temple, indices 0 to 4 give
        // temple 0 and index 5 gives temple 1. A count below 1 is taken as 1, which avoids a
        // division by zero.
        level.temple = int(i) / std::max(1, levelsPerTemple);
        level.width = picture.width;
        level.height = picture.height;
        const int fields = picture.width * picture.height;
        level.density = fields > 0 ? double(picture.CountGems()) / fields : 0;
        level.sweep = SweepLineByLine(picture);
        for (std::size_t j = 0; j < levels.size(); ++j) {
            if (j == i)
                continue;
            const double share = SharedGemShare(picture, levels[j].picture);
            // The comparison is strict, so of several equally near levels the first in the list is
            // named.
            if (share > level.nearestShare) {
                level.nearestShare = share;
                level.nearestName = levels[j].name;
            }
        }
        survey.levels.push_back(level);
    }

    for (const SurveyedLevel& level : survey.levels) {
        // Temple numbers rise by at most one from level to level, so this adds one temple at a
        // time and leaves none without levels.
        if (std::size_t(level.temple) >= survey.temples.size())
            survey.temples.resize(std::size_t(level.temple) + 1);
        SurveyedTemple& temple = survey.temples[std::size_t(level.temple)];
        const int shorter = std::min(level.width, level.height), longer = std::max(level.width, level.height);
        // Zero stands for not set yet. Without that case the minimum would stay at 0. Sizes
        // compare the shorter and longer sides, so a 10 x 15 level counts as 10 for the smallest
        // and 15 for the largest.
        temple.smallest = temple.smallest == 0 ? shorter : std::min(temple.smallest, shorter);
        temple.largest = std::max(temple.largest, longer);
        temple.meanSweeps += level.sweep.sweeps;
        temple.mostSweeps = std::max(temple.mostSweeps, level.sweep.sweeps);
        temple.meanFirstSweepShare += level.sweep.firstSweepShare;
        temple.meanDensity += level.density;
    }
    for (std::size_t t = 0; t < survey.temples.size(); ++t) {
        // Never zero, because each temple was created by one of its own levels.
        const double count = double(std::count_if(survey.levels.begin(), survey.levels.end(),
                                                  [t](const SurveyedLevel& level) { return level.temple == int(t); }));
        survey.temples[t].meanSweeps /= count;
        survey.temples[t].meanFirstSweepShare /= count;
        survey.temples[t].meanDensity /= count;
    }
    return survey;
}

namespace {

// Whether the level's nearest pair was named already, from its earlier level.
bool NamedBefore(const Survey& survey, const SurveyedLevel& level)
{
    // Suppresses the second report only if the two levels name each other. If B is nearest to A
    // but C is nearest to B, both are reported. The address comparison gives the order in the
    // list, so level must be an element of survey.levels and not a copy. The search goes by name
    // and takes the first match.
    const auto other = std::find_if(survey.levels.begin(), survey.levels.end(),
                                    [&](const SurveyedLevel& l) { return l.name == level.nearestName; });
    return other != survey.levels.end() && &*other < &level && other->nearestName == level.name;
}

// The three tests are independent, so one level can add several messages. A figure exactly at its
// bound passes.
void FindLevelBreaches(const Survey& survey, const SurveyBounds& bounds, std::vector<std::string>& breaches)
{
    for (const SurveyedLevel& level : survey.levels) {
        if (!level.sweep.solved)
            breaches.push_back(level.name + " cannot be solved line by line: its hints leave a choice");
        if (level.sweep.firstSweepShare > bounds.maxFirstSweepShare)
            breaches.push_back(level.name + " is decided almost entirely by its first sweep (" +
                               Fixed(level.sweep.firstSweepShare, 2) + ", at most " +
                               Fixed(bounds.maxFirstSweepShare, 2) + ")");
        // Each pair once, named from its earlier level.
        if (level.nearestShare > bounds.maxSharedGemShare && !NamedBefore(survey, level))
            breaches.push_back(level.name + " nearly repeats " + level.nearestName + " (" +
                               Fixed(level.nearestShare, 2) + " of the gems shared, at most " +
                               Fixed(bounds.maxSharedGemShare, 2) + ")");
    }
}

void FindTempleBreaches(const Survey& survey, const SurveyBounds& bounds, std::vector<std::string>& breaches)
{
    const auto& temples = survey.temples;
    for (std::size_t t = 1; t < temples.size(); ++t) {
        const std::string name = "temple " + std::to_string(t + 1);
        // The mean has to rise strictly, so an equal value is reported too. The first sweep's
        // share below is allowed to grow by up to the tolerance.
        if (temples[t].meanSweeps <= temples[t - 1].meanSweeps)
            breaches.push_back(name + " takes no more sweeps than the temple before (" +
                               Fixed(temples[t].meanSweeps, 2) + " after " + Fixed(temples[t - 1].meanSweeps, 2) + ")");
        if (temples[t].meanFirstSweepShare > temples[t - 1].meanFirstSweepShare + bounds.firstSweepTolerance)
            breaches.push_back(name + " gives more away in the first sweep than the temple before (" +
                               Fixed(temples[t].meanFirstSweepShare, 2) + " after " +
                               Fixed(temples[t - 1].meanFirstSweepShare, 2) + ")");
    }
    // Limited to between 0 and the number of temples, so the subtraction in the loop below cannot
    // wrap around.
    const std::size_t hardest = std::min(temples.size(), std::size_t(std::max(0, bounds.hardestTemples)));
    for (std::size_t t = temples.size() - hardest; t < temples.size(); ++t) {
        // Compares each of the last temples with every one before that group, not with each other.
        // With 12 temples and hardest = 2, temples 11 and 12 are each held against 1 to 10. Equal
        // values pass here, but there is no tolerance.
        for (std::size_t earlier = 0; earlier + hardest < temples.size(); ++earlier) {
            if (temples[t].meanSweeps < temples[earlier].meanSweeps ||
                temples[t].meanFirstSweepShare > temples[earlier].meanFirstSweepShare)
                breaches.push_back("temple " + std::to_string(t + 1) + " is not harder than temple " +
                                   std::to_string(earlier + 1) + " (sweeps " + Fixed(temples[t].meanSweeps, 2) +
                                   " against " + Fixed(temples[earlier].meanSweeps, 2) + ", first sweep " +
                                   Fixed(temples[t].meanFirstSweepShare, 2) + " against " +
                                   Fixed(temples[earlier].meanFirstSweepShare, 2) + ")");
        }
    }
    for (std::size_t t = 0; t < temples.size(); ++t) {
        // Written as a product so that a mean of 0 needs no special case. With a bound of 2 and a
        // mean of 3, a level of 6 sweeps passes and one of 7 is reported.
        if (temples[t].mostSweeps > bounds.maxHardestOverMean * temples[t].meanSweeps)
            breaches.push_back("temple " + std::to_string(t + 1) + " has a level far harder than the rest (" +
                               std::to_string(temples[t].mostSweeps) + " sweeps against a mean of " +
                               Fixed(temples[t].meanSweeps, 2) + ", at most " + Fixed(bounds.maxHardestOverMean, 1) +
                               " times the mean)");
    }
}

} // namespace

// Lists the breaches of single levels before those of temples. An empty result means that the
// survey keeps all the bounds.
std::vector<std::string> FindBreaches(const Survey& survey, const SurveyBounds& bounds)
{
    std::vector<std::string> breaches;
    FindLevelBreaches(survey, bounds, breaches);
    FindTempleBreaches(survey, bounds, breaches);
    return breaches;
}

std::string FormatSurvey(const Survey& survey)
{
    std::string text = "level           temple  size   density  sweeps  first sweep  nearest level\n";
    for (const SurveyedLevel& level : survey.levels) {
        // The widths match the column starts in the heading above, so the two must be changed
        // together. A level that the hints do not settle shows "open" instead of its sweeps.
        text += Padded(level.name, 16) + Padded(std::to_string(level.temple + 1), 8) +
                Padded(std::to_string(level.width) + "x" + std::to_string(level.height), 7) +
                Padded(Fixed(level.density, 2), 9) +
                Padded(level.sweep.solved ? std::to_string(level.sweep.sweeps) : "open", 8) +
                Padded(Fixed(level.sweep.firstSweepShare, 2), 13) +
                (level.nearestName.empty() ? "-" : Fixed(level.nearestShare, 2) + " " + level.nearestName) + "\n";
    }
    text += "\ntemple  sizes    density  sweeps mean / most  first sweep\n";
    for (std::size_t t = 0; t < survey.temples.size(); ++t) {
        const SurveyedTemple& temple = survey.temples[t];
        // Temples are numbered from 1 in the text, as in the messages of FindBreaches, while the
        // index starts at 0.
        text += Padded(std::to_string(t + 1), 8) +
                Padded(std::to_string(temple.smallest) + "-" + std::to_string(temple.largest), 9) +
                Padded(Fixed(temple.meanDensity, 2), 9) +
                Padded(Fixed(temple.meanSweeps, 2) + " / " + std::to_string(temple.mostSweeps), 21) +
                Fixed(temple.meanFirstSweepShare, 3) + "\n";
    }
    return text;
}

} // namespace leveltool
