/*
 * Runs resource scripts through TScriptParser and checks what comes out at its hooks. A test
 * writes test.krc into a temporary folder and parses it; a recording subclass turns each hook call
 * into one line of text, with the values as the parser hands them over after applying defaults,
 * scale and rounding. The tests then compare these lines, the last error or the parser's counters.
 * One parser serves all parses of a test, so its scale, hooks and recorded calls carry over from
 * case to case unless they are set again. The last tests add a progress bar and check how often it
 * is redrawn and which part of it is filled.
 */
#include "engine/resources/ScriptParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResManager.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/TempFolder.h"

using GFX::TBlitMode;
using GFX::TScriptCoordinates;
using GFX::TScriptParser;

namespace {

// The overloads for single types must stand before Call: for built-in types and std::string the
// compiler finds only those already declared where the template is defined.
std::string Text(const std::string& s)
{
    return s;
}
std::string Text(bool b)
{
    return b ? "true" : "false";
}
// Three decimals give the expected lines a fixed form: 0.6 reads "0.600" whatever the last bits of
// the float are.
std::string Text(float f)
{
    return FloatToString(f, 3);
}
std::string Text(TBlitMode mode)
{
    return GFX::GetBlitModeWord(mode);
}
// Takes the integer types. Without it an int16_t would fit bool and float equally well and not
// compile. A string literal would land here too and fail, so arguments are passed as std::string.
template <typename T> std::string Text(T value)
{
    return std::to_string(value);
}

// Joins the hook's name and arguments with blanks.
template <typename... Args> std::string Call(const std::string& hook, const Args&... args)
{
    // The arguments are appended from left to right. An empty text still gets its blank and so
    // shows as two blanks in a row.
    std::string line = hook;
    ((line += " " + Text(args)), ...);
    return line;
}

// Records every hook call as one line; the rebuild hook answers as told.
class TRecordingParser : public TScriptParser
{
public:
    using TScriptParser::TScriptParser;

    // In the order of the calls, over all parses. Nothing here clears it, so a test with several
    // cases does that itself before each parse.
    std::vector<std::string> calls;
    // The whole records, because the line in calls shows only some of their fields.
    std::vector<TGlyphRecord> glyphs;
    std::vector<std::string> traces;
    // Counts the errors that were passed on to the rebuild hook; a parse without errors leaves it
    // alone.
    int rebuilds = 0;
    // With rebuilding allowed, this answer becomes the result of ParseScript after an error.
    bool rebuildResult = false;
    // Thrown by the string-map hook, to see how unknown exceptions are reported.
    bool throwForeignException = false;

protected:
    void Trace(const std::string& text) override { traces.push_back(text); }
    void ProcessJPGDIBResNode(const std::string& fileName, int16_t depth, const std::string& alphaName,
                              int32_t priority, TBlitMode mode, const std::string& resourceName) override
    {
        calls.push_back(Call("jpgdib", fileName, depth, alphaName, priority, mode, resourceName));
    }
    // Animations and transformed pictures arrive as raw elements, not as parsed values. Attribute
    // gives a null pointer for a missing name, so each such element in these scripts needs one.
    void ProcessBMPAnimationNode(const TiXmlElement& element) override
    {
        calls.push_back(Call("bmpanimation", *element.Attribute(std::string("name"))));
    }
    void ProcessGIFAnimationNode(const TiXmlElement& element) override
    {
        calls.push_back(Call("gifanimation", *element.Attribute(std::string("name"))));
    }
    void ProcessTransformAnimationNode(const TiXmlElement& element) override
    {
        calls.push_back(Call("transformanimation", *element.Attribute(std::string("name"))));
    }
    void ProcessTransformedDIBResNode(const TiXmlElement& element) override
    {
        calls.push_back(Call("transformedres", *element.Attribute(std::string("name"))));
    }
    // Recorded twice: as a line, to show its place among the other calls, and as a whole record
    // for the fields the line leaves out.
    void ProcessFontCharacter(const TGlyphRecord& glyph) override
    {
        glyphs.push_back(glyph);
        calls.push_back(Call("glyph", glyph.fontName, int(glyph.character), glyph.rect[0], glyph.rect[1], glyph.rect[2],
                             glyph.rect[3], glyph.xAdvance));
    }
    void ProcessFontResNode(const std::string& fontName, float lineSpacing, float emptyLineSpacing, float lineHeight,
                            bool replace) override
    {
        calls.push_back(Call("font", fontName, lineSpacing, emptyLineSpacing, lineHeight, replace));
    }
    void ProcessKerning(const std::string& fontName, bool strong, int32_t first, int32_t second, int32_t amount,
                        float sizeFactor) override
    {
        calls.push_back(Call("kerning", fontName, strong, first, second, amount, sizeFactor));
    }
    // The brackets make a name visible that is empty or a single blank; the default name is such a
    // blank.
    void ProcessJPGAlphaNode(const std::string& fileName, int32_t priority, const std::string& resourceName) override
    {
        calls.push_back(Call("alpha", fileName, priority, "[" + resourceName + "]"));
    }
    void ProcessStringMapEntry(const std::string& key, const std::string& value) override
    {
        // Thrown before anything is recorded, and of a standard type, so the parser meets an
        // exception that is not one of the game's own.
        if (throwForeignException)
            throw std::runtime_error("not one of ours");
        calls.push_back(Call("string", key, value));
    }
    void ProcessIntMapEntry(const std::string& key, const std::string& valueText) override
    {
        calls.push_back(Call("int", key, valueText));
    }
    void ProcessCollectionItem(const TScriptCoordinates& rect, const std::string& itemName, int32_t priority,
                               TBlitMode mode, bool accurate, float scale) override
    {
        calls.push_back(Call("item", itemName, rect[0], rect[1], rect[2], rect[3], priority, mode, accurate, scale));
    }
    void ProcessAlias(const std::string& resourceName, const std::string& alternativeName) override
    {
        calls.push_back(Call("alias", resourceName, alternativeName));
    }
    // In brackets because a font may name an empty alpha sheet, which then reads "[]".
    void SetAlphaExtractionSource(const std::string& fileName, float factor) override
    {
        calls.push_back(Call("alphasheet", "[" + fileName + "]", factor));
    }
    void SetColorExtractionSource(const std::string& fileName, float factor) override
    {
        calls.push_back(Call("colorsheet", fileName, factor));
    }
    void RenameResource(const std::string& oldName, const std::string& newName) override
    {
        calls.push_back(Call("rename", oldName, newName));
    }
    // Reached only when a parse fails and the caller allowed a rebuild. Nothing is rebuilt here;
    // the call is counted and answered as the test chose.
    bool RebuildScript() override
    {
        ++rebuilds;
        return rebuildResult;
    }
};

class ScriptParserTest : public ::testing::Test
{
protected:
    // Writes test.krc: the body inside <kscript> starts on row 2.
    void WriteScript(const std::string& body, const std::string& rootAttributes = "")
    {
        // The root element takes row 1 with its line break, so a body without line breaks lies
        // wholly in row 2 and each break in it adds one.
        WriteRaw("<kscript" + rootAttributes + ">\n" + body + "\n</kscript>\n");
    }
    // Binary mode keeps the line breaks as written. The stream is a temporary, so the file is
    // complete and closed at the end of the statement, before a parse reads it.
    void WriteRaw(const std::string& text) { std::ofstream(folder.Path() + "test.krc", std::ios::binary) << text; }
    // Parses test.krc; on an error the recorder's rebuild hook answers (false by default).
    bool Parse() { return parser.ParseScript("test.krc", true, true); }

    // Must be declared before the parser, which takes its path during construction; members are
    // built in this order and destroyed in reverse.
    testsupport::TempFolder folder{"scriptparser"};
    TRecordingParser parser{folder.Path()};
};

TEST_F(ScriptParserTest, EveryElementReachesItsHookInScriptOrder)
{
    // The elements dib8toalpha16 and singlecharfontres are accepted and skipped with whatever they
    // contain: they lead to no call and no error, although their children are unknown tags.
    WriteScript("<jpgtoalpha16><alpha name=\"mask.png\" resname=\"m\" priority=\"high\"/></jpgtoalpha16>\n"
                "<jpgtodib><jpgres name=\"stone.jpg\" alpha=\"m\" blitmode=\"additive\" priority=\"low\" "
                "resname=\"stone\"/></jpgtodib>\n"
                "<dib8toalpha16><whatever/></dib8toalpha16>\n"
                "<animations><bmpanimation name=\"a1\"/><gifanimation name=\"a2\"/>"
                "<transformanimation name=\"a3\"/></animations>\n"
                "<transformeddib><transformedres name=\"t1\"/></transformeddib>\n"
                "<singlecharfontres name=\"old\"><anything/></singlecharfontres>\n"
                "<stringmap><string key=\"k\" value=\"v w\"/></stringmap>\n"
                "<intmap><int key=\"n\" value=\"12\"/></intmap>\n"
                "<aliases><alias altname=\"rock\" source=\"stone\"/></aliases>\n"
                "<imagessubdir directory=\"sub\"/>\n"
                "<renameresource from=\"stone\" to=\"pebble\"/>");
    ASSERT_TRUE(Parse());
    // Words have become numbers: priority "high" is 2 and "low" is 0. The 32 of the picture is the
    // depth used when the script gives none.
    const std::vector<std::string> expected = {
        "alpha mask.png 2 [m]",  "jpgdib stone.jpg 32 m 0 additive stone",
        "bmpanimation a1",       "gifanimation a2",
        "transformanimation a3", "transformedres t1",
        "string k v w",          "int n 12",
        "alias stone rock",      "rename stone pebble",
    };
    EXPECT_EQ(parser.calls, expected);
    // Leads to no hook call: the parser keeps the folder itself and adds the closing slash.
    EXPECT_EQ(parser.GetImagesSubFolder(), "sub/");
    EXPECT_EQ(parser.rebuilds, 0);
    EXPECT_EQ(parser.traces[0], "jpgalpha: mask.png");
    // The alias is the last trace although a subfolder and a renaming follow it, so those two
    // leave none.
    EXPECT_EQ(parser.traces.back(), "Alias: stone aliased to rock");
}

// Texts of the scripts that cannot be parsed, as the report gives them.
TEST_F(ScriptParserTest, MalformedScriptsAreReportedWithTheirText)
{
    struct Case
    {
        const char* body;
        // Errors at elements directly below the root end in "row -1", those at their children in
        // the real row. A missing attribute is also reported with its row inside the text, which
        // is why some messages hold two rows. The texts are compared to the letter.
        const char* message;
    };
    // Words are matched with their case: JPGTODIB and Additive are refused although the lower-case
    // forms are known.
    const Case cases[] = {
        {"<bogus/>", "Unexpected Element Type with value bogus at row -1"},
        {"<JPGTODIB/>", "Unexpected Element Type with value JPGTODIB at row -1"},
        {"<jpgtoalpha16><jpgres name=\"a\"/></jpgtoalpha16>",
         "Unexpected tag found when parsing JPEG Alpha Resources: jpgres at row 2"},
        {"<jpgtodib><alpha name=\"a\"/></jpgtodib>",
         "unexpected tag found when parsing JPEG DIB Resources: alpha at row 2"},
        {"<animations><anim/></animations>", "Unexpected Tag found while parsing Animations: anim at row 2"},
        {"<transformeddib><res/></transformeddib>",
         "Unexpected Tag found while parsing TransformedDIBRes: res at row 2"},
        {"<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"10\"><glyph/></fontres>",
         "unexpected tag +glyph+ found when parsing characters for font F: glyph at row 2"},
        {"<dibcollection name=\"C\" dibres=\"c.png\"><item/></dibcollection>",
         "unexpected tag found when parsing characters for collection C: item at row 2"},
        {"<stringmap><int key=\"a\" value=\"b\"/></stringmap>",
         "unexpected tag found when parsing stringmap: int at row 2"},
        {"<intmap><string key=\"a\" value=\"b\"/></intmap>",
         "unexpected tag found when parsing intmap: string at row 2"},
        {"<aliases><name/></aliases>", "Unexpected tag name found when parsing aliases at row 2"},
        {"<jpgtodib>\n<jpgres name=\"a\" blitmode=\"Additive\"/></jpgtodib>",
         "Could not parse blit mode Additive in TTScriptParser::ParsingJPGDIBResState::ParseBlitMode at row 3"},
        {"<jpgtodib><jpgres name=\"a\" priority=\"top\"/></jpgtodib>",
         "Unknown priority value of top encountered at row 2"},
        {"<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"10\" type=\"bold\"/>",
         "Invalid char formatting type: bold at row -1"},
        {"<jpgtodib><jpgres alpha=\"x\"/></jpgtodib>", "jpgres node has no name attribute in row 2 at row 2"},
        {"<fontres name=\"F\" dibres=\"f.png\" lineheight=\"10\"/>",
         "fontres node has no alphares attribute in row 2 at row -1"},
        {"<fontres name=\"F\" dibres=\"f.png\" alphares=\"\"/>",
         "fontres node has no lineheight attribute in row2 at row -1"},
        {"<aliases><alias altname=\"x\"/></aliases>", "alias node has no source attribute in row 2 at row 2"},
        {"<imagessubdir/>", "imagessubdir node has no directory attribute in row 2 at row -1"},
        {"<renameresource from=\"a\"/>", "renameresource node has no to attribute in row 2 at row -1"},
        {"<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"10\">\n"
         "<char id=\"256\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" xoffset=\"0\" yoffset=\"0\" xadvance=\"1\"/>"
         "</fontres>",
         "char node has id 256 outside 0..255 in row 3 at row 3"},
        {"<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"10\">\n"
         "<kerning first=\"65\" second=\"-1\" amount=\"2\"/></fontres>",
         "kerning node has second -1 outside 0..255 in row 3 at row 3"},
        {"<dibcollection name=\"C\" dibres=\"c.png\"><dibcollectionitem name=\"i\"/></dibcollection>",
         "neither abscoords nor relcoords attribute found at row 2"},
    };
    for (const Case& c : cases) {
        // The parser is shared by all cases, so the count starts again for each one; exactly one
        // rebuild is asked for per broken script.
        parser.rebuilds = 0;
        WriteScript(c.body);
        EXPECT_FALSE(Parse()) << c.body;
        EXPECT_EQ(parser.rebuilds, 1) << c.body;
        EXPECT_EQ(parser.GetLastError(), std::string(c.message) + " of resource script test.krc") << c.body;
    }
}

TEST_F(ScriptParserTest, ScriptsThatAreNoResourceScriptsAreReported)
{
    struct Case
    {
        const char* file; // written as test.krc; nullptr: no file at all
        const char* message;
    };
    // Kept in a variable that outlives the table, because the case stores only a pointer to its
    // characters.
    const std::string missing = "Invalid resource script name: " + folder.Path() + "test.krc, file not found!";
    const Case cases[] = {
        {"<script><jpgtodib/></script>", "First element in script was not an kscript element"},
        {"<?xml version=\"1.0\"?>\n<!-- comment -->\n<other/>", "First element in script was not an kscript element"},
        {nullptr, missing.c_str()},
    };
    for (const Case& c : cases) {
        // Without this the case that has no file would find the one written by the case before.
        std::remove((folder.Path() + "test.krc").c_str());
        if (c.file != nullptr)
            WriteRaw(c.file);
        EXPECT_FALSE(Parse());
        // No element has been entered yet in these cases, so the row stays at -1.
        EXPECT_EQ(parser.GetLastError(), std::string(c.message) + " at row -1 of resource script test.krc");
    }
}

TEST_F(ScriptParserTest, AForeignExceptionIsReportedAsUnknown)
{
    // The line break after the opening tag puts the string entry in row 3, the row the report must
    // give.
    WriteScript("<stringmap>\n<string key=\"a\" value=\"b\"/></stringmap>");
    parser.throwForeignException = true;
    EXPECT_FALSE(Parse());
    // Neither the exception's own text nor the script's name appears, unlike in the reports of the
    // parser's own errors.
    EXPECT_EQ(parser.GetLastError(), "E101: Unknown Graphics extraction exception at row 3");
}

TEST_F(ScriptParserTest, TheRebuildHookDecidesTheResult)
{
    // The script is broken, so a true result can only come from the hook's answer.
    WriteScript("<bogus/>");
    parser.rebuildResult = true;
    EXPECT_TRUE(Parse());
    EXPECT_EQ(parser.rebuilds, 1);
}

// Without the rebuild, an error tells the player, logs the reason and ends the game: the exception
// reaches the program's top, which shuts down in order (saving what the player has) and fails.
TEST_F(ScriptParserTest, AnErrorWithoutRebuildTellsThePlayerAndEndsTheGame)
{
    WriteScript("<bogus/>");
    const std::string logFolder = folder.Path() + "log/";
    std::filesystem::create_directories(logFolder);
    const std::string expectedBox =
        "Fatal Error: Unexpected Element Type with value bogus at row -1 of resource script test.krc\r\n\r\n"
        "A critical error occurred while trying to load the graphics. Please try again. If this should "
        "not help, try uninstalling the game and installing the latest version from " +
        std::string(GFX::TResManager::kDefaultMakerWebAddress);
    // Set up before the parse, so that the message box is recorded for the checks below.
    testsupport::TRecordedMessageBoxes boxes;
    {
        // The log lives only in this block, so it is closed before its file is read.
        TMainLogFile log(logFolder);
        // The second argument forbids the rebuild; with true the hook would be asked and no
        // exception would come out.
        EXPECT_THROW(parser.ParseScript("test.krc", false, true), TDamagedDataException);
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "A fatal Error occurred while parsing the graphics resource script!");
    // Only the beginning is compared: the text shown may go on after the address.
    EXPECT_EQ(boxes.Shown()[0].text.rfind(expectedBox, 0), 0u) << boxes.Shown()[0].text;
    const std::string logText = LoadFileToString(logFolder + "mainlog.txt");
    EXPECT_NE(logText.find("LOADING GRAPHICS FROM " + folder.Path() +
                           "test.krc FAILED! ERROR REASON: Unexpected Element Type with value bogus at row -1 "
                           "of resource script test.krc"),
              std::string::npos);
}

TEST_F(ScriptParserTest, ValueParsersKnowTheirWords)
{
    EXPECT_EQ(TScriptParser::ParsePriority("low"), 0);
    EXPECT_EQ(TScriptParser::ParsePriority("middle"), 1);
    EXPECT_EQ(TScriptParser::ParsePriority("high"), 2);
    EXPECT_EQ(TScriptParser::ParsePlayMode("playonce"), 0);
    EXPECT_EQ(TScriptParser::ParsePlayMode("playoncebackwards"), 1);
    EXPECT_EQ(TScriptParser::ParsePlayMode("repeatascending"), 2);
    EXPECT_EQ(TScriptParser::ParsePlayMode("repeatbackforth"), 3);
    EXPECT_TRUE(TScriptParser::ParseExtractionMode("accurate"));
    // Every word here other than "accurate" gives false without an error, while an unknown play
    // mode below throws.
    EXPECT_FALSE(TScriptParser::ParseExtractionMode("Accurate"));
    EXPECT_FALSE(TScriptParser::ParseExtractionMode(""));
    try {
        // Caught by hand rather than with EXPECT_THROW, because the message is checked too. The
        // line after the call is reached only if nothing was thrown.
        TScriptParser::ParsePlayMode("loop");
        ADD_FAILURE() << "no exception";
    } catch (const ParseException& error) {
        EXPECT_EQ(error.GetMessage(), "invalid playmode loop");
    }
}

TEST_F(ScriptParserTest, RoundingIsSymmetricAroundZero)
{
    struct Case
    {
        float value;
        int32_t rounded;
    };
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A value beyond the
    // 32-bit range, such as 1e12, stops at INT32_MAX.
    const Case cases[] = {{2.5f, 3}, {2.49f, 2}, {-2.5f, -3}, {-2.49f, -2}, {-7.0f, -7}, {0.0f, 0}, {1e12f, INT32_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(TScriptParser::RoundToInt(c.value), c.rounded) << c.value;
}

TEST_F(ScriptParserTest, ResourceNamesDefaultToTheFileOrABlank)
{
    WriteScript("<jpgtoalpha16><alpha name=\"mask.png\"/></jpgtoalpha16>\n"
                "<jpgtodib><jpgres name=\"stone.jpg\"/></jpgtodib>");
    ASSERT_TRUE(Parse());
    // The two kinds differ in their default name: a single blank for an alpha mask, the file name
    // for a picture. Both get the middle priority 1. The two blanks before that 1 in the second
    // line are the empty alpha name.
    const std::vector<std::string> expected = {"alpha mask.png 1 [ ]", "jpgdib stone.jpg 32  1 normal stone.jpg"};
    EXPECT_EQ(parser.calls, expected);
}

TEST_F(ScriptParserTest, FontAttributesAndTheirDefaults)
{
    struct Case
    {
        const char* attributes;
        float scale;
        const char* font;
        const char* colorSheet;
        const char* alphaSheet;
    };
    // In the last case the factor of 0.5 still applies to the font's own measures, 100 to 50 and
    // 20 to 10, while both sheets stay at 1.000. In the third the line height follows as well: 20
    // × 0.6 = 12.
    const Case cases[] = {
        // "emptylinespacing" follows "linespacing"; both absent give 100.
        {"lineheight=\"20\"", 1.0f, "font F 100.000 100.000 20.000 true", "colorsheet f.png 1.000",
         "alphasheet [] 1.000"},
        {"lineheight=\"20\" linespacing=\"90\"", 1.0f, "font F 90.000 90.000 20.000 true", "colorsheet f.png 1.000",
         "alphasheet [] 1.000"},
        // 750 thousandths at a script scale of 0.8: f = 0.6, for the sheets and the spacings.
        {"lineheight=\"20\" linespacing=\"100\" emptylinespacing=\"50\" sizefactor=\"750\" "
         "replacespecialcharacters=\"0\"",
         0.8f, "font F 60.000 30.000 12.000 false", "colorsheet f.png 0.600", "alphasheet [] 0.600"},
        // Accurate fonts are cut from sheets at their own size.
        {"lineheight=\"20\" sizefactor=\"500\" extractionmode=\"accurate\"", 1.0f, "font F 50.000 50.000 10.000 true",
         "colorsheet f.png 1.000", "alphasheet [] 1.000"},
    };
    for (const Case& c : cases) {
        parser.calls.clear();
        // Set for every case, since the parser would otherwise keep the scale of the case before.
        parser.SetScale(c.scale);
        WriteScript(std::string("<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" ") + c.attributes + "/>");
        ASSERT_TRUE(Parse()) << parser.GetLastError();
        // The order is part of the check: the font is announced before its colour sheet and its
        // alpha sheet.
        const std::vector<std::string> expected = {c.font, c.colorSheet, c.alphaSheet};
        EXPECT_EQ(parser.calls, expected) << c.attributes;
    }
}

TEST_F(ScriptParserTest, GlyphsAndKerningOfAFont)
{
    parser.SetScale(0.8f);
    WriteScript("<fontres name=\"F\" dibres=\"f.png\" alphares=\"fa.png\" lineheight=\"20\" sizefactor=\"625\" "
                "xspacing=\"2\" type=\"strong\" priority=\"high\">\n"
                "<char id=\"65\" x=\"10\" y=\"20\" width=\"0\" height=\"8\" xoffset=\"1\" yoffset=\"-1\" "
                "xadvance=\"7\"/>\n"
                "<fontchar name=\"Abc\" abscoords=\"10,20,30,40\"/>\n"
                "<kerning first=\"65\" second=\"66\" amount=\"3\"/>\n"
                "<kerning first=\"65\" second=\"67\" amount=\"-3\"/>\n"
                "</fontres>");
    ASSERT_TRUE(Parse()) << parser.GetLastError();
    // f = 0.625 × 0.8 = 0.5: coordinates halved and rounded, width 0 raised to 1.
    ASSERT_EQ(parser.glyphs.size(), 2u);
    // The rectangle holds left, top, right and bottom. x 10 and y 20 become 5 and 10, the width
    // raised to 1 gives a right edge of 6, and the height of 8 becomes 4 and gives a bottom of 14.
    const auto& c = parser.glyphs[0];
    EXPECT_EQ(c.rect, (TScriptCoordinates{5, 10, 6, 14}));
    // Character codes are moved by 128 and wrap at 256, so 65 becomes 193.
    EXPECT_EQ(c.character, (65 + 128) % 256);
    // The advance of 7 plus the font's xspacing of 2, without the factor of 0.5.
    EXPECT_EQ(c.xAdvance, 9);
    EXPECT_EQ(c.xOffset, 1);
    EXPECT_EQ(c.yOffset, -1);
    EXPECT_TRUE(c.strong);
    EXPECT_EQ(c.priority, 2);
    // The factor travels with the record, so the hook learns the size at which the glyph is
    // wanted.
    EXPECT_FLOAT_EQ(c.sizeFactor, 0.5f);
    EXPECT_FALSE(c.accurate);
    EXPECT_EQ(c.alphaSheet, "fa.png");
    // Only the first character of the name counts; the rectangle follows the resized sheet.
    const auto& fc = parser.glyphs[1];
    EXPECT_EQ(fc.character, (65 + 128) % 256);
    // The four numbers of abscoords are edges, each halved on its own: 10, 20, 30, 40 give 5, 10,
    // 15, 20.
    EXPECT_EQ(fc.rect, (TScriptCoordinates{5, 10, 15, 20}));
    // A fontchar here states no advance, and the font's xspacing of 2 is not put in its place.
    EXPECT_EQ(fc.xAdvance, 0);
    // 3 × 0.5 and −3 × 0.5 truncate toward zero.
    EXPECT_EQ(parser.calls[parser.calls.size() - 2], "kerning F true 193 194 1 0.500");
    // Both characters of a pair are moved by 128 like the glyphs, 65 to 193 and 67 to 195, so that
    // they match the codes the glyphs are recorded under.
    EXPECT_EQ(parser.calls.back(), "kerning F true 193 195 -1 0.500");
    // A char element is traced with its number, a fontchar with its full name, even though only
    // the first letter of that name is used.
    EXPECT_EQ(parser.traces[0], "fontcharacter: F id 65");
    EXPECT_EQ(parser.traces[1], "fontcharacter: F char Abc");
}

TEST_F(ScriptParserTest, AccurateFontsKeepTheirCoordinates)
{
    WriteScript("<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"20\" sizefactor=\"500\" "
                "extractionmode=\"accurate\">\n"
                "<char id=\"200\" x=\"10\" y=\"21\" width=\"5\" height=\"7\" xoffset=\"0\" yoffset=\"0\" "
                "xadvance=\"6\"/>\n"
                "<fontchar name=\"x\" relcoords=\"3,4,5,6\"/>\n"
                "</fontres>");
    ASSERT_TRUE(Parse()) << parser.GetLastError();
    ASSERT_EQ(parser.glyphs.size(), 2u);
    // Despite the size factor of 500 nothing is halved: the right edge is 10 + 5 = 15 and the
    // bottom 21 + 7 = 28.
    EXPECT_EQ(parser.glyphs[0].rect, (TScriptCoordinates{10, 21, 15, 28}));
    // Here the shift wraps: 200 + 128 = 328, which leaves 72.
    EXPECT_EQ(parser.glyphs[0].character, (200 + 128) % 256);
    // relcoords gives a corner and a size, unlike the edges of abscoords: 3 + 5 = 8 and 4 + 6 =
    // 10.
    EXPECT_EQ(parser.glyphs[1].rect, (TScriptCoordinates{3, 4, 8, 10}));
    EXPECT_TRUE(parser.glyphs[1].accurate);
}

TEST_F(ScriptParserTest, CollectionItemsFollowTheScaleUnlessAccurate)
{
    struct Case
    {
        const char* mode;
        float scale;
        const char* sheets;
        const char* item;
    };
    // At 0.5 the edges 5, -5, 15 and 20 become 2.5, -2.5, 7.5 and 10, rounded away from zero to 3,
    // -3, 8 and 10. The accurate item keeps its numbers but is still told the scale of 0.5. The
    // blit mode comes from the collection, the priority from the item.
    const Case cases[] = {
        {"", 0.5f, "colorsheet c.png 0.500", "item i 3 -3 8 10 2 hardlight false 0.500"},
        {"", 1.0f, "colorsheet c.png 1.000", "item i 5 -5 15 20 2 hardlight false 1.000"},
        {" extractionmode=\"accurate\"", 0.5f, "colorsheet c.png 1.000", "item i 5 -5 15 20 2 hardlight true 0.500"},
    };
    for (const Case& c : cases) {
        parser.calls.clear();
        parser.SetScale(c.scale);
        WriteScript(std::string("<dibcollection name=\"C\" dibres=\"c.png\" alphares=\"ca.png\" "
                                "blitmode=\"hardlight\"") +
                    c.mode + "><dibcollectionitem name=\"i\" priority=\"high\" abscoords=\"5,-5,15,20\"/>" +
                    "</dibcollection>");
        ASSERT_TRUE(Parse()) << parser.GetLastError();
        // Asserted before the indexing below, which would otherwise read past the end when a call
        // is missing.
        ASSERT_EQ(parser.calls.size(), 3u);
        EXPECT_EQ(parser.calls[0], c.sheets);
        EXPECT_EQ(parser.calls[2], c.item) << c.mode << c.scale;
    }
}

TEST_F(ScriptParserTest, TheFilterComesFromTheRootOnly)
{
    struct Case
    {
        const char* rootAttributes;
        const char* body;
        int32_t filter;
    };
    // Without the attribute the filter is the same as for "best". In the last case the attribute
    // stands on a child of the root and has no effect.
    const Case cases[] = {
        {" filter_method=\"fastest\"", "", 2},
        {" filter_method=\"medium\"", "", 1},
        {" filter_method=\"best\"", "", 4},
        {"", "", 4},
        {"", "<stringmap filter_method=\"fastest\"/>", 4},
    };
    for (const Case& c : cases) {
        WriteScript(c.body, c.rootAttributes);
        ASSERT_TRUE(Parse());
        EXPECT_EQ(parser.GetResizeFilter(), c.filter) << c.rootAttributes << c.body;
    }
}

TEST_F(ScriptParserTest, ElementsAreCountedAndThePointerKeepsMoving)
{
    WriteScript("<stringmap><string key=\"a\" value=\"1\"/><string key=\"b\" value=\"2\"/></stringmap>\n"
                "<fontres name=\"F\" dibres=\"f.png\" alphares=\"\" lineheight=\"10\">"
                "<char id=\"65\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" xoffset=\"0\" yoffset=\"0\" xadvance=\"1\"/>"
                "</fontres>");
    int cursorMoves = 0;
    // The first hook is left empty, so only the pointer moves are counted. The lambda refers to a
    // local variable, so no parse may follow once the test body has ended.
    parser.SetFrameHooks({}, [&] { ++cursorMoves; });
    ASSERT_TRUE(Parse());
    // Two strings, two top-level elements; "char" children do not count.
    EXPECT_EQ(parser.GetProcessedCount(), 4);
    // Counted apart from the elements: the same script gives 3 moves and 4 elements.
    EXPECT_EQ(cursorMoves, 3);
}

// Adds a resource manager that holds a small picture named "bar". The animator of the progress bar
// is given only this name, so the picture has to be registered before a bar is made.
class ScriptParserProgressTest : public ScriptParserTest
{
protected:
    ScriptParserProgressTest()
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(4, 4, 32);
        manager.InsertResource("bar", std::move(image), true);
    }

    // The shifts are done in 64 bits, since 1 << 32 does not fit a 32-bit int. As a member with an
    // initialiser it is ready before the constructor body inserts the picture.
    GFX::TResManager manager{uint64_t(1) << 32, uint64_t(1) << 31};
};

TEST_F(ScriptParserProgressTest, TheBarStepsPerElementAndRedrawsOncePerPercent)
{
    struct Case
    {
        int32_t maximum;
        int32_t elements; // "string" children in one stringmap
        int expectedFrames;
    };
    // 99 children + the stringmap itself = 100 elements.
    const Case cases[] = {{1000, 99, 10}, {50, 99, 100}, {100, 99, 100}, {250, 99, 50}};
    // The expected frames fit one redraw per maximum / 100 elements, in whole numbers and at least
    // 1. For 1000 that is every 10th of the 100 elements, so 10 frames; for 250 every 2nd, so 50;
    // for 50 and 100 every one, so 100.
    for (const Case& c : cases) {
        std::string body = "<stringmap>";
        for (int i = 0; i < c.elements; ++i)
            body += "<string key=\"k" + std::to_string(i) + "\" value=\"v\"/>";
        WriteScript(body + "</stringmap>");
        // Made anew for each case, so no value or maximum is carried over from the bar before.
        GFX::TProgressBar bar(nullptr, 0, nullptr, std::make_unique<GFX::TDummyBlitAnimator>("bar"),
                              GFX::THotspot::TopLeft, false);
        bar.SetMaximum(c.maximum);
        bar.SetValue(0);
        int frames = 0;
        parser.SetProgressBar(&bar);
        parser.SetFrameHooks([&] { ++frames; }, {});
        ASSERT_TRUE(Parse());
        // The parser outlives the bar, which ends with this pass of the loop, so its pointer has
        // to be cleared first.
        parser.SetProgressBar(nullptr);
        EXPECT_EQ(frames, c.expectedFrames) << c.maximum;
        // One step per element, stopping at the maximum: with 50 the bar stays at 50 though 100
        // elements were read; in the other cases it reaches 100.
        EXPECT_EQ(bar.GetValue(), std::min(c.maximum, c.elements + 1)) << c.maximum;
    }
}

// The rectangles hold left, top, width and height. A horizontal bar fills from the left, a
// vertical one from the bottom up, so the vertical case has to move the top edge as well as
// shorten the height.
TEST(ProgressBarTest, TheFilledPartFollowsTheValue)
{
    struct Case
    {
        GFX::TMyRect rect;
        int32_t value;
        bool vertical;
        GFX::TMyRect filled;
    };
    // Half of the width of 200 is 100 with the left edge unchanged. A quarter of the height of 100
    // is 25, so the top moves to 20 + 100 - 25 = 95. A value of 0 gives an empty width, the full
    // 1000 the whole rectangle.
    const Case cases[] = {
        {{10, 20, 200, 30}, 500, false, {10, 20, 100, 30}},
        {{10, 20, 200, 30}, 0, false, {10, 20, 0, 30}},
        {{10, 20, 30, 100}, 250, true, {10, 95, 30, 25}},
        {{10, 20, 30, 100}, 1000, true, {10, 20, 30, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::TProgressBar::FilledPart(c.rect, c.value, 1000, c.vertical), c.filled) << c.value;
}

} // namespace
