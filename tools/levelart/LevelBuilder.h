#pragma once

// Makes every level of the catalogue: the picture from its source, reduced to the board, adjusted
// until the line check solves it, with its settings.

#include <memory>
#include <string>
#include <vector>

#include "tools/levelart/Catalogue.h"
#include "tools/levelart/LevelBoard.h"

namespace LevelArt {

class EmojiFont;

struct BuiltLevel
{
    const LevelEntry* entry = nullptr;
    Level level;
    int flips = 0;  // fields the adjustment changed
    int passes = 0; // sweeps the line check needed: a rough measure of difficulty
};

struct LevelSources
{
    Catalogue catalogue;
    PictureBook pictures;
};

// Reads quest-levels.txt, extra-levels.txt and pictures.txt from the folder.
LevelSources ReadLevelSources(const std::string& folder);

class LevelBuilder
{
public:
    // The emoji font is opened on first use only.
    explicit LevelBuilder(std::string emojiFontPath);
    ~LevelBuilder();

    // Raises std::runtime_error, naming the level, when its source is missing or the adjustment
    // cannot make it solvable.
    BuiltLevel Build(const LevelEntry& entry, const LevelSources& sources);

private:
    std::string m_emojiFontPath;
    std::unique_ptr<EmojiFont> m_emojiFont;
};

// The file a level's plain text is written to: its level file name with ".txt" for ".lv".
std::string LevelTextFileName(const std::string& levelFile);

} // namespace LevelArt
