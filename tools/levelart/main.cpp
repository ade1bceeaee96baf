// levelart: the game's level set from its sources in data/levels/.
//
//   levelart build <sources> <emoji font> <levels.xml> <text folder>
//       makes every level, checks it, and writes levels.xml and one plain level text per level
//   levelart sheets <sources> <text folder> <text font> <sheet folder>
//       reads the level texts back and draws one contact sheet per temple (and one of the others)
//   levelart preview <emoji font> <W>x<H> <hex code point> [level options, as in the catalogue]
//       prints one emoji reduced to a board as letters, adjusted, with its sweeps (for choosing subjects)

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include "tools/levelart/ContactSheet.h"
#include "tools/levelart/LevelBuilder.h"
#include "tools/levelart/LevelsXml.h"
#include "tools/levelart/LineCheck.h"

namespace {

using namespace LevelArt;

// Writes beside the target and renames at the end, so a failed write leaves the previous file at
// the path untouched.
void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(content.data(), std::streamsize(content.size()));
        // Stream errors stick, so this one test also catches a failed open or a failed write
        // before it.
        if (!file.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    // The inner block has closed the stream by now, so the complete file is what gets renamed. The
    // temporary name lies in the same folder, which keeps the rename within one file system.
    std::filesystem::rename(temporary, path);
}

// Makes the level texts one by one and writes the XML last, only if no level failed. Texts of
// levels that succeeded stay in the folder even when the run as a whole fails.
int Build(const std::string& sourceFolder, const std::string& emojiFont, const std::string& xmlPath,
          const std::string& textFolder)
{
    const LevelSources sources = ReadLevelSources(sourceFolder);
    LevelBuilder builder(emojiFont);
    std::filesystem::create_directories(textFolder);
    int flips = 0;
    int failures = 0;
    // Every level is tried, so one run names all the pictures that need another look.
    for (const LevelEntry& entry : sources.catalogue.levels) {
        // The text is written inside the try as well, so a write error counts as a failure of that
        // level and the loop goes on. Exceptions not derived from std::runtime_error end the run
        // in main.
        try {
            const BuiltLevel built = builder.Build(entry, sources);
            flips += built.flips;
            WriteFile(std::filesystem::path(textFolder) / LevelTextFileName(entry.file), WriteLevelText(built.level));
        } catch (const std::runtime_error& error) {
            std::cerr << "levelart: " << error.what() << "\n";
            ++failures;
        }
    }
    // Throwing here makes main return 1 and leaves the XML file as it was.
    if (failures > 0)
        throw std::runtime_error(std::to_string(failures) + " levels could not be made");
    WriteFile(xmlPath, WriteLevelsXml(sources.catalogue));
    std::cout << "levelart: " << sources.catalogue.levels.size() << " levels in " << sources.catalogue.temples.size()
              << " temples, " << flips << " fields adjusted\n";
    return 0;
}

// Collects all entries by temple before drawing anything, so a text that cannot be parsed stops
// the run before the first sheet is written.
int Sheets(const std::string& sourceFolder, const std::string& textFolder, const std::string& font,
           const std::string& sheetFolder)
{
    const LevelSources sources = ReadLevelSources(sourceFolder);
    std::filesystem::create_directories(sheetFolder);
    // The map's order puts negative temples, the levels outside any temple, first. Within a temple
    // the entries keep the catalogue's order.
    std::map<int, std::vector<SheetEntry>> byTemple;
    for (const LevelEntry& entry : sources.catalogue.levels) {
        const std::string path = textFolder + "/" + LevelTextFileName(entry.file);
        std::string error;
        const auto level = ParseLevelText(ReadWholeFile(path), &error);
        if (!level)
            throw std::runtime_error(path + ": " + error);
        const auto caption = entry.texts.find("caption.en");
        SheetEntry sheetEntry;
        // A level without an English caption is titled with its file name.
        sheetEntry.title = caption != entry.texts.end() ? caption->second : entry.file;
        sheetEntry.note = entry.file + "  " + std::to_string(entry.width) + "x" + std::to_string(entry.height) + "  " +
                          std::to_string(level->settings.TotalTime) + " s  " +
                          std::to_string(CheckLineSolvable(level->board).passes) + " sweeps";
        if (level->settings.GameMode != 0)
            sheetEntry.note += "  mode " + std::to_string(level->settings.GameMode);
        sheetEntry.board = level->board;
        byTemple[entry.temple].push_back(std::move(sheetEntry));
    }
    for (const auto& [temple, entries] : byTemple) {
        std::string heading = "Tutorials, arcade and bonus levels";
        std::string file = "levels-other.png";
        // Temple numbers count from 0 in the catalogue and from 1 on the sheets. The file number
        // is padded to two digits so that names sort in order: temple 0 gives levels-temple01.png
        // and temple 9 gives levels-temple10.png.
        if (temple >= 0) {
            const TempleEntry& entry = sources.catalogue.temples[std::size_t(temple)];
            heading = "Temple " + std::to_string(temple + 1) + ": " + entry.names.at("name.en") + " / " +
                      entry.names.at("name.de");
            file = "levels-temple" + std::string(temple + 1 < 10 ? "0" : "") + std::to_string(temple + 1) + ".png";
        }
        WriteContactSheet(heading, entries, font, sheetFolder + "/" + file);
    }
    std::cout << "levelart: " << byTemple.size() << " sheets in " << sheetFolder << "\n";
    return 0;
}

// Builds one level without a source folder. It writes the arguments as a single catalogue line to
// a temporary file and reads that back, so the options are parsed by the same ReadCatalogue as a
// real catalogue.
int Preview(const std::string& emojiFont, const std::string& size, const std::string& hex,
            const std::vector<std::string>& options)
{
    // The options as a catalogue line takes them.
    Catalogue catalogue;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "levelart-preview.txt";
    std::string head = "level preview " + size + " emoji:" + hex;
    for (const std::string& option : options)
        head += " " + option;
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadCatalogue opens it.
        std::ofstream(path) << head << "\n";
    }
    ReadCatalogue(path.string(), catalogue);
    std::filesystem::remove(path);
    // A reference into the catalogue, which must therefore stay alive and unchanged until the
    // output is done.
    const LevelEntry& entry = catalogue.levels.front();
    // Left as constructed: the entry is passed to the builder on its own, and nothing else is
    // loaded for a preview.
    LevelSources sources;
    LevelBuilder builder(emojiFont);
    const BuiltLevel built = builder.Build(entry, sources);
    const LevelBoard& board = built.level.board;
    for (int row = 0; row < entry.height; ++row) {
        // State takes the column first, while the text has to come out row by row, hence the row
        // loop outside.
        for (int column = 0; column < entry.width; ++column)
            std::cout << LetterOfState(board.State(column, row));
        std::cout << "\n";
    }
    const LineCheckResult check = CheckLineSolvable(board);
    const int fields = board.Width() * board.Height();
    // The two ratios are shares of all fields. The conversion to double comes before the division,
    // which would otherwise cut them to 0 or 1.
    std::cout << "flips " << built.flips << ", sweeps " << check.passes - 1 << ", first sweep "
              << double(check.decidedByFirstPass) / fields << ", density " << double(board.CountGems()) / fields
              << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Every std::exception from the commands ends here as one line on the error stream and exit
    // code 1. A wrong command or argument count gives the usage text and code 2, success 0.
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "build" && argc == 6)
            return Build(argv[2], argv[3], argv[4], argv[5]);
        if (command == "sheets" && argc == 6)
            return Sheets(argv[2], argv[3], argv[4], argv[5]);
        // The program name and the command count in argc, so 5 means the three required arguments
        // are there. Whatever follows is passed on as level options, an empty list when argc is
        // exactly 5.
        if (command == "preview" && argc >= 5)
            return Preview(argv[2], argv[3], argv[4], std::vector<std::string>(argv + 5, argv + argc));
        std::cerr << "usage: levelart build <sources> <emoji font> <levels.xml> <text folder>\n"
                     "       levelart sheets <sources> <text folder> <text font> <sheet folder>\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "levelart: " << error.what() << "\n";
        return 1;
    }
}
