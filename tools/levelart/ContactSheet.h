#pragma once

// A printable overview of the level set: one sheet per temple with every level's solved picture,
// its file and its caption, so a person can judge the pictures at a glance.

#include <string>
#include <vector>

#include "tools/levelart/LevelBoard.h"

namespace LevelArt {

struct SheetEntry
{
    std::string title; // caption
    std::string note;  // file, size and the like
    LevelBoard board;
};

// Writes the sheet as a PNG. Raises std::runtime_error when the font or the file fails.
void WriteContactSheet(const std::string& heading, const std::vector<SheetEntry>& entries, const std::string& fontPath,
                       const std::string& path);

} // namespace LevelArt
