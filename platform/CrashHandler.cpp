#include "platform/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <typeinfo>
#include <unistd.h>

namespace platform {
namespace {
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
constexpr size_t kAlternateStackBytes = 256 * 1024;
constexpr int kMaximumFrames = 128;

CrashHandlerHooks g_hooks;
std::atomic<bool> g_installed{false};
struct sigaction g_previousActions[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
struct sigaction g_previousFileSizeAction;

// The kernel id of the thread that is reporting a crash; 0 while none is.
std::atomic<int64_t> g_crashingThread{0};

// What the terminate handler learnt about the uncaught exception, for the dump.
char g_terminateNoteStorage[1024];
CrashText g_terminateNote(g_terminateNoteStorage, sizeof g_terminateNoteStorage);

// Formatting storage of the dump writer. Only one thread writes a dump at a time: the crash
// handler admits one crashing thread, and the game's road runs once at a time.
char g_dumpLineStorage[2048];
void* g_frames[kMaximumFrames];

// The alternate signal stack of one thread; given back when the thread ends.
struct AlternateStack
{
    std::unique_ptr<char[]> memory;

    ~AlternateStack()
    {
        if (!memory)
            return;
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
    }
};
thread_local AlternateStack t_alternateStack;

bool WriteAll(int descriptor, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t count = ::write(descriptor, data, length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data += count;
        length -= static_cast<size_t>(count);
    }
    return true;
}

bool WriteText(int descriptor, const char* text)
{
    return WriteAll(descriptor, text, std::strlen(text));
}

bool WriteText(int descriptor, const CrashText& text)
{
    return WriteAll(descriptor, text.CString(), text.Size());
}

bool CopyFileTo(int descriptor, const char* path)
{
    const int source = ::open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return WriteText(descriptor, "(not readable)\n");
    char buffer[4096];
    bool written = true;
    for (;;) {
        const ssize_t count = ::read(source, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        if (!WriteAll(descriptor, buffer, static_cast<size_t>(count))) {
            written = false;
            break;
        }
    }
    ::close(source);
    return written;
}

void DefaultFrameLine(CrashText& out, int level, uintptr_t address)
{
    out.Append('[');
    if (level < 10)
        out.Append('0');
    out.AppendDecimal(level).Append("] 0x").AppendHex(address, 8).Append('\n');
}

uintptr_t InstructionAddressOf(const void* context)
{
    if (context == nullptr)
        return 0;
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(user->uc_mcontext.pc);
#else
    (void)user;
    return 0;
#endif
}

bool WriteRegisters(int descriptor, const void* context, CrashText& line)
{
    if (context == nullptr)
        return true;
    const auto* user = static_cast<const ucontext_t*>(context);
    bool written = WriteText(descriptor, "\nRegisters:\n");
#if defined(__x86_64__)
    struct Register
    {
        const char* name;
        int index;
    };
    static constexpr Register registers[] = {
        {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},    {"rdx", REG_RDX},       {"rsi", REG_RSI},
        {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},    {"r8", REG_R8},         {"r9", REG_R9},
        {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12},    {"r13", REG_R13},       {"r14", REG_R14},
        {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL}, {"trapno", REG_TRAPNO}, {"err", REG_ERR},
        {"cr2", REG_CR2}};
    for (const Register& reg : registers) {
        line.Clear();
        line.Append(' ').AppendPadded(reg.name, 7).Append("0x");
        line.AppendHex(static_cast<uint64_t>(user->uc_mcontext.gregs[reg.index]), 16).Append('\n');
        written = WriteText(descriptor, line) && written;
    }
#elif defined(__aarch64__)
    for (int index = 0; index < 31; ++index) {
        line.Clear();
        line.Append(" x").AppendDecimal(index).Append(index < 10 ? "     0x" : "    0x");
        line.AppendHex(user->uc_mcontext.regs[index], 16).Append('\n');
        written = WriteText(descriptor, line) && written;
    }
    const struct
    {
        const char* name;
        uint64_t value;
    } special[] = {{"sp", user->uc_mcontext.sp},
                   {"pc", user->uc_mcontext.pc},
                   {"pstate", user->uc_mcontext.pstate},
                   {"fault", user->uc_mcontext.fault_address}};
    for (const auto& reg : special) {
        line.Clear();
        line.Append(' ').AppendPadded(reg.name, 7).Append("0x").AppendHex(reg.value, 16).Append('\n');
        written = WriteText(descriptor, line) && written;
    }
#else
    (void)user;
    (void)line;
    written = WriteText(descriptor, " (not recorded on this architecture)\n") && written;
#endif
    return written;
}

bool WriteBacktrace(int descriptor, const CrashDumpContent& content, CrashText& line)
{
    bool written = WriteText(descriptor, "\nBacktrace:\n");
    if (content.backtrace != nullptr)
        return WriteText(descriptor, content.backtrace) && written;
    const int count = ::backtrace(g_frames, kMaximumFrames);
    // Start at the failing instruction when the unwinder came through the signal frame, so the
    // handler's own frames stay out of the way.
    int first = 0;
    const uintptr_t instruction = content.info != nullptr ? content.info->instructionAddress : 0;
    for (int index = 0; instruction != 0 && index < count; ++index) {
        if (reinterpret_cast<uintptr_t>(g_frames[index]) == instruction) {
            first = index;
            break;
        }
    }
    const FrameLineFormatter format = content.formatFrame != nullptr ? content.formatFrame : &DefaultFrameLine;
    for (int index = first; index < count; ++index) {
        line.Clear();
        format(line, index - first, reinterpret_cast<uintptr_t>(g_frames[index]));
        written = WriteText(descriptor, line) && written;
    }
    return written;
}

void RestoreDefaultAction(int signalNumber)
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

// The signal is blocked while its handler runs, so it stays pending and ends the process with the
// default action as soon as the handler returns; the exit status shows the original signal.
void ResendWithDefaultAction(int signalNumber)
{
    RestoreDefaultAction(signalNumber);
    ::syscall(SYS_tgkill, static_cast<pid_t>(::getpid()), static_cast<pid_t>(CurrentThreadId()), signalNumber);
}

void HandleCrashSignal(int signalNumber, siginfo_t* signalInfo, void* context)
{
    const int savedErrno = errno;
    const int64_t thread = CurrentThreadId();
    int64_t expected = 0;
    if (!g_crashingThread.compare_exchange_strong(expected, thread)) {
        if (expected != thread) {
            // Another thread is writing the report and will end the process.
            for (;;)
                ::pause();
        }
        // A failure inside our own crash handling: end at once.
        ResendWithDefaultAction(signalNumber);
        errno = savedErrno;
        return;
    }

    CrashInfo info;
    info.signalNumber = signalNumber;
    info.signalCode = signalInfo != nullptr ? signalInfo->si_code : 0;
    info.exceptionCode = SystemExceptionCodeForSignal(signalNumber, info.signalCode);
    // si_addr is only filled in for faults the kernel raised; a signal sent by kill() or abort()
    // carries the sender's process id there instead.
    if (signalInfo != nullptr && signalInfo->si_code > 0)
        info.faultAddress = reinterpret_cast<uintptr_t>(signalInfo->si_addr);
    info.instructionAddress = InstructionAddressOf(context);
    info.threadId = thread;
    info.context = context;
    if (g_hooks.onCrash != nullptr)
        g_hooks.onCrash(info);

    ResendWithDefaultAction(signalNumber);
    errno = savedErrno;
}

void RecordUncaughtException()
{
    g_terminateNote.Clear();
    if (!std::current_exception())
        return;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type != nullptr) {
        int status = -1;
        std::unique_ptr<char, decltype(&std::free)> readable(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
        g_terminateNote.Append("of type ").Append(status == 0 && readable ? readable.get() : type->name());
    }
    try {
        throw;
    } catch (const std::exception& exception) {
        g_terminateNote.Append(": ").Append(exception.what());
    } catch (...) {
        // No standard exception: its type alone goes into the note.
    }
}

[[noreturn]] void HandleTerminate()
{
    bool reported = false;
    if (g_hooks.isCurrentExceptionReported != nullptr && std::current_exception()) {
        try {
            reported = g_hooks.isCurrentExceptionReported();
        } catch (...) {
            // A question that fails counts as not reported: a second report beats none.
        }
    }
    if (reported) {
        // The failure has its report already; end the way abort() does, without a second one.
        RestoreDefaultAction(SIGABRT);
    } else {
        try {
            RecordUncaughtException();
        } catch (...) {
            // The abort below still leaves the crash handler's own report.
        }
    }
    std::abort();
}
} // namespace

uint32_t SystemExceptionCodeForSignal(int signalNumber, int signalCode)
{
    switch (signalNumber) {
    case SIGSEGV:
        return 0xC0000005; // Access Violation
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002  // Data Type Misalignment
                                        : 0xC0000006; // In Page Error: a mapped file shrank or failed to read
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096  // Privileged Instruction
                                                                    : 0xC000001D; // Illegal Instruction
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return 0xC0000094; // Integer Divide by Zero
        case FPE_INTOVF:
            return 0xC0000095; // Integer Overflow
        case FPE_FLTDIV:
            return 0xC000008E; // Divide by Zero
        case FPE_FLTOVF:
            return 0xC0000091; // Float Overflow
        case FPE_FLTUND:
            return 0xC0000093; // Float Underflow
        case FPE_FLTRES:
            return 0xC000008F; // Float Inexact Result
        case FPE_FLTSUB:
            return 0xC000008C; // Array Bounds Exceeded
        default:
            // FPE_FLTINV, and SIGFPE sent by kill().
            return 0xC0000090; // Float Invalid Operation
        }
    case SIGABRT:
        return kAbortExceptionCode;
    default:
        return 0xFFFFFFFF;
    }
}

const char* SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void PrepareCrashStackForThisThread()
{
    if (t_alternateStack.memory)
        return;
    const long minimum = ::sysconf(_SC_MINSIGSTKSZ);
    const size_t bytes = minimum > 0 && static_cast<size_t>(minimum) * 4 > kAlternateStackBytes
                             ? static_cast<size_t>(minimum) * 4
                             : kAlternateStackBytes;
    auto memory = std::make_unique<char[]>(bytes);
    stack_t stack{};
    stack.ss_sp = memory.get();
    stack.ss_size = bytes;
    if (::sigaltstack(&stack, nullptr) == 0)
        t_alternateStack.memory = std::move(memory);
}

bool InstallCrashHandler(const CrashHandlerHooks& hooks)
{
    if (g_installed.exchange(true))
        UninstallCrashHandler();
    g_hooks = hooks;
    PrepareCrashStackForThisThread();
    // The first walk loads the unwinder library; doing it now keeps that out of the crash path.
    ::backtrace(g_frames, kMaximumFrames);
    CurrentThreadId();

    bool installed = true;
    for (size_t index = 0; index < kSignalCount; ++index) {
        struct sigaction action
        {
        };
        action.sa_sigaction = &HandleCrashSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        if (::sigaction(kCrashSignals[index], &action, &g_previousActions[index]) != 0)
            installed = false;
    }
    g_previousTerminate = std::set_terminate(&HandleTerminate);
    // A write past the file-size limit (ulimit -f) must fail with EFBIG like any other failed
    // write, which the saves report; the signal's default would end the game and lose its data.
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &g_previousFileSizeAction) != 0)
        installed = false;
    g_installed = true;
    return installed;
}

void UninstallCrashHandler()
{
    if (!g_installed.exchange(false))
        return;
    for (size_t index = 0; index < kSignalCount; ++index)
        ::sigaction(kCrashSignals[index], &g_previousActions[index], nullptr);
    ::sigaction(SIGXFSZ, &g_previousFileSizeAction, nullptr);
    std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
    g_hooks = CrashHandlerHooks{};
}

bool IsCrashHandlerInstalled()
{
    return g_installed;
}

bool IsDebuggerAttached()
{
    const int descriptor = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char text[4096];
    size_t length = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, text + length, sizeof text - 1 - length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        length += static_cast<size_t>(count);
    }
    ::close(descriptor);
    text[length] = '\0';
    const char* field = std::strstr(text, "TracerPid:");
    if (field == nullptr)
        return false;
    field += std::strlen("TracerPid:");
    while (*field == ' ' || *field == '\t')
        ++field;
    return *field >= '1' && *field <= '9';
}

int64_t CurrentThreadId()
{
    return static_cast<int64_t>(::syscall(SYS_gettid));
}

int64_t FreeDiskSpaceMBNoAlloc(const char* folder)
{
    struct statvfs info
    {
    };
    if (folder == nullptr || *folder == '\0' || ::statvfs(folder, &info) != 0)
        return -1;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
    return static_cast<int64_t>(bytes >> 20);
}

void RemoveFileNoAlloc(const char* path)
{
    if (path != nullptr && *path != '\0')
        ::unlink(path);
}

namespace {
// The dump and the report are the game's own files, and hold the player's data: readable by the owner
// only, also when an older file with a wider mode is overwritten. Whatever else has their name (a link, a
// pipe nobody reads, a device) is removed and the file made anew: a crash is never written through a link
// nor kept waiting on a pipe.
int CreateOwnFile(const char* path)
{
    int descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat info
    {
    };
    if (descriptor >= 0 && ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(descriptor, 0600);
        return descriptor;
    }
    if (descriptor >= 0)
        ::close(descriptor);
    if (::lstat(path, &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(path);
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}
} // namespace

bool WriteFileNoAlloc(const char* path, const char* const pieces[], size_t count)
{
    if (path == nullptr || *path == '\0')
        return false;
    const int descriptor = CreateOwnFile(path);
    if (descriptor < 0)
        return false;
    bool written = true;
    for (size_t index = 0; index < count; ++index) {
        if (pieces[index] != nullptr)
            written = WriteText(descriptor, pieces[index]) && written;
    }
    return ::close(descriptor) == 0 && written;
}

void WriteToStandardError(const char* text)
{
    if (text != nullptr)
        WriteText(STDERR_FILENO, text);
}

bool WriteCrashDump(const char* path, const CrashDumpContent& content)
{
    if (path == nullptr || *path == '\0')
        return false;
    const int descriptor = CreateOwnFile(path);
    if (descriptor < 0)
        return false;
    CrashText line(g_dumpLineStorage, sizeof g_dumpLineStorage);
    bool written = WriteText(descriptor, "Crash dump\n");

    const CrashInfo* info = content.info;
    line.Clear();
    if (info != nullptr) {
        line.Append("Signal: ").AppendDecimal(info->signalNumber).Append(" (").Append(SignalName(info->signalNumber));
        line.Append(")\nSignal code: ").AppendDecimal(info->signalCode);
        line.Append("\nException code: 0x").AppendHex(info->exceptionCode);
        line.Append("\nFault address: 0x").AppendHex(info->faultAddress, 16);
        line.Append("\nInstruction address: 0x").AppendHex(info->instructionAddress, 16).Append('\n');
    } else {
        line.Append("Signal: none (fatal error raised by the program)\n");
    }
    line.Append("Thread: ").AppendDecimal(info != nullptr ? info->threadId : CurrentThreadId()).Append('\n');
    written = WriteText(descriptor, line) && written;

    if (content.description != nullptr && *content.description != '\0') {
        written = WriteText(descriptor, "\n") && written;
        written = WriteText(descriptor, content.description) && written;
        written = WriteText(descriptor, "\n") && written;
    }
    if (info != nullptr)
        written = WriteRegisters(descriptor, info->context, line) && written;
    written = WriteBacktrace(descriptor, content, line) && written;
    if (g_terminateNote.Size() > 0) {
        written = WriteText(descriptor, "\nUncaught exception ") && written;
        written = WriteText(descriptor, g_terminateNote) && written;
        written = WriteText(descriptor, "\n") && written;
    }
    written = WriteText(descriptor, "\nMemory map:\n") && written;
    written = CopyFileTo(descriptor, "/proc/self/maps") && written;
    return ::close(descriptor) == 0 && written;
}

__attribute__((noinline)) std::vector<StackFrame> CaptureStackFrames(int skip)
{
    void* addresses[kMaximumFrames];
    const int count = ::backtrace(addresses, kMaximumFrames);
    std::vector<StackFrame> frames;
    for (int index = 1 + (skip > 0 ? skip : 0); index < count; ++index) {
        StackFrame frame;
        frame.address = reinterpret_cast<uintptr_t>(addresses[index]);
        Dl_info symbol{};
        if (::dladdr(addresses[index], &symbol) != 0 && symbol.dli_sname != nullptr) {
            int status = -1;
            std::unique_ptr<char, decltype(&std::free)> readable(
                abi::__cxa_demangle(symbol.dli_sname, nullptr, nullptr, &status), &std::free);
            frame.function = status == 0 && readable ? readable.get() : symbol.dli_sname;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}
} // namespace platform
