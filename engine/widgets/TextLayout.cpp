/*
 * Turns text into glyph codes and works out how far the pen moves for lines of them. Weight is
 * part of each code, so later steps need no separate bold state. TWordSplitter works on the raw
 * text before that conversion, so tags are still inside its tokens. Horizontal offsets treat plain
 * and bold line feeds alike as the end of a line.
 */
#include "engine/widgets/TextLayout.h"

#include "engine/resources/FontResource.h"

namespace GFX {

namespace {

constexpr std::string_view kBoldOn = "<strong>";
constexpr std::string_view kBoldOff = "</strong>";

bool IsLeftAnchored(THotspot hotspot)
{
    return hotspot == THotspot::TopLeft || hotspot == THotspot::LeftMiddle || hotspot == THotspot::BottomLeft;
}

bool IsCentred(THotspot hotspot)
{
    return hotspot == THotspot::BottomMiddle || hotspot == THotspot::TopMiddle || hotspot == THotspot::Centre;
}

} // namespace

int32_t GlyphCodeOfByte(char byte, bool bold)
{
    // The signed cast gives 0 to 255 whether or not the platform's char is signed: byte 0xE4 is
    // -28 and becomes 100, never 356.
    const int32_t code = static_cast<int32_t>(static_cast<signed char>(byte)) + 128;
    return bold ? code + TFontResource::kStrongOffset : code;
}

bool IsLineBreakCode(int32_t code)
{
    return code % TFontResource::kStrongOffset == TFontResource::kLineBreak;
}

std::vector<int32_t> TextToGlyphCodes(const std::string& text)
{
    std::vector<int32_t> codes;
    codes.reserve(text.size());
    const std::string_view rest(text);
    bool bold = false;
    std::size_t position = 0;
    while (position < rest.size()) {
        if (rest[position] != '<') {
            codes.push_back(GlyphCodeOfByte(rest[position], bold));
            ++position;
            continue;
        }
        const std::string_view tag = rest.substr(position);
        // Only these exact spellings switch the weight. Bold is a flag, not a depth, so one
        // closing tag ends it however many were opened.
        if (tag.starts_with(kBoldOn))
            bold = true;
        else if (tag.starts_with(kBoldOff))
            bold = false;
        const std::size_t close = rest.find('>', position);
        // An unclosed tag swallows the rest of the text.
        if (close == std::string_view::npos)
            break;
        position = close + 1;
    }
    return codes;
}

std::string TWordSplitter::NextToken()
{
    if (m_position >= m_text.size())
        return std::string();
    const char first = m_text[m_position];
    // Separators come back one at a time and nothing is skipped, so joining all tokens gives the
    // text again.
    if (first == '\n' || first == ' ') {
        ++m_position;
        return std::string(1, first);
    }
    std::size_t end = m_text.find_first_of("\n ", m_position);
    if (end == std::string::npos)
        end = m_text.size();
    std::string token = m_text.substr(m_position, end - m_position);
    m_position = end;
    return token;
}

int32_t LineAdvance(const TFontResource& font, bool afterLineBreak)
{
    const int32_t percent = afterLineBreak ? font.GetEmptyLineSpacing() : font.GetLineSpacing();
    // Multiplying before dividing keeps the percentage in whole numbers: height 25 at 10 percent
    // gives 25 + 2 = 27.
    return font.GetLineHeight() + font.GetLineHeight() * percent / 100;
}

std::vector<int32_t> ComputeLineOffsets(const TFontResource& font, std::span<const int32_t> codes, THotspot hotspot,
                                        int32_t messyAlignment, const std::function<int32_t()>& nextRandom)
{
    std::vector<int32_t> offsets;
    if (IsLeftAnchored(hotspot))
        return offsets;
    // Quiet: the layout that asks for the offsets has measured (and logged) the whole text already.
    const int32_t textWidth = font.MeasureText(codes, TMyPoint(0, 0), TGlyphLookup::Quiet).width;
    std::size_t lineStart = 0;
    // Runs one step past the end so that the last line, which has no break after it, gets its
    // offset too. Empty input therefore yields one entry.
    for (std::size_t index = 0; index <= codes.size(); ++index) {
        if (index < codes.size() && !IsLineBreakCode(codes[index]))
            continue;
        const int32_t lineWidth =
            font.MeasureText(codes.subspan(lineStart, index - lineStart), TMyPoint(0, 0), TGlyphLookup::Quiet).width;
        offsets.push_back(textWidth - lineWidth);
        lineStart = index + 1;
    }
    if (!IsCentred(hotspot))
        return offsets;
    for (int32_t& offset : offsets) {
        offset >>= 1;
        if (messyAlignment == 0 || !nextRandom)
            continue;
        // 64-bit: four times a large amount must not overflow.
        const int64_t amount = messyAlignment;
        // An amount of 50 and a non-negative random number give -100 to 99, so an offset of 200
        // ends between 220 and 181. Zero was skipped above, which keeps the modulo valid.
        const int64_t disturbance = int64_t(nextRandom()) % (4 * amount) - 2 * amount;
        offset = static_cast<int32_t>(offset - int64_t(offset) * disturbance / 1000);
    }
    return offsets;
}

} // namespace GFX
