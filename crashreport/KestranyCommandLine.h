#pragma once

#include "crashreport/CrashReportValues.h"

#include <optional>
#include <string>

class wxCmdLineParser;

namespace crashreport {

// The six options the game passes, each as given (std::nullopt when absent). Values may come as "-v=1.402",
// "-v 1.402" or "-v=\"1.402\"", in any order; blanks inside a value are part of it.
struct KestranyCommandLine
{
    std::optional<std::string> applicationId;           // -a
    std::optional<std::string> applicationVersion;      // -v
    std::optional<std::string> crashDumpPath;           // -c
    std::optional<std::string> crashReportPath;         // -r
    std::optional<std::string> readableApplicationName; // -n
    std::optional<std::string> mainLogPath;             // -l
};

enum class CommandLineProblem
{
    None,
    MissingApplicationId,
    MissingApplicationVersion,
    CrashDumpNotAFile,
    MainLogNotAFile
};

// Declares "a", "v", "c", "r", "n", "l": string options, never mandatory, the letter as short and long name.
void DeclareKestranyOptions(wxCmdLineParser& parser);

// Reads what the parser found, with one pair of enclosing double quotes taken off each value.
KestranyCommandLine ReadKestranyOptions(const wxCmdLineParser& parser);

// Takes off one pair of double quotes around the whole value; anything else stays as it is.
std::string StripEnclosingQuotes(const std::string& value);

// The first rule the options break, tested in this order: -a given, -v given, a non-empty -c names a file,
// a non-empty -l names a file. An empty or missing -c or -l is fine: the game passes empty values when it could
// not write the dump or the log, and the report is sent without them.
CommandLineProblem CheckKestranyCommandLine(const KestranyCommandLine& commandLine);

// A line for the standard error stream saying what was wrong.
std::string DescribeCommandLineProblem(CommandLineProblem problem, const KestranyCommandLine& commandLine);

// The values the dialog works from (the language name is chosen later).
CrashReportValues ToCrashReportValues(const KestranyCommandLine& commandLine);

} // namespace crashreport
