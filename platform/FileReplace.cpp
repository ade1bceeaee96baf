/*
 * Replaces a file through a temporary one beside it, and reads a file whole up to a limit. A
 * replacement writes, flushes, closes and renames in that order, and the first failure decides the
 * message and leads to the temporary file's removal. Nothing is kept between calls.
 */
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {
std::string ErrorText(int error, const std::string& what)
{
    return what + ": " + std::strerror(error);
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "levels/a" gives "levels" and "a" gives ".". For "/a" the slash is at 0 and cutting there
    // would leave an empty name, so the root is returned by itself.
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = ErrorText(errno, "cannot create a file beside " + path);
        return false;
    }
    std::string failure;
    // Reads errno, so it must be called straight after the call that failed.
    const auto fail = [&](const char* what) { failure = ErrorText(errno, what + temporary); };
    // mkostemp makes the file private; a level file is an ordinary file of the user.
    ::fchmod(descriptor, 0644);
    if (!WriteAll(descriptor, bytes))
        fail("cannot write ");
    else if (::fsync(descriptor) != 0)
        fail("cannot flush ");
    // The close comes first in the condition so that it runs after a failed write too. Its own
    // error counts only when there is no earlier one to report.
    if (::close(descriptor) != 0 && failure.empty())
        fail("cannot close ");
    // Renaming only after a successful flush and close keeps a crash from leaving the target's
    // name on half-written content.
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
        fail("cannot rename into place ");
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        error = failure;
        return false;
    }
    // The rename is durable once the folder's entry is on the disk too; failing that changes
    // nothing about the file, so it is not reported.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

ReadResult ReadFileContents(const std::string& path, std::size_t maxSize, std::string& bytes)
{
    bytes.clear();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat info = {};
    // Checked on the open descriptor, so the answer holds for the very file that is read below.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return ReadResult::Unreadable;
    }
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ::close(descriptor);
            return ReadResult::Unreadable;
        }
        // Tested before appending, so the text never grows past maxSize. With a limit of 100000, a
        // first chunk of 65536 fits, and a second full one would make 131072 and is refused;
        // exactly 100000 bytes pass.
        if (bytes.size() + static_cast<std::size_t>(count) > maxSize) {
            ::close(descriptor);
            // A part of a file must not be taken for the whole, so what was read so far is
            // dropped.
            bytes.clear();
            return ReadResult::TooLarge;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return ReadResult::Read;
}

} // namespace platform
