/*
 * Turns a crash or a raised fatal exception into a dump, a text report and either a started report
 * program or a message to the player. Two paths lead there: RunRoadForCrash works inside a signal
 * handler from buffers filled beforehand, while RunRoadForFatalException may still use the heap
 * and gathers its values afresh. GatherRoadValues and StorePlan fill those buffers, so a refresh
 * has to come before a crash can be reported. One running flag is shared by both paths and turns
 * away whoever comes second.
 */
#include "engine/foundation/FatalErrorRoad.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"

namespace {
const char* const kReportHeading = "A fatal error has occurred: \r\n";
const char* const kDumpFailedText = "\n\nCRASHDUMP GENERATION FAILED\n\n";
const char* const kSystemInformationHeading = "System Information: \r\n";
constexpr int64_t kMaximumTooLittleFreeSpaceMB = 74;
constexpr size_t kStackFrameNameWidth = 40;

struct NamedSystemException
{
    uint32_t code;
    const char* name;
};

// Looked up in this order; the first match wins.
constexpr NamedSystemException kSystemExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// Everything the crash path needs, prepared while the heap can still be used. Two copies: a
// refresh fills the one not in use and then switches, so a crash never reads a half-written plan.
constexpr size_t kPathCapacity = 4096;
// The extra 16 bytes hold the option prefix and the terminator: "-c=" plus a longest path of 4095
// characters needs 4099 of the 4112 bytes.
constexpr size_t kArgumentCapacity = kPathCapacity + 16;
constexpr size_t kArgumentCount = 6;
constexpr size_t kDumpArgument = 2;
constexpr size_t kTextCapacity = 16384;

// Plain arrays, so the signal handler can read them without touching the heap. An empty program
// means none can be started, and the road then prints one of the two ready-made messages instead.
struct CrashPlan
{
    char dumpPath[kPathCapacity];
    char reportPath[kPathCapacity];
    char freeSpaceFolder[kPathCapacity];
    char program[kPathCapacity];
    char arguments[kArgumentCount][kArgumentCapacity];
    char systemInformation[kTextCapacity];
    char messageWithDump[kTextCapacity];
    char messageWithoutDump[kTextCapacity];
};

CrashPlan g_plans[2];
// -1 until the first StorePlan; the crash road returns early when it finds no plan.
std::atomic<int> g_activePlan{-1};
std::recursive_mutex g_planLock; // a refresh can meet a fatal exception that refreshes again
std::string g_lastSaveDataFolder;
// Takes the place of the prepared dump argument when the dump failed. It is a writable array
// because argv takes char*.
char g_emptyDumpArgument[] = "-c=";

// Storage the crash path formats into; only the one thread that runs the road uses it.
char g_exceptionLineStorage[512];

// Held by whichever road runs. The fatal-exception road clears it on leaving; the crash road never
// does, so no second road starts after a crash.
std::atomic<bool> g_roadRunning{false};
// Set once the road has run for a TFatalException, so the terminate handler does not report the
// same exception a second time when nothing catches it.
std::atomic<bool> g_fatalExceptionReported{false};
std::atomic<const platform::CrashInfo*> g_savedCrash{nullptr};
// Per thread, since the text belongs to the thread that raised the exception.
thread_local std::string t_fatalMessage;

// -1 could not serve as this marker, because it already stands for a failed query.
constexpr int64_t kNoFreeSpaceOverride = INT64_MIN;
std::atomic<int64_t> g_freeSpaceOverride{kNoFreeSpaceOverride};
std::atomic<GFX::FatalErrorRoadTesting::ProgramStarter> g_programStarter{nullptr};
std::mutex g_installFolderLock;
std::string g_installFolderOverride;

// argv must begin with the program and end with a null pointer.
bool StartProgram(const char* program, char* const argv[])
{
    const GFX::FatalErrorRoadTesting::ProgramStarter starter = g_programStarter.load();
    return starter != nullptr ? starter(program, argv) : platform::SpawnDetachedPrepared(program, argv);
}

// Copies text into a fixed buffer. A path that does not fit would name another file, so it is
// left empty instead; other text is cut.
void StorePath(char (&target)[kPathCapacity], const std::string& path)
{
    // Strictly smaller, to leave a byte for the terminator: 4095 characters are stored, 4096 give
    // an empty path.
    const bool fits = path.size() < kPathCapacity;
    std::memcpy(target, path.data(), fits ? path.size() : 0);
    target[fits ? path.size() : 0] = '\0';
}

template <size_t N> void StoreText(char (&target)[N], const std::string& text)
{
    const size_t length = text.size() < N ? text.size() : N - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// Returns the function's text, or the fallback when it throws anything, so one failing getter does
// not stop the others from being asked.
template <typename Function> std::string Guarded(Function&& function, const std::string& fallback = std::string())
{
    try {
        return function();
    } catch (...) {
        return fallback;
    }
}

// The source of a CrashPlan, held in strings: the fatal-exception road uses the values directly,
// StorePlan copies them into the fixed buffers.
struct RoadValues
{
    std::string saveDataFolder;
    std::string installFolder;
    std::string program;
    std::string tempDataFolder;
    std::string logPath;
    std::string systemInformation;
    std::string version;
    std::string gameName;

    std::string FilePath(const char* name) const
    {
        // Without a folder the name alone would mean a file in the working directory, so the path
        // stays empty.
        return saveDataFolder.empty() ? std::string() : saveDataFolder + name;
    }
};

RoadValues GatherRoadValues()
{
    RoadValues values;
    std::string lastSaveDataFolder;
    {
        // Held only for the copy, because the getters below may raise a fatal exception and enter
        // the road.
        std::lock_guard<std::recursive_mutex> guard(g_planLock);
        lastSaveDataFolder = g_lastSaveDataFolder;
    }
    // Raises TFatalException when the folder cannot be made, and with the handler registered that
    // enters the road, which gathers again. A second failure there is turned away by the running
    // flag, so the nesting ends; Guarded then answers with the last folder that worked.
    values.saveDataFolder = Guarded([] { return GetSaveDataPath(); }, lastSaveDataFolder);
    values.installFolder = Guarded([] {
        std::lock_guard<std::mutex> guard(g_installFolderLock);
        return g_installFolderOverride.empty() ? GetInstallPath() : g_installFolderOverride;
    });
    values.program = Guarded([&values] { return GFX::FindCrashReportProgram(values.installFolder); });
    values.tempDataFolder = Guarded([] { return GFX::GetCurrentTempDataPath(); });
    values.logPath = Guarded([] {
        const TMainLogFile* log = TMainLogFile::GetSingleton();
        // The report names no log when this run keeps none: a folder at its path is nothing to send.
        return log != nullptr && log->IsWritingToFile() ? log->GetPath() : std::string();
    });
    values.systemInformation = Guarded([] { return GetSystemInformationText(); });
    values.version = Guarded([] { return GetVersionString(); });
    values.gameName = Guarded([] { return GetTranslatedGameName(); });
    return values;
}

// Writes into the plan that is not active and publishes it at the end. If something throws on the
// way, the active index is unchanged and the earlier plan stays in force.
void StorePlan(const RoadValues& values)
{
    std::lock_guard<std::recursive_mutex> guard(g_planLock);
    if (!values.saveDataFolder.empty())
        g_lastSaveDataFolder = values.saveDataFolder;
    // From -1 or 1 the next slot is 0, from 0 it is 1.
    const int next = g_activePlan.load() == 0 ? 1 : 0;
    CrashPlan& plan = g_plans[next];
    StorePath(plan.dumpPath, values.FilePath(GFX::kCrashDumpFileName));
    StorePath(plan.reportPath, values.FilePath(GFX::kCrashReportFileName));
    StorePath(plan.freeSpaceFolder, values.tempDataFolder);
    StorePath(plan.program, values.program);
    // Takes both report paths from the plan and not from values, so a path StorePath found too
    // long is empty in the arguments as well.
    const std::vector<std::string> arguments = GFX::BuildCrashReportArguments(
        {values.version, plan.dumpPath, values.gameName, values.logPath, plan.reportPath});
    for (size_t index = 0; index < kArgumentCount; ++index) {
        // A cut argument would pass a wrong path; better to start nothing and show the message.
        if (arguments[index].size() >= kArgumentCapacity)
            plan.program[0] = '\0';
        StoreText(plan.arguments[index], arguments[index]);
    }
    StoreText(plan.systemInformation, values.systemInformation);
    // Both messages are built now: the crash road learns which one it needs only after trying the
    // dump, and cannot join strings there.
    StoreText(plan.messageWithDump, GFX::BuildCrashMessageText(plan.dumpPath) + "\n");
    StoreText(plan.messageWithoutDump, GFX::BuildCrashMessageText(std::string()) + "\n");
    // Must stay last, for from here on a crash reads the new plan.
    g_activePlan.store(next);
}

int64_t FreeSpaceForFatalException()
{
    const int64_t injected = g_freeSpaceOverride.load();
    if (injected != kNoFreeSpaceOverride)
        return injected;
    try {
        return GetFreeDiskSpaceMB(std::string());
    } catch (...) {
        return -1;
    }
}

// Null function and file make AppendStackFrameLine print the bare address, so no symbol lookup is
// needed inside the signal handler.
void FrameLineWithoutSymbols(platform::CrashText& out, int level, uintptr_t address)
{
    GFX::AppendStackFrameLine(out, level, nullptr, address, nullptr, 0);
}

// The road for a crash caught by a signal handler. It runs inside the handler: nothing here may
// allocate, lock or use stdio.
void RunRoadForCrash(const platform::CrashInfo& info)
{
    bool idle = false;
    if (!g_roadRunning.compare_exchange_strong(idle, true))
        return;
    // Only the address is kept, so the record must stay alive for as long as
    // DescribeSystemException() may read it.
    g_savedCrash.store(&info);
    const int active = g_activePlan.load();
    if (active < 0)
        return;
    CrashPlan& plan = g_plans[active];

    platform::CrashDumpContent dump;
    dump.info = &info;
    dump.formatFrame = &FrameLineWithoutSymbols;
    const bool dumpWritten = platform::WriteCrashDump(plan.dumpPath, dump);
    // A failed write can leave a partial file, which must not pass for a dump.
    if (!dumpWritten)
        platform::RemoveFileNoAlloc(plan.dumpPath);

    platform::CrashText line(g_exceptionLineStorage, sizeof g_exceptionLineStorage);
    const uintptr_t address = info.instructionAddress != 0 ? info.instructionAddress : info.faultAddress;
    GFX::AppendSystemExceptionLine(line, info.exceptionCode, address, info.threadId);
    // The pieces are handed over as a list, which avoids joining them in memory. Their order
    // matches BuildCrashReportText.
    const char* const report[] = {kReportHeading,
                                  line.CString(),
                                  dumpWritten ? "" : kDumpFailedText,
                                  kSystemInformationHeading,
                                  plan.systemInformation,
                                  "\n"};
    platform::WriteFileNoAlloc(plan.reportPath, report, sizeof report / sizeof report[0]);

    const int64_t injected = g_freeSpaceOverride.load();
    const int64_t freeMegabytes =
        injected != kNoFreeSpaceOverride ? injected : platform::FreeDiskSpaceMBNoAlloc(plan.freeSpaceFolder);
    if (!GFX::HasRoomForCrashReport(freeMegabytes))
        return;

    if (plan.program[0] != '\0') {
        // Eight slots: the program, six arguments and the closing null. Slot 3 is the dump
        // argument, a bare "-c=" when there is no dump to name.
        char* argv[kArgumentCount + 2] = {
            plan.program,      plan.arguments[0],
            plan.arguments[1], dumpWritten ? plan.arguments[kDumpArgument] : g_emptyDumpArgument,
            plan.arguments[3], plan.arguments[4],
            plan.arguments[5], nullptr};
        StartProgram(plan.program, argv);
        return;
    }
    // No dialog can be shown from inside a crash; the player sees the text on the terminal.
    platform::WriteToStandardError(dumpWritten ? plan.messageWithDump : plan.messageWithoutDump);
}

// One step of a road that must reach its end: a failure in it is dropped, for the next step may still
// leave the player a report, and nothing that could report it can be trusted any more.
template <class Step> void RunRoadStep(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
        // Dropped on purpose (see above).
    }
}

// The dump of a fatal exception at the path; false when none could be written (a partial one goes).
bool WriteFatalExceptionDump(const std::string* message, const std::string& dumpPath)
{
    // Stays false when building the texts throws too, so that failure takes the same cleanup
    // below.
    bool dumpWritten = false;
    RunRoadStep([&] {
        const std::string description = message != nullptr && !message->empty()
                                            ? "Fatal exception: " + *message
                                            : std::string("Fatal exception (its text is in the main log)");
        // When called through the exception's constructor, the stack has not unwound yet and still
        // shows the raiser.
        const std::string backtrace = GFX::FormatStackTrace(platform::CaptureStackFrames(0));
        platform::CrashDumpContent dump;
        dump.description = description.c_str();
        dump.backtrace = backtrace.c_str();
        dumpWritten = platform::WriteCrashDump(dumpPath.c_str(), dump);
    });
    if (!dumpWritten)
        // A partly written dump goes; whatever else stands at that path stays.
        platform::RemoveFileNoAlloc(dumpPath.c_str());
    return dumpWritten;
}

// The road for a TFatalException: the game raised it, so the heap and the log are usable.
void RunRoadForFatalException(const std::string* message)
{
    bool idle = false;
    // A fatal exception raised while the road runs, by another thread or by one of its own steps,
    // is turned away here and gets no report of its own.
    if (!g_roadRunning.compare_exchange_strong(idle, true))
        return;
    // The destructor runs on every way out, including the early return for lack of space. Clearing
    // the running flag lets the road run again for a later exception.
    struct LeaveRoad
    {
        ~LeaveRoad()
        {
            t_fatalMessage.clear();
            g_fatalExceptionReported = true;
            g_roadRunning = false;
        }
    } leaveRoad;

    RunRoadStep([&] {
        // DescribeSystemException() reads this text, so it has to be set before the report is
        // built.
        t_fatalMessage = message != nullptr ? *message : std::string();
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->Flush();
    });

    // Declared outside the step so that later steps can use it; if gathering throws, the fields
    // stay empty and so do the paths built from them.
    RoadValues values;
    RunRoadStep([&] {
        values = GatherRoadValues();
        StorePlan(values);
    });
    std::string dumpPath = values.FilePath(GFX::kCrashDumpFileName);
    const std::string reportPath = values.FilePath(GFX::kCrashReportFileName);

    const bool dumpWritten = WriteFatalExceptionDump(message, dumpPath);
    // An empty path gives the bare "-c=" argument and the message that names no dump.
    if (!dumpWritten)
        dumpPath.clear();

    RunRoadStep([&] {
        // Readable by the owner only: the stream keeps the mode of the file it opens.
        platform::CreatePrivateFile(reportPath);
        WriteStringToFile(GFX::BuildCrashReportText(DescribeSystemException(), dumpWritten, values.systemInformation),
                          reportPath);
    });

    RunRoadStep([] {
        if (GFX::IWindowIconifier* iconifier = GFX::TService<GFX::IWindowIconifier>::Get())
            iconifier->IconifyWindow();
    });

    // The dump and report have been dealt with by now; too little space skips only the program or
    // message box.
    if (!GFX::HasRoomForCrashReport(FreeSpaceForFatalException()))
        return;

    RunRoadStep([&] {
        if (!values.program.empty()) {
            const std::vector<std::string> arguments =
                GFX::BuildCrashReportArguments({values.version, dumpPath, values.gameName, values.logPath, reportPath});
            // The pointers refer into arguments and values.program, so both must stay unchanged
            // until StartProgram returns.
            std::vector<char*> argv;
            argv.push_back(values.program.data());
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            StartProgram(values.program.c_str(), argv.data());
            return;
        }
        ShowMessageBox(GFX::BuildCrashMessageText(dumpPath), std::string(), GFX::MessageBoxButtons::Ok);
    });
}

// True only when a road has already run and the exception in flight is a TFatalException. Another
// type, such as ParseException, gives false even after an earlier fatal exception was reported.
bool IsCurrentExceptionReported()
{
    if (!g_fatalExceptionReported.load())
        return false;
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return false;
    try {
        // Rethrowing reveals the type behind the pointer; the catches below keep it inside this
        // function.
        std::rethrow_exception(current);
    } catch (const TFatalException&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

// The plan is stored first, so that a crash right after the hooks are set finds one.
void GFX::InstallFatalErrorRoad()
{
    GFX::RefreshFatalErrorRoad();
    GFX::SetFatalExceptionHandler(&OnFatalException);
    // Under a debugger the crash belongs to the debugger.
    if (!platform::IsDebuggerAttached()) {
        platform::CrashHandlerHooks hooks;
        hooks.onCrash = &RunRoadForCrash;
        hooks.isCurrentExceptionReported = &IsCurrentExceptionReported;
        platform::InstallCrashHandler(hooks);
    }
}

// Needed again whenever a gathered value changes, such as the temporary folder or the log, because
// the crash road sees only the stored plan. A failure is dropped and leaves the earlier plan
// active.
void GFX::RefreshFatalErrorRoad()
{
    RunRoadStep([] { StorePlan(GatherRoadValues()); });
}

void OnFatalException()
{
    RunRoadForFatalException(nullptr);
}

void OnFatalException(const std::string& message)
{
    RunRoadForFatalException(&message);
}

const char* GFX::SystemExceptionName(uint32_t code)
{
    for (const NamedSystemException& entry : kSystemExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

// Also runs inside the signal handler, so it works on the caller's buffer. Code 0xC0000005 starts
// the line with "Exception: Access Violation (code 0x", a code the table lacks with "Unknown
// exception: (code 0x".
void GFX::AppendSystemExceptionLine(platform::CrashText& out, uint32_t code, uint64_t address, int64_t threadId)
{
    if (const char* name = GFX::SystemExceptionName(code))
        out.Append("Exception: ").Append(name).Append(" (code 0x");
    else
        out.Append("Unknown exception: (code 0x");
    out.AppendHex(code).Append(") at address ").AppendHex(address, 8, true);
    out.Append(" in thread ").AppendHex(static_cast<uint64_t>(threadId), 1, true).Append("\r\n");
}

std::string DescribeSystemException(uint32_t code, uint64_t address, int64_t threadId)
{
    char storage[256];
    platform::CrashText line(storage, sizeof storage);
    GFX::AppendSystemExceptionLine(line, code, address, threadId);
    return line.CString();
}

// A saved crash wins over the exception text. Without one, the text comes from t_fatalMessage,
// which is filled only while the road runs on this thread, so other callers get the generic
// wording.
std::string DescribeSystemException()
{
    if (const platform::CrashInfo* info = g_savedCrash.load()) {
        const uintptr_t address = info->instructionAddress != 0 ? info->instructionAddress : info->faultAddress;
        return DescribeSystemException(info->exceptionCode, address, info->threadId);
    }
    char storage[64];
    platform::CrashText thread(storage, sizeof storage);
    thread.AppendHex(static_cast<uint64_t>(platform::CurrentThreadId()), 1, true);
    const std::string what = t_fatalMessage.empty() ? std::string("Fatal exception (no system exception information)")
                                                    : "Fatal exception: " + t_fatalMessage;
    return what + " in thread " + thread.CString() + "\r\n";
}

// Level 3 gives "[03] " and level 12 "[12] ". A named function is padded to 40 columns to line up
// what follows; without a name the address takes its place. File and line are left out when the
// file is null or empty.
void GFX::AppendStackFrameLine(platform::CrashText& out, int level, const char* function, uintptr_t address,
                               const char* file, int line)
{
    out.Append('[');
    if (level >= 0 && level < 10)
        out.Append('0');
    out.AppendDecimal(level).Append("] ");
    if (function != nullptr && *function != '\0')
        out.AppendPadded(function, kStackFrameNameWidth);
    else
        out.Append("0x").AppendHex(address, 8);
    if (file != nullptr && *file != '\0')
        out.Append('\t').Append(file).Append(':').AppendDecimal(line);
    out.Append('\n');
}

std::string GFX::FormatStackFrame(int level, const platform::StackFrame& frame)
{
    // Room for both names, the padding and 64 bytes more, which cover the two numbers, a 16-digit
    // address, the separators and the terminator.
    std::string storage(frame.function.size() + frame.file.size() + kStackFrameNameWidth + 64, '\0');
    platform::CrashText line(storage.data(), storage.size());
    GFX::AppendStackFrameLine(line, level, frame.function.c_str(), frame.address, frame.file.c_str(), frame.line);
    storage.resize(line.Size());
    return storage;
}

std::string GFX::FormatStackTrace(const std::vector<platform::StackFrame>& frames)
{
    std::string text;
    for (size_t index = 0; index < frames.size(); ++index)
        text += GFX::FormatStackFrame(static_cast<int>(index), frames[index]);
    return text;
}

// Looks inside the install folder first, then beside it. The names are simply appended, so
// installFolder must end in "/". The result is empty when neither place holds a regular file with
// an execute bit, and the roads then fall back to a message.
std::string GFX::FindCrashReportProgram(const std::string& installFolder)
{
    using std::filesystem::perms;
    for (const char* candidate : {"kestrany/kestrany", "../kestrany/kestrany"}) {
        const std::string path = installFolder + candidate;
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (error || !std::filesystem::is_regular_file(status))
            continue;
        if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none)
            return path;
    }
    return std::string();
}

// StorePlan relies on there being six entries, and kDumpArgument on "-c=" standing at index 2. An
// empty value keeps its prefix, so the list never gets shorter.
std::vector<std::string> GFX::BuildCrashReportArguments(const GFX::CrashReportValues& values)
{
    return {"-v=" + values.version,  "-a=" + std::string(GFX::kCrashReportGameId),
            "-c=" + values.dumpPath, "-n=" + values.gameName,
            "-l=" + values.logPath,  "-r=" + values.reportPath};
}

// exceptionLine must bring its own line break, as nothing is put between it and the next part.
std::string GFX::BuildCrashReportText(const std::string& exceptionLine, bool dumpWritten,
                                      const std::string& systemInformation)
{
    std::string text = kReportHeading + exceptionLine;
    if (!dumpWritten)
        text += kDumpFailedText;
    return text + kSystemInformationHeading + systemInformation;
}

std::string GFX::BuildCrashMessageText(const std::string& dumpPath)
{
    std::string text = "The game has crashed due to an unexpected technical problem.";
    if (!dumpPath.empty()) {
        text += "\n\nA crash dump has been saved as " + dumpPath +
                "\n\nPlease help us fix the problem by sending this file  via e-mail to " + GFX::kCrashSupportAddress +
                ".";
    } else {
        text += std::string("\n\nPlease report this problem via e-mail to ") + GFX::kCrashSupportAddress;
    }
    return text + "\n\nWe apologize for the inconvenience and thank you in advance for your help!";
}

// Compared as unsigned: -1 from a failed query becomes 2^64 - 1 and passes, so an unknown amount
// counts as enough. 74 fails and 75 passes.
bool GFX::HasRoomForCrashReport(int64_t freeMegabytes)
{
    return static_cast<uint64_t>(freeMegabytes) > static_cast<uint64_t>(kMaximumTooLittleFreeSpaceMB);
}

namespace GFX::FatalErrorRoadTesting {
// An empty text brings back GetInstallPath. The crash road takes its program path from the stored
// plan, so it follows only after the next refresh.
void SetInstallFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(g_installFolderLock);
    g_installFolderOverride = folder;
}

// Read while a road runs, so it applies without a refresh. Passing no value restores the real
// query.
void SetFreeSpaceMB(std::optional<int64_t> megabytes)
{
    g_freeSpaceOverride.store(megabytes.value_or(kNoFreeSpaceOverride));
}

void SetProgramStarter(ProgramStarter starter)
{
    g_programStarter.store(starter);
}
} // namespace GFX::FatalErrorRoadTesting
