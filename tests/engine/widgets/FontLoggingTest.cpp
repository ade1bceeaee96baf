// A character the font lacks is written to the main log when a text is laid out, not every time the
// text is redrawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/widgets/FontBlitter.h"
#include "tests/engine/widgets/FontTestHelpers.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace GFX;
using blittertest::StandAt;
using fonttest::kFontName;

// The test font has no "z" and no bold "a".
constexpr const char* kMissingZ = "Could not find resource for font character 'z' (CharacterID 250)  in font resource ";
constexpr const char* kMissingBoldA =
    "Could not find resource for font character 'a' - BOLD - (CharacterID 1225)  in font resource ";

class FontLoggingTest : public fonttest::FontTreeFixture
{
protected:
    // How often the line occurs in the main log so far.
    int CountInLog(const std::string& line)
    {
        log.Flush();
        std::ifstream in(log.GetPath(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        int count = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

    // Whether any pixel of the surface shows the colour.
    bool Shows(uint32_t colour) const
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (Pixel(x, y) == fonttest::Rgb(colour))
                    return true;
        return false;
    }

    testsupport::TempFolder folder{"font-logging"};
    TMainLogFile log{folder.Path()};
};

TEST_F(FontLoggingTest, AMissingGlyphIsLoggedOncePerLayoutNotPerFrame)
{
    struct Case
    {
        const char* what;
        THotspot hotspot;
        int32_t maxWidth;
        std::string text;
        int missingZ;     // "z" in the text
        int missingBoldA; // bold "a" in the text
    };
    const Case cases[] = {
        {"left-anchored", THotspot::TopLeft, 0, "az b", 1, 0},
        // Centred and right-anchored lines are measured once more, each on its own, for their offsets.
        {"centred lines", THotspot::Centre, 0, "az\nbb\nzz", 3, 0},
        {"right-anchored", THotspot::TopRight, 0, "a\nb<strong>a</strong>z", 1, 1},
        // Wrapping measures every candidate line while it fits the words.
        {"wrapped", THotspot::TopLeft, 20, "aa bz ab ca bb", 1, 0},
        {"wrapped and centred", THotspot::BottomMiddle, 20, "aa bz ab <strong>a</strong>b zc", 2, 1},
    };
    const std::string missingZ = kMissingZ + std::string(kFontName);
    const std::string missingBoldA = kMissingBoldA + std::string(kFontName);
    for (const Case& c : cases) {
        const int loggedZ = CountInLog(missingZ);
        const int loggedBoldA = CountInLog(missingBoldA);
        auto* text = new TFontBlitter(root.get(), 0, kFontName, "", StandAt(100, 70), c.hotspot);
        text->SetMaxWidth(c.maxWidth);
        text->SetText(c.text);
        for (int frame = 0; frame < 6; ++frame) {
            surface->Fill(0);
            text->SetDirty();
            Frame();
            EXPECT_TRUE(Shows(fonttest::kColourA)) << c.what << ": the text is drawn again at frame " << frame;
        }
        EXPECT_EQ(CountInLog(missingZ) - loggedZ, c.missingZ) << c.what;
        EXPECT_EQ(CountInLog(missingBoldA) - loggedBoldA, c.missingBoldA) << c.what;

        // A new text is laid out again, and logged again.
        text->SetText(c.text);
        Frame();
        Frame();
        EXPECT_EQ(CountInLog(missingZ) - loggedZ, 2 * c.missingZ) << c.what;
        EXPECT_EQ(CountInLog(missingBoldA) - loggedBoldA, 2 * c.missingBoldA) << c.what;
        text->MarkObsolete();
        Frame();
    }
}

TEST_F(FontLoggingTest, QuietLookUpsFindTheSameGlyphsAndLogNothing)
{
    const std::vector<int32_t> codes = TextToGlyphCodes("a\"z<strong>b</strong>");
    const std::string missing = kMissingZ + std::string(kFontName);

    EXPECT_EQ(font->FindGlyph(GlyphCodeOfByte('z', false), TGlyphLookup::Quiet), nullptr);
    const TMyRect quiet = font->MeasureText(codes, TMyPoint(0, 0), TGlyphLookup::Quiet);
    EXPECT_EQ(CountInLog(missing), 0);

    // The straight quote still falls back to the left quotation mark when quiet.
    EXPECT_EQ(font->FindGlyph(GlyphCodeOfByte('"', false), TGlyphLookup::Quiet),
              font->FindGlyph(GlyphCodeOfByte('\x93', false), TGlyphLookup::Quiet));
    EXPECT_EQ(font->MeasureText(codes, TMyPoint(0, 0)), quiet);
    EXPECT_EQ(CountInLog(missing), 1);
    EXPECT_EQ(font->FindGlyph(GlyphCodeOfByte('z', false)), nullptr);
    EXPECT_EQ(CountInLog(missing), 2);
}

} // namespace
