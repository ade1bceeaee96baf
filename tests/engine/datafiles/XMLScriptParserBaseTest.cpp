/*
 * Checks how script XML becomes values: decoded strings, integers, thousandths, rectangle edges,
 * and whole script files with their caching and error texts. Most readers run on single elements
 * that ParsedElement parses from text, while the loading tests write files to a temporary folder
 * and go through LoadScript. The string tests need a fixed language and translator, which their
 * fixture supplies. The integer table is run a second time in a locale with a decimal comma and
 * must give the same results.
 */
#include "engine/datafiles/XMLScriptParserBase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <fcntl.h>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

using GFX::ReadFloatAttribute;
using GFX::ReadIntAttribute;
using GFX::TScriptCoordinates;
using GFX::TXMLScriptParserBase;

namespace {

// One element parsed from text; the document stays alive with it.
class ParsedElement
{
public:
    // The legacy encoding keeps bytes above 0x7F as they are instead of reading them as UTF-8.
    // Text that does not parse throws, so a mistake in a test's XML is reported as such and never
    // reaches a reader as a null root.
    explicit ParsedElement(const std::string& xml)
    {
        m_document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (m_document.Error() || m_document.RootElement() == nullptr)
            throw std::runtime_error(std::string("test XML does not parse: ") + m_document.ErrorDesc());
    }
    const TiXmlElement& operator*() const { return *m_document.RootElement(); }

private:
    TiXmlDocument m_document;
};

// The element <item value="..."/>, with the value written as it stands in the file.
ParsedElement Item(const std::string& valueInFile)
{
    // Nothing is escaped here, so the XML parser resolves entities first: &amp;uuml; in the value
    // reaches the reader as &uuml;, which only the script decoding turns into a character.
    return ParsedElement("<item value=\"" + valueInFile + "\"/>");
}

// Returns a placeholder when nothing is thrown, so that the comparison with the expected message
// fails with readable text. Exceptions of other types are not caught and fail the test by
// themselves.
template <typename Read> std::string ParseErrorOf(Read read)
{
    try {
        read();
    } catch (const ParseException& error) {
        return error.GetMessage();
    }
    return "(no ParseException)";
}

template <typename Load> std::string FatalErrorOf(Load load)
{
    try {
        load();
    } catch (const TFatalException& error) {
        return error.GetMessage();
    }
    return "(no TFatalException)";
}

// Language and translator as the tests need them, put back afterwards.
class ScriptTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old code must be read before the new one is set, as TearDown restores it. With "de"
        // in force, LID in an attribute becomes de.
        m_oldLanguage = GetLanguageCode();
        GFX::SetLanguageCode("de");
    }
    void TearDown() override { GFX::SetLanguageCode(m_oldLanguage); }

private:
    std::string m_oldLanguage;
    const testsupport::ScopedTextTranslator m_translator{
        [](const std::string& source) { return source == "Play" ? "Spielen" : source; }};
};

TEST_F(ScriptTextTest, StringAttributesAreDecoded)
{
    struct Case
    {
        const char* inFile; // the attribute value as written in the XML file
        const char* expected;
    };
    // Entities pass two stages: the XML parser makes &uuml; out of &amp;uuml;, then the script
    // decoding makes the byte 0xFC out of that. Entities the decoding does not handle, such as
    // &nbsp;, stay as written. _(...) is translated only when it encloses the whole value, so
    // x_(Play) and _(Play are left alone. Some expected strings are split because a hex escape
    // takes in every hex digit after it, and the b of ber would join \xFC.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"one\\ntwo", "one\ntwo"},
        {"a\\n\\nb", "a\n\nb"},
        {"&amp;uuml;ber Stra&amp;szlig;e", "\xFC"
                                           "ber Stra\xDF"
                                           "e"},
        {"caf&amp;eacute;", "caf\xE9"},
        {"&amp;#39;s &amp;0000039;s &amp;apos;s", "'s 's 's"},
        {"&amp;lt;b&amp;gt;", "<b>"},
        {"&amp;amp; and &amp;nbsp;", "&amp; and &nbsp;"},
        {"&amp;Atilde;&amp;Oslash;&amp;Yacute;&amp;ETH;&amp;thorn;&amp;copy;",
         "&Atilde;&Oslash;&Yacute;&ETH;&thorn;&copy;"},
        {"a &amp; b", "a & b"},
        {"&lt;x&gt;", "<x>"},
        {"levels/LID/title.png", "levels/de/title.png"},
        {"XLIDXLID", "XdeXde"},
        {"_(Play)", "Spielen"},
        {"_(Unknown)", "Unknown"},
        {"x_(Play)", "x_(Play)"},
        {"_(Play", "_(Play"},
        {"_()", ""},
        {"_(LID)", "de"},
    };
    for (const Case& c : cases) {
        const ParsedElement element = Item(c.inFile);
        EXPECT_EQ(TXMLScriptParserBase::GetStringAttribute(*element, "value", ""), c.expected) << c.inFile;
        // A second default shows that an attribute that is present but empty gives the empty
        // string, not the default.
        EXPECT_EQ(TXMLScriptParserBase::GetStringAttribute(*element, "value", "fallback"), c.expected) << c.inFile;
    }
}

TEST_F(ScriptTextTest, EveryHandledEntityGivesItsWindows1252Byte)
{
    struct Case
    {
        const char* entity;
        unsigned char byte;
    };
    // Three spellings lead to 0x27. The bytes 0x9F, 0x8C and 0x9C for Yuml, OElig and oelig lie in
    // the range where Windows-1252 has characters and ISO 8859-1 does not.
    const Case cases[] = {
        {"&#39;", 0x27},     {"&ouml;", 0xF6},   {"&Ouml;", 0xD6},   {"&auml;", 0xE4},   {"&Auml;", 0xC4},
        {"&uuml;", 0xFC},    {"&Uuml;", 0xDC},   {"&szlig;", 0xDF},  {"&gt;", 0x3E},     {"&lt;", 0x3C},
        {"&0000039;", 0x27}, {"&apos;", 0x27},   {"&Agrave;", 0xC0}, {"&Aacute;", 0xC1}, {"&Acirc;", 0xC2},
        {"&AElig;", 0xC6},   {"&Ccedil;", 0xC7}, {"&Egrave;", 0xC8}, {"&Eacute;", 0xC9}, {"&Ecirc;", 0xCA},
        {"&Euml;", 0xCB},    {"&Igrave;", 0xCC}, {"&Iacute;", 0xCD}, {"&Icirc;", 0xCE},  {"&Iuml;", 0xCF},
        {"&Ntilde;", 0xD1},  {"&Ograve;", 0xD2}, {"&Oacute;", 0xD3}, {"&Ocirc;", 0xD4},  {"&Ugrave;", 0xD9},
        {"&Uacute;", 0xDA},  {"&Ucirc;", 0xDB},  {"&agrave;", 0xE0}, {"&aacute;", 0xE1}, {"&acirc;", 0xE2},
        {"&aelig;", 0xE6},   {"&ccedil;", 0xE7}, {"&egrave;", 0xE8}, {"&eacute;", 0xE9}, {"&ecirc;", 0xEA},
        {"&euml;", 0xEB},    {"&igrave;", 0xEC}, {"&iacute;", 0xED}, {"&icirc;", 0xEE},  {"&iuml;", 0xEF},
        {"&ntilde;", 0xF1},  {"&ograve;", 0xF2}, {"&oacute;", 0xF3}, {"&ocirc;", 0xF4},  {"&ugrave;", 0xF9},
        {"&uacute;", 0xFA},  {"&ucirc;", 0xFB},  {"&yuml;", 0xFF},   {"&iexcl;", 0xA1},  {"&ordf;", 0xAA},
        {"&laquo;", 0xAB},   {"&ordm;", 0xBA},   {"&raquo;", 0xBB},  {"&iquest;", 0xBF}, {"&Yuml;", 0x9F},
        {"&OElig;", 0x8C},   {"&oelig;", 0x9C},  {"&aring;", 0xE5},  {"&Aring;", 0xC5},
    };
    for (const Case& c : cases) {
        // The brackets show that the entity is replaced whole, by exactly one byte, with its
        // neighbours untouched.
        const std::string expected = "[" + std::string(1, static_cast<char>(c.byte)) + "]";
        EXPECT_EQ(GFX::DecodeScriptText(std::string("[") + c.entity + "]"), expected) << c.entity;
    }
}

TEST_F(ScriptTextTest, MissingAttributeGivesTheDefaultUndecoded)
{
    const ParsedElement element = Item("x");
    EXPECT_EQ(TXMLScriptParserBase::GetStringAttribute(*element, "other", " "), " ");
    EXPECT_EQ(TXMLScriptParserBase::GetStringAttribute(*element, "other", "LID\\n&auml;_(Play)"),
              "LID\\n&auml;_(Play)");
}

TEST(XMLScriptParserBase, MissingRequiredAttributesNameElementAttributeAndLine)
{
    // The bitmap element stands on the third line, which gives the row in the messages. An empty
    // default makes a string attribute required. For the integer reader, number="" and tag="x"
    // count as missing too. Messages are compared letter by letter, including "row 3" from the
    // string reader and "row3" from the integer reader.
    const ParsedElement element("<screens>\n\n  <bitmap tag=\"x\" number=\"\"/>\n</screens>");
    const TiXmlElement& bitmap = *(*element).FirstChildElement("bitmap");

    EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetStringAttribute(bitmap, "file", ""); }),
              "bitmap node has no file attribute in row 3");
    EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetIntAttribute(bitmap, "x"); }),
              "bitmap node has no x attribute in row3");
    EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetIntAttribute(bitmap, "number"); }),
              "bitmap node has no number attribute in row3");
    EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetIntAttribute(bitmap, "tag"); }),
              "bitmap node has no tag attribute in row3");
}

// A value and what each integer reader makes of it; nothing means "not an integer".
struct IntCase
{
    const char* value;
    std::optional<std::int32_t> expected;
};
// Leading blanks and one sign are accepted, and reading ends at the first character that is not a
// digit, so 3.75 gives 3 and 1,500 gives 1. A number outside the 32-bit range counts as no integer
// at all: 2147483647 is read, 2147483648 is refused rather than clamped.
const IntCase kIntCases[] = {
    {"12", 12},
    {"0", 0},
    {"-7", -7},
    {"+5", 5},
    {"  42", 42},
    {"12px", 12},
    {"3.75", 3},
    {"1,500", 1},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"-", std::nullopt},
    {"- 5", std::nullopt},
    {"+-5", std::nullopt},
    {"x12", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
};

// Runs one value through the three readers. GetIntAttribute throws when there is no integer, while
// the other two fall back to their default. -99 is not an expected value in the table, so a wrong
// fallback shows up.
void ExpectIntegerReaders(const IntCase& c)
{
    const ParsedElement element = Item(c.value);
    const std::string row1 = "item node has no value attribute in row1";
    if (c.expected) {
        EXPECT_EQ(TXMLScriptParserBase::GetIntAttribute(*element, "value"), *c.expected) << c.value;
        EXPECT_EQ(ReadIntAttribute(*element, "value", -99), *c.expected) << c.value;
        EXPECT_EQ(ReadFloatAttribute(*element, "value", -99.0f), static_cast<float>(*c.expected) * 0.001f) << c.value;
    } else {
        EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetIntAttribute(*element, "value"); }), row1) << c.value;
        EXPECT_EQ(ReadIntAttribute(*element, "value", -99), -99) << c.value;
        EXPECT_EQ(ReadFloatAttribute(*element, "value", 2.5f), 2.5f) << c.value;
    }
}

TEST(XMLScriptParserBase, IntegerReadersTakeTheLeadingInteger)
{
    for (const IntCase& c : kIntCases)
        ExpectIntegerReaders(c);
}

TEST(XMLScriptParserBase, FloatAttributesAreThousandths)
{
    const ParsedElement element("<sprite sizefactor=\"1500\" endvalue=\"-250\" defaultduration=\"0\"/>");
    EXPECT_FLOAT_EQ(ReadFloatAttribute(*element, "sizefactor", 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(ReadFloatAttribute(*element, "endvalue", 0.0f), -0.25f);
    EXPECT_EQ(ReadFloatAttribute(*element, "defaultduration", 7.0f), 0.0f);
    // The default is not scaled.
    EXPECT_EQ(ReadFloatAttribute(*element, "missing", 1500.0f), 1500.0f);
    EXPECT_EQ(ReadIntAttribute(*element, "missing", 17), 17);
}

bool HasDecimalComma(locale_t locale)
{
    return std::string(nl_langinfo_l(RADIXCHAR, locale)) == ",";
}

// Runs a program with arguments and waits for it; true when it ran and ended with status 0.
bool RunAndWait(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the child go nowhere, so its messages do not mix with the test
    // report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
}

// A numeric locale whose decimal separator is ",": an installed one, or else one made for the test
// in the folder (only its LC_NUMERIC matters; localedef reports the other categories as missing).
locale_t CommaDecimalLocale(const std::string& folder)
{
    // newlocale gives null for a name that is not installed. The caller owns the locale that is
    // returned, so a rejected candidate is freed here.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
        if (locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr))) {
            if (HasDecimalComma(locale))
                return locale;
            freelocale(locale);
        }
    }
    const std::string source = folder + "comma.def";
    WriteStringToFile("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                      "END LC_NUMERIC\n",
                      source);
    // -c makes localedef write its output despite the warnings about the categories left out. The
    // result is not looked at, because the newlocale call below shows whether a usable locale came
    // out.
    RunAndWait({"localedef", "-c", "-f", "ANSI_X3.4-1968", "-i", source, folder + "xx_COMMA"});
    // The C library searches LOCPATH for locale names, so it must point to the folder before
    // newlocale is called.
    const testsupport::ScopedEnvironment localePath("LOCPATH", folder);
    locale_t locale = newlocale(LC_NUMERIC_MASK, "xx_COMMA", static_cast<locale_t>(nullptr));
    if (locale && !HasDecimalComma(locale)) {
        freelocale(locale);
        locale = static_cast<locale_t>(nullptr);
    }
    return locale;
}

TEST(XMLScriptParserBase, NumbersDoNotDependOnTheNumericLocale)
{
    const testsupport::TempFolder folder("xmllocale");
    const locale_t comma = CommaDecimalLocale(folder.Path());
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no locale with a decimal comma is installed (tried de_DE, fr_FR, nl_NL) and localedef "
                        "could not make one";
    // This thread reads numbers in that locale until the end of the test.
    struct ThreadLocale
    {
        locale_t locale;
        locale_t previous;
        // The thread has to leave the locale before it is freed. A destructor does this because
        // ASSERT_EQ below returns from the test early when it fails.
        ~ThreadLocale()
        {
            uselocale(previous);
            freelocale(locale);
        }
    } const inUse{comma, uselocale(comma)};
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    for (const IntCase& c : kIntCases)
        ExpectIntegerReaders(c);
    // The list is split at commas, the very character that is the decimal separator here. 1,2,3,4
    // gives the edges 1, 2, 1+3=4 and 2+4=6.
    const ParsedElement element("<item sizefactor=\"1500\" relcoords=\"1,2,3,4\"/>");
    EXPECT_FLOAT_EQ(ReadFloatAttribute(*element, "sizefactor", 1.0f), 1.5f);
    EXPECT_EQ(TXMLScriptParserBase::GetCoordinates(*element), (TScriptCoordinates{1, 2, 4, 6}));
}

TEST(XMLScriptParserBase, CoordinatesAreEdgesInScriptUnits)
{
    struct Case
    {
        const char* attributes;
        TScriptCoordinates expected;
    };
    // abscoords holds the four edges, relcoords a corner and a size: 10,20,30,40 becomes 10, 20,
    // 10+30=40, 20+40=60. abscoords wins unless it is -1, which counts as absent. In a short list
    // the last number fills the remaining places, an item that is no number gives 0, and a fifth
    // is ignored. Numbers and sums are clamped to the 32-bit range: 2147483000+1000 would be
    // 2147484000 and gives 2147483647.
    const Case cases[] = {
        {"abscoords=\"10,20,30,40\"", {10, 20, 30, 40}},
        {"relcoords=\"10,20,30,40\"", {10, 20, 40, 60}},
        {"abscoords=\"-1\" relcoords=\"10,20,30,40\"", {10, 20, 40, 60}},
        {"abscoords=\"1,2,3,4\" relcoords=\"10,20,30,40\"", {1, 2, 3, 4}},
        {"abscoords=\"5,6\"", {5, 6, 6, 6}},
        {"abscoords=\"5\"", {5, 5, 5, 5}},
        {"abscoords=\"5,\"", {5, 5, 5, 5}},
        {"abscoords=\" -3, +4,x,7\"", {-3, 4, 0, 7}},
        {"abscoords=\"1,2,3,4,5\"", {1, 2, 3, 4}},
        {"relcoords=\"-10,-20,5,5\"", {-10, -20, -5, -15}},
        {"abscoords=\"99999999999,0,0,-99999999999\"", {2147483647, 0, 0, -2147483647 - 1}},
        {"relcoords=\"2147483000,0,1000,0\"", {2147483000, 0, 2147483647, 0}},
    };
    for (const Case& c : cases) {
        const ParsedElement element(std::string("<rect ") + c.attributes + "/>");
        EXPECT_EQ(TXMLScriptParserBase::GetCoordinates(*element), c.expected) << c.attributes;
    }
}

TEST(XMLScriptParserBase, CoordinatesNeedOneOfTheirAttributes)
{
    for (const char* xml : {"<rect/>", "<rect abscoords=\"-1\"/>", "<rect abscoords=\"-1\" relcoords=\"-1\"/>"}) {
        const ParsedElement element(xml);
        EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetCoordinates(*element); }),
                  "neither abscoords nor relcoords attribute found")
            << xml;
    }
}

class LoadScriptTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.Path() + name;
        EXPECT_TRUE(WriteStringToFile(text, path));
        return path;
    }
    static std::string RootName(const TXMLScriptParserBase& reader)
    {
        return reader.GetCurrentDocument()->RootElement()->ValueStr();
    }

    testsupport::TempFolder m_folder{"xmlscript"};
};

TEST_F(LoadScriptTest, ParsesEachPathOnceUnlessAFreshParseIsAsked)
{
    TXMLScriptParserBase reader;
    EXPECT_EQ(reader.GetCurrentDocument(), nullptr);
    const std::string path = Write("screens.kss", "<first/>");

    reader.LoadScript(path);
    ASSERT_NE(reader.GetCurrentDocument(), nullptr);
    EXPECT_EQ(reader.GetCurrentScriptPath(), path);
    // Holding the shared pointer keeps the first document alive, and with it firstRoot, once the
    // reader has moved on to a newer one.
    const std::shared_ptr<TiXmlDocument> firstDocument = reader.GetCurrentDocument();
    const TiXmlElement* firstRoot = firstDocument->RootElement();

    Write("screens.kss", "<second/>");
    reader.LoadScript(path);
    EXPECT_EQ(reader.GetCurrentDocument(), firstDocument);
    EXPECT_EQ(RootName(reader), "first");

    reader.LoadScript(path, true);
    EXPECT_NE(reader.GetCurrentDocument(), firstDocument);
    EXPECT_EQ(RootName(reader), "second");
    // The earlier document lives on with its holders.
    EXPECT_EQ(firstRoot->ValueStr(), "first");

    // The new document is the cached one now; other paths are cached beside it.
    const std::string other = Write("other.krc", "<other/>");
    reader.LoadScript(other);
    EXPECT_EQ(RootName(reader), "other");
    EXPECT_EQ(reader.GetCurrentScriptPath(), other);
    reader.LoadScript(path);
    EXPECT_EQ(RootName(reader), "second");
}

TEST_F(LoadScriptTest, ElementRowsAreOneBasedLines)
{
    TXMLScriptParserBase reader;
    // The declaration is row 1 and the second level row 5; each \r\n pair has to count as one line
    // break.
    reader.LoadScript(Write("rows.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<levels>\r\n"
                                        "  <level/>\r\n\r\n  <level name=\"x\"/>\r\n</levels>\r\n"));
    const TiXmlElement* second = reader.GetCurrentDocument()->RootElement()->FirstChildElement()->NextSiblingElement();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ParseErrorOf([&] { TXMLScriptParserBase::GetStringAttribute(*second, "file", ""); }),
              "level node has no file attribute in row 5");
}

TEST_F(LoadScriptTest, Windows1252BytesPassThroughUnchanged)
{
    TXMLScriptParserBase reader;
    // &#233; has to become the single byte 0xE9 rather than a UTF-8 pair, and &amp;ouml; becomes
    // 0xF6 in two stages. \x65 is the letter e, written so that it does not run into \xDF.
    reader.LoadScript(Write("latin.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                                         "<t text=\"Gr\xFC\xDF\x65 \x80 &#233; &amp;ouml;\"/>\n"));
    EXPECT_EQ(TXMLScriptParserBase::GetStringAttribute(*reader.GetCurrentDocument()->RootElement(), "text", ""),
              "Gr\xFC\xDF"
              "e \x80 \xE9 \xF6");
}

TEST_F(LoadScriptTest, UnreadableScriptsRaiseTheFatalErrorAndLeaveNoDocument)
{
    struct Case
    {
        const char* name;
        const char* text; // nothing: not written
        std::string reason;
    };
    // {path} stands for the full path, known only at run time. Row 0 appears where no place in the
    // text can be named; the unclosed b is noticed at the end tag in row 3.
    const Case cases[] = {
        {"broken.xml", "<a>\n<b x=\"1\">\n</a>\n", "Error in row 3 of {path}: Error reading end tag."},
        {"empty.xml", "", "Error in row 0 of {path}: Error document empty."},
        {"missing.xml", nullptr, "Error in row 0 of {path}: Failed to open file"},
        // A folder where a script should be must not reach the parser's file sizing.
        {"", nullptr, "Error in row 0 of {path}: Failed to open file"},
    };
    for (const Case& c : cases) {
        // An empty text is still written and gives an empty file; only a null text skips the
        // writing. The empty name leaves the folder itself as the path.
        const std::string path = c.text ? Write(c.name, c.text) : m_folder.Path() + c.name;
        TXMLScriptParserBase reader;
        // A good script is loaded first, so the null document below shows that a failed load drops
        // the earlier one. The path, in contrast, moves on to the script that failed.
        reader.LoadScript(Write("good.xml", "<good/>"));
        std::string expected = "Fatal error: Could not load xml script. " + c.reason;
        expected.replace(expected.find("{path}"), 6, path);
        EXPECT_EQ(FatalErrorOf([&] { reader.LoadScript(path); }), expected) << path;
        EXPECT_EQ(reader.GetCurrentDocument(), nullptr) << path;
        EXPECT_EQ(reader.GetCurrentScriptPath(), path);

        // Nothing was cached: once the file is mended it is read.
        if (!path.ends_with("/")) {
            // The folder case is left out, since no file can be written at a path that ends in a
            // slash. LoadScript is not asked for a fresh parse here, so a remembered failure would
            // show.
            Write(c.name, "<mended/>");
            reader.LoadScript(path);
            EXPECT_EQ(RootName(reader), "mended") << path;
        }
    }
}

} // namespace
