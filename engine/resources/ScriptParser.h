#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/render/BlitMode.h"

namespace GFX {

class TProgressBar;

// Reads a resource script (".krc", root element "kscript") element by element and hands every entry
// to a hook; it decides nothing about images itself. Every top-level element selects a parsing state
// that reads the element's children and calls the matching hook. A resource can only refer to what
// was defined before it: each element is handled when it is reached.
//
// Main thread only. The parser draws frames from inside AdvanceProgress (through the frame hooks);
// those must not start another script.
class TScriptParser : public TXMLScriptParserBase
{
public:
    // One glyph of a "fontres" element, as the font state hands it on.
    struct TGlyphRecord
    {
        std::string fontName;
        std::string colorSheet;
        std::string alphaSheet;
        // Left, top, right, bottom, in sheet pixels.
        TScriptCoordinates rect{};
        // Where the box's top-left corner lies exactly in the sheet (a sheet scaled as a whole moves
        // it off whole pixels; rect holds it rounded). Rounding shifts the glyph inside its image,
        // which the glyph's offsets make up for.
        float sheetLeft = 0.0f;
        float sheetTop = 0.0f;
        // The character's byte value carried as (code + 128) modulo 256.
        uint8_t character = 0;
        int32_t priority = 1;
        bool strong = false;
        int32_t xAdvance = 0;
        int32_t xOffset = 0;
        int32_t yOffset = 0;
        // The font's size factor f: "sizefactor" × the script scale.
        float sizeFactor = 1.0f;
        bool accurate = false;
    };

    // Reads the children of one top-level element.
    class TScriptParserState
    {
    public:
        explicit TScriptParserState(TScriptParser& parser) : m_parser(parser) {}
        virtual ~TScriptParserState() = default;
        TScriptParserState(const TScriptParserState&) = delete;
        TScriptParserState& operator=(const TScriptParserState&) = delete;

        virtual void HandleElement(const TiXmlElement& element) = 0;

    protected:
        TScriptParser& Parser() const { return m_parser; }

    private:
        TScriptParser& m_parser;
    };

    class TParsingJPGAlphaState;
    class TParsingBMPAlphaState;
    class TParsingJPGDIBResState;
    class TParsingAnimationsState;
    class TParsingTransformedDIBResState;
    class TParsingFontState;
    class TParsingCollectionState;
    class TParsingSingleCharFontState;
    class TParsingStringMapState;
    class TParsingIntMapState;
    class TParsingAliasesState;

    // The folder of the scripts and their images, ending in "/".
    explicit TScriptParser(std::string resourceFolder);
    ~TScriptParser() override;

    // Parses resource folder + script name. True when the whole script was processed. On an error
    // the rebuild hook decides when rebuildOnError is set; otherwise the error is reported and
    // TDamagedDataException ends the game (ReportParseError).
    bool ParseScript(const std::string& scriptName, bool rebuildOnError, bool forceFreshParse);
    // Walks the top-level elements of the root and their children.
    void ParseElements(const TiXmlElement& root);
    // Counts one processed element and steps the progress bar; draws a frame once per 1 % of the
    // bar's range.
    void AdvanceProgress();
    // Tells the player that the graphics could not be loaded, logs why and raises
    // TDamagedDataException, which ends the game with a failure code at the program's top.
    [[noreturn]] void ReportParseError(const std::string& text);
    // The new state replaces (and deletes) the current one.
    virtual void SetParsingState(std::unique_ptr<TScriptParserState> state);

    // Value parsers; unknown words raise ParseException.
    static int32_t ParsePriority(const std::string& text);
    // "accurate" is accurate; anything else is not.
    static bool ParseExtractionMode(const std::string& text);
    // The decoded "type" attribute (default "normal"): 0 normal, 1 strong.
    static int32_t ParseCharFormat(const TiXmlElement& element);
    // 0 play once, 1 play once backwards, 2 repeat ascending, 3 repeat back and forth.
    static int32_t ParsePlayMode(const std::string& text);

    // The raw value of an attribute that must be there; its absence raises ParseException
    // "<element> node has no <name> attribute in row <row>".
    static std::string GetRequiredText(const TiXmlElement& element, const std::string& name);
    // The raw value, or the default when the attribute is absent.
    static std::string GetOptionalText(const TiXmlElement& element, const std::string& name,
                                       const std::string& defaultValue);
    // The priority of the element's "priority" attribute; middle when absent.
    static int32_t ReadPriority(const TiXmlElement& element);
    // The blit mode of the element's "blitmode" attribute; normal when absent.
    static TBlitMode ReadBlitMode(const TiXmlElement& element);
    // "+ 0.5, then truncate", mirrored for negative values so that a scale of 1.0 changes no value.
    static int32_t RoundToInt(float value);

    // Called from AdvanceProgress once per redraw period: draw one frame and process the window's
    // events. Called after every child element: set the frame clock from the timer and move the
    // software cursor, so the pointer keeps moving during long scripts. Empty hooks do nothing.
    void SetFrameHooks(std::function<void()> drawFrame, std::function<void()> keepCursorMoving);

    void SetProgressBar(TProgressBar* bar) { m_progressBar = bar; }
    TProgressBar* GetProgressBar() const { return m_progressBar; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    // The FreeImage rescale filter for every resize of the current script.
    int32_t GetResizeFilter() const { return m_resizeFilter; }
    const std::string& GetResourceFolder() const { return m_resourceFolder; }
    const std::string& GetImagesSubFolder() const { return m_imagesSubFolder; }
    const std::string& GetScriptName() const { return m_scriptName; }
    int32_t GetProcessedCount() const { return m_processedCount; }
    int32_t GetCurrentRow() const { return m_currentRow; }
    TScriptParserState* GetParsingState() const { return m_currentState.get(); }
    // The report text of the last error that ParseScript caught (kept when a rebuild follows).
    const std::string& GetLastError() const { return m_lastError; }

protected:
    // Hooks, called in script order. Their arguments are described with each element.
    // A short text describing the element being handled; for diagnostics only.
    virtual void Trace(const std::string& /*text*/) {}
    virtual void ProcessJPGDIBResNode(const std::string& fileName, int16_t screenBitDepth, const std::string& alphaName,
                                      int32_t priority, TBlitMode blitMode, const std::string& resourceName) = 0;
    virtual void ProcessBMPAnimationNode(const TiXmlElement& element) = 0;
    virtual void ProcessGIFAnimationNode(const TiXmlElement& element) = 0;
    virtual void ProcessTransformAnimationNode(const TiXmlElement& element) = 0;
    virtual void ProcessTransformedDIBResNode(const TiXmlElement& element) = 0;
    virtual void ProcessFontCharacter(const TGlyphRecord& glyph) = 0;
    // The spacings and the height are already multiplied by the font's size factor.
    virtual void ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing,
                                    float lineHeight, bool replaceSpecialCharacters) = 0;
    // The indices are carried as (code + 128) modulo 256; the amount is already multiplied by the
    // size factor.
    virtual void ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount,
                                float sizeFactor) = 0;
    virtual void ProcessJPGAlphaNode(const std::string& fileName, int32_t priority,
                                     const std::string& resourceName) = 0;
    virtual void ProcessStringMapEntry(const std::string& key, const std::string& value) = 0;
    virtual void ProcessIntMapEntry(const std::string& key, const std::string& valueText) = 0;
    virtual void ProcessCollectionItem(const TScriptCoordinates& rect, const std::string& itemName, int32_t priority,
                                       TBlitMode blitMode, bool accurate, float scale) = 0;
    virtual void ProcessAlias(const std::string& resourceName, const std::string& alternativeName) = 0;
    virtual void SetAlphaExtractionSource(const std::string& /*fileName*/, float /*factor*/) {}
    virtual void SetColorExtractionSource(const std::string& /*fileName*/, float /*factor*/) {}
    virtual void RenameResource(const std::string& oldName, const std::string& newName) = 0;
    // Discards what the failed script left and parses it again from scratch; the parse's result.
    virtual bool RebuildScript() = 0;

private:
    std::string m_resourceFolder;
    std::string m_imagesSubFolder;
    std::string m_scriptName;
    std::string m_lastError;
    int32_t m_processedCount = 0;
    float m_scale = 1.0f;
    int32_t m_resizeFilter = 4;
    int32_t m_currentRow = -1;
    std::unique_ptr<TScriptParserState> m_currentState;
    TProgressBar* m_progressBar = nullptr;
    std::function<void()> m_drawFrame;
    std::function<void()> m_keepCursorMoving;
};

} // namespace GFX
