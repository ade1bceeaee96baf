// A font script read for its metrics alone registers the fonts a build at the same scale registers,
// glyph for glyph and number for number, without a picture being made.

#include "engine/resources/FontMetricsScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ScratchRegistry.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;

namespace {

// Every number of a glyph that text layout reads.
struct TGlyphMetrics
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t xAdvance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    // The advance and offset in 64ths of a pixel, kept beside the whole-pixel values because two
    // glyphs can agree in pixels and still differ here.
    int32_t xAdvance64 = 0;
    int32_t xOffset64 = 0;
    std::map<int32_t, int32_t> kerning;
};

struct TFontMetrics
{
    int32_t lineHeight = 0;
    int32_t lineSpacing = 0;
    int32_t emptyLineSpacing = 0;
    bool replaceSpecialCharacters = false;
    // Keyed by glyph index; the map's sorted order gives equal fonts the same description.
    std::map<int32_t, TGlyphMetrics> glyphs;
    // Texts measured as a text blitter measures them: x, y, width, height.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> texts;
};

// Turns bytes into glyph indices, which are the byte values shifted by 128 and wrapped at 256: 'A'
// is 65 and becomes 193, while 0xE9 is 233 and becomes 361 % 256 = 105.
std::vector<int32_t> Codes(const std::string& text)
{
    std::vector<int32_t> codes;
    for (const char c : text)
        codes.push_back((static_cast<uint8_t>(c) + 128) % 256);
    return codes;
}

// Copies the numbers out, so the result stays usable after another font has taken the name. A
// resource that is not a font makes the reference cast throw std::bad_cast.
TFontMetrics MetricsOf(GFX::TResManager& manager, const std::string& fontName)
{
    const auto& font = dynamic_cast<const GFX::TFontResource&>(manager.GetResource(fontName, false));
    TFontMetrics metrics{font.GetLineHeight(),
                         font.GetLineSpacing(),
                         font.GetEmptyLineSpacing(),
                         font.GetReplaceSpecialCharacters(),
                         {},
                         {}};
    // Walks the whole table rather than the 256 normal indices, so strong glyphs, which sit at an
    // offset, are compared too. Empty slots are expected here, hence the quiet lookup.
    for (int32_t index = 0; index < GFX::TFontResource::kGlyphTableSize; ++index) {
        const GFX::TFontCharRes* glyph = font.FindGlyph(index, GFX::TGlyphLookup::Quiet);
        if (glyph == nullptr)
            continue;
        metrics.glyphs[index] = {glyph->GetWidth(),     glyph->GetHeight(),    glyph->GetXAdvance(),
                                 glyph->GetXOffset(),   glyph->GetYOffset(),   glyph->GetXAdvance64(),
                                 glyph->GetXOffset64(), glyph->GetKerningMap()};
    }
    // "AB" and "BA" use the two kerning pairs of font F, -5 and 3. "A\n\nB" has an empty line, so
    // the spacing of empty lines counts as well.
    for (const std::string text : {"AB", "BA", "ABBA\nBA", "A\n\nB"}) {
        const GFX::TMyRect box = font.MeasureText(Codes(text), GFX::TMyPoint(0, 0), GFX::TGlyphLookup::Quiet);
        metrics.texts.emplace_back(box.origin.x, box.origin.y, box.width, box.height);
    }
    return metrics;
}

// The metrics as text, so that a difference reads as the glyph and the number that differ.
std::string Describe(const TFontMetrics& metrics)
{
    std::string text = "line " + std::to_string(metrics.lineHeight) + " " + std::to_string(metrics.lineSpacing) + " " +
                       std::to_string(metrics.emptyLineSpacing) + " " +
                       std::to_string(metrics.replaceSpecialCharacters) + "\n";
    for (const auto& [index, glyph] : metrics.glyphs) {
        text += "glyph " + std::to_string(index) + ": " + std::to_string(glyph.width) + " x " +
                std::to_string(glyph.height) + ", advance " + std::to_string(glyph.xAdvance) + " (" +
                std::to_string(glyph.xAdvance64) + "/64), offsets " + std::to_string(glyph.xOffset) + " (" +
                std::to_string(glyph.xOffset64) + "/64) " + std::to_string(glyph.yOffset) + ", kerning";
        for (const auto& [following, amount] : glyph.kerning)
            text += " " + std::to_string(following) + ":" + std::to_string(amount);
        text += "\n";
    }
    for (const auto& [x, y, width, height] : metrics.texts)
        text += "text at " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + " x " +
                std::to_string(height) + "\n";
    return text;
}

class FontMetricsScriptTest : public BuilderFixture
{
};

// Plain, strong and accurately cut fonts; glyphs at the sheet's right and bottom edges, with an
// advance taken from the picture, negative offsets and kerning.
const char* const kFonts =
    "<imagessubdir directory=\"sheets\"/>\n"
    "<fontres name=\"F\" dibres=\"font.png\" alphares=\"fonta.png\" lineheight=\"23\" linespacing=\"110\" "
    "emptylinespacing=\"37\">\n"
    "<char id=\"65\" x=\"0\" y=\"0\" width=\"9\" height=\"13\" xoffset=\"-3\" yoffset=\"5\" xadvance=\"0\"/>\n"
    "<char id=\"66\" x=\"54\" y=\"7\" width=\"11\" height=\"8\" xoffset=\"1\" yoffset=\"-2\" xadvance=\"13\"/>\n"
    "<char id=\"67\" x=\"21\" y=\"3\" width=\"7\" height=\"12\" xoffset=\"2\" yoffset=\"3\" xadvance=\"9\"/>\n"
    "<kerning first=\"65\" second=\"66\" amount=\"-5\"/>\n"
    "<kerning first=\"66\" second=\"65\" amount=\"3\"/>\n"
    "</fontres>\n"
    "<fontres name=\"G\" dibres=\"font.png\" alphares=\"\" lineheight=\"17\" type=\"strong\" sizefactor=\"0.9\">\n"
    "<fontchar name=\"A\" abscoords=\"31,1,44,14\"/>\n"
    "<fontchar name=\"B\" abscoords=\"45,2,65,15\"/>\n"
    "</fontres>\n"
    "<fontres name=\"H\" dibres=\"font.png\" alphares=\"\" lineheight=\"19\" extractionmode=\"accurate\" "
    "xspacing=\"2\">\n"
    "<char id=\"65\" x=\"3\" y=\"1\" width=\"13\" height=\"14\" xoffset=\"1\" yoffset=\"0\" xadvance=\"12\"/>\n"
    "<char id=\"66\" x=\"60\" y=\"0\" width=\"5\" height=\"15\" xoffset=\"0\" yoffset=\"1\" xadvance=\"0\"/>\n"
    "</fontres>";

TEST_F(FontMetricsScriptTest, TheFontsReadForTheirMetricsAreTheFontsBuiltAtTheScale)
{
    std::filesystem::create_directories(dataFolder + "sheets");
    // The glyphs in kFonts are laid out for a sheet of 65 × 15. Glyph 66 of F ends exactly at its
    // corner, at 54 + 11 = 65 and 7 + 8 = 15, so a smaller sheet would put it outside.
    WriteImage(dataFolder + "sheets/font.png", 65, 15, 24);
    WriteImage(dataFolder + "sheets/fonta.png", 65, 15, 8);
    // Scales below 1 give fractional sizes, such as 9 × 0.7 = 6.3 for the width of glyph 65 in F,
    // so both ways of reading a font must round alike.
    const float scales[] = {1.0f, 0.7f, 0.5f, 0.45f, 0.343f, 0.3061234f, 0.25f, 0.2f, 0.1666f};
    int32_t number = 0;
    for (const float scale : scales) {
        SCOPED_TRACE(FloatToString(scale, 7));
        // A script of its own for each scale: the cache and the metrics read are the script's at it.
        const std::string script = "fonts" + std::to_string(number++) + ".krc";
        WriteScript(script, kFonts);
        // The scale returned must be exactly the one asked for; otherwise the fonts built and the
        // metrics read would belong to different scales.
        ASSERT_EQ(builder->LoadResourceScript(script, false, scale), scale);
        const auto metrics = GFX::TFontMetricsScript::Read(dataFolder, script, scale);
        ASSERT_NE(metrics, nullptr);
        EXPECT_EQ(metrics->FontNames(), (std::vector<std::string>{"F", "G", "H"}));
        for (const std::string font : {"F", "G", "H"}) {
            SCOPED_TRACE(font);
            // Measured before the metrics are registered, since both fonts go by the same name and
            // a later lookup would find the other one.
            const TFontMetrics built = MetricsOf(*manager, font);
            // Two fonts without glyphs would describe themselves alike, so the comparison needs at
            // least one.
            ASSERT_FALSE(built.glyphs.empty());
            // Lives for one pass of the loop, so that the next pass can again measure the built
            // font before the metrics take its place.
            const GFX::TScratchRegistry scratch(*manager, script);
            metrics->Register(*manager);
            EXPECT_EQ(Describe(MetricsOf(*manager, font)), Describe(built));
        }
        // The next scale's script registers the same names F, G and H, so these have to go first.
        manager->DestroyScriptResources(script);
    }
}

// A script whose fonts cannot be measured from it is not read: the fonts are measured by building them,
// which tells what is wrong where it is, and the log says why.
TEST_F(FontMetricsScriptTest, AScriptThatCannotBeMeasuredSoIsNotReadAndTheLogSaysWhy)
{
    std::filesystem::create_directories(dataFolder + "sheets");
    WriteImage(dataFolder + "sheets/font.png", 65, 15, 24);
    WriteImage(dataFolder + "sheets/fonta.png", 65, 15, 8);
    // The mixed script names this picture as "../stone.png", seen from the sheets folder. It
    // exists, so the refusal comes from the kind of content and not from a missing file.
    WriteImage(dataFolder + "stone.png", 6, 4, 24);
    // The PNG signature followed by plain text: it starts like an image but holds none. The
    // temporary stream closes at the end of the statement, so the bytes are on disk before the
    // script is read.
    std::ofstream(dataFolder + "sheets/torn.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnothing more";
    std::string fonts = kFonts;
    std::string tornSheet = fonts;
    // Only the first match changes, the sheet of F; G and H still name the good one.
    tornSheet.replace(tornSheet.find("font.png"), 8, "torn.png");
    std::string wideGlyph = fonts;
    // Moves glyph 66 of F to 60, where 60 + 11 = 71 passes the sheet's width of 65.
    wideGlyph.replace(wideGlyph.find("x=\"54\""), 6, "x=\"60\"");
    struct Case
    {
        const char* script;
        std::string body;
        const char* why;
    };
    const Case cases[] = {
        {"mixed.krc", fonts + "<jpgtodib><jpgres name=\"../stone.png\"/></jpgtodib>", "it holds more than fonts"},
        {"broken.krc", fonts.substr(0, fonts.size() / 2), "Could not load xml script"},
        {"tornsheet.krc", tornSheet, "sheets/torn.png cannot be read"},
        {"wideglyph.krc", wideGlyph, "a glyph of F lies outside its sheet"},
        {"missing.krc", "", "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // An empty body means that no file is written, which makes the missing.krc case.
        if (!c.body.empty())
            WriteScript(c.script, c.body);
        EXPECT_EQ(GFX::TFontMetricsScript::Read(dataFolder, c.script, 0.5f), nullptr);
        const std::string log = LogText();
        const std::string told =
            "The fonts of " + std::string(c.script) + " at scale 0.5000000 are measured by building them: ";
        // The log grows from case to case. The sentence with this script's name marks where its
        // entry starts, and the reason is searched only from there, so an earlier case's reason
        // cannot satisfy it.
        ASSERT_NE(log.find(told), std::string::npos) << log;
        EXPECT_NE(log.find(c.why, log.find(told)), std::string::npos) << log;
    }
    // The unaltered fonts are read at the same scale from the same sheets, which shows that the
    // refusals above come from what each case changed.
    WriteScript("fonts.krc", kFonts);
    EXPECT_NE(GFX::TFontMetricsScript::Read(dataFolder, "fonts.krc", 0.5f), nullptr);
}

// The builder keeps what it read of a script while the script's files say the same: at another scale
// built meanwhile, the same; once the language changed or the script was rebuilt for more than its
// scale, read anew.
TEST_F(FontMetricsScriptTest, TheBuilderKeepsTheMetricsReadUntilTheScriptsFilesMayHaveChanged)
{
    std::filesystem::create_directories(dataFolder + "sheets");
    WriteImage(dataFolder + "sheets/font.png", 65, 15, 24);
    WriteImage(dataFolder + "sheets/fonta.png", 65, 15, 8);
    WriteScript("fonts.krc", kFonts);
    ASSERT_EQ(builder->LoadResourceScript("fonts.krc", false, 0.5f), 0.5f);
    const auto read = builder->GetFontMetrics("fonts.krc", 0.5f);
    ASSERT_NE(read, nullptr);
    // The pointers are compared, not the numbers: the same pointer means that the earlier reading
    // was handed out again.
    EXPECT_EQ(builder->GetFontMetrics("fonts.krc", 0.5f), read);
    EXPECT_NE(builder->GetFontMetrics("fonts.krc", 0.25f), read) << "another scale, other metrics";
    ASSERT_EQ(builder->LoadResourceScript("fonts.krc", false, 0.25f), 0.25f);
    EXPECT_EQ(builder->GetFontMetrics("fonts.krc", 0.5f), read) << "built at another scale: the same files";

    // The code is put back right after the one call that needs it, as the tests that follow share
    // the setting. The check needs a language other than "de" to start with.
    const std::string language = GetLanguageCode();
    GFX::SetLanguageCode("de");
    const auto german = builder->GetFontMetrics("fonts.krc", 0.5f);
    GFX::SetLanguageCode(language);
    EXPECT_NE(german, read) << "a script may name its sheets by the language";

    // Fetched again under the restored language, because the excursion to "de" may have replaced
    // the earlier reading; comparing with that one could hide a rebuild that changed nothing.
    const auto before = builder->GetFontMetrics("fonts.krc", 0.5f);
    ASSERT_EQ(builder->LoadResourceScript("fonts.krc", true, 0.5f), 0.5f);
    const auto rebuilt = builder->GetFontMetrics("fonts.krc", 0.5f);
    // A null result would also differ from the earlier reading, so it is ruled out first.
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, before) << "a rebuild asked for reads the files again";
}

} // namespace
