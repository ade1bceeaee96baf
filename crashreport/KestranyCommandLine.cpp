/*
 * Carries the command line from the parser to the values the dialog works from, and finds the
 * first rule it breaks. Options are declared before parsing and read afterwards into optionals,
 * which keep an absent option apart from an empty one. The check relies on that difference, so it
 * takes the optionals; the conversion to plain strings drops it. Nothing is kept between calls.
 */
#include "crashreport/KestranyCommandLine.h"

#include "crashreport/ArgumentText.h"

#include <filesystem>
#include <system_error>

#include <wx/cmdline.h>

namespace crashreport {

namespace {
std::optional<std::string> FoundValue(const wxCmdLineParser& parser, const char* name)
{
    wxString value;
    // An option given with an empty value yields an empty string, not std::nullopt. ArgumentBytes
    // undoes the encoding main applied, so a path keeps its exact bytes.
    if (!parser.Found(name, &value))
        return std::nullopt;
    return StripEnclosingQuotes(ArgumentBytes(value));
}

// A file the dump or the log can be read from: it exists and is not a folder (nor a pipe or device, which would
// stall the packing).
bool NamesRegularFile(const std::string& path)
{
    std::error_code error;
    // With the error argument, a path that is missing or cannot be examined gives false instead of
    // an exception.
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

bool IsMissingOrEmpty(const std::optional<std::string>& value)
{
    return !value || value->empty();
}
} // namespace

void DeclareKestranyOptions(wxCmdLineParser& parser)
{
    for (const char* name : {"a", "v", "c", "r", "n", "l"})
        parser.AddOption(name, name, "", wxCMD_LINE_VAL_STRING);
}

KestranyCommandLine ReadKestranyOptions(const wxCmdLineParser& parser)
{
    KestranyCommandLine commandLine;
    commandLine.crashDumpPath = FoundValue(parser, "c");
    commandLine.crashReportPath = FoundValue(parser, "r");
    commandLine.readableApplicationName = FoundValue(parser, "n");
    commandLine.mainLogPath = FoundValue(parser, "l");
    commandLine.applicationId = FoundValue(parser, "a");
    commandLine.applicationVersion = FoundValue(parser, "v");
    return commandLine;
}

std::string StripEnclosingQuotes(const std::string& value)
{
    // The length test keeps a lone quote from counting as both ends, where size() - 2 would wrap
    // around. A quoted 1.402 has 7 characters, so substr(1, 5) leaves 1.402.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

CommandLineProblem CheckKestranyCommandLine(const KestranyCommandLine& commandLine)
{
    // Only absence counts for the id and the version: an empty one passes.
    if (!commandLine.applicationId)
        return CommandLineProblem::MissingApplicationId;
    if (!commandLine.applicationVersion)
        return CommandLineProblem::MissingApplicationVersion;
    // The emptiness test comes first because it also guards the dereference.
    if (!IsMissingOrEmpty(commandLine.crashDumpPath) && !NamesRegularFile(*commandLine.crashDumpPath))
        return CommandLineProblem::CrashDumpNotAFile;
    if (!IsMissingOrEmpty(commandLine.mainLogPath) && !NamesRegularFile(*commandLine.mainLogPath))
        return CommandLineProblem::MainLogNotAFile;
    return CommandLineProblem::None;
}

std::string DescribeCommandLineProblem(CommandLineProblem problem, const KestranyCommandLine& commandLine)
{
    switch (problem) {
    case CommandLineProblem::None:
        return "the options are valid";
    case CommandLineProblem::MissingApplicationId:
        return "the application id (-a) is missing";
    case CommandLineProblem::MissingApplicationVersion:
        return "the application version (-v) is missing";
    case CommandLineProblem::CrashDumpNotAFile:
        return "the crash dump (-c) \"" + commandLine.crashDumpPath.value_or("") + "\" is not a file";
    case CommandLineProblem::MainLogNotAFile:
        return "the main log (-l) \"" + commandLine.mainLogPath.value_or("") + "\" is not a file";
    }
    return "unknown problem";
}

// Absent and empty options both become empty strings here.
CrashReportValues ToCrashReportValues(const KestranyCommandLine& commandLine)
{
    CrashReportValues values;
    values.applicationId = commandLine.applicationId.value_or("");
    values.applicationVersion = commandLine.applicationVersion.value_or("");
    values.crashDumpPath = commandLine.crashDumpPath.value_or("");
    values.crashReportPath = commandLine.crashReportPath.value_or("");
    values.readableApplicationName = commandLine.readableApplicationName.value_or("");
    values.mainLogPath = commandLine.mainLogPath.value_or("");
    return values;
}

} // namespace crashreport
