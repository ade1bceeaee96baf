/*
 * Maps glyph indexes to glyph resources and measures text with them. Adding characters fills a
 * fixed table whose upper part, from 1000 on, holds the strong set. Measuring goes through one
 * look-up, which tries the glyph itself, then a substitute, and can log a miss. The pen is kept in
 * 1/64 pixel and rounded only when a glyph's box is placed, so rounding errors do not add up along
 * a line. The font does not own its glyphs, so they must outlive their use through it.
 */
#include "engine/resources/FontResource.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/FontCharRes.h"

namespace GFX {

namespace {

constexpr int32_t kCharacterCount = 256;
// The glyph index of the straight double quote and of the left double quotation mark (0x93).
constexpr int32_t kStraightQuote = 162;
constexpr int32_t kLeftDoubleQuote = 19;

// The byte is read as signed before 128 is added: 'A' (65) becomes 193, while 0xC9 (201, signed
// -55) becomes 73. The result lies in 0-255 for every byte.
constexpr int32_t GlyphIndexOfByte(unsigned char byte)
{
    return static_cast<int32_t>(static_cast<signed char>(byte)) + 128;
}

// Accented Windows-1252 characters a font may lack, by glyph index, and the plain character drawn
// instead (-1: none).
struct TReplacementTable
{
    std::array<int32_t, kCharacterCount> target{};

    constexpr TReplacementTable()
    {
        // Every entry starts as "none", because 0 is itself a valid glyph index and could not mark
        // a missing replacement.
        target.fill(-1);
        Map('E', "\x8C\xC6\xC8\xC9\xCA\xCB");
        Map('e', "\x9C\xE6\xE8\xE9\xEA\xEB");
        Map('Y', "\x9F");
        Map('i', "\xA1\xEC\xED\xEE\xEF");
        Map('a', "\xAA\xE0\xE1\xE2");
        Map('\'', "\xAB\xBB");
        Map('?', "\xBF");
        Map('A', "\xC0\xC1\xC2\xC5");
        Map('C', "\xC7");
        Map('I', "\xCC\xCD\xCE\xCF");
        Map('N', "\xD1");
        Map('O', "\xD3\xD4");
        Map('U', "\xD9\xDA\xDB");
        Map('c', "\xE7");
        Map('n', "\xF1");
        Map('o', "\xF2\xF3\xF4");
        Map('u', "\xF9\xFA\xFB\xFC");
        Map('y', "\xFF");
    }

    // Enters the same plain character for each byte of the string. The string ends at its zero
    // byte, so byte 0 cannot be mapped. For 'E' and 0xC9, entry 73 becomes 197.
    constexpr void Map(char plain, const char* sources)
    {
        for (; *sources != '\0'; ++sources)
            target[static_cast<std::size_t>(GlyphIndexOfByte(static_cast<unsigned char>(*sources)))] =
                GlyphIndexOfByte(static_cast<unsigned char>(plain));
    }
};

constexpr TReplacementTable kReplacements;

// The character byte of a glyph index, normal or strong.
char CharacterOf(int32_t index)
{
    // Undoes GlyphIndexOfByte after dropping the strong offset: 1193 gives 193, then 65, which is
    // 'A'.
    return static_cast<char>(index % TFontResource::kStrongOffset - 128);
}

void LogMissingCharacter(int32_t index, const std::string& fontName)
{
    TMainLogFile* log = TMainLogFile::GetSingleton();
    if (log == nullptr)
        return;
    const std::string character(1, CharacterOf(index));
    if (index >= TFontResource::kStrongOffset)
        log->WriteLine("Could not find resource for font character '" + character + "' - BOLD - (CharacterID " +
                       IntToString(index) + ")  in font resource " + fontName + ". ");
    else
        log->WriteLine("Could not find resource for font character '" + character + "' (CharacterID " +
                       IntToString(index) + ")  in font resource " + fontName);
}

} // namespace

// The parameter order differs from that of the members. All three metrics are plain integers, so
// the compiler does not notice swapped arguments.
TFontResource::TFontResource(int32_t emptyLineSpacing, int32_t lineHeight, int32_t lineSpacing,
                             bool replaceSpecialCharacters)
    : m_lineSpacing(lineSpacing), m_emptyLineSpacing(emptyLineSpacing), m_lineHeight(lineHeight),
      m_replaceSpecialCharacters(replaceSpecialCharacters)
{
}

void TFontResource::AddCharacter(int32_t index, TFontCharRes& glyph, bool strong)
{
    // Checked before the strong offset is added, so the table is filled only at 0-255 and
    // 1000-1255.
    if (index < 0 || index >= kCharacterCount)
        throw ParseException("Character index " + IntToString(index) + " outside 0-255 inserted into FontResource " +
                             GetName());
    // A reference to the slot, so the check and the assignment below work on the same entry. A
    // second glyph for a taken slot throws and leaves the first in place.
    TFontCharRes*& entry = m_glyphs[static_cast<std::size_t>(strong ? index + kStrongOffset : index)];
    if (entry != nullptr)
        throw ParseException("already existing char " + std::string(1, CharacterOf(index)) +
                             " inserted into FontResource");
    entry = &glyph;
}

// The bounds check the other look-ups rely on: text may contain any index, and one outside the
// table simply has no glyph.
TFontCharRes* TFontResource::GlyphAt(int32_t index) const
{
    if (index < 0 || index >= kGlyphTableSize)
        return nullptr;
    return m_glyphs[static_cast<std::size_t>(index)];
}

// No substitute is tried here, unlike in FindGlyph: an accented character drawn by its plain
// letter still gives (0, 0).
TMyPoint TFontResource::GetGlyphSize(int32_t index) const
{
    const TFontCharRes* glyph = GlyphAt(index);
    return glyph != nullptr ? TMyPoint(glyph->GetWidth(), glyph->GetHeight()) : TMyPoint();
}

std::shared_ptr<TBlitImp> TFontResource::GetGlyphBlitImp(int32_t index, TBlitSurface& surface) const
{
    TFontCharRes* glyph = GlyphAt(index);
    return glyph != nullptr ? glyph->CreateBlitImp(surface, 0) : nullptr;
}

TFontCharRes* TFontResource::FindGlyph(int32_t index, TGlyphLookup lookup) const
{
    if (TFontCharRes* glyph = GlyphAt(index))
        return glyph;
    // Only the straight quote falls back to a quotation mark. Fallbacks between the indexes 34, 147
    // and 148 are left out on purpose: those are the bytes 0xA2, 0x13 and 0x14, not quotation marks,
    // and mapping them would draw one unrelated character for another.
    if (index == kStraightQuote) {
        if (TFontCharRes* quote = GlyphAt(kLeftDoubleQuote))
            return quote;
    }
    if (m_replaceSpecialCharacters) {
        const bool strong = index >= kStrongOffset;
        const int32_t character = strong ? index - kStrongOffset : index;
        // Indexes between the two sets, such as 300, or beyond the strong one have no entry in the
        // replacement table and must not be used to read it.
        if (character >= 0 && character < kCharacterCount) {
            const int32_t plain = kReplacements.target[static_cast<std::size_t>(character)];
            if (plain >= 0) {
                // The substitute stays in the set of the original: strong 1073 looks up 73, finds
                // 197 and draws 1197. It is fetched directly from the table, so substitutes are
                // not chained.
                if (TFontCharRes* glyph = GlyphAt(strong ? plain + kStrongOffset : plain))
                    return glyph;
            }
        }
    }
    if (lookup == TGlyphLookup::LogMissing)
        LogMissingCharacter(index, GetName());
    return nullptr;
}

TMyRect TFontResource::MeasureText(std::span<const int32_t> indexes, const TMyPoint& start, TGlyphLookup lookup) const
{
    TMyRect result;
    TMyPoint pen = start;
    // The pen moves in 1/64 pixel, as the drawing does, so measured and drawn text agree.
    int64_t pen64 = int64_t(start.x) * TFontCharRes::kSubpixels;
    bool previousWasBreak = false;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const int32_t index = indexes[i];
        if (index == kLineBreak || index == kStrongLineBreak) {
            // The first break after a character uses the line spacing, and each break directly
            // after another uses the empty line spacing. With a line height of 20 and spacings of
            // 10 and 50 percent, two breaks in a row move the pen down by 22 and then 30. The
            // percentage is cut to whole pixels.
            const int32_t percent = previousWasBreak ? m_emptyLineSpacing : m_lineSpacing;
            pen64 = int64_t(start.x) * TFontCharRes::kSubpixels;
            pen.y += m_lineHeight + m_lineHeight * percent / 100;
            previousWasBreak = true;
            continue;
        }
        // Cleared even for a character without a glyph, so a line of missing characters does not
        // count as empty.
        previousWasBreak = false;
        const TFontCharRes* glyph = FindGlyph(index, lookup);
        if (glyph == nullptr)
            continue;
        result = UniteRects(result, TMyRect(TFontCharRes::PixelOfPen(pen64, glyph->GetXOffset64()),
                                            pen.y + glyph->GetYOffset(), glyph->GetWidth(), glyph->GetHeight()));
        // The exact advance is added, not the rounded one. With advances of 672 (10.5 pixels) and
        // no offset, three glyphs start at 0, 11 and 21; adding a rounded 11 each time would put
        // the third at 22.
        pen64 += glyph->GetXAdvance64();
        // Kerning is stored in whole pixels, hence the factor. It is looked up by the index in the
        // text, even when a substitute will draw the following character.
        if (i + 1 < indexes.size())
            pen64 += int64_t(glyph->GetKerning(indexes[i + 1])) * TFontCharRes::kSubpixels;
    }
    return result;
}

// Adds up the exact advances until the first break. Kerning is left out, and characters without a
// glyph add nothing and are not logged.
int32_t TFontResource::MeasurePenAdvance(std::span<const int32_t> indexes) const
{
    int64_t pen64 = 0;
    for (const int32_t index : indexes) {
        if (index == kLineBreak || index == kStrongLineBreak)
            break;
        if (const TFontCharRes* glyph = FindGlyph(index, TGlyphLookup::Quiet))
            pen64 += glyph->GetXAdvance64();
    }
    // Rounds up so that a started pixel counts in full: 128 gives 2 and 130 gives 3.
    return int32_t((pen64 + TFontCharRes::kSubpixels - 1) / TFontCharRes::kSubpixels);
}

bool TFontResource::Load()
{
    // At most 512 of the 1500 slots can be filled, so empty ones are skipped.
    for (TFontCharRes* glyph : m_glyphs) {
        if (glyph != nullptr)
            glyph->Load();
    }
    return true;
}

} // namespace GFX
