/*
 * Turns a catalogue entry into a finished board with its settings. ReadLevelSources loads the
 * catalogue and the drawn pictures; Build then takes the board from a drawn picture or a rendered
 * emoji, checks or adjusts it with the line check, and lays the settings over the defaults. The
 * failures Build detects itself are raised with the level's file and catalogue line in front. The
 * emoji font stays open between calls, so one builder can serve many levels.
 */
#include "tools/levelart/LevelBuilder.h"

#include <charconv>
#include <stdexcept>

#include "tools/levelart/LineCheck.h"
#include "tools/levelart/Reduction.h"
#include "tools/levelart/SourceImage.h"

namespace LevelArt {

LevelSources ReadLevelSources(const std::string& folder)
{
    LevelSources sources;
    ReadCatalogue(folder + "/quest-levels.txt", sources.catalogue);
    ReadCatalogue(folder + "/extra-levels.txt", sources.catalogue);
    ReadPictures(folder + "/pictures.txt", sources.pictures);
    return sources;
}

LevelBuilder::LevelBuilder(std::string emojiFontPath) : m_emojiFontPath(std::move(emojiFontPath)) {}

// The header only forward-declares EmojiFont, and unique_ptr needs the complete type to delete it,
// so the destructor is defined here.
LevelBuilder::~LevelBuilder() = default;

BuiltLevel LevelBuilder::Build(const LevelEntry& entry, const LevelSources& sources)
{
    const std::string where = entry.file + " (line " + std::to_string(entry.line) + ")";
    BuiltLevel built;
    // Points at the caller's entry, which must outlive the built level.
    built.entry = &entry;
    LevelBoard board;
    bool fixedLayout = false;
    if (entry.source.starts_with("picture:")) {
        const std::string name = entry.source.substr(8);
        const auto found = sources.pictures.find(name);
        if (found == sources.pictures.end())
            throw std::runtime_error(where + ": no picture named \"" + name + "\"");
        board = found->second;
        if (board.Width() != entry.width || board.Height() != entry.height)
            throw std::runtime_error(where + ": picture \"" + name + "\" is not " + std::to_string(entry.width) + "x" +
                                     std::to_string(entry.height));
        // A layout that others depend on field by field (the tutorials' boards) must be solvable
        // as drawn; other drawn pictures are adjusted like any picture.
        fixedLayout = entry.fixedLayout;
    } else {
        const std::string hex = entry.source.substr(6);
        std::uint32_t codePoint = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), codePoint, 16);
        // from_chars stops at the first character that is no hex digit, so the end test refuses
        // trailing text: "1F4x" stops at the x. A number too large for 32 bits sets error.
        if (hex.empty() || error != std::errc() || end != hex.data() + hex.size())
            throw std::runtime_error(where + ": \"" + hex + "\" is no hexadecimal code point");
        const char32_t character = char32_t(codePoint);
        if (!m_emojiFont)
            m_emojiFont = std::make_unique<EmojiFont>(m_emojiFontPath);
        ReductionOptions options;
        options.width = entry.width;
        options.height = entry.height;
        options.threshold = entry.threshold;
        options.maxColours = entry.maxColours;
        options.style = entry.style;
        options.tint = entry.tint;
        board = ReducePicture(m_emojiFont->Render(character), options);
    }

    // The quick line check guides the adjustment; the game's solver checks the result in the build.
    if (fixedLayout) {
        if (!CheckLineSolvable(board).Solved())
            throw std::runtime_error(where + ": the drawn picture cannot be solved line by line");
    } else {
        const int cells = board.Width() * board.Height();
        // A tenth of the fields may change, but at least 4 are allowed: 20x15 gives 30, while 5x5
        // gives 2 and is raised to 4.
        const AdjustResult adjusted = AdjustUntilSolvable(board, std::max(4, cells / 10));
        if (!adjusted.solved)
            throw std::runtime_error(where + ": the picture cannot be made solvable line by line");
        built.flips = adjusted.flips;
    }
    // Tested after the adjustment, because a flip can remove the last gem or fill the last empty
    // field.
    if (board.CountGems() == 0 || board.CountGems() == board.Width() * board.Height())
        throw std::runtime_error(where + ": the board needs at least one gem and one empty field");
    built.passes = CheckLineSolvable(board).passes;

    built.level.board = board;
    // The temple's settings go in before the level's own, so the level has the last word. A
    // negative temple means the level belongs to none.
    if (entry.temple >= 0)
        sources.catalogue.temples[std::size_t(entry.temple)].settings.ApplyTo(built.level.settings, entry.width,
                                                                              entry.height);
    entry.settings.ApplyTo(built.level.settings, entry.width, entry.height);
    return built;
}

std::string LevelTextFileName(const std::string& levelFile)
{
    // Cuts at the last dot: "a.b.lv" becomes "a.b.txt", and a name without a dot just gets ".txt"
    // added.
    const auto dot = levelFile.rfind('.');
    return (dot == std::string::npos ? levelFile : levelFile.substr(0, dot)) + ".txt";
}

} // namespace LevelArt
