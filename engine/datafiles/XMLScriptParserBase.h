#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tinyxml.h>

namespace GFX {

// A rectangle of a script as its four edges x1, y1, x2, y2, in script units (unscaled).
using TScriptCoordinates = std::array<std::int32_t, 4>;

// The common base of every reader of the game's XML scripts. It parses each script file once per
// run (unless a fresh parse is asked for) and offers the attribute readers that all scripts share,
// with one wording of their errors and one decoding of text values.
//
// Script texts are Windows-1252 byte strings. Numbers never go through the C library's
// locale-dependent conversions, so LC_NUMERIC cannot change what a script means.
// Main thread only.
class TXMLScriptParserBase
{
public:
    TXMLScriptParserBase();
    virtual ~TXMLScriptParserBase();
    TXMLScriptParserBase(const TXMLScriptParserBase&) = delete;
    TXMLScriptParserBase& operator=(const TXMLScriptParserBase&) = delete;

    // Makes the document of the path the current document: the cached one unless a fresh parse is
    // asked for, otherwise the file parsed anew (and cached under the path, byte for byte as given).
    // A file that is missing, not a regular file or not well-formed XML raises TFatalException
    // "Fatal error: Could not load xml script. Error in row <row> of <path>: <reason>" and leaves
    // no current document. A document dropped from the cache lives on while anyone shares it.
    virtual void LoadScript(std::string path, bool forceFreshParse = false);
    // The same, but a script that cannot be loaded gives false and that message instead of the
    // exception, for callers that end the game with a clear message rather than a crash report.
    bool TryLoadScript(std::string path, bool forceFreshParse, std::string& message);

    // Empty before the first successful load and after a failed one.
    const std::shared_ptr<TiXmlDocument>& GetCurrentDocument() const { return m_currentDocument; }
    const std::string& GetCurrentScriptPath() const { return m_currentScriptPath; }

    // The decoded value of the attribute (see DecodeScriptText). A missing attribute gives the default
    // as it is, undecoded; an empty default makes the attribute required, and its absence raises
    // ParseException "<element> node has no <name> attribute in row <row>".
    static std::string GetStringAttribute(const TiXmlElement& element, const std::string& name,
                                          const std::string& defaultValue);
    // The attribute's leading decimal integer ("12px" reads as 12). A missing attribute, or one that
    // does not begin with an integer of 32 bits, raises ParseException
    // "<element> node has no <name> attribute in row<row>" (no blank before the row: existing
    // message matchers know it that way).
    static std::int32_t GetIntAttribute(const TiXmlElement& element, const std::string& name);
    // The rectangle of "abscoords" (x1,y1,x2,y2) or, when that is missing or "-1", of "relcoords"
    // (x,y,width,height). A list of fewer than four numbers repeats its last one. Neither attribute
    // raises ParseException "neither abscoords nor relcoords attribute found".
    static TScriptCoordinates GetCoordinates(const TiXmlElement& element);

private:
    std::map<std::string, std::shared_ptr<TiXmlDocument>> m_documentCache;
    std::shared_ptr<TiXmlDocument> m_currentDocument;
    std::string m_currentScriptPath;
};

// The attribute's leading integer, or the default when it is missing or not an integer.
std::int32_t ReadIntAttribute(const TiXmlElement& element, const std::string& name, std::int32_t defaultValue);
// The attribute as an integer number of thousandths ("1500" is 1.5); the default, unscaled, when
// it is missing or not an integer.
float ReadFloatAttribute(const TiXmlElement& element, const std::string& name, float defaultValue);

// Decodes a script text value: "\\n" (backslash, n) becomes a line feed; the character entities of
// the Latin-1 letters (and a few others) become their Windows-1252 bytes, other entities stay as
// written; "LID" becomes the current language code; a whole value "_(" text ")" becomes the
// translation of text.
std::string DecodeScriptText(std::string text);

// The leading decimal integer of a script value: leading white space and one sign accepted, at least
// one digit, anything after the digits ignored. Nothing when there is no integer or it does not fit
// in 32 bits.
std::optional<std::int32_t> ParseScriptInteger(std::string_view text);

} // namespace GFX
