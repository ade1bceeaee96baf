// The crash-report program's command line comes from the game, but any program can start it with any
// words: whatever they are, reading, checking and describing them must not crash. Zero bytes split the
// input into arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/cmdline.h>
#include <wx/init.h>

#include "crashreport/KestranyCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;
    std::vector<std::string> words{"kestrany"};
    std::string word;
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[at]);
        }
    }
    if (!word.empty())
        words.push_back(word);
    if (words.size() > 32)
        return 0;

    std::vector<char*> argv;
    for (std::string& argument : words)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    wxCmdLineParser parser(int(words.size()), argv.data());
    crashreport::DeclareKestranyOptions(parser);
    if (parser.Parse(false) != 0)
        return 0;
    const crashreport::KestranyCommandLine commandLine = crashreport::ReadKestranyOptions(parser);
    const crashreport::CommandLineProblem problem = crashreport::CheckKestranyCommandLine(commandLine);
    const std::string description = crashreport::DescribeCommandLineProblem(problem, commandLine);
    const crashreport::CrashReportValues values = crashreport::ToCrashReportValues(commandLine);
    if (problem != crashreport::CommandLineProblem::None && description.empty())
        std::abort();
    (void)values;
    return 0;
}
