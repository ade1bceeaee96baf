/*
 * Rewrites the quest's level files with times set by their position and builds the XML list that
 * describes the regular ones. The input is collected from the temple index first, and its order
 * matters because a path's position is the level index that picks the time. Each level is then
 * loaded, adjusted, saved and, if regular, solved for its statistics. Problems are gathered in the
 * result while the pass goes on, and the description turns that result into text.
 */
#include "game/editor/SortedLevelsWriter.h"

#include <algorithm>
#include <filesystem>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Translation.h"
#include "game/model/Board.h"
#include "game/model/NonoSolver.h"
#include "game/model/TempleIndex.h"
#include "platform/DurableFile.h"

namespace NoNo {

namespace {

// A range of level indices, both ends included, with the time values its levels receive.
struct TTimeBand
{
    int32_t first;
    int32_t last;
    int32_t totalTime;
    int32_t penaltyBase;
};

// The bands join without gap or overlap, so an index matches one at most: 53 still gets 360 and
// 18, while 54 gets 600 and 30. In each band the penalty base is a twentieth of the total time;
// keep both in step when changing a row.
constexpr TTimeBand kTimeBands[] = {
    {13, 29, 240, 12},    {30, 53, 360, 18},    {54, 82, 600, 30},     {83, 148, 900, 45},
    {149, 184, 1200, 60}, {185, 205, 1800, 90}, {206, 300, 2400, 120},
};

// Appends one code point as one to four UTF-8 bytes, six bits in each byte after the lead. For
// example 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The length of a well-formed UTF-8 sequence at the position, or 0.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at)
{
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail the
    // range comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters,
    // and leads above 0xF4 would pass the end of Unicode.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A stray continuation byte or a sequence cut off by the end of the text counts as malformed,
    // and this test also keeps the loop below inside the string.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

std::string FileStem(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

} // namespace

// Indices count from 0. Those outside the bands, such as 12 or 301, leave the settings untouched.
void AdjustLevelTimes(int32_t levelIndex, TLevelSettings& settings)
{
    for (const TTimeBand& band : kTimeBands)
        if (levelIndex >= band.first && levelIndex <= band.last) {
            settings.TotalTime = band.totalTime;
            settings.TimePenaltyBase = band.penaltyBase;
        }
}

// Works in one pass over the input and does not look at its own output, so an inserted ampersand
// is not escaped again. Text that already holds entities is escaped once more, so pass it raw.
std::string EscapeXmlAttribute(const std::string& text)
{
    std::string out;
    // The loop header has no step because each branch advances by what it consumed, one byte or a
    // whole sequence.
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        switch (c) {
        case '&':
            out += "&amp;";
            ++at;
            continue;
        case '<':
            out += "&lt;";
            ++at;
            continue;
        case '>':
            out += "&gt;";
            ++at;
            continue;
        case '"':
            out += "&quot;";
            ++at;
            continue;
        case '\'':
            out += "&apos;";
            ++at;
            continue;
        default:
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            // Control characters have no place in an attribute; a blank keeps the words apart.
            out += byte < 0x20 ? ' ' : c;
            ++at;
        } else if (const std::size_t length = Utf8SequenceAt(text, at)) {
            out.append(text, at, length);
            at += length;
        } else {
            // A Latin-1 byte has the same value as its code point, so it can be encoded directly.
            AppendUtf8(out, byte);
            ++at;
        }
    }
    return out;
}

TSortedLevelsInput CollectSortedLevelsInput(const TTempleIndex& index)
{
    TSortedLevelsInput input;
    for (int32_t t = 0; t < index.GetTempleCount(); ++t)
        input.templeNames.emplace_back(index.GetTempleName(t, "en"), index.GetTempleName(t, "de"));
    for (int32_t i = 0; i < index.GetLevelCount(); ++i)
        input.levelPaths.push_back(index.GetLevel(i)->path);
    return input;
}

TSortedLevelsResult WriteSortedLevels(const TSortedLevelsInput& input, const std::string& levelsFolder)
{
    TSortedLevelsResult result;
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levelpack><temples>\n";
    // The level entries are collected apart from the document and joined to it after the temples
    // are closed.
    std::string levels = "\n<levels>";
    for (const auto& [english, german] : input.templeNames)
        document +=
            "<temple english=\"" + EscapeXmlAttribute(english) + "\" german=\"" + EscapeXmlAttribute(german) + "\"/>\n";

    for (int32_t i = 0; i < int32_t(input.levelPaths.size()); ++i) {
        const std::string& path = input.levelPaths[std::size_t(i)];
        TBoard board;
        try {
            board.LoadLevelText(path, false);
        } catch (const TGeneralException& error) {
            // An unreadable file is noted and gets no entry, but it still uses up its index, so
            // the later levels keep their time bands.
            result.failures.push_back(path + ": " + error.GetMessage());
            continue;
        }
        // Adjusted before saving and before the entry is written, so the file and the list carry
        // the same times.
        AdjustLevelTimes(i, board.GetSettings());
        if (!board.SaveLevelText(path, false))
            result.failures.push_back(path + ": " + GFX::TranslateText("could not be written"));
        // Other game modes have their file rewritten but get no entry and appear in neither count.
        if (board.GetGameMode() != gmS41_Regular)
            continue;

        TNonoSolver solver(&board);
        const bool solved = solver.Solve({.noFrameTicks = true});
        // Copied out before the same solver object runs a second time.
        TSolverStatistics first;
        solver.CopyStatistics(first);
        int32_t rows = 0;
        int32_t assumptions = 0;
        if (solved) {
            solver.Solve({.noFrameTicks = true, .weighFixedCells = true});
            TSolverStatistics second;
            solver.CopyStatistics(second);
            // The two minimums are taken separately and may come from different runs: 40 rows with
            // 2 assumptions and 55 rows with 1 give 40 and 1. An unsolved level is listed with 0
            // for both.
            rows = std::min(first.LinesInspected, second.LinesInspected);
            assumptions = std::min(first.Assumptions, second.Assumptions);
            ++result.solvable;
        } else {
            ++result.unsolvable;
        }
        const TLevelSettings& settings = board.GetSettings();
        // The size is written height first, so a board 15 wide and 10 high becomes "10x15".
        levels += "<level solvable=\"" + std::to_string(solved ? 1 : 0) + "\" size=\"" +
                  std::to_string(board.GetHeight()) + "x" + std::to_string(board.GetWidth()) + "\" assumptions=\"" +
                  std::to_string(assumptions) + "\" time=\"" + std::to_string(settings.TotalTime) +
                  "\" timepenaltybase=\"" + std::to_string(settings.TimePenaltyBase) +
                  "\" timepenaltymultiplicator=\"" + std::to_string(settings.TimePenaltyMultiplicator) +
                  "\" rowsinspected=\"" + std::to_string(rows) + "\" filename=\"" +
                  EscapeXmlAttribute(FileStem(path) + ".lv") + "\" />\n";
    }
    levels += "</levels>";
    document += "</temples>" + levels + "</levelpack>\n";

    const std::string target = levelsFolder + "SortedLevels.xml";
    // The list lies in the levels folder beside the levels, for everyone who reads them.
    const std::string error = platform::WriteFileDurably(target, document, platform::FileReaders::Everyone);
    // An empty error text means that the list was written.
    result.listWritten = error.empty();
    if (!result.listWritten)
        result.failures.push_back(target + ": " + error);
    return result;
}

std::string DescribeSortedLevels(const TSortedLevelsResult& result)
{
    std::string text = GFX::TranslateText("Solvable Levels: ") + std::to_string(result.solvable) + "\n" +
                       GFX::TranslateText("Unsolvable Levels:") + std::to_string(result.unsolvable);
    if (!result.failures.empty()) {
        text += "\n" + GFX::TranslateText("Not done:");
        for (const std::string& failure : result.failures)
            text += "\n" + failure;
    }
    return text;
}

} // namespace NoNo
