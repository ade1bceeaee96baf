/*
 * Turns the child elements of resource script sections into calls on the parser's Process hooks.
 * Each HandleElement here picks its work by tag, throws ParseException for a tag its section does
 * not know, and hands either the values it read or the element itself to Parser(). The font and
 * collection states first read their section's attributes in the constructor and set the
 * extraction sheets there, so the sheets are in place before a child is cut from them. Those two
 * also share one rule: coordinates are scaled here only when the sheet itself is resized, that is
 * when the extraction is not accurate.
 */
#include "engine/resources/ScriptParserStates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/foundation/Exceptions.h"

namespace GFX {

namespace {

std::string RowOf(const TiXmlElement& element)
{
    return std::to_string(element.Row());
}

// The decoded value, or the default (also an empty one) when the attribute is absent.
std::string DecodedOrDefault(const TiXmlElement& element, const std::string& name, const std::string& defaultValue)
{
    // Only a value found in the script is decoded; the default goes back untouched.
    const std::string* value = element.Attribute(name);
    return value != nullptr ? DecodeScriptText(*value) : defaultValue;
}

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483647 + 1 stays
// 2147483647 instead of being undefined behaviour.
int32_t ClampedSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Truncation toward zero, kept within 32 bits.
int32_t TruncateToInt(float value)
{
    // The negated comparison is also true for NaN, which compares false with everything; NaN then
    // becomes 0, and values at or below the lower limit become that limit.
    if (!(value > -2147483648.0f))
        return std::isnan(value) ? 0 : std::numeric_limits<int32_t>::min();
    // The bound is 2 to the 31st, which a float holds exactly; 2147483647 would be rounded up to
    // it. Casting a float outside the integer's range is undefined, so both limits are handled
    // before the cast.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// A character code of a "char" or "kerning" element: a byte, carried as (code + 128) modulo 256.
uint8_t ReadCharacterCode(const TiXmlElement& element, const std::string& name)
{
    // The range is checked on the full integer, before the narrowing: a code of 256 would
    // otherwise wrap silently and name another character.
    const int32_t code = TXMLScriptParserBase::GetIntAttribute(element, name);
    if (code < 0 || code > 255)
        throw ParseException(element.ValueStr() + " node has " + name + " " + std::to_string(code) +
                             " outside 0..255 in row " + RowOf(element));
    // Code 65 is carried as 193, and code 200 as 328 modulo 256, which is 72. Kerning pairs and
    // glyphs must use the same shift to match each other.
    return static_cast<uint8_t>((code + 128) % 256);
}

} // namespace

void TScriptParser::TParsingJPGAlphaState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "alpha")
        throw ParseException("Unexpected tag found when parsing JPEG Alpha Resources: " + element.ValueStr());
    const std::string fileName = GetRequiredText(element, "name");
    // The fallback is a single space here, not the file name as for "jpgres".
    const std::string resourceName = GetStringAttribute(element, "resname", " ");
    const int32_t priority = ReadPriority(element);
    Parser().Trace("jpgalpha: " + fileName);
    Parser().ProcessJPGAlphaNode(fileName, priority, resourceName);
}

TScriptParser::TParsingJPGDIBResState::TParsingJPGDIBResState(TScriptParser& parser, int16_t screenBitDepth)
    : TScriptParserState(parser), m_screenBitDepth(screenBitDepth)
{
}

// The bit depth was fixed when the state was made, so every child of the section is handed the
// same one.
void TScriptParser::TParsingJPGDIBResState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "jpgres")
        throw ParseException("unexpected tag found when parsing JPEG DIB Resources: " + element.ValueStr());
    const std::string fileName = GetRequiredText(element, "name");
    const std::string alphaName = GetOptionalText(element, "alpha", "");
    // The file name stands in only when resname is absent; a resname that is present but empty
    // stays empty.
    const std::string resourceName = DecodedOrDefault(element, "resname", fileName);
    const TBlitMode blitMode = ReadBlitMode(element);
    const int32_t priority = ReadPriority(element);
    Parser().Trace("jpgdibres: " + fileName);
    Parser().ProcessJPGDIBResNode(fileName, m_screenBitDepth, alphaName, priority, blitMode, resourceName);
}

TBlitMode TScriptParser::TParsingJPGDIBResState::ParseBlitMode(const std::string& text)
{
    // The GFX:: qualifier is needed: without it the name would find this member function itself
    // instead of the free function that returns an optional.
    if (const std::optional<TBlitMode> mode = GFX::ParseBlitMode(text))
        return *mode;
    throw ParseException("Could not parse blit mode " + text +
                         " in TTScriptParser::ParsingJPGDIBResState::ParseBlitMode");
}

// Only the tag is looked at here. The hooks receive the whole element and read its attributes
// themselves.
void TScriptParser::TParsingAnimationsState::HandleElement(const TiXmlElement& element)
{
    const std::string& tag = element.ValueStr();
    if (tag == "bmpanimation")
        Parser().ProcessBMPAnimationNode(element);
    else if (tag == "gifanimation")
        Parser().ProcessGIFAnimationNode(element);
    else if (tag == "transformanimation")
        Parser().ProcessTransformAnimationNode(element);
    else
        throw ParseException("Unexpected Tag found while parsing Animations: " + tag);
}

void TScriptParser::TParsingTransformedDIBResState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "transformedres")
        throw ParseException("Unexpected Tag found while parsing TransformedDIBRes: " + element.ValueStr());
    Parser().ProcessTransformedDIBResNode(element);
}

// Reads all attributes into members and locals before it calls the parser's hook, so a read that
// throws leaves no half-made font behind. The font is then created before any of its glyphs or
// kerning pairs arrive through HandleElement.
TScriptParser::TParsingFontState::TParsingFontState(TScriptParser& parser, const TiXmlElement& fontElement)
    : TScriptParserState(parser)
{
    m_fontName = GetRequiredText(fontElement, "name");
    m_colorSheet = GetRequiredText(fontElement, "dibres");
    m_alphaSheet = GetRequiredText(fontElement, "alphares");
    m_accurate = ParseExtractionMode(GetOptionalText(fontElement, "extractionmode", ""));
    const bool replaceSpecialCharacters = ReadIntAttribute(fontElement, "replacespecialcharacters", 1) != 0;
    m_xSpacing = ReadIntAttribute(fontElement, "xspacing", 0);
    // The script's own factor times the parser's scale: a sizefactor of 0.5 at scale 1.5 gives
    // 0.75. Every later scaling in this state uses this product.
    m_sizeFactor = ReadFloatAttribute(fontElement, "sizefactor", 1.0f) * parser.GetScale();
    m_strong = ParseCharFormat(fontElement) == 1;
    m_priority = ReadPriority(fontElement);
    const int32_t lineHeight = GetIntAttribute(fontElement, "lineheight");
    const int32_t lineSpacing = ReadIntAttribute(fontElement, "linespacing", 100);
    // Falls back to the line spacing just read, not to 100: a font with only linespacing 120 gets
    // 120 for empty lines too.
    const int32_t emptyLineSpacing = ReadIntAttribute(fontElement, "emptylinespacing", lineSpacing);

    const float f = m_sizeFactor;
    // The line measures are scaled in both extraction modes; with a factor of 0.75 a line spacing
    // of 100 is passed as 75.
    parser.ProcessFontResNode(m_fontName, static_cast<float>(lineSpacing) * f, static_cast<float>(emptyLineSpacing) * f,
                              static_cast<float>(lineHeight) * f, replaceSpecialCharacters);
    // An accurate font keeps its sheet at full size, and its glyph rectangles stay in source
    // pixels. Otherwise the sheet is resized by f, and the glyph handlers must scale their
    // rectangles by the same factor.
    const float sheetFactor = m_accurate ? 1.0f : f;
    parser.SetColorExtractionSource(m_colorSheet, sheetFactor);
    parser.SetAlphaExtractionSource(m_alphaSheet, sheetFactor);
}

void TScriptParser::TParsingFontState::HandleElement(const TiXmlElement& element)
{
    const std::string& tag = element.ValueStr();
    if (tag == "fontchar")
        HandleFontChar(element);
    else if (tag == "char")
        HandleChar(element);
    else if (tag == "kerning")
        HandleKerning(element);
    else
        throw ParseException("unexpected tag +" + tag + "+ found when parsing characters for font " + m_fontName +
                             ": " + tag);
}

// Fills in what all glyphs of the font share. The caller still has to set the character, and the
// advance and offsets where the element has them.
TScriptParser::TGlyphRecord TScriptParser::TParsingFontState::MakeGlyph(const TScriptCoordinates& rect) const
{
    TGlyphRecord glyph;
    glyph.fontName = m_fontName;
    glyph.colorSheet = m_colorSheet;
    glyph.alphaSheet = m_alphaSheet;
    glyph.rect = rect;
    glyph.priority = m_priority;
    glyph.strong = m_strong;
    glyph.sizeFactor = m_sizeFactor;
    glyph.accurate = m_accurate;
    // Taken from whole-pixel edges; HandleFontChar and HandleChar both overwrite these two with
    // the unrounded position.
    glyph.sheetLeft = static_cast<float>(rect[0]);
    glyph.sheetTop = static_cast<float>(rect[1]);
    return glyph;
}

void TScriptParser::TParsingFontState::HandleFontChar(const TiXmlElement& element)
{
    const std::string name = GetStringAttribute(element, "name", "");
    TScriptCoordinates rect = GetCoordinates(element);
    // Must be taken before the loop below rounds the rectangle: a left edge of 11 at factor 0.75
    // is 8.25 here, while the rectangle gets 8.
    const float exactLeft = static_cast<float>(rect[0]) * (m_accurate ? 1.0f : m_sizeFactor);
    const float exactTop = static_cast<float>(rect[1]) * (m_accurate ? 1.0f : m_sizeFactor);
    // The sheet was resized by f as a whole, so its coordinates must follow, as those of "char" do.
    if (!m_accurate) {
        for (int32_t& edge : rect)
            edge = RoundToInt(static_cast<float>(edge) * m_sizeFactor);
    }
    TGlyphRecord glyph = MakeGlyph(rect);
    glyph.sheetLeft = exactLeft;
    glyph.sheetTop = exactTop;
    // Only the first byte names the character.
    const auto code = static_cast<uint8_t>(name.empty() ? 0 : name[0]);
    // The cast above keeps bytes over 127 from turning negative where char is signed. 'A' (65) is
    // carried as 193, and an empty name, code 0, as 128.
    glyph.character = static_cast<uint8_t>((code + 128) % 256);
    Parser().Trace("fontcharacter: " + m_fontName + " char " + name);
    Parser().ProcessFontCharacter(glyph);
}

void TScriptParser::TParsingFontState::HandleChar(const TiXmlElement& element)
{
    const uint8_t character = ReadCharacterCode(element, "id");
    int32_t x = GetIntAttribute(element, "x");
    int32_t y = GetIntAttribute(element, "y");
    int32_t width = GetIntAttribute(element, "width");
    int32_t height = GetIntAttribute(element, "height");
    const int32_t xOffset = GetIntAttribute(element, "xoffset");
    const int32_t yOffset = GetIntAttribute(element, "yoffset");
    const int32_t xAdvance = GetIntAttribute(element, "xadvance");
    // The unrounded position on the sheet, computed while x and y still hold the script's values.
    const float exactLeft = static_cast<float>(x) * (m_accurate ? 1.0f : m_sizeFactor);
    const float exactTop = static_cast<float>(y) * (m_accurate ? 1.0f : m_sizeFactor);
    if (!m_accurate) {
        // The edges are scaled, not the sizes: two roundings added up could reach one pixel past
        // the scaled sheet's edge for a glyph at the sheet's bottom or right.
        const int32_t right = RoundToInt(static_cast<float>(ClampedSum(x, width)) * m_sizeFactor);
        const int32_t bottom = RoundToInt(static_cast<float>(ClampedSum(y, height)) * m_sizeFactor);
        // x and y may change only now, since right and bottom are computed from their unscaled
        // values.
        x = RoundToInt(static_cast<float>(x) * m_sizeFactor);
        y = RoundToInt(static_cast<float>(y) * m_sizeFactor);
        // With x 12, width 12 and factor 0.55, the right edge is 13.2, rounded to 13, and x is
        // 6.6, rounded to 7, so the width is 6. Scaling the width alone would give 7 and end at
        // 14.
        width = right - x;
        height = bottom - y;
    }
    // Keeps the rectangle from being empty, in both modes: a glyph of width 0 in the script, or
    // one shrunk to nothing by the rounding, still covers one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);

    // The rectangle holds edges (left, top, right, bottom), not sizes, hence the sums.
    TGlyphRecord glyph = MakeGlyph({x, y, ClampedSum(x, width), ClampedSum(y, height)});
    glyph.character = character;
    glyph.sheetLeft = exactLeft;
    glyph.sheetTop = exactTop;
    // The font's extra spacing goes into every advance: 20 with an xspacing of 2 gives 22. Advance
    // and offsets are passed unscaled; the record carries the size factor beside them.
    glyph.xAdvance = ClampedSum(xAdvance, m_xSpacing);
    glyph.xOffset = xOffset;
    glyph.yOffset = yOffset;
    // Adding 128 again undoes the shift, so the trace shows the script's id: 193 + 128 is 321,
    // modulo 256 is 65.
    Parser().Trace("fontcharacter: " + m_fontName + " id " + std::to_string((character + 128) % 256));
    Parser().ProcessFontCharacter(glyph);
}

// Unlike the advance in HandleChar, the amount is scaled here and cut toward zero: -3 at factor
// 0.75 is -2.25 and becomes -2. Small amounts can thus vanish.
void TScriptParser::TParsingFontState::HandleKerning(const TiXmlElement& element)
{
    const uint8_t first = ReadCharacterCode(element, "first");
    const uint8_t second = ReadCharacterCode(element, "second");
    const int32_t amount = GetIntAttribute(element, "amount");
    Parser().ProcessKerning(m_fontName, m_strong, first, second,
                            TruncateToInt(static_cast<float>(amount) * m_sizeFactor), m_sizeFactor);
}

TScriptParser::TParsingCollectionState::TParsingCollectionState(TScriptParser& parser,
                                                                const TiXmlElement& collectionElement)
    : TScriptParserState(parser)
{
    m_collectionName = GetRequiredText(collectionElement, "name");
    m_colorSheet = GetRequiredText(collectionElement, "dibres");
    // Optional here, though a font requires it. The alpha source is set below even when this is
    // empty, in the same way as a named one.
    const std::string alphaSheet = GetOptionalText(collectionElement, "alphares", "");
    m_accurate = ParseExtractionMode(GetOptionalText(collectionElement, "extractionmode", ""));
    m_blitMode = ReadBlitMode(collectionElement);
    // Collections have no size factor of their own, so the parser's scale alone applies to sheet
    // and coordinates.
    m_scale = parser.GetScale();

    const float sheetFactor = m_accurate ? 1.0f : m_scale;
    parser.SetColorExtractionSource(m_colorSheet, sheetFactor);
    parser.SetAlphaExtractionSource(alphaSheet, sheetFactor);
}

void TScriptParser::TParsingCollectionState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "dibcollectionitem")
        throw ParseException("unexpected tag found when parsing characters for collection " + m_collectionName + ": " +
                             element.ValueStr());
    const std::string itemName = GetRequiredText(element, "name");
    const int32_t priority = ReadPriority(element);
    TScriptCoordinates rect = GetCoordinates(element);
    // Not accurate: the sheet was resized as a whole, so the coordinates follow it.
    if (!m_accurate) {
        // Scaling edges rather than sizes keeps neighbours joined: two items that share an edge at
        // 21 both get the same rounded value for it.
        for (int32_t& edge : rect)
            edge = RoundToInt(static_cast<float>(edge) * m_scale);
    }
    Parser().Trace("DibCollection " + m_collectionName + " item :" + itemName);
    // The scale goes along in both modes; for an accurate collection the rectangle is still in
    // source pixels at this point.
    Parser().ProcessCollectionItem(rect, itemName, priority, m_blitMode, m_accurate, m_scale);
}

void TScriptParser::TParsingStringMapState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "string")
        throw ParseException("unexpected tag found when parsing stringmap: " + element.ValueStr());
    const std::string key = GetRequiredText(element, "key");
    const std::string value = GetRequiredText(element, "value");
    Parser().Trace("stringmap key: " + key);
    Parser().ProcessStringMapEntry(key, value);
}

// The value is passed on as text; no number is parsed or checked here.
void TScriptParser::TParsingIntMapState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "int")
        throw ParseException("unexpected tag found when parsing intmap: " + element.ValueStr());
    const std::string key = GetRequiredText(element, "key");
    const std::string value = GetRequiredText(element, "value");
    Parser().Trace("intmap key: " + key);
    Parser().ProcessIntMapEntry(key, value);
}

void TScriptParser::TParsingAliasesState::HandleElement(const TiXmlElement& element)
{
    if (element.ValueStr() != "alias")
        throw ParseException("Unexpected tag " + element.ValueStr() + " found when parsing aliases");
    const std::string alternativeName = GetRequiredText(element, "altname");
    const std::string source = GetRequiredText(element, "source");
    Parser().Trace("Alias: " + source + " aliased to " + alternativeName);
    // The existing name goes first and the new one second, the reverse of the order in which they
    // are read.
    Parser().ProcessAlias(source, alternativeName);
}

} // namespace GFX
