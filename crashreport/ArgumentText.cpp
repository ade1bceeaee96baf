/*
 * Turns argument bytes into toolkit text and back without loss, and separately makes text for
 * display, which need not convert back. Both directions rely on the same escape range, so they
 * must change together.
 */
#include "crashreport/ArgumentText.h"

#include "crashreport/Utf8.h"

#include <wx/strconv.h>

namespace crashreport {

namespace {
// Added to the byte's value: 0xF6 becomes U+10FEF6, and subtracting the base gives 0xF6 back.
constexpr char32_t EscapedByteBase = 0x10fe00;

bool IsEscapedByte(char32_t codePoint)
{
    return codePoint >= EscapedByteBase + 0x80 && codePoint <= EscapedByteBase + 0xff;
}
} // namespace

wxString ArgumentToText(std::string_view bytes)
{
    static_assert(sizeof(wchar_t) == 4, "every code point is one wchar_t");
    std::wstring text;
    while (!bytes.empty()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes);
        if (sequence.kind == Utf8Sequence::Kind::Valid && !IsEscapedByte(sequence.codePoint)) {
            text += static_cast<wchar_t>(sequence.codePoint);
            bytes.remove_prefix(sequence.length);
        } else {
            // Takes one byte only, even from a valid sequence: U+10FE80 arrives as F4 8F BA 80 and
            // becomes four escapes, one for each byte.
            text += static_cast<wchar_t>(EscapedByteBase + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
        }
    }
    return wxString(text);
}

std::string ArgumentBytes(const wxString& text)
{
    std::string bytes;
    for (const wxUniChar character : text) {
        const auto codePoint = static_cast<char32_t>(character.GetValue());
        if (IsEscapedByte(codePoint))
            bytes += static_cast<char>(codePoint - EscapedByteBase);
        else
            AppendUtf8(bytes, codePoint);
    }
    return bytes;
}

wxString DisplayText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return wxString::FromUTF8(bytes.data(), bytes.size());
    // Latin-1 has a character for every byte value, so this conversion cannot fail.
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

} // namespace crashreport
