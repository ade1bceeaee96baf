#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform::knockwire {

// The toolkit's IPC connect code: the knock's request starts with it, and the answer is that one byte.
constexpr uint8_t kIpcConnect = 10;

// The connect request: its code and the topic as the toolkit's data streams write a string (its
// length in 32 bits, little-endian, then its bytes).
inline std::string ConnectRequest(const std::string& topic)
{
    std::string bytes(1, char(kIpcConnect));
    const auto length = uint32_t(topic.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((length >> shift) & 0xFF);
    return bytes + topic;
}

// What is left until the deadline, as poll takes it.
inline int MillisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}

} // namespace platform::knockwire
