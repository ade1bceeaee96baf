#pragma once

// The level catalogue: the temples and their levels in playing order, the special levels, and the
// pictures drawn as text, read from the sources in data/levels/.
//
// A catalogue file is a list of items, each opened by a head line and followed by indented
// "key: value" lines:
//
//   temple <id>                         name.en, name.de, settings (may repeat)
//   level <file> <W>x<H> <source> [threshold=<0..1>] [colours=<n>] [style=seams|outline] [tint=<letters>]
//                                       [fixed]
//                                       caption.en, caption.de, text.en, text.de, settings
//
// A source is "emoji:<hex code point>" (a picture of the colour emoji font) or "picture:<name>" (a
// picture drawn as text). "settings:" lines hold Member=value pairs of the level settings, plus
// SecondsPer100Fields=<n> (the time limit grows with the board: 60 s plus n s per 100 fields,
// rounded up to 10 s). A level takes its temple's settings, then its own; levels written before any
// temple head of their file belong to no temple (the special levels). '#' starts a comment.
//
// A picture file holds "picture <name>" heads, each followed by its rows of letters (see
// Palette.h: '.' is empty, every gem colour has a letter) up to an empty line.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelart/LevelBoard.h"
#include "tools/levelart/Reduction.h"

namespace LevelArt {

struct SettingsPatch
{
    std::vector<std::pair<std::string, std::int32_t>> values;
    std::optional<int> secondsPer100Fields;

    // Raises std::runtime_error on an unknown member or a malformed pair.
    void Parse(const std::string& line);
    void ApplyTo(LevelSettings& settings, int width, int height) const;
};

struct LevelEntry
{
    std::string file;
    int width = 0;
    int height = 0;
    std::string source; // "emoji:1F98E" or "picture:name"
    float threshold = 0.5f;
    int maxColours = 6;
    PictureStyle style = PictureStyle::Solid; // of an emoji picture (see Reduction.h)
    bool fixedLayout = false;                 // option "fixed": never adjusted, must be solvable as drawn
    std::vector<int> tint;                    // of an emoji picture: the gem states it is repainted in
    std::map<std::string, std::string> texts; // caption.en, caption.de, text.en, text.de
    SettingsPatch settings;
    int temple = -1; // index of its temple; -1 for a special level
    int line = 0;    // where it is written, for messages
};

struct TempleEntry
{
    std::string id;
    std::map<std::string, std::string> names; // name.en, name.de
    SettingsPatch settings;
};

struct Catalogue
{
    std::vector<TempleEntry> temples;
    std::vector<LevelEntry> levels; // quest levels in playing order, then special levels
};

// Reads a catalogue file and adds its items. Raises std::runtime_error naming the file and line.
void ReadCatalogue(const std::string& path, Catalogue& catalogue);

using PictureBook = std::map<std::string, LevelBoard>;

// Reads a picture file and adds its pictures. Raises std::runtime_error naming the file and line.
void ReadPictures(const std::string& path, PictureBook& book);

std::string ReadWholeFile(const std::string& path);

} // namespace LevelArt
