#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Blitter.h"

namespace GFX {

class TFontResource;

// The glyph code of a text byte: the byte taken as a signed value plus 128 ("A" is 193), 1000
// higher inside bold markup.
int32_t GlyphCodeOfByte(char byte, bool bold);
// 138 and 1138: a line feed, plain or bold.
bool IsLineBreakCode(int32_t code);

// Turns a text into glyph codes. "<strong>" switches bold on and "</strong>" off; every other tag
// in angle brackets is dropped, so a "<" can never be shown. A "<" without a closing ">" drops the
// rest of the text.
std::vector<int32_t> TextToGlyphCodes(const std::string& text);

// Cuts a text for wrapping into words, single blanks and single line feeds.
class TWordSplitter
{
public:
    explicit TWordSplitter(std::string text) : m_text(std::move(text)) {}

    // The next token: a single "\n" or " ", or the run of characters up to the next one of them;
    // the empty string once the text is used up.
    std::string NextToken();

private:
    std::string m_text;
    std::size_t m_position = 0;
};

// How far the pen moves down at a line break: the line height plus its spacing percentage, the
// empty-line spacing when the code before the break was itself a break.
int32_t LineAdvance(const TFontResource& font, bool afterLineBreak);

// The horizontal offset of every line that aligns it by the hotspot: none for left-anchored text,
// the text's width minus the line's for right-anchored text, half that for centred text. A messy
// alignment of m per mille (not 0) disturbs each centred offset by a number drawn from nextRandom.
std::vector<int32_t> ComputeLineOffsets(const TFontResource& font, std::span<const int32_t> codes, THotspot hotspot,
                                        int32_t messyAlignment, const std::function<int32_t()>& nextRandom);

} // namespace GFX
