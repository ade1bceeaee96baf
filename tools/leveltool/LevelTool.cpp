/*
 * Runs the level tool's commands: plain level text to a level file and back, load and solve checks
 * on single levels, and a report on the whole quest. Run picks the handler by the command word and
 * the number of paths, so the handlers index their arguments without testing the count. They
 * return 0 or 1, with results going to out and complaints to err. Validate and Solve catch a load
 * error for the file at hand and carry on with the next; from the other handlers it climbs to Run,
 * which prints it and returns 1.
 */
#include "tools/leveltool/LevelTool.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "game/model/Board.h"
#include "game/model/LevelFile.h"
#include "game/model/LevelText.h"
#include "game/model/NonoSolver.h"
#include "tools/leveltool/BoardText.h"
#include "tools/leveltool/LevelSurvey.h"
#include "tools/leveltool/QuestFiles.h"

namespace leveltool {

namespace {

constexpr const char* kUsage = "usage: leveltool encode [--marks] <plain text file> <level file>\n"
                               "       leveltool decode <level file> [<plain text file>]\n"
                               "       leveltool validate [--marks] <level file>...\n"
                               "       leveltool print [--marks] <level file>\n"
                               "       leveltool solve <level file>...\n"
                               "       leveltool report <levels.xml> <level folder>\n";

// False when the file does not open or the stream breaks while reading. An empty file counts as
// read and gives empty bytes.
bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush must come before the test: small writes sit in the buffer, and a full disk would
    // otherwise show only in the destructor, after the result was returned.
    out.flush();
    return static_cast<bool>(out);
}

using Arguments = std::vector<std::string>;

int Encode(const Arguments& rest, bool withMarks, std::ostream& err)
{
    std::string text;
    if (!ReadBytes(rest[0], text)) {
        err << "leveltool: cannot read " << rest[0] << "\n";
        return 1;
    }
    // The text passes through a board instead of being copied. An exception from the parsing
    // leaves before the save, so the target file is not touched.
    NoNo::TBoard board;
    NoNo::ReadLevelText(board, text, withMarks);
    // The file holds the text as the game writes it, whatever spacing the source used.
    if (!board.SaveLevelText(rest[1], withMarks)) {
        err << "leveltool: cannot write " << rest[1] << "\n";
        return 1;
    }
    return 0;
}

int Decode(const Arguments& rest, std::ostream& out, std::ostream& err)
{
    // The whole text is in memory before WriteBytes truncates the target, so a load that throws
    // leaves an existing output file as it was.
    const std::string text = NoNo::LoadEncipheredText(rest[0]);
    if (rest.size() == 1) {
        out << text;
        return 0;
    }
    if (!WriteBytes(rest[1], text)) {
        err << "leveltool: cannot write " << rest[1] << "\n";
        return 1;
    }
    return 0;
}

int Validate(const Arguments& rest, bool withMarks, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : rest) {
        // The try sits inside the loop so that one refused level sets the status and the paths
        // after it are still checked. An exception of another type ends the loop and reaches Run.
        try {
            NoNo::TBoard board;
            board.LoadLevelText(path, withMarks);
            out << path << ": ok, " << board.GetWidth() << " x " << board.GetHeight() << ", mode "
                << board.GetGameMode() << "\n";
        } catch (const NoNo::TLevelLoadError& error) {
            err << path << ": " << error.GetMessage() << "\n";
            status = 1;
        }
    }
    return status;
}

// The build refuses a level the game's own line solver cannot solve line by line.
int Solve(const Arguments& rest, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : rest) {
        try {
            NoNo::TBoard board;
            board.LoadLevelText(path, false);
            NoNo::TNonoSolver solver(&board);
            // A level that loads but is not solved fails the command just as a load error does.
            // With three paths and one unsolved, two lines go to out, one to err, and the status
            // is 1.
            if (solver.Solve({.noFrameTicks = true})) {
                out << path << ": solvable, " << solver.GetLinesInspected() << " lines inspected\n";
            } else {
                err << path << ": not solvable line by line\n";
                status = 1;
            }
        } catch (const NoNo::TLevelLoadError& error) {
            err << path << ": " << error.GetMessage() << "\n";
            status = 1;
        }
    }
    return status;
}

// The quest in playing order, level by level and temple by temple; refused when the set breaks one of
// its bounds.
int Report(const Arguments& rest, std::ostream& out, std::ostream& err)
{
    std::vector<NamedPicture> levels;
    // The order of the names must be kept, because SurveyLevels cuts temples by position: 30
    // levels at 14 a temple give 14, 14 and 2. A level that fails to load therefore ends the
    // report instead of being skipped, as a gap would move the levels after it forward.
    for (const std::string& file : ReadQuestFileNames(rest[0])) {
        NoNo::TBoard board;
        board.LoadLevelText(rest[1] + "/" + file, false);
        levels.push_back({file, GemPictureOf(board)});
    }
    const Survey survey = SurveyLevels(levels, kLevelsPerTemple);
    // The table goes out before the breaches are looked for, so its figures are there to read even
    // when the set is refused.
    out << FormatSurvey(survey);
    const std::vector<std::string> breaches = FindBreaches(survey, SurveyBounds{});
    for (const std::string& breach : breaches)
        err << "leveltool: " << breach << "\n";
    return breaches.empty() ? 0 : 1;
}

int Print(const Arguments& rest, bool withMarks, std::ostream& out)
{
    NoNo::TBoard board;
    board.LoadLevelText(rest[0], withMarks);
    out << DescribeBoard(board, withMarks);
    return 0;
}

} // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = arguments.front();
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    bool withMarks = false;
    // The flag counts only directly after the command; further on it is taken as a path. Erasing
    // it leaves the command reference intact, since rest is a copy of the arguments.
    if (!rest.empty() && rest.front() == "--marks") {
        withMarks = true;
        rest.erase(rest.begin());
    }
    // A command with the wrong number of paths matches no branch and falls through to the usage
    // text and status 2. Decode, solve and report turn away the marks flag in the same manner.
    try {
        if (command == "encode" && rest.size() == 2)
            return Encode(rest, withMarks, err);
        if (command == "decode" && !withMarks && (rest.size() == 1 || rest.size() == 2))
            return Decode(rest, out, err);
        if (command == "validate" && !rest.empty())
            return Validate(rest, withMarks, out, err);
        if (command == "solve" && !withMarks && !rest.empty())
            return Solve(rest, out, err);
        if (command == "report" && !withMarks && rest.size() == 2)
            return Report(rest, out, err);
        if (command == "print" && rest.size() == 1)
            return Print(rest, withMarks, out);
    } catch (const NoNo::TLevelLoadError& error) {
        err << "leveltool: " << error.GetMessage() << "\n";
        return 1;
    } catch (const std::runtime_error& error) {
        err << "leveltool: " << error.what() << "\n";
        return 1;
    }
    err << kUsage;
    return 2;
}

} // namespace leveltool
