#pragma once

#include <cerrno>
#include <string_view>

#include <unistd.h>

namespace crashreport {

// An open file descriptor, closed when the object goes.
class UniqueDescriptor
{
public:
    UniqueDescriptor() = default;
    explicit UniqueDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~UniqueDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    UniqueDescriptor(UniqueDescriptor&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
    UniqueDescriptor& operator=(UniqueDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (descriptor_ >= 0)
                ::close(descriptor_);
            descriptor_ = other.descriptor_;
            other.descriptor_ = -1;
        }
        return *this;
    }
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    // Closes now so that a failing close (a full disk may only show here) is seen.
    bool Close()
    {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int descriptor_ = -1;
};

// Writes all the bytes (a short write is continued); false with errno set when that fails.
inline bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t result = ::write(descriptor, bytes.data(), bytes.size());
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return false;
        if (result == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(result));
    }
    return true;
}

} // namespace crashreport
