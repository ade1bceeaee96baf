/*
 * Reads, probes and clears paths where something other than the expected file or folder may stand.
 * ReadPlainFile turns the limited read's result and errno into its own answer, ProbeNewFile finds
 * out by really creating and writing a file, and MoveAsideUnlessFolder decides what may be moved
 * and leaves the renaming to SetFileAside.
 */
#include "platform/PlainFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DurableFile.h"
#include "platform/LeftoverFiles.h"

namespace platform {
namespace {
// Closes at the end of the scope and puts errno back, so close cannot overwrite the cause of a
// failed write.
struct DescriptorCloser
{
    int descriptor;
    ~DescriptorCloser()
    {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
};
} // namespace

PlainFileRead ReadPlainFile(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    switch (ReadFileLimited(path, maxBytes, bytes)) {
    case ReadResult::Read:
        return PlainFileRead::Read;
    case ReadResult::Missing:
        return PlainFileRead::Missing;
    case ReadResult::TooLarge:
        return PlainFileRead::TooLarge;
    case ReadResult::Failed:
        break;
    }
    // A folder, a device or a pipe is refused with EISDIR or EINVAL; a socket cannot even be opened.
    return errno == EISDIR || errno == EINVAL || errno == ENXIO ? PlainFileRead::NotAFile : PlainFileRead::Failed;
}

bool ProbeNewFile(const std::string& path, const std::string& bytes)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(path.c_str());
    // O_EXCL fails if anything still has the name, so the unlink at the end is reached only after
    // this call created a file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    bool written = true;
    {
        const DescriptorCloser closer{descriptor};
        for (std::size_t done = 0; written && done < bytes.size();) {
            const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
            if (count > 0)
                done += std::size_t(count);
            else if (count < 0 && errno != EINTR)
                written = false;
        }
    }
    ::unlink(path.c_str());
    return written;
}

std::string MoveAsideUnlessFolder(const std::string& path)
{
    struct stat info
    {
    };
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return {};
    // stat follows the link and refills info: a link to a folder stays, one to a file or to
    // nothing is moved.
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {};
    return SetFileAside(path);
}

} // namespace platform
