/*
 * Replaces whole files through a temporary file and reads them back under a size limit.
 * WriteFileDurably and CopyFileDurably both end in WriteWithTime, which takes the write through
 * its steps; each step asks the injected fault first, and once one has failed the later ones up to
 * the rename do nothing. Failures travel as text, empty for success, with errno set to match. The
 * fault and the replaced system calls are process-wide and have no lock, so set them while no
 * write is running.
 */
#include "platform/DurableFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

DurableWriteFault& Fault()
{
    // Built on first use, so a setter that runs during another file's static initialisation still
    // finds a constructed object.
    static DurableWriteFault fault;
    return fault;
}

DurableFileCalls& Calls()
{
    static DurableFileCalls calls;
    return calls;
}

int SyncDescriptor(int descriptor)
{
    const DurableFileCalls& calls = Calls();
    // Each member is tested by itself, so a test may replace one call and keep the real other one.
    return calls.fsync ? calls.fsync(descriptor) : ::fsync(descriptor);
}

int RenameFile(const char* from, const char* to)
{
    const DurableFileCalls& calls = Calls();
    return calls.rename ? calls.rename(from, to) : ::rename(from, to);
}

// errno of an injected fault, or 0 to go on with the real call.
int Injected(DurableWriteStep step, const std::string& target)
{
    const DurableWriteFault& fault = Fault();
    return fault ? fault(step, target) : 0;
}

std::string ErrorText(int code, const std::string& what)
{
    return what + ": " + std::strerror(code);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "saves/a.dat" gives "saves/", "/a.dat" gives "/" and "a.dat" gives ".". Keeping the slash is
    // what makes a file in the root folder work.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

mode_t ModeFor(FileReaders readers)
{
    return readers == FileReaders::Everyone ? mode_t(0644) : mode_t(0600);
}

std::string WriteWithTime(const std::string& path, std::string_view bytes, const struct timespec* modificationTime,
                          FileReaders readers)
{
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // mkostemp overwrites the six X characters in place, so from then on this string is the real
    // name.
    std::string temporary = path + ".tmpXXXXXX";
    int code = Injected(DurableWriteStep::CreateTemporary, path);
    const int descriptor = code != 0 ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        if (code == 0)
            code = errno;
        std::string failure = ErrorText(code, "cannot create a temporary file for " + path);
        // Building the message may change errno, so the saved number is put back for the caller.
        errno = code;
        return failure;
    }
    std::string failure;
    int failureCode = 0;
    // The temporary file is made private; the file it becomes gets the mode of its readers.
    if (readers != FileReaders::Owner && ::fchmod(descriptor, ModeFor(readers)) != 0) {
        failureCode = errno;
        failure = ErrorText(failureCode, "cannot set the mode of " + temporary);
    }
    // Runs one step unless an earlier one failed, so the first failure is the one reported. An
    // injected error takes the place of the call, which then does not run at all.
    const auto step = [&](DurableWriteStep which, const char* what, const auto& call) {
        if (!failure.empty())
            return;
        int error = Injected(which, path);
        if (error == 0 && !call())
            error = errno != 0 ? errno : EIO;
        if (error != 0) {
            failure = ErrorText(error, std::string(what) + temporary);
            failureCode = error;
        }
    };
    step(DurableWriteStep::Write, "cannot write ", [&] { return WriteAll(descriptor, bytes); });
    step(DurableWriteStep::Sync, "cannot flush ", [&] { return SyncDescriptor(descriptor) == 0; });
    bool closed = false;
    step(DurableWriteStep::Close, "cannot close ", [&] {
        // Set before the call because Linux releases the descriptor even when close reports an
        // error, and a second close could hit a descriptor another thread has just opened. When
        // this step is skipped or made to fail by injection, the flag stays false and the
        // descriptor is closed below.
        closed = true;
        return ::close(descriptor) == 0;
    });
    if (!closed)
        ::close(descriptor);
    if (modificationTime != nullptr)
        step(DurableWriteStep::SetTime, "cannot set the time of ", [&] {
            // The first entry is the access time, left alone, and the second the modification
            // time. This comes after the last write, which would move the time again, and before
            // the rename, so the target does not appear with a wrong time.
            const struct timespec times[2] = {{0, UTIME_OMIT}, *modificationTime};
            return ::utimensat(AT_FDCWD, temporary.c_str(), times, 0) == 0;
        });
    step(DurableWriteStep::Rename, "cannot rename into place ",
         [&] { return RenameFile(temporary.c_str(), path.c_str()) == 0; });
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        // The unlink may have changed errno, so the number of the first failure is restored after
        // it.
        errno = failureCode;
        return failure;
    }
    // The rename is only durable once the folder's entry is on the disk; the file itself is
    // complete either way, so a failure here is not reported.
    if (Injected(DurableWriteStep::SyncFolder, path) == 0) {
        const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            SyncDescriptor(folder);
            ::close(folder);
        }
    }
    return std::string();
}

} // namespace

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        // The system may take only part: of 10 bytes it may write 4, and the next pass offers the
        // remaining 6.
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without this check a device that takes nothing would keep the loop going forever.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SetDurableWriteFault(DurableWriteFault fault)
{
    Fault() = std::move(fault);
}

void SetDurableFileCalls(DurableFileCalls calls)
{
    Calls() = std::move(calls);
}

std::string WriteFileDurably(const std::string& path, std::string_view bytes, FileReaders readers)
{
    return WriteWithTime(path, bytes, nullptr, readers);
}

std::string CopyFileDurably(const std::string& source, const std::string& target, bool keepModificationTime)
{
    struct stat info
    {
    };
    // The time is taken before the bytes are read, so a source that changes in between gives a
    // copy that looks older than its content, not newer.
    if (::stat(source.c_str(), &info) != 0)
        return ErrorText(errno, "cannot read " + source);
    std::string bytes;
    // A copy is only ever made of our own small files; the cap keeps a strange file from filling memory.
    constexpr std::size_t kCopyLimit = std::size_t(256) << 20;
    switch (ReadFileLimited(source, kCopyLimit, bytes)) {
    case ReadResult::Read:
        break;
    case ReadResult::TooLarge:
        return "cannot copy " + source + ": the file is too large";
    default:
        // Reached for a missing file as well as a failed read, since the source can vanish after
        // the stat above.
        return ErrorText(errno != 0 ? errno : EIO, "cannot read " + source);
    }
    // The copy is private to its owner whatever the source's mode was. The time pointer refers to
    // the local info, which outlives the call.
    return WriteWithTime(target, bytes, keepModificationTime ? &info.st_mtim : nullptr, FileReaders::Owner);
}

ReadResult ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    // Not blocking: a pipe put where a file belongs would otherwise wait for a writer forever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info
    {
    };
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    const bool known = ::fstat(descriptor, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        // A folder, a device (a link to /dev/zero never ends), a pipe or a socket is never one of our files.
        const int error = !known ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        errno = error;
        return ReadResult::Failed;
    }
    // Refuses a large file before reading any of it; one of exactly maxBytes passes.
    if (std::size_t(info.st_size) > maxBytes) {
        ::close(descriptor);
        errno = EFBIG;
        return ReadResult::TooLarge;
    }
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(descriptor);
            errno = error;
            // The bytes may hold a part of the file here; only ReadResult::Read means they are
            // complete.
            return ReadResult::Failed;
        }
        // The file may grow while it is read.
        if (bytes.size() + std::size_t(count) > maxBytes) {
            ::close(descriptor);
            bytes.clear();
            errno = EFBIG;
            return ReadResult::TooLarge;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return ReadResult::Read;
}

bool GetModificationTime(const std::string& path, int64_t& nanoseconds)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // The seconds are widened to 64 bits before the multiplication. 2 seconds and 5 nanoseconds
    // give 2000000005.
    nanoseconds = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

} // namespace platform
