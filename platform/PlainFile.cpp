#include "platform/PlainFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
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
    bytes.clear();
    // Without O_NONBLOCK opening a pipe would wait for a writer; for a plain file it changes nothing.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return PlainFileRead::Missing;
        return errno == EISDIR || errno == ENXIO ? PlainFileRead::NotAFile : PlainFileRead::Failed;
    }
    const DescriptorCloser closer{descriptor};
    struct stat info
    {
    };
    if (::fstat(descriptor, &info) != 0)
        return PlainFileRead::Failed;
    if (!S_ISREG(info.st_mode))
        return PlainFileRead::NotAFile;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return PlainFileRead::TooLarge;
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count == 0)
            return PlainFileRead::Read;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return PlainFileRead::Failed;
        }
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + std::size_t(count) > maxBytes) {
            bytes.clear();
            return PlainFileRead::TooLarge;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

bool ProbeNewFile(const std::string& path, const std::string& bytes)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(path.c_str());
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
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {};
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside = path + ".bad" + (attempt == 1 ? std::string() : std::to_string(attempt));
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

} // namespace platform
