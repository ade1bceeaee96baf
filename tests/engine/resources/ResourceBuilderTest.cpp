/*
 * Loads small resource scripts through GFX::TResourceBuilder and checks what reaches the archive
 * container, the resource manager and the log. Build writes the script body to test.krc and loads
 * it; afterwards Stored reads the archived image's dimensions and Resource fetches the registered
 * object, so the two ends of a build are checked separately. Image files a script names have to be
 * written before Build runs. The cache lies in the fixture's temporary folder and outlasts
 * Restart, which lets one test load the same script built and then reused. Scripts meant to fail
 * go through ExpectBuildFails, which wants an exception and exactly one message box.
 */
#include "engine/resources/ResourceBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/MessageBox.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/CompositeVisResource.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/TransformedColorDIBRes.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"
#include "tests/support/RecordedMessageBoxes.h"

using namespace buildertest;
using GFX::TColorDIBRes;
using GFX::TCompositeVisResource;
using GFX::TFontCharRes;
using GFX::TFontResource;

namespace {

// GoogleTest constructs a new fixture object for each test, so services and registered names do
// not carry over from one test to the next.
class ResourceBuilderTest : public BuilderFixture
{
protected:
    // Builds test.krc at scale 1.
    float Build(const std::string& body, float scale = 1.0f)
    {
        // The file is overwritten on every call, so a second Build in one test replaces the script
        // while builder, manager and cache stay as they are.
        WriteScript("test.krc", body);
        // The return value is the scale the script was loaded at. The tests compare it with the
        // scale they asked for before they look at any resource.
        return builder->LoadResourceScript("test.krc", false, scale);
    }
    // Takes the archive's name for an image, which can differ from the manager's: glyph 65 of font
    // F is "F-65" here and "65F" for Resource.
    const GFX::FIPImageDimensions& Stored(const std::string& name) const
    {
        return builder->GetArchive()->GetDimensions(name);
    }
    template <class T> T& Resource(const std::string& name)
    {
        // Casting to a reference throws std::bad_cast when the resource has another type, so each
        // use also checks the registered type and ends the test on a mismatch.
        return dynamic_cast<T&>(manager->GetResource(name, false));
    }
    // The body of a script that fails, as the player's report shows it.
    // The player is told in a box, and the game ends at its top (TDamagedDataException).
    void ExpectBuildFails(const std::string& body, const std::string& messageRegex)
    {
        WriteScript("test.krc", body);
        // The recorder has to exist before the script is loaded, since the box is shown during the
        // load.
        testsupport::TRecordedMessageBoxes boxes;
        EXPECT_THROW(builder->LoadResourceScript("test.krc", false, 1.0f), TDamagedDataException) << body;
        // An assertion rather than an expectation, because the next line indexes the first box. It
        // returns from this helper only, so a caller looping over scripts goes on with the next
        // one.
        ASSERT_EQ(boxes.Shown().size(), 1u) << body;
        // The pattern may match any part of the text, but it is a regular expression, so dots and
        // question marks in a message have to be escaped by the caller.
        EXPECT_THAT(boxes.Shown()[0].text, ::testing::ContainsRegex(messageRegex)) << body;
    }

    // WriteImage returns nothing, so the comma expression runs it for its effect and then yields
    // the file name. The base class has already been constructed at this point, so the data folder
    // exists. The picture is 6 × 4 at 24 bits, the size the scaled expectations below start from.
    const std::string stoneImage = (WriteImage(dataFolder + "stone.png", 6, 4, 24), "stone.png");
};

TEST_F(ResourceBuilderTest, ColourImagesAreStoredAtTheSurfaceDepthAndRegistered)
{
    // A second file format, registered under a resname that differs from its file name.
    WriteImage(dataFolder + "moss.jpg", 8, 8, 24, Pattern, FIF_JPEG);
    ASSERT_EQ(Build("<jpgtodib><jpgres name=\"stone.png\" blitmode=\"additive\" priority=\"high\"/>"
                    "<jpgres name=\"moss.jpg\" resname=\"moss\"/></jpgtodib>",
                    0.5f),
              0.5f);
    // The file has 24 bits per pixel and the archive 32; at scale 0.5 the 6 × 4 picture becomes 3
    // × 2.
    EXPECT_EQ(Stored("stone.png").bitsPerPixel, 32);
    EXPECT_EQ(Stored("stone.png").width, 3u);
    EXPECT_EQ(Stored("stone.png").height, 2u);
    auto& stone = Resource<TColorDIBRes>("stone.png");
    EXPECT_EQ(stone.GetBlitMode(), GFX::TBlitMode::Additive);
    // The script's word "high" becomes 2; "low" becomes 0 in the collection test.
    EXPECT_EQ(stone.GetPriority(), 2);
    EXPECT_EQ(stone.GetScriptName(), "test.krc");
    // Found under its resname instead of "moss.jpg", and 8 × 0.5 = 4 pixels wide.
    EXPECT_EQ(Resource<TColorDIBRes>("moss").GetWidth(), 4);
}

// Whoever loads a script, the manager knows the scale its resources are at, until they are destroyed.
TEST_F(ResourceBuilderTest, TheManagerKnowsTheScaleEachScriptIsLoadedAt)
{
    const std::string body = "<jpgtodib><jpgres name=\"stone.png\"/></jpgtodib>";
    // An empty optional stands for a script that has not been loaded, so it cannot be mistaken for
    // a scale.
    EXPECT_EQ(manager->GetScriptScale("test.krc"), std::nullopt);
    ASSERT_EQ(Build(body, 0.5f), 0.5f);
    EXPECT_EQ(manager->GetScriptScale("test.krc"), 0.5f);
    // Loaded again at another scale (from the cache or built anew), the script has the new one.
    ASSERT_EQ(Build(body, 1.0f), 1.0f);
    EXPECT_EQ(manager->GetScriptScale("test.krc"), 1.0f);
    // Destroying the resources of one script has to forget its scale too, or the manager would
    // report a scale for resources that are gone.
    manager->DestroyScriptResources("test.krc");
    EXPECT_EQ(manager->GetScriptScale("test.krc"), std::nullopt);
    // Loaded once more so that DestroyAllResources has a recorded scale to clear; otherwise the
    // last check would pass without testing anything.
    ASSERT_EQ(Build(body, 0.5f), 0.5f);
    manager->DestroyAllResources();
    EXPECT_EQ(manager->GetScriptScale("test.krc"), std::nullopt);
}

TEST_F(ResourceBuilderTest, AnAlphaChannelIsBuiltOnceAndAttached)
{
    // The two masks take different routes: mask.png gets its own alpha entry and is then named by
    // a picture, while other.png is only named by a picture and so has to be built on demand.
    WriteImage(dataFolder + "mask.png", 6, 4, 8);
    WriteImage(dataFolder + "other.png", 6, 4, 8);
    // Four images are expected in the archive: mask.png, stone.png, stone2 and other.png. The same
    // source file may be stored twice as long as the resnames differ.
    ASSERT_EQ(Build("<jpgtoalpha16><alpha name=\"mask.png\"/></jpgtoalpha16>\n"
                    "<jpgtodib><jpgres name=\"stone.png\" alpha=\"mask.png\"/>"
                    "<jpgres name=\"stone.png\" resname=\"stone2\" alpha=\"other.png\"/></jpgtodib>"),
              1.0f);
    // A second build of mask.png would have been a duplicate archive entry.
    EXPECT_EQ(builder->GetArchive()->GetImageCount(), 4u);
    EXPECT_EQ(Resource<TColorDIBRes>("stone.png").GetAlphaName(), "mask.png");
    EXPECT_EQ(Resource<TColorDIBRes>("stone2").GetAlphaName(), "other.png");
    EXPECT_EQ(Stored("other.png").bitsPerPixel, 8);
    // The pointer form of dynamic_cast gives null for a wrong type, so this fails as an ordinary
    // expectation instead of throwing.
    EXPECT_NE(dynamic_cast<GFX::TAlpha8DIBRes*>(&manager->GetResource("other.png", false)), nullptr);
}

TEST_F(ResourceBuilderTest, AColourAlphaImageIsWarnedAboutAndStoredAsGreyFlipped)
{
    // Grey levels that differ per row, in a width whose rows are padded differently at 8 and 24 bits.
    const PixelFunction rows = [](int x, int y) { return uint32_t(0x010101u * uint32_t(10 * y + x)); };
    // Multiplying by 0x010101 puts the same level in red, green and blue: x = 3, y = 2 gives 23,
    // or 0x171717. FreeImage aligns rows to 4 bytes, so a 5-pixel row takes 15 + 1 bytes at 24
    // bits and 5 + 3 at 8 bits. A conversion that kept the wrong pitch would shift the rows after
    // the first.
    WriteImage(dataFolder + "mask24.png", 5, 3, 24, rows);
    // The resname is a single blank, yet the image is found below as "mask24.png": a blank name
    // falls back to the file name.
    ASSERT_EQ(Build("<jpgtoalpha16><alpha name=\"mask24.png\" resname=\" \"/></jpgtoalpha16>"), 1.0f);
    EXPECT_NE(LogText().find("Warning: alpha channel mask24.png has color resolution of 24"), std::string::npos);
    EXPECT_EQ(Stored("mask24.png").bitsPerPixel, 8);

    GFX::TMyFIPImage stored;
    ASSERT_TRUE(builder->GetArchive()->LoadImage("mask24.png", stored));
    // The loop below reads one byte per pixel, so the depth has to be settled before the buffer is
    // indexed by pitch and column.
    ASSERT_EQ(stored.GetBitsPerPixel(), 8);
    // Flipped: the stored bitmap's first row is the picture's top row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(stored.GetBits()[y * stored.GetPitch() + x], 10 * y + x) << x << "," << y;
}

// Covers both ways to describe glyphs: char entries with numeric ids, and fontchar entries named
// by their character. A strong font adds 1000 to the number, so "A" (65) in font G becomes 1065.
TEST_F(ResourceBuilderTest, GlyphsAreStoredAndRegisteredUnderTheirNumbers)
{
    WriteImage(dataFolder + "font.png", 64, 16, 24);
    WriteImage(dataFolder + "fonta.png", 64, 16, 8);
    ASSERT_EQ(Build("<fontres name=\"F\" dibres=\"font.png\" alphares=\"fonta.png\" lineheight=\"12\" "
                    "linespacing=\"110\">\n"
                    "<char id=\"65\" x=\"0\" y=\"0\" width=\"5\" height=\"8\" xoffset=\"1\" yoffset=\"2\" "
                    "xadvance=\"0\"/>\n"
                    "<char id=\"66\" x=\"8\" y=\"0\" width=\"5\" height=\"8\" xoffset=\"0\" yoffset=\"0\" "
                    "xadvance=\"6\"/>\n"
                    "<kerning first=\"65\" second=\"66\" amount=\"-2\"/>\n"
                    "</fontres>\n"
                    "<fontres name=\"G\" dibres=\"font.png\" alphares=\"\" lineheight=\"12\" type=\"strong\">\n"
                    "<fontchar name=\"A\" abscoords=\"16,0,20,8\"/></fontres>"),
              1.0f);
    // In the archive a glyph is named font, dash, number, with "alpha" in front for its mask. In
    // the manager the order is turned round, number then font, as in "65F".
    EXPECT_TRUE(builder->GetArchive()->HasImage("F-65"));
    EXPECT_TRUE(builder->GetArchive()->HasImage("alphaF-65"));
    EXPECT_TRUE(builder->GetArchive()->HasImage("G-1065"));
    EXPECT_FALSE(builder->GetArchive()->HasImage("alphaG-1065"));
    auto& a = Resource<TFontCharRes>("65F");
    // An advance of 0 takes the glyph's width.
    EXPECT_EQ(a.GetXAdvance(), 5);
    EXPECT_EQ(a.GetXOffset(), 1);
    EXPECT_EQ(a.GetYOffset(), 2);
    EXPECT_EQ(a.GetAlphaName(), "alphaF-65");
    // Kerning is indexed by the following glyph's character code shifted by 128 within a byte: 66
    // becomes (66 + 128) % 256 = 194. The script itself uses the plain ids 65 and 66.
    EXPECT_EQ(a.GetKerning((66 + 128) % 256), -2);
    EXPECT_EQ(Resource<TFontCharRes>("66F").GetXAdvance(), 6);
    EXPECT_TRUE(manager->HasResource("1065G"));
    auto& font = Resource<TFontResource>("F");
    // Glyph lookup uses the same shifted index, 193 for id 65. Comparing addresses shows that the
    // font hands out the registered glyph itself and not a copy.
    EXPECT_EQ(font.FindGlyph((65 + 128) % 256), &a);
    EXPECT_EQ(font.GetLineHeight(), 12);
    EXPECT_EQ(font.GetLineSpacing(), 110);
    // The script gives no spacing for empty lines, so they take over the ordinary line spacing of
    // 110.
    EXPECT_EQ(font.GetEmptyLineSpacing(), 110);
    // The shift applies to the character code and the 1000 is added afterwards, giving 1193;
    // shifting 1065 as a whole would lead to another index.
    EXPECT_EQ(Resource<TFontResource>("G").FindGlyph(1000 + (65 + 128) % 256), &Resource<TFontCharRes>("1065G"));
}

// The size factor acts once on glyph metrics, kerning and the font's line values.
TEST_F(ResourceBuilderTest, AScaledFontIsScaledOnce)
{
    // The values are picked so that scaling twice would show: a line height of 12 has to become 6
    // and not 3, a kerning of -4 has to become -2 and not -1.
    WriteImage(dataFolder + "font.png", 64, 16, 24);
    ASSERT_EQ(Build("<fontres name=\"F\" dibres=\"font.png\" alphares=\"\" lineheight=\"12\" linespacing=\"100\">\n"
                    "<char id=\"65\" x=\"0\" y=\"0\" width=\"10\" height=\"8\" xoffset=\"-3\" yoffset=\"4\" "
                    "xadvance=\"11\"/>\n"
                    "<char id=\"66\" x=\"20\" y=\"0\" width=\"10\" height=\"8\" xoffset=\"0\" yoffset=\"0\" "
                    "xadvance=\"10\"/>\n"
                    "<kerning first=\"65\" second=\"66\" amount=\"-4\"/>\n"
                    "</fontres>",
                    0.5f),
              0.5f);
    auto& a = Resource<TFontCharRes>("65F");
    EXPECT_EQ(a.GetWidth(), 5);
    // 11 × 0.5 = 5.5 is rounded up to 6; cutting off the fraction would give 5.
    EXPECT_EQ(a.GetXAdvance(), 6);
    // -3 × 0.5 = -1.5 becomes -2, so a negative half is rounded away from zero, not towards it.
    EXPECT_EQ(a.GetXOffset(), -2);
    EXPECT_EQ(a.GetYOffset(), 2);
    EXPECT_EQ(a.GetKerning((66 + 128) % 256), -2);
    EXPECT_EQ(Resource<TFontResource>("F").GetLineHeight(), 6);
    EXPECT_EQ(Resource<TFontResource>("F").GetLineSpacing(), 50);
}

// A resized sheet keeps whole pixels while glyph edges are rounded: a glyph at the sheet's bottom
// edge still fits (7.5 rows round to 8 for the glyph but the sheet keeps 7).
TEST_F(ResourceBuilderTest, AGlyphAtTheEdgeOfAScaledSheetFits)
{
    // The odd height matters: 15 rows at half size are 7.5, and the sheet keeps 7 of them.
    WriteImage(dataFolder + "font.png", 64, 15, 24);
    ASSERT_EQ(Build("<fontres name=\"F\" dibres=\"font.png\" alphares=\"\" lineheight=\"12\">\n"
                    "<char id=\"65\" x=\"0\" y=\"7\" width=\"10\" height=\"8\" xoffset=\"0\" yoffset=\"0\" "
                    "xadvance=\"11\"/>\n"
                    "</fontres>",
                    0.5f),
              0.5f);
    auto& a = Resource<TFontCharRes>("65F");
    EXPECT_EQ(a.GetWidth(), 5);
    // The top edge 7 × 0.5 = 3.5 rounds to 4 and the bottom edge 15 × 0.5 = 7.5 rounds to 8. The
    // bottom is then limited to the sheet's 7 rows, which leaves 7 - 4 = 3.
    EXPECT_EQ(a.GetHeight(), 3);
}

TEST_F(ResourceBuilderTest, CollectionItemsAreCutWithTheirAlpha)
{
    // Colour sheet and alpha sheet have the same size, since an item is cut from both at the same
    // coordinates.
    WriteImage(dataFolder + "sheet.png", 40, 20, 24);
    WriteImage(dataFolder + "sheeta.png", 40, 20, 8);
    ASSERT_EQ(Build("<dibcollection name=\"C\" dibres=\"sheet.png\" alphares=\"sheeta.png\" blitmode=\"hardlight\">"
                    "<dibcollectionitem name=\"gem\" priority=\"low\" relcoords=\"4,2,10,6\"/></dibcollection>"
                    "<dibcollection name=\"D\" dibres=\"sheet.png\"><dibcollectionitem name=\"bare\" "
                    "abscoords=\"0,0,3,3\"/></dibcollection>"),
              1.0f);
    auto& gem = Resource<TColorDIBRes>("gem");
    // The last two numbers of relcoords are a width and a height. Read as a second corner,
    // 4,2,10,6 would give 6 × 4 instead of 10 × 6.
    EXPECT_EQ(gem.GetWidth(), 10);
    EXPECT_EQ(gem.GetHeight(), 6);
    // The mask cut for an item is registered under the item's name with "alpha" in front, and the
    // item refers to it by that name.
    EXPECT_EQ(gem.GetAlphaName(), "alphagem");
    // The blit mode is set on the collection and handed down to its items, while the priority
    // comes from the item.
    EXPECT_EQ(gem.GetBlitMode(), GFX::TBlitMode::HardLight);
    EXPECT_EQ(gem.GetPriority(), 0);
    EXPECT_EQ(Stored("alphagem").bitsPerPixel, 8);
    EXPECT_EQ(Resource<TColorDIBRes>("bare").GetAlphaName(), "");
}

TEST_F(ResourceBuilderTest, TablesAndAliasesReachTheManager)
{
    ASSERT_EQ(Build("<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
                    "<stringmap><string key=\"title\" value=\"Temple\"/></stringmap>"
                    "<intmap><int key=\"speed\" value=\"12px\"/><int key=\"none\" value=\"x\"/></intmap>"
                    "<aliases><alias altname=\"rock\" source=\"stone\"/></aliases>"
                    "<renameresource from=\"stone\" to=\"pebble\"/>"),
              1.0f);
    EXPECT_EQ(manager->GetValues().GetString("title"), "Temple");
    // Reading stops at the first character that is not a digit, so "12px" is 12; a value without
    // leading digits, like "x", counts as 0 and does not fail the build.
    EXPECT_EQ(manager->GetValues().GetInt("speed"), 12);
    EXPECT_EQ(manager->GetValues().GetInt("none"), 0);
    // Equal addresses show that the alias leads to the same object. The lookup by "stone" still
    // works although the script has also renamed the archive entry.
    EXPECT_EQ(&manager->GetResource("rock", false), &manager->GetResource("stone", false));
    // The rename moves the archive entry: "pebble" exists afterwards and "stone" does not.
    EXPECT_TRUE(builder->GetArchive()->HasImage("pebble"));
    EXPECT_FALSE(builder->GetArchive()->HasImage("stone"));
}

TEST_F(ResourceBuilderTest, TransformedCopiesNeedAScaleAboveOneHundredth)
{
    // A scale of 11 is accepted here, while 10 is refused in BrokenEntriesEndTheBuildAsAFailure;
    // together they pin down the limit.
    ASSERT_EQ(Build("<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
                    "<transformeddib><transformedres name=\"small\" source=\"stone\" scale=\"11\" red=\"-20\" "
                    "priority=\"high\"/></transformeddib>"),
              1.0f);
    auto& small = Resource<GFX::TTransformedColorDIBRes>("small");
    EXPECT_EQ(small.GetRedShift(), -20);
    // The qualified call picks TVisResource's own function, whatever the classes derived from it
    // declare under that name.
    EXPECT_EQ(small.TVisResource::GetScriptName(), "test.krc");
    EXPECT_EQ(small.GetPriority(), 2);
}

TEST_F(ResourceBuilderTest, TransformAnimationsInterpolateTheirSteps)
{
    struct Case
    {
        int steps;
        // The expected red shift of each frame; its length is also the expected number of frames.
        std::vector<int32_t> reds;
    };
    // Both ends count as steps, so frame i gets 100 × i / (steps - 1): three steps give 0, 50 and
    // 100, two give just the ends.
    const Case cases[] = {{2, {0, 100}}, {3, {0, 50, 100}}};
    for (const Case& c : cases) {
        // Both cases register "stone" and "glow", so each one starts with a new manager and
        // builder.
        Restart();
        ASSERT_EQ(Build("<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
                        "<animations><transformanimation name=\"glow\" source=\"stone\" steps=\"" +
                        std::to_string(c.steps) +
                        "\" endred=\"100\" startvalue=\"0\" endvalue=\"500\" playmode=\"repeatbackforth\" "
                        "defaultduration=\"1500\"/></animations>"),
                  1.0f);
        auto& glow = Resource<TCompositeVisResource>("glow");
        EXPECT_EQ(glow.GetPlayMode(), 3);
        // The script's duration of 1500 is held as 1.5.
        EXPECT_FLOAT_EQ(glow.GetDefaultDuration(), 1.5f);
        ASSERT_EQ(glow.GetFrames().size(), c.reds.size());
        for (std::size_t i = 0; i < c.reds.size(); ++i) {
            auto& frame = Resource<GFX::TTransformedColorDIBRes>(glow.GetFrames()[i]);
            EXPECT_EQ(frame.GetRedShift(), c.reds[i]) << c.steps << " " << i;
            // The script's end value of 500 arrives as 0.5, and the frames are spread like the red
            // shift: the middle one of three has 0.5 × 50 / 100 = 0.25.
            EXPECT_FLOAT_EQ(frame.GetValueShift(), 0.5f * float(c.reds[i]) / 100.0f);
        }
    }
}

TEST_F(ResourceBuilderTest, GifAnimationsRegisterEveryPageInBuildAndReuseMode)
{
    // Page i is grey 20 × i, so the pages run from 0 to 140 and a swapped or repeated page shows
    // up in the pixel check.
    WriteGif(dataFolder + "sparkle.gif", 8, 5, 4);
    const std::string body = "<animations><gifanimation name=\"sparkle\" frames=\"sparkle.gif\" nrofframes=\"8\" "
                             "priority=\"low\"/></animations>";
    // Written once, outside the loop, so that the script file is left untouched between the
    // building and the reusing pass.
    WriteScript("test.krc", body);
    for (const bool reuse : {false, true}) {
        // Drops the manager with its registered resources but leaves the cache on disk, so the
        // second pass has to get the animation from there.
        Restart();
        ASSERT_EQ(builder->LoadResourceScript("test.krc", false, 1.0f), 1.0f);
        // Makes sure the passes really differ; if the second one built again, the reuse path would
        // go untested.
        EXPECT_EQ(builder->IsBuildMode(), !reuse);
        auto& sparkle = Resource<TCompositeVisResource>("sparkle");
        ASSERT_EQ(sparkle.GetFrameCount(), 8);
        for (int i = 0; i < 8; ++i) {
            const std::string frame = "sparkle_frame" + std::to_string(i);
            EXPECT_EQ(sparkle.GetFrames()[std::size_t(i)], frame);
            EXPECT_EQ(Stored(frame).bitsPerPixel, 32);
            auto& image = dynamic_cast<TColorDIBRes&>(manager->GetResource(frame, true));
            EXPECT_EQ(image.GetPriority(), 0);
            // The page's grey level, read back from the archive.
            EXPECT_EQ(image.GetDIB()[0], 20 * i) << frame;
        }
    }
}

TEST_F(ResourceBuilderTest, AFrameAnimationChecksAllButItsLastFrame)
{
    // The same file is stored under two names to provide the frames "a" and "b". The third frame,
    // "later", is registered nowhere, and the build still succeeds because it stands last; an
    // unknown frame in the middle fails, as "ghost" shows in the next test.
    ASSERT_EQ(Build("<jpgtodib><jpgres name=\"stone.png\" resname=\"a\"/><jpgres name=\"stone.png\" "
                    "resname=\"b\"/></jpgtodib>"
                    "<animations><bmpanimation name=\"walk\" frames=\"a,b,later\" justeverynthframe=\"2\" "
                    "priority=\"high\"/></animations>"),
              1.0f);
    auto& walk = Resource<TCompositeVisResource>("walk");
    EXPECT_EQ(walk.GetFrames(), (std::vector<std::string>{"a", "b", "later"}));
    EXPECT_EQ(walk.GetFrameStep(), 2);
    EXPECT_EQ(walk.GetPriority(), 2);
}

// Each of these ends the game with a failure code, telling the player why.
TEST_F(ResourceBuilderTest, BrokenEntriesEndTheBuildAsAFailure)
{
    WriteImage(dataFolder + "font.png", 64, 16, 24);
    // Three pages, which is what the nrofframes cases below rely on: 4 is reported as wrong, and 3
    // lets the build get as far as the alpha checks.
    WriteGif(dataFolder + "sparkle.gif", 3, 5, 4);
    struct Case
    {
        const char* body;
        const char* message;
    };
    // Where a check needs a valid source, the body builds one first, so that the intended check
    // fails and not an earlier one. The glyph from 60 to 70, for instance, is read from a sheet
    // that loads properly but is only 64 pixels wide.
    const Case cases[] = {
        {"<jpgtodib><jpgres name=\"missing.png\"/></jpgtodib>", "could not load color resource missing\\.png"},
        {"<jpgtoalpha16><alpha name=\"missing.png\"/></jpgtoalpha16>", "could not load alpha channel missing\\.png"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"font.png\"/></jpgtodib>"
         "<fontres name=\"F\" dibres=\"font.png\" alphares=\"\" lineheight=\"12\">"
         "<fontchar name=\"A\" abscoords=\"0,0,4,4\"/></fontres>",
         "Resource font\\.png already exists in ResManager- are you sure it's not just an image for extracting font "
         "characters\\?"},
        {"<fontres name=\"F\" dibres=\"font.png\" alphares=\"\" lineheight=\"12\">"
         "<fontchar name=\"A\" abscoords=\"60,0,70,4\"/></fontres>",
         "Resource for font F is not wide enough for the coordinates used"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
         "<transformeddib><transformedres name=\"tiny\" source=\"stone\" scale=\"10\"/></transformeddib>",
         "TransformedDIBRes tiny has a too small scale"},
        {"<transformeddib><transformedres name=\"t\" source=\"nothing\"/></transformeddib>",
         "Transformation source nothing for t was not found in TResourceBuilder::ProcessTransformedDIBResNode"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"a\"/></jpgtodib>"
         "<animations><bmpanimation name=\"walk\" frames=\"a,ghost,a\"/></animations>",
         "Unknown frame ghost encountered while parsing animation walk in TResourceBuilder::ProcessBMPAnimationNode"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"a\"/></jpgtodib>"
         "<animations><bmpanimation name=\"walk\" frames=\"a\" justeverynthframe=\"0\"/></animations>",
         "justeverynthframe of animation walk must be at least 1"},
        {"<animations><bmpanimation name=\"walk\" frames=\"\"/></animations>",
         "No frame found while a frame was expected while parsing walk"},
        {"<animations><gifanimation name=\"s\" frames=\"sparkle.gif\" nrofframes=\"4\"/></animations>",
         "nrofframes attribute should be 3 in GIF animation s"},
        {"<animations><gifanimation name=\"s\" frames=\"sparkle.gif\" nrofframes=\"3\" staticalpha=\"a\" "
         "dynamicalpha=\" b\"/></animations>",
         "gifanimation s has both static and dynamic alpha attributes"},
        {"<animations><gifanimation name=\"s\" frames=\"sparkle.gif\" nrofframes=\"3\" blitmode=\"additive\" "
         "staticalpha=\"a\"/></animations>",
         "gifanimation s is additive and has also an alpha channel"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
         "<animations><transformanimation name=\"t\" source=\"stone\" steps=\"1\"/></animations>",
         "Transformanimation t has less than 2 steps"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
         "<animations><transformanimation name=\"t\" source=\"stone\" smoothblend=\"2\" steps=\"3\"/></animations>",
         "subframes>1 must not be combined with any number of steps !=2"},
        {"<jpgtodib><jpgres name=\"stone.png\" resname=\"stone\"/></jpgtodib>"
         "<animations><transformanimation name=\"t\" source=\"stone\" endscale=\"8\"/></animations>",
         "Transformanimation t has a too small EndScale"},
    };
    // There is no Restart between the cases: the same builder and manager go on after each
    // failure, and every script still has to produce its own message.
    for (const Case& c : cases)
        ExpectBuildFails(c.body, c.message);
}

} // namespace
