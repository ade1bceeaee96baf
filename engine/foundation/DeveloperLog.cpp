#include "engine/foundation/DeveloperLog.h"

#include "engine/foundation/LogFile.h"

namespace GFX {

namespace {
// Set once from the command line, before the main log exists.
bool& DeveloperLinesAsked()
{
    static bool asked = false;
    return asked;
}
} // namespace

void SetDeveloperLogLines(bool on)
{
    DeveloperLinesAsked() = on;
}

bool WritesDeveloperLogLines()
{
    return DeveloperLinesAsked() && TMainLogFile::GetSingleton() != nullptr;
}

void WriteMainLogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

} // namespace GFX
