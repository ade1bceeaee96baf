/*
 * Formats text, numbers and padding into a caller's buffer, with each append ending in the
 * pointer-and-length overload, which alone checks the room and advances the end. Numbers are
 * collected lowest digit first in a local array, then appended in reverse. Once text has been cut,
 * the truncation mark stays until Clear.
 */
#include "platform/CrashText.h"

#include <cstring>

namespace platform {
CrashText::CrashText(char* storage, size_t capacity) : m_storage(storage), m_capacity(capacity)
{
    if (m_capacity > 0)
        m_storage[0] = '\0';
}

CrashText& CrashText::Append(const char* text, size_t length)
{
    if (m_capacity == 0) {
        m_truncated = m_truncated || length > 0;
        return *this;
    }
    // One byte is kept for the terminator, so m_length stays below m_capacity and this cannot
    // wrap: capacity 8 with 5 held leaves room for 2.
    const size_t room = m_capacity - 1 - m_length;
    if (length > room) {
        length = room;
        m_truncated = true;
    }
    std::memcpy(m_storage + m_length, text, length);
    m_length += length;
    m_storage[m_length] = '\0';
    return *this;
}

CrashText& CrashText::Append(const char* text)
{
    return text != nullptr ? Append(text, std::strlen(text)) : *this;
}

CrashText& CrashText::Append(char character)
{
    return Append(&character, 1);
}

CrashText& CrashText::AppendDecimal(int64_t value)
{
    char digits[24];
    size_t count = 0;
    // Work on the magnitude as unsigned, so the smallest value does not overflow.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Runs at least once, so zero still yields "0".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        Append('-');
    while (count > 0)
        Append(digits[--count]);
    return *this;
}

CrashText& CrashText::AppendHex(uint64_t value, int minimumDigits, bool upperCase)
{
    const char* const alphabet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int count = 0;
    do {
        digits[count++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // Padding goes straight to the output, so minimumDigits may exceed the array's 16: 0x1F with
    // minimum 4 gives "001f".
    for (int pad = count; pad < minimumDigits; ++pad)
        Append('0');
    while (count > 0)
        Append(digits[--count]);
    return *this;
}

CrashText& CrashText::AppendPadded(const char* text, size_t width)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    Append(text != nullptr ? text : "", length);
    // Null text counts as length 0 and yields width blanks.
    for (size_t pad = length; pad < width; ++pad)
        Append(' ');
    return *this;
}

void CrashText::Clear()
{
    m_length = 0;
    m_truncated = false;
    if (m_capacity > 0)
        m_storage[0] = '\0';
}
} // namespace platform
