#include "crashreport/PrivateTempFolder.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace crashreport {

namespace {
[[noreturn]] void ThrowSystemError(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return descriptor_; }
    // Closes now so that a failing close (a full disk may only show here) is seen.
    bool Close()
    {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};
} // namespace

PrivateTempFolder::PrivateTempFolder()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string pattern = (base / "kestrany-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder 0700 and never reuses an existing name.
    if (!::mkdtemp(buffer.data()))
        ThrowSystemError("cannot create a private folder in " + base.string());
    path_ = buffer.data();
}

PrivateTempFolder::~PrivateTempFolder()
{
    Remove();
}

std::filesystem::path PrivateTempFolder::WriteFile(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path path = path_ / name;
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        ThrowSystemError("cannot create " + path.string());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            const int writeError = errno;
            file.Close();
            ::unlink(path.c_str());
            errno = writeError;
            ThrowSystemError("cannot write " + path.string());
        }
        written += static_cast<std::size_t>(result);
    }
    if (!file.Close()) {
        const int closeError = errno;
        ::unlink(path.c_str());
        errno = closeError;
        ThrowSystemError("cannot write " + path.string());
    }
    return path;
}

void PrivateTempFolder::Remove()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

} // namespace crashreport
