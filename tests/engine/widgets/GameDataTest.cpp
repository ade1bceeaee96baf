// The game's own first resource scripts, as the build generates them, go through the resource
// builder at each of the three screen scales: every resource resolves by name with its scaled size,
// and a text measured and drawn with a generated font agrees with the glyph metrics the font tool
// wrote into the script.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/animation/StandingMotor.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/AlphaDIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TextLayout.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace GFX {
namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";

struct ImageCase
{
    const char* name;
    const char* alpha; // empty: none
    int width;         // at the design size (scale 1.0)
    int height;
};

const ImageCase kLoadingWindowImages[] = {
    {"loading-background", "", 1024, 768},
    {"logo-en", "alphalogo-en", 680, 270},
    {"logo-de", "alphalogo-de", 680, 270},
    {"logo-tq", "alphalogo-tq", 340, 120},
    {"publisherlogo", "alphapublisherlogo", 340, 120},
    {"loadingbar-frame", "alphaloadingbar-frame", 600, 52},
    {"loadingbar-fill", "", 568, 20},
};

const char* const kFonts[] = {"bigrio", "bigrio-glowing", "mediumrio", "smallrio", "baddog-tut"};

// The builder's own size rule: design size × scale, truncated.
int Scaled(int size, float scale)
{
    return int(float(size) * scale);
}

// One glyph line of the generated script, at the design size.
struct TGlyphLine
{
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
};

// The normal glyphs of one font as the font tool wrote them, by character byte.
std::map<int, TGlyphLine> ReadGlyphLines(const std::string& fontName, int* xSpacing)
{
    std::map<int, TGlyphLine> glyphs;
    TiXmlDocument document;
    if (!document.LoadFile(kDataFolder + "fonts.krc"))
        return glyphs;
    for (const TiXmlElement* font = document.RootElement()->FirstChildElement("fontres"); font != nullptr;
         font = font->NextSiblingElement("fontres")) {
        if (font->Attribute("name") == nullptr || fontName != font->Attribute("name"))
            continue;
        const char* type = font->Attribute("type");
        if (type != nullptr && std::string(type) == "strong")
            continue;
        *xSpacing = 0;
        font->QueryIntAttribute("xspacing", xSpacing);
        for (const TiXmlElement* line = font->FirstChildElement("char"); line != nullptr;
             line = line->NextSiblingElement("char")) {
            int id = 0;
            TGlyphLine glyph;
            line->QueryIntAttribute("id", &id);
            line->QueryIntAttribute("width", &glyph.width);
            line->QueryIntAttribute("height", &glyph.height);
            line->QueryIntAttribute("xoffset", &glyph.xOffset);
            line->QueryIntAttribute("yoffset", &glyph.yOffset);
            line->QueryIntAttribute("xadvance", &glyph.xAdvance);
            glyphs[id] = glyph;
        }
    }
    return glyphs;
}

class GameDataTest : public blittertest::BlitterTreeFixture
{
protected:
    // Loads both scripts at the scale through a fresh cache; true when both succeeded.
    void LoadAt(float scale)
    {
        builder.reset();
        container.reset();
        manager.reset();
        manager = std::make_unique<TResManager>(uint64_t(4) << 30, uint64_t(2) << 30);
        container = std::make_unique<TResArchiveContainer>();
        builder = std::make_unique<TResourceBuilder>(kDataFolder);
        ASSERT_FLOAT_EQ(builder->LoadResourceScript("resources-loadingwindow.krc", false, scale), scale);
        ASSERT_FLOAT_EQ(builder->LoadResourceScript("fonts.krc", false, scale), scale);
    }

    void TearDown() override
    {
        BlitterTreeFixture::TearDown();
        builder.reset();
        container.reset();
        manager.reset();
    }

    testsupport::TempFolder folder{"gamedata"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    // The pictures earlier tests of this program built; what this one builds is shared when it ends.
    testsupport::TSharedGraphicsCache pictures{folder.Path() + "cache"};
    TZandrelBlitSurfaceFactory factory;
    std::unique_ptr<TResManager> manager;
    std::unique_ptr<TResArchiveContainer> container;
    std::unique_ptr<TResourceBuilder> builder;
};

TEST_F(GameDataTest, EveryResourceResolvesWithItsScaledSize)
{
    for (const float scale : {1.0f, 0.78125f, 0.625f}) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        for (const ImageCase& image : kLoadingWindowImages) {
            SCOPED_TRACE(image.name);
            ASSERT_TRUE(manager->HasResource(image.name));
            auto& colour = dynamic_cast<TColorDIBRes&>(manager->GetResource(image.name, true));
            EXPECT_EQ(colour.GetWidth(), Scaled(image.width, scale));
            EXPECT_EQ(colour.GetHeight(), Scaled(image.height, scale));
            EXPECT_EQ(colour.GetAlphaName(), image.alpha);
            if (*image.alpha != '\0') {
                auto& alpha = dynamic_cast<TAlphaDIBRes&>(manager->GetResource(image.alpha, true));
                EXPECT_EQ(alpha.GetWidth(), colour.GetWidth());
                EXPECT_EQ(alpha.GetHeight(), colour.GetHeight());
            }
        }
        for (const char* fontName : kFonts) {
            SCOPED_TRACE(fontName);
            auto& font = dynamic_cast<TFontResource&>(manager->GetResource(fontName, true));
            EXPECT_GT(font.GetLineHeight(), 0);
            // Every printable ASCII letter and the German letters are there.
            for (const char* text : {"A", "z", "0", "?", "\xC4", "\xF6", "\xDF"}) {
                const std::vector<int32_t> codes = TextToGlyphCodes(text);
                ASSERT_EQ(codes.size(), 1u);
                EXPECT_NE(font.FindGlyph(codes[0]), nullptr) << text;
            }
        }
    }
}

TEST_F(GameDataTest, MeasuredTextFollowsTheGeneratedMetrics)
{
    LoadAt(1.0f);
    const std::string text = "Marrowdale";
    for (const char* fontName : kFonts) {
        SCOPED_TRACE(fontName);
        int xSpacing = 0;
        const std::map<int, TGlyphLine> lines = ReadGlyphLines(fontName, &xSpacing);
        ASSERT_FALSE(lines.empty());

        const auto& font = dynamic_cast<TFontResource&>(manager->GetResource(fontName, true));
        const std::vector<int32_t> codes = TextToGlyphCodes(text);
        // The expected box from the script's own numbers: pen + offsets, advance plus spacing and
        // the kerning the font holds for the next letter.
        int pen = 0;
        int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const TGlyphLine& glyph = lines.at(static_cast<unsigned char>(text[i]));
            left = std::min(left, pen + glyph.xOffset);
            top = std::min(top, glyph.yOffset);
            right = std::max(right, pen + glyph.xOffset + glyph.width);
            bottom = std::max(bottom, glyph.yOffset + glyph.height);
            pen += glyph.xAdvance + xSpacing;
            if (i + 1 < text.size())
                pen += font.FindGlyph(codes[i])->GetKerning(codes[i + 1]);
        }
        const TMyRect measured = font.MeasureText(codes, TMyPoint(0, 0));
        EXPECT_EQ(measured, TMyRect(left, top, right - left, bottom - top));
    }
}

TEST_F(GameDataTest, DrawnTextStaysInsideItsMeasuredBox)
{
    LoadAt(1.0f);
    surface->Fill(0);
    for (const char* fontName : kFonts) {
        SCOPED_TRACE(fontName);
        // What earlier fonts left on the screen does not count.
        std::vector<uint32_t> before(std::size_t(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                before[std::size_t(y) * kWidth + x] = surface->GetScreenPixel(x, y) & 0xFFFFFF;
        auto* text = new TFontBlitter(root.get(), 0, fontName, "Ruin\xE9",
                                      std::make_unique<TStandingMotor>(TMyPoint(10, 20)), THotspot(0));
        Frame();
        const TMyRect box = text->GetCurrentRect();
        ASSERT_GT(box.width, 30);
        ASSERT_LT(box.origin.x + box.width, kWidth);
        int inside = 0;
        int outside = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if ((surface->GetScreenPixel(x, y) & 0xFFFFFF) == before[std::size_t(y) * kWidth + x])
                    continue;
                const bool within = x >= box.origin.x && x < box.origin.x + box.width && y >= box.origin.y &&
                                    y < box.origin.y + box.height;
                (within ? inside : outside) += 1;
            }
        }
        EXPECT_GT(inside, 100); // real letters, not a few stray pixels
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
} // namespace GFX
