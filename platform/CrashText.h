#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
// Builds text in storage the caller provides. Signal-safe: it allocates nothing, takes no lock and uses
// no stdio, so the crash handler may use it. Text that does not fit is cut off and the builder remembers
// that; the storage always holds a terminating zero.
class CrashText
{
public:
    CrashText(char* storage, size_t capacity);

    CrashText& Append(const char* text);
    CrashText& Append(const char* text, size_t length);
    CrashText& Append(char character);
    CrashText& AppendDecimal(int64_t value);
    // Hexadecimal without prefix, zero-padded to at least minimumDigits digits.
    CrashText& AppendHex(uint64_t value, int minimumDigits = 1, bool upperCase = false);
    // The text, then blanks up to width characters; a longer text is kept whole.
    CrashText& AppendPadded(const char* text, size_t width);

    void Clear();
    const char* CString() const { return m_storage; }
    size_t Size() const { return m_length; }
    bool IsTruncated() const { return m_truncated; }

private:
    char* m_storage;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_truncated = false;
};
} // namespace platform
