#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CrashText.h"

// The crash handler: signal handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate
// stack, plus a terminate handler for uncaught C++ exceptions. On a crash it collects what it knows
// about the failure and hands it to the callback the fatal-error road installed, then lets the
// signal end the process.
//
// Everything marked "signal-safe" below allocates no heap memory, takes no lock and uses no stdio,
// so it may run while the crashed thread holds the allocator's or the log's lock.
namespace platform {
// What the crash handler knows about one failure.
struct CrashInfo
{
    int signalNumber = 0;
    int signalCode = 0; // si_code
    // The system-exception code the game's crash reports use for this signal.
    uint32_t exceptionCode = 0;
    // si_addr: the data address for SIGSEGV and SIGBUS, the instruction for SIGILL and SIGFPE.
    uintptr_t faultAddress = 0;
    // The crashed thread's program counter; 0 when unknown.
    uintptr_t instructionAddress = 0;
    int64_t threadId = 0;          // kernel thread id
    const void* context = nullptr; // the signal's ucontext_t
};

// Codes of the failures the handler reports. SIGABRT has no counterpart among the system exceptions
// the reports name; it uses the code a Windows program's abort() ends with.
constexpr uint32_t kAbortExceptionCode = 0x40000015;
// Maps a signal and its si_code to a system-exception code (signal-safe).
uint32_t SystemExceptionCodeForSignal(int signalNumber, int signalCode);
// "SIGSEGV" and so on; "signal" for others (signal-safe).
const char* SignalName(int signalNumber);

// Runs on the crashed thread inside the signal handler: it must be signal-safe.
using CrashCallback = void (*)(const CrashInfo& info);
// Asked by the terminate handler: true when the uncaught exception has been reported already, so
// the process ends without a second report.
using ReportedExceptionCheck = bool (*)();

struct CrashHandlerHooks
{
    CrashCallback onCrash = nullptr;
    ReportedExceptionCheck isCurrentExceptionReported = nullptr;
};

// Installs the signal handlers (with an alternate stack for the calling thread) and the terminate
// handler, and ignores SIGXFSZ, so a write past the file-size limit fails with EFBIG instead of
// ending the program. Returns false when a signal handler could not be installed.
bool InstallCrashHandler(const CrashHandlerHooks& hooks);
// Restores the signal actions and terminate handler that were in place before.
void UninstallCrashHandler();
bool IsCrashHandlerInstalled();
// Gives the calling thread its own alternate signal stack, so a stack overflow on that thread is
// still reported. The main thread gets one from InstallCrashHandler; other threads call this once.
void PrepareCrashStackForThisThread();
// True when a tracer (a debugger) is attached to this process.
bool IsDebuggerAttached();

// Signal-safe services for the crash callback.
int64_t CurrentThreadId();
// Free megabytes (2^20 bytes, rounded down) for the user on the folder's file system; -1 when the
// system cannot tell.
int64_t FreeDiskSpaceMBNoAlloc(const char* folder);
// Removes a file; a missing file is no error.
void RemoveFileNoAlloc(const char* path);
// Creates or replaces the file with the pieces written one after another (something other than a plain
// file of that name, a link, a pipe or a device, is replaced, never written through or waited on). False
// on any failure.
bool WriteFileNoAlloc(const char* path, const char* const pieces[], size_t count);
void WriteToStandardError(const char* text);

// Formats one frame of a raw backtrace (signal-safe).
using FrameLineFormatter = void (*)(CrashText& out, int level, uintptr_t address);

struct CrashDumpContent
{
    // Null when the dump is written without a signal (a fatal error raised by the game).
    const CrashInfo* info = nullptr;
    // Free text about the failure; may be null.
    const char* description = nullptr;
    // A ready backtrace; when null the calling thread's stack is walked here.
    const char* backtrace = nullptr;
    FrameLineFormatter formatFrame = nullptr;
};

// Writes the crash dump, our own text format: the signal, its code, the fault and instruction
// addresses, the thread, the registers of the crashed thread, its backtrace, the last uncaught
// exception seen by the terminate handler and /proc/self/maps (signal-safe). The file is made as by
// WriteFileNoAlloc. False when the file could not be written completely.
bool WriteCrashDump(const char* path, const CrashDumpContent& content);

// One frame of the calling thread's stack, with the function's name where the symbol tables have it.
struct StackFrame
{
    uintptr_t address = 0;
    std::string function;
    std::string file; // empty when no source location is known
    int line = 0;
};
// The calling thread's stack, innermost frame first, without this function and the skip frames
// above it. Not signal-safe.
std::vector<StackFrame> CaptureStackFrames(int skip);
} // namespace platform
