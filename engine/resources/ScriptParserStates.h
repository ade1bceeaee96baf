#pragma once

// The parsing states of TScriptParser, one per kind of top-level element. Only the parser makes them.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/BlitMode.h"
#include "engine/resources/ScriptParser.h"

namespace GFX {

// "jpgtoalpha16": "alpha" children, one alpha channel each.
class TScriptParser::TParsingJPGAlphaState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

// "dib8toalpha16": no longer used by any script; its children are skipped.
class TScriptParser::TParsingBMPAlphaState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& /*element*/) override {}
};

// "jpgtodib": "jpgres" children, one colour image each.
class TScriptParser::TParsingJPGDIBResState : public TScriptParserState
{
public:
    TParsingJPGDIBResState(TScriptParser& parser, int16_t screenBitDepth);
    void HandleElement(const TiXmlElement& element) override;

    // "normal", "additive" or "hardlight".
    static TBlitMode ParseBlitMode(const std::string& text);

private:
    int16_t m_screenBitDepth;
};

// "animations": frame, GIF and transform animations, read by the hooks.
class TScriptParser::TParsingAnimationsState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

// "transformeddib": "transformedres" children, read by the hook.
class TScriptParser::TParsingTransformedDIBResState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

// "fontres": a font and its glyphs ("fontchar", "char") and kerning pairs, cut from one sheet.
class TScriptParser::TParsingFontState : public TScriptParserState
{
public:
    // Reads the font's attributes, creates the font and sets the extraction sheets.
    TParsingFontState(TScriptParser& parser, const TiXmlElement& fontElement);
    void HandleElement(const TiXmlElement& element) override;

private:
    void HandleFontChar(const TiXmlElement& element);
    void HandleChar(const TiXmlElement& element);
    void HandleKerning(const TiXmlElement& element);
    TGlyphRecord MakeGlyph(const TScriptCoordinates& rect) const;

    float m_sizeFactor = 1.0f;
    std::string m_fontName;
    std::string m_colorSheet;
    std::string m_alphaSheet;
    int32_t m_priority = 1;
    bool m_strong = false;
    bool m_accurate = false;
    int32_t m_xSpacing = 0;
};

// "dibcollection": named sub-images cut from one sheet.
class TScriptParser::TParsingCollectionState : public TScriptParserState
{
public:
    // Reads the collection's attributes and sets the extraction sheets.
    TParsingCollectionState(TScriptParser& parser, const TiXmlElement& collectionElement);
    void HandleElement(const TiXmlElement& element) override;

private:
    std::string m_collectionName;
    std::string m_colorSheet;
    TBlitMode m_blitMode = TBlitMode::Normal;
    float m_scale = 1.0f;
    bool m_accurate = false;
};

// "singlecharfontres": no longer used by any script; its children are skipped.
class TScriptParser::TParsingSingleCharFontState : public TScriptParserState
{
public:
    TParsingSingleCharFontState(TScriptParser& parser, std::string name)
        : TScriptParserState(parser), m_name(std::move(name))
    {
    }
    void HandleElement(const TiXmlElement& /*element*/) override {}

private:
    std::string m_name;
};

// "stringmap": named texts.
class TScriptParser::TParsingStringMapState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

// "intmap": named integers.
class TScriptParser::TParsingIntMapState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

// "aliases": further names of resources.
class TScriptParser::TParsingAliasesState : public TScriptParserState
{
public:
    using TScriptParserState::TScriptParserState;
    void HandleElement(const TiXmlElement& element) override;
};

} // namespace GFX
