#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CrashHandler.h"

// The fatal-error road: what happens when the game meets an error it cannot survive, whether a
// TFatalException raised by the game or a crash caught by the signal handlers. It writes
// "crashdump.dmp" and "crashreport.txt" into the save-data folder and starts the crash-report
// program Kestrany, or tells the player where the dump is when Kestrany is missing.
//
// A crash may come while the crashed thread holds the allocator's or the log's lock, so the crash
// path only uses what was prepared in fixed buffers beforehand: the paths, the argument vector, the
// system information text and the messages. RefreshFatalErrorRoad prepares them again whenever
// something they depend on changes.

// The application's fatal-exception handler. The message, when the caller has it, goes into the
// dump. It never throws, and it does not run again while it runs: a TFatalException raised inside
// it only writes its log line.
void OnFatalException();
void OnFatalException(const std::string& message);

// The line of the crash report that names the failure: the system exception saved by the crash
// handler, or, after a fatal exception raised by the game, a line saying so.
std::string DescribeSystemException();
std::string DescribeSystemException(uint32_t code, uint64_t address, int64_t threadId);
namespace GFX {

// The address the crash message asks players to write to.
inline constexpr const char* kCrashSupportAddress = "support@marrowdale.invalid";
inline constexpr const char* kCrashDumpFileName = "crashdump.dmp";
inline constexpr const char* kCrashReportFileName = "crashreport.txt";
inline constexpr const char* kCrashReportGameId = "marrowdale";

// Sets the fatal-exception handler and, unless a debugger is attached, installs the crash handler.
// The application calls it once at start-up.
void InstallFatalErrorRoad();
// Prepares the crash path again from the current save-data folder, main log, temporary-data folder
// and system information. The game base calls it after creating the main log and after installing
// the temporary-data folder; the road also calls it itself whenever it runs for a fatal exception.
void RefreshFatalErrorRoad();

// The same line built without the heap, for the crash path.
void AppendSystemExceptionLine(platform::CrashText& out, uint32_t code, uint64_t address, int64_t threadId);
// The name of a system exception code; null when it has none.
const char* SystemExceptionName(uint32_t code);

// The stack walker's text: one line per frame, "[level] " then the function name padded to 40
// characters or, without a name, the frame address, then a tab, file and line when known.
std::string FormatStackFrame(int level, const platform::StackFrame& frame);
std::string FormatStackTrace(const std::vector<platform::StackFrame>& frames);
void AppendStackFrameLine(platform::CrashText& out, int level, const char* function, uintptr_t address,
                          const char* file, int line);

// The pieces of the road, each usable on its own.

// install folder + "kestrany/kestrany", else install folder + "../kestrany/kestrany", whichever
// is a regular executable file; empty when neither is.
std::string FindCrashReportProgram(const std::string& installFolder);

struct CrashReportValues
{
    std::string version;
    std::string dumpPath;
    std::string gameName;
    std::string logPath;
    std::string reportPath;
};
// The six arguments Kestrany takes, each option and its value one argument, no quotes added.
std::vector<std::string> BuildCrashReportArguments(const CrashReportValues& values);

// The report text; dumpWritten false adds the line saying the dump is missing.
std::string BuildCrashReportText(const std::string& exceptionLine, bool dumpWritten,
                                 const std::string& systemInformation);
// The message shown when Kestrany is missing; an empty dump path gives the variant without a dump.
std::string BuildCrashMessageText(const std::string& dumpPath);
// 74 MB or less is too little to send a report; -1 (unknown) counts, compared unsigned, as plenty.
bool HasRoomForCrashReport(int64_t freeMegabytes);

// The SDL host registers itself as a TService<IWindowIconifier> to iconify its window before Kestrany
// or the message box appears. It runs only for fatal exceptions raised by the game: the window system
// cannot be called safely from inside a crash.
class IWindowIconifier
{
public:
    virtual ~IWindowIconifier() = default;

    virtual void IconifyWindow() = 0;
};

// Seams for tests and the crash probe; the game itself never sets them.
namespace FatalErrorRoadTesting {
// Replaces GetInstallPath(); empty restores it.
void SetInstallFolder(const std::string& folder);
// Replaces the free-space query of both paths; nothing restores it.
void SetFreeSpaceMB(std::optional<int64_t> megabytes);
// Replaces the start of Kestrany (it must be signal-safe when a crash may use it); null restores
// platform::SpawnDetachedPrepared.
using ProgramStarter = bool (*)(const char* program, char* const argv[]);
void SetProgramStarter(ProgramStarter starter);
} // namespace FatalErrorRoadTesting

} // namespace GFX
