#include "engine/datafiles/XMLScriptParserBase.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Translation.h"

namespace GFX {

namespace {

// Applied in this order. Entities outside the table (&amp;, &nbsp;, the symbol entities, the letters
// with tilde on A and O, O with stroke, Y with acute, Eth and Thorn) stay in the text as written.
const std::pair<std::string_view, char> kEntities[] = {
    {"&#39;", '\x27'},     {"&ouml;", '\xF6'},   {"&Ouml;", '\xD6'},   {"&auml;", '\xE4'},   {"&Auml;", '\xC4'},
    {"&uuml;", '\xFC'},    {"&Uuml;", '\xDC'},   {"&szlig;", '\xDF'},  {"&gt;", '\x3E'},     {"&lt;", '\x3C'},
    {"&0000039;", '\x27'}, {"&apos;", '\x27'},   {"&Agrave;", '\xC0'}, {"&Aacute;", '\xC1'}, {"&Acirc;", '\xC2'},
    {"&AElig;", '\xC6'},   {"&Ccedil;", '\xC7'}, {"&Egrave;", '\xC8'}, {"&Eacute;", '\xC9'}, {"&Ecirc;", '\xCA'},
    {"&Euml;", '\xCB'},    {"&Igrave;", '\xCC'}, {"&Iacute;", '\xCD'}, {"&Icirc;", '\xCE'},  {"&Iuml;", '\xCF'},
    {"&Ntilde;", '\xD1'},  {"&Ograve;", '\xD2'}, {"&Oacute;", '\xD3'}, {"&Ocirc;", '\xD4'},  {"&Ugrave;", '\xD9'},
    {"&Uacute;", '\xDA'},  {"&Ucirc;", '\xDB'},  {"&agrave;", '\xE0'}, {"&aacute;", '\xE1'}, {"&acirc;", '\xE2'},
    {"&aelig;", '\xE6'},   {"&ccedil;", '\xE7'}, {"&egrave;", '\xE8'}, {"&eacute;", '\xE9'}, {"&ecirc;", '\xEA'},
    {"&euml;", '\xEB'},    {"&igrave;", '\xEC'}, {"&iacute;", '\xED'}, {"&icirc;", '\xEE'},  {"&iuml;", '\xEF'},
    {"&ntilde;", '\xF1'},  {"&ograve;", '\xF2'}, {"&oacute;", '\xF3'}, {"&ocirc;", '\xF4'},  {"&ugrave;", '\xF9'},
    {"&uacute;", '\xFA'},  {"&ucirc;", '\xFB'},  {"&yuml;", '\xFF'},   {"&iexcl;", '\xA1'},  {"&ordf;", '\xAA'},
    {"&laquo;", '\xAB'},   {"&ordm;", '\xBA'},   {"&raquo;", '\xBB'},  {"&iquest;", '\xBF'}, {"&Yuml;", '\x9F'},
    {"&OElig;", '\x8C'},   {"&oelig;", '\x9C'},  {"&aring;", '\xE5'},  {"&Aring;", '\xC5'},
};

// Replaces every occurrence, left to right. None of the decoding replacements can form a new match
// with the text around it, so this gives the same text as searching again from the start after each
// replacement, without searching the handled part again.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

bool IsScriptSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of leading blanks, one sign and the digits after them; no digits give 0, and values
// beyond 32 bits stop at the nearest limit.
std::int32_t LeadingNumberOrZero(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsScriptSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (value <= -kMin)
            value = value * 10 + (text[pos] - '0');
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

std::int32_t ClampedSum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t(a) + b;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
}

std::string RowText(const TiXmlElement& element)
{
    // TinyXML counts rows from zero and reports them plus one: the line of the element's start tag.
    return std::to_string(element.Row());
}

const std::string* FindAttribute(const TiXmlElement& element, const std::string& name)
{
    return element.Attribute(name);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Only regular files reach the parser: TinyXML sizes its buffer from the file's end offset, which a
// folder reports as a huge value.
std::unique_ptr<std::FILE, FileCloser> OpenScriptFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    return std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.c_str(), "rb"));
}

} // namespace

TXMLScriptParserBase::TXMLScriptParserBase() = default;

TXMLScriptParserBase::~TXMLScriptParserBase()
{
    m_currentScriptPath.clear();
    m_currentDocument.reset();
    m_documentCache.clear();
}

void TXMLScriptParserBase::LoadScript(std::string path, bool forceFreshParse)
{
    std::string message;
    if (!TryLoadScript(std::move(path), forceFreshParse, message))
        throw TFatalException(message);
}

bool TXMLScriptParserBase::TryLoadScript(std::string path, bool forceFreshParse, std::string& message)
{
    m_currentScriptPath = path;
    auto cached = m_documentCache.find(path);
    if (forceFreshParse && cached != m_documentCache.end()) {
        m_documentCache.erase(cached);
        cached = m_documentCache.end();
    }
    if (cached != m_documentCache.end()) {
        m_currentDocument = cached->second;
        return true;
    }

    m_currentDocument = std::make_shared<TiXmlDocument>(path);
    const std::unique_ptr<std::FILE, FileCloser> file = OpenScriptFile(path);
    // Given no file, TinyXML reports its own "could not open" error.
    if (!m_currentDocument->LoadFile(file.get(), TIXML_DEFAULT_ENCODING)) {
        message = "Fatal error: Could not load xml script. Error in row " +
                  std::to_string(m_currentDocument->ErrorRow()) + " of " + path + ": " + m_currentDocument->ErrorDesc();
        m_currentDocument.reset();
        return false;
    }
    m_documentCache.emplace(std::move(path), m_currentDocument);
    return true;
}

std::string TXMLScriptParserBase::GetStringAttribute(const TiXmlElement& element, const std::string& name,
                                                     const std::string& defaultValue)
{
    if (const std::string* value = FindAttribute(element, name))
        return DecodeScriptText(*value);
    if (!defaultValue.empty())
        return defaultValue;
    throw ParseException(element.ValueStr() + " node has no " + name + " attribute in row " + RowText(element));
}

std::int32_t TXMLScriptParserBase::GetIntAttribute(const TiXmlElement& element, const std::string& name)
{
    const std::string* value = FindAttribute(element, name);
    const std::optional<std::int32_t> number = value ? ParseScriptInteger(*value) : std::nullopt;
    if (!number)
        throw ParseException(element.ValueStr() + " node has no " + name + " attribute in row" + RowText(element));
    return *number;
}

TScriptCoordinates TXMLScriptParserBase::GetCoordinates(const TiXmlElement& element)
{
    std::string text = GetStringAttribute(element, "abscoords", "-1");
    bool relative = false;
    if (text == "-1") {
        text = GetStringAttribute(element, "relcoords", "-1");
        relative = true;
        if (text == "-1")
            throw ParseException("neither abscoords nor relcoords attribute found");
    }

    TScriptCoordinates numbers{};
    for (std::int32_t& number : numbers) {
        number = LeadingNumberOrZero(text);
        // Without a further number the text stays, so a short list repeats its last number.
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos && comma + 1 < text.size())
            text.erase(0, comma + 1);
    }
    if (relative) {
        numbers[2] = ClampedSum(numbers[0], numbers[2]);
        numbers[3] = ClampedSum(numbers[1], numbers[3]);
    }
    return numbers;
}

std::int32_t ReadIntAttribute(const TiXmlElement& element, const std::string& name, std::int32_t defaultValue)
{
    const std::string* value = FindAttribute(element, name);
    const std::optional<std::int32_t> number = value ? ParseScriptInteger(*value) : std::nullopt;
    return number.value_or(defaultValue);
}

float ReadFloatAttribute(const TiXmlElement& element, const std::string& name, float defaultValue)
{
    const std::string* value = FindAttribute(element, name);
    const std::optional<std::int32_t> thousandths = value ? ParseScriptInteger(*value) : std::nullopt;
    if (!thousandths)
        return defaultValue;
    // Kept in single precision: the scripts were tuned against exactly these values.
    return static_cast<float>(*thousandths) * 0.001f;
}

std::string DecodeScriptText(std::string text)
{
    ReplaceEvery(text, "\\n", "\n");
    if (text.find('&') != std::string::npos) {
        for (const auto& [entity, byte] : kEntities)
            ReplaceEvery(text, entity, std::string_view(&byte, 1));
    }
    ReplaceEvery(text, "LID", GetLanguageCode());
    if (text.size() >= 3 && text.starts_with("_(") && text.back() == ')') {
        const std::string source = text.substr(2, text.size() - 3);
        // An empty text is never looked up: message catalogs keep their header under the empty key.
        text = source.empty() ? source : GFX::TranslateText(source);
    }
    return text;
}

std::optional<std::int32_t> ParseScriptInteger(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsScriptSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos >= text.size() || !IsDigit(text[pos]))
        return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > kLimit)
            return std::nullopt;
    }
    if (!negative && magnitude == kLimit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace GFX
