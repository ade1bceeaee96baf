/*
 * Examines what stands at a path, reads the end of it or renames it aside, without following a
 * link in the path's last part. ReadFileTail opens first and checks the type on the open
 * descriptor, so a path exchanged in between cannot change what is read. SetFileAside skips taken
 * names with GetPathKind and moves on when RenameWithoutReplacing still answers EEXIST.
 */
#include "platform/LeftoverFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
// Closes the descriptor on every return path of ReadFileTail. It cannot be copied, since two
// owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

constexpr int kMostAsideNames = 1000;

// A name taken meanwhile is never replaced; a file system that cannot promise that gets a plain rename
// of a name that was free a moment ago.
int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS stand for a missing RENAME_NOREPLACE or a missing call; other errors,
    // EEXIST among them, go to the caller unchanged.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
} // namespace

PathKind GetPathKind(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    if (S_ISREG(info.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    if (S_ISLNK(info.st_mode))
        return PathKind::Link;
    return PathKind::Other;
}

FileTail ReadFileTail(const std::string& path, std::size_t maxBytes)
{
    FileTail tail;
    // O_NOFOLLOW keeps a link to a device closed; O_NONBLOCK lets a fifo open without a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        tail.error = errno;
        tail.result = tail.error == ENOENT  ? TailResult::Missing
                      : tail.error == ELOOP ? TailResult::NotRegularFile
                                            : TailResult::Failed;
        return tail;
    }
    struct stat info
    {
    };
    if (::fstat(file.Get(), &info) != 0) {
        // Taken before the return, because closing the descriptor may change errno; result keeps
        // its default, Failed.
        tail.error = errno;
        return tail;
    }
    if (!S_ISREG(info.st_mode)) {
        tail.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        tail.result = TailResult::NotRegularFile;
        return tail;
    }
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // With a bound of 300, a file of 1000 bytes is read from offset 700 and is not whole; one of
    // 200 bytes is read from 0 and is.
    const std::size_t start = size > maxBytes ? size - maxBytes : 0;
    tail.whole = start == 0;
    tail.bytes.resize(std::min(size, maxBytes));
    std::size_t filled = 0;
    // A file that shrinks meanwhile ends the read early; one that grows is read no further than the bound.
    while (filled < tail.bytes.size()) {
        const ssize_t count =
            ::pread(file.Get(), tail.bytes.data() + filled, tail.bytes.size() - filled, off_t(start + filled));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            tail.error = errno;
            tail.bytes.clear();
            return tail;
        }
        filled += static_cast<std::size_t>(count);
    }
    // Cuts off the zero bytes that the first resize put where a shrunken file had no more data.
    tail.bytes.resize(filled);
    tail.result = TailResult::Read;
    return tail;
}

std::string SetFileAside(const std::string& path)
{
    for (int attempt = 1; attempt <= kMostAsideNames; ++attempt) {
        std::string aside = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        if (GetPathKind(aside) != PathKind::Missing)
            continue;
        const int error = RenameWithoutReplacing(path, aside);
        if (error == 0)
            return aside;
        if (error != EEXIST) {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

} // namespace platform
