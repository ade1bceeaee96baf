/*
 * Turns the level sources from text into the structures that hold temples, levels and pictures.
 * ReadCatalogue walks a file line by line, hands each indented line to the item opened last and
 * appends to the catalogue it is given, so several files can be read into one. ReadPictures
 * gathers rows until a picture ends and then builds a board from them. Settings are checked while
 * they are read but only stored; ApplyTo writes them into a LevelSettings later, when the board
 * size is at hand.
 */
#include "tools/levelart/Catalogue.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace LevelArt {
namespace {

// Strips '\r' as well, because the files are read in binary and a line ending in CRLF would
// otherwise keep it.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole text must be one number: "12x", "+5", an empty text and a value beyond 32 bits all
// give nullopt.
std::optional<std::int32_t> ToInt(const std::string& text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& message)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + message);
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Adds to what earlier lines stored, so "settings:" may repeat. Pairs before a malformed one stay
// in the patch when this raises.
void SettingsPatch::Parse(const std::string& line)
{
    for (const std::string& pair : Words(line)) {
        const auto equals = pair.find('=');
        const auto value = equals == std::string::npos ? std::nullopt : ToInt(pair.substr(equals + 1));
        if (!value)
            throw std::runtime_error("malformed setting \"" + pair + "\"");
        const std::string name = pair.substr(0, equals);
        // Set on a throwaway object tells whether the name exists; the value itself is kept in the
        // patch. SecondsPer100Fields is tested first because it is no member of LevelSettings and
        // Set would refuse it.
        LevelSettings probe;
        if (name == "SecondsPer100Fields")
            secondsPer100Fields = *value;
        else if (probe.Set(name, *value))
            values.emplace_back(name, *value);
        else
            throw std::runtime_error("unknown setting \"" + name + "\"");
    }
}

void SettingsPatch::ApplyTo(LevelSettings& settings, int width, int height) const
{
    if (secondsPer100Fields) {
        // Both divisions round up. With 45 on a 10x10 board: (4500 + 99) / 100 = 45, so 105
        // seconds, and (105 + 9) / 10 * 10 = 110.
        const int seconds = 60 + (*secondsPer100Fields * width * height + 99) / 100;
        settings.TotalTime = (seconds + 9) / 10 * 10;
    }
    // Named values come after the computed time, so a TotalTime in the same patch wins over
    // SecondsPer100Fields. They are applied in the order read, so the last of two equal names
    // counts.
    for (const auto& [name, value] : values)
        settings.Set(name, value);
}

namespace {

// One option after a level's source: threshold=, style=, fixed, tint= or colours=.
void ReadLevelOption(const std::string& option, LevelEntry& level, const std::string& path, int lineNumber)
{
    if (option.starts_with("threshold=")) {
        const std::string value = option.substr(10);
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), level.threshold);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || level.threshold <= 0.0f ||
            level.threshold > 1.0f)
            Fail(path, lineNumber, "a threshold is a number above 0 and up to 1");
    } else if (option == "style=seams")
        level.style = PictureStyle::Seams;
    else if (option == "style=outline")
        level.style = PictureStyle::Outline;
    else if (option == "fixed")
        level.fixedLayout = true;
    else if (option.starts_with("tint=")) {
        // A second tint= replaces the first instead of adding to it. The letters keep their order,
        // and a repeated letter is stored twice.
        level.tint.clear();
        for (const char letter : option.substr(5)) {
            const auto state = StateOfLetter(letter);
            if (!state || !IsGemState(*state))
                Fail(path, lineNumber, "a tint is one or more gem colour letters");
            level.tint.push_back(*state);
        }
        if (level.tint.empty())
            Fail(path, lineNumber, "a tint is one or more gem colour letters");
    } else if (option.starts_with("colours=")) {
        const auto colours = ToInt(option.substr(8));
        if (!colours || *colours < 1 || *colours > 15)
            Fail(path, lineNumber, "colours is a number from 1 to 15");
        level.maxColours = *colours;
    } else
        Fail(path, lineNumber, "unknown level option \"" + option + "\"");
}

// The head line of a level: "level <file> <W>x<H> <source> [options]".
LevelEntry ReadLevelHead(const std::vector<std::string>& words, const std::string& path, int lineNumber)
{
    // Needs at least four words, which ReadCatalogue checks before the call; words[1] to words[3]
    // are read without a test here.
    LevelEntry level;
    level.file = words[1];
    level.line = lineNumber;
    const auto x = words[2].find('x');
    // Splits at the first 'x': "20x15" gives 20 and 15, while "20x15x2" fails because "15x2" is no
    // number.
    const auto w = x == std::string::npos ? std::nullopt : ToInt(words[2].substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ToInt(words[2].substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 32 || *h > 32)
        Fail(path, lineNumber, "the board size must be <W>x<H> within 1..32");
    level.width = *w;
    level.height = *h;
    level.source = words[3];
    // Only the prefix is tested here. Whether the code point or the picture exists does not show
    // until the source is looked up.
    if (!level.source.starts_with("emoji:") && !level.source.starts_with("picture:"))
        Fail(path, lineNumber, "a source is emoji:<hex> or picture:<name>");
    for (std::size_t i = 4; i < words.size(); ++i)
        ReadLevelOption(words[i], level, path, lineNumber);
    return level;
}

} // namespace

void ReadCatalogue(const std::string& path, Catalogue& catalogue)
{
    std::istringstream text(ReadWholeFile(path));
    enum class Item
    {
        None,
        Temple,
        Level
    } current = Item::None;
    int lineNumber = 0;
    int temple = -1; // levels before a temple head of this file belong to no temple
    for (std::string raw; std::getline(text, raw);) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // Indentation has to be read from the raw line, since Trim has already removed it from the
        // other one. Blank lines and comments were skipped above, so they do not close the current
        // item.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        if (!indented) {
            const auto words = Words(line);
            if (words[0] == "temple" && words.size() == 2) {
                catalogue.temples.push_back({words[1], {}, {}});
                // The index counts over the whole catalogue, not this file, because earlier files
                // may have added temples.
                temple = int(catalogue.temples.size()) - 1;
                current = Item::Temple;
            } else if (words[0] == "level" && words.size() >= 4) {
                LevelEntry level = ReadLevelHead(words, path, lineNumber);
                level.temple = temple;
                catalogue.levels.push_back(std::move(level));
                current = Item::Level;
            } else {
                Fail(path, lineNumber, "expected \"temple <id>\" or \"level <file> <W>x<H> <source>\"");
            }
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos || current == Item::None)
            Fail(path, lineNumber, "expected \"key: value\" under a temple or level");
        // The first colon separates, so "caption.en: Time: up" keeps "Time: up" as its value. The
        // key is not trimmed at its end; a space before the colon makes it unknown.
        const std::string key = line.substr(0, colon);
        const std::string value = Trim(line.substr(colon + 1));
        try {
            if (current == Item::Temple) {
                if (key == "settings")
                    catalogue.temples.back().settings.Parse(value);
                else if (key == "name.en" || key == "name.de")
                    catalogue.temples.back().names[key] = value;
                else
                    Fail(path, lineNumber, "unknown temple key \"" + key + "\"");
            } else {
                if (key == "settings")
                    catalogue.levels.back().settings.Parse(value);
                else if (key == "caption.en" || key == "caption.de" || key == "text.en" || key == "text.de")
                    catalogue.levels.back().texts[key] = value;
                else
                    Fail(path, lineNumber, "unknown level key \"" + key + "\"");
            }
        } catch (const std::runtime_error& error) {
            // Parse knows neither file nor line, so its messages get them here. A message from
            // Fail already starts with the path and is passed on unchanged, or it would carry the
            // place twice.
            const std::string message = error.what();
            if (message.starts_with(path))
                throw;
            Fail(path, lineNumber, message);
        }
    }
}

void ReadPictures(const std::string& path, PictureBook& book)
{
    std::istringstream text(ReadWholeFile(path));
    std::string name;
    std::vector<std::string> rows;
    int lineNumber = 0, headLine = 0;
    // Closes the picture being gathered, if there is one. With no open picture it does nothing, so
    // several empty lines in a row do no harm.
    auto finish = [&] {
        if (name.empty())
            return;
        if (rows.empty())
            Fail(path, headLine, "picture \"" + name + "\" has no rows");
        // The book may hold pictures from files read earlier, so a name must be unique across all
        // files read into it.
        if (book.count(name))
            Fail(path, headLine, "picture \"" + name + "\" is drawn twice");
        LevelBoard board(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < int(rows.size()); ++y) {
            // The first row sets the width. Rows were trimmed, so empty fields at the edges must
            // be written as letters, not as spaces.
            if (rows[y].size() != rows[0].size())
                Fail(path, headLine + 1 + y, "the rows of \"" + name + "\" differ in length");
            for (int x = 0; x < int(rows[y].size()); ++x) {
                const auto state = StateOfLetter(rows[y][x]);
                if (!state)
                    Fail(path, headLine + 1 + y, std::string("unknown colour letter '") + rows[y][x] + "'");
                board.SetState(x, y, *state);
            }
        }
        book.emplace(name, board);
        // Clearing the name marks that no picture is open; a row after the empty line then raises
        // instead of joining the finished picture.
        name.clear();
        rows.clear();
    };
    for (std::string raw; std::getline(text, raw);) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.starts_with("#"))
            continue;
        if (line.starts_with("picture ")) {
            finish();
            name = Trim(line.substr(8));
            headLine = lineNumber;
        } else if (line.empty()) {
            finish();
        } else if (!name.empty()) {
            rows.push_back(line);
        } else {
            Fail(path, lineNumber, "rows outside a picture");
        }
    }
    // The last picture need not be followed by an empty line.
    finish();
}

} // namespace LevelArt
