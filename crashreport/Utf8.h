#pragma once

#include <string>
#include <string_view>

namespace crashreport {

// What starts a byte string: a whole UTF-8 sequence (its length, its code point), a sequence cut off by the end
// of the bytes (that may still be completed), or bytes that are no UTF-8 at all. Overlong forms, surrogates and
// code points past U+10FFFF are not UTF-8.
struct Utf8Sequence
{
    enum class Kind
    {
        Valid,
        Truncated,
        Invalid
    };
    Kind kind;
    std::size_t length; // of a valid sequence
    char32_t codePoint; // of a valid sequence
};

Utf8Sequence ReadUtf8Sequence(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

void AppendUtf8(std::string& text, char32_t codePoint);

} // namespace crashreport
