#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace NoNo {

class TTempleIndex;
struct TLevelSettings;

// What a pass of the sorted level list writer did.
struct TSortedLevelsResult
{
    int32_t solvable = 0;
    int32_t unsolvable = 0;
    // One line per level file that could not be read or written, and for the list itself.
    std::vector<std::string> failures;
    bool listWritten = false;
};

// The time a level gets by its place in the quest: levels 13 … 300 in seven bands; the others keep
// theirs.
void AdjustLevelTimes(int32_t levelIndex, TLevelSettings& settings);

// Text as an XML attribute value: the five markup characters as entities, the text itself as UTF-8
// (bytes that are no UTF-8 are read as Latin-1).
std::string EscapeXmlAttribute(const std::string& text);

// What the writer walks: the temples' English and German names and the level files in quest order.
struct TSortedLevelsInput
{
    std::vector<std::pair<std::string, std::string>> templeNames;
    std::vector<std::string> levelPaths;
};

// The temples and levels of the index.
TSortedLevelsInput CollectSortedLevelsInput(const TTempleIndex& index);

// Walks every level of the set: rewrites its file with the adjusted times, measures the regular
// levels with the line solver (twice, with both line priorities, keeping the smaller counts) and
// writes "SortedLevels.xml" into the levels folder (which ends with "/"). Every file is replaced
// through a temporary file; a level that cannot be read or written is reported and skipped.
TSortedLevelsResult WriteSortedLevels(const TSortedLevelsInput& levels, const std::string& levelsFolder);

// The summary box's message: the two counts and, after them, each failure.
std::string DescribeSortedLevels(const TSortedLevelsResult& result);

} // namespace NoNo
