/*
 * Decodes, checks and encodes UTF-8 one sequence at a time. The decoder looks only at the front of
 * its input; the validity check calls it repeatedly, dropping each decoded sequence until the
 * input is used up or a sequence is not valid. The encoder picks the number of bytes from the size
 * of the code point and appends them to the caller's string.
 */
#include "crashreport/Utf8.h"

namespace crashreport {

Utf8Sequence ReadUtf8Sequence(std::string_view bytes)
{
    using Kind = Utf8Sequence::Kind;
    if (bytes.empty())
        return {Kind::Truncated, 0, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {Kind::Valid, 1, lead};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of code points below
    // 0x80.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return {Kind::Invalid, 0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Bytes are checked in order, so a wrong byte before the cut gives Invalid, and Truncated
        // means that the bytes present all fit.
        if (i >= bytes.size())
            return {Kind::Truncated, 0, 0};
        const auto next = static_cast<unsigned char>(bytes[i]);
        if (next < low || next > high)
            return {Kind::Invalid, 0, 0};
        // For e2 82 ac the lead leaves 0x02, 0x82 makes it 0x82 and 0xac makes it 0x20ac.
        codePoint = (codePoint << 6) | (next & 0x3f);
        low = 0x80;
        high = 0xbf;
    }
    return {Kind::Valid, length, codePoint};
}

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes);
        // A sequence cut off by the end fails here too, while empty input passes.
        if (sequence.kind != Utf8Sequence::Kind::Valid)
            return false;
        bytes.remove_prefix(sequence.length);
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xc0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xe0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

} // namespace crashreport
