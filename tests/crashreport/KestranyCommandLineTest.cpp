/*
 * Checks the path from program arguments to crash report values in its separate stages: parsing,
 * stripping quotes, checking and converting. Parsing tests go through a real wxCmdLineParser,
 * while the tests of the later stages fill a KestranyCommandLine directly, so a failure points to
 * one stage. Throughout, an option that was not given (nullopt) is kept apart from one given with
 * an empty value; only the final conversion turns both into an empty string.
 */
#include "crashreport/KestranyCommandLine.h"

#include "tests/crashreport/support/TestFolder.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/log.h>

#include <optional>
#include <string>
#include <vector>

using namespace crashreport;

namespace {
using Value = std::optional<std::string>;

// Parses the arguments the way the program does; nullopt when the parser rejects them.
std::optional<KestranyCommandLine> Parse(const std::vector<std::string>& arguments)
{
    // The parser takes the first argument as the program's name and does not parse it, so a name
    // has to stand there.
    std::vector<std::string> storage{"kestrany"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of storage, so storage must be complete before the loop
    // and unchanged after it; a later insertion could move the strings and leave the pointers
    // dangling.
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    DeclareKestranyOptions(parser);
    // Keeps the parser's complaints about rejected arguments out of the test output until the
    // function returns.
    wxLogNull quiet;
    // False means that no usage text is shown on an error. Zero is the only result that stands for
    // a successful parse.
    if (parser.Parse(false) != 0)
        return std::nullopt;
    return ReadKestranyOptions(parser);
}

TEST(KestranyCommandLine, AcceptsEveryFormTheGameMayUse)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> arguments;
        Value applicationId, applicationVersion, crashDump, crashReport, readableName, mainLog;
    };
    // In the expected values {} stands for an option that was not given and "" for one given
    // empty. For example "-c=" must yield an empty dump path, while leaving out -c must yield no
    // value.
    const Case cases[] = {
        {"one argument per option, blanks in values",
         {"-v=1.402", "-a=marrowdale", "-c=/tmp/a b/crashdump.dmp", "-n=Marrowdale Puzzle", "-l=/tmp/a b/log.txt",
          "-r=/tmp/a b/crashreport.txt"},
         "marrowdale",
         "1.402",
         "/tmp/a b/crashdump.dmp",
         "/tmp/a b/crashreport.txt",
         "Marrowdale Puzzle",
         "/tmp/a b/log.txt"},
        {"value as the next argument",
         {"-a", "marrowdale", "-v", "1.402", "-n", "Marrowdale Puzzle"},
         "marrowdale",
         "1.402",
         {},
         {},
         "Marrowdale Puzzle",
         {}},
        {"values in double quotes",
         {"-v=\"1.402\"", "-a=\"marrowdale\"", "-n=\"Marrowdale Puzzle\""},
         "marrowdale",
         "1.402",
         {},
         {},
         "Marrowdale Puzzle",
         {}},
        {"empty dump and log", {"-a=marrowdale", "-v=1.402", "-c=", "-l="}, "marrowdale", "1.402", "", {}, {}, ""},
        {"empty quoted dump", {"-a=marrowdale", "-v=1.402", "-c=\"\""}, "marrowdale", "1.402", "", {}, {}, {}},
        {"any order",
         {"-r=report", "-l=log", "-n=name", "-c=dump", "-v=2", "-a=id"},
         "id",
         "2",
         "dump",
         "report",
         "name",
         "log"},
        {"nothing given", {}, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = Parse(c.arguments);
        // Stops here on a rejected command line, because the lines below read through the
        // optional.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->applicationId, c.applicationId);
        EXPECT_EQ(parsed->applicationVersion, c.applicationVersion);
        EXPECT_EQ(parsed->crashDumpPath, c.crashDump);
        EXPECT_EQ(parsed->crashReportPath, c.crashReport);
        EXPECT_EQ(parsed->readableApplicationName, c.readableName);
        EXPECT_EQ(parsed->mainLogPath, c.mainLog);
    }
}

TEST(KestranyCommandLine, ParserRejectsUnknownOptionsAndMissingValues)
{
    // Three separate reasons for rejection: an option that was never declared, an option at the
    // end without its value, and a word that belongs to no option.
    EXPECT_FALSE(Parse({"-a=marrowdale", "-v=1.402", "-x=1"}));
    EXPECT_FALSE(Parse({"-a=marrowdale", "-v"}));
    EXPECT_FALSE(Parse({"-a=marrowdale", "stray"}));
}

TEST(KestranyCommandLine, StripsOnlyOnePairOfEnclosingQuotes)
{
    struct Case
    {
        const char* given;
        const char* expected;
    };
    // Only the first and last characters are looked at, and both must be quotes. So "a" "b" loses
    // its outer two and becomes a" "b, and ""x"" keeps its inner pair. A lone quote stays, since
    // one character cannot both open and close.
    const Case cases[] = {
        {"1.402", "1.402"},         {"\"1.402\"", "1.402"},       {"\"\"", ""},           {"\"", "\""},
        {"\"a\" \"b\"", "a\" \"b"}, {"say \"hi\"", "say \"hi\""}, {"\"\"x\"\"", "\"x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripEnclosingQuotes(c.given), c.expected) << c.given;
}

TEST(KestranyCommandLine, ChecksTheOptionsInOrder)
{
    const TestFolder folder;
    const std::string file = folder.Write("crashdump.dmp", "dump").string();
    const std::string log = folder.Write("log.txt", "log").string();
    // A folder exists but is not a file, so this path tells a check for a file from a mere check
    // for existence.
    const std::string directory = folder.MakeFolder("a folder").string();
    const std::string nothing = (folder.Path() / "missing.txt").string();

    struct Case
    {
        const char* label;
        Value applicationId, applicationVersion, crashDump, mainLog;
        CommandLineProblem expected;
    };
    // Rows with two faults fix the order of the checks: -a before -v, and -c before -l. An empty
    // or missing -c or -l is no fault, but a path that is given must name a file.
    const Case cases[] = {
        {"all present", "marrowdale", "1.402", file, log, CommandLineProblem::None},
        {"no -a", {}, "1.402", file, log, CommandLineProblem::MissingApplicationId},
        {"no -a and no -v: -a is reported", {}, {}, file, log, CommandLineProblem::MissingApplicationId},
        {"no -v", "marrowdale", {}, file, log, CommandLineProblem::MissingApplicationVersion},
        {"empty -a counts as given", "", "1.402", file, log, CommandLineProblem::None},
        {"-c names a folder", "marrowdale", "1.402", directory, log, CommandLineProblem::CrashDumpNotAFile},
        {"-c names nothing", "marrowdale", "1.402", nothing, log, CommandLineProblem::CrashDumpNotAFile},
        {"-c empty: sent without the dump", "marrowdale", "1.402", "", log, CommandLineProblem::None},
        {"-c missing: sent without the dump", "marrowdale", "1.402", {}, log, CommandLineProblem::None},
        {"-l names a folder", "marrowdale", "1.402", file, directory, CommandLineProblem::MainLogNotAFile},
        {"-l names nothing", "marrowdale", "1.402", file, nothing, CommandLineProblem::MainLogNotAFile},
        {"-l empty: sent without the log", "marrowdale", "1.402", file, "", CommandLineProblem::None},
        {"-l missing: sent without the log", "marrowdale", "1.402", file, {}, CommandLineProblem::None},
        {"-c is checked before -l", "marrowdale", "1.402", directory, directory, CommandLineProblem::CrashDumpNotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so no value of the previous row can linger.
        KestranyCommandLine commandLine;
        commandLine.applicationId = c.applicationId;
        commandLine.applicationVersion = c.applicationVersion;
        commandLine.crashDumpPath = c.crashDump;
        commandLine.mainLogPath = c.mainLog;
        // -r and -n are never checked.
        commandLine.crashReportPath = nothing;
        EXPECT_EQ(CheckKestranyCommandLine(commandLine), c.expected);
    }
}

TEST(KestranyCommandLine, ValuesCarryWhatWasGivenAndEmptyForTheRest)
{
    KestranyCommandLine commandLine;
    commandLine.applicationId = "marrowdale";
    commandLine.applicationVersion = "1.402";
    commandLine.readableApplicationName = "Puzzle Game";
    // Half of the options are left unset on purpose, to show that the conversion accepts a missing
    // value instead of requiring one.
    const CrashReportValues values = ToCrashReportValues(commandLine);
    EXPECT_EQ(values.applicationId, "marrowdale");
    EXPECT_EQ(values.applicationVersion, "1.402");
    EXPECT_EQ(values.readableApplicationName, "Puzzle Game");
    EXPECT_EQ(values.crashDumpPath, "");
    EXPECT_EQ(values.crashReportPath, "");
    EXPECT_EQ(values.mainLogPath, "");
    // No command line option supplies the language, so it stays empty after the conversion.
    EXPECT_EQ(values.languageName, "");
}
} // namespace
