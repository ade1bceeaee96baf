/*
 * Tests how a TFontResource finds, measures and loads its glyphs. The fixture makes glyphs whose
 * images sit in an in-memory archive and enters them in a font by index, in a normal and a strong
 * set. Lookups go through that index, and MeasureText builds its rectangle from the glyphs found,
 * their advances, kerning and the line spacing. What is not found is checked through the main log,
 * which has to exist before the lookup and be flushed before it is read.
 */
#include "engine/resources/FontResource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/BlitSurface.h"
#include "engine/resources/FontCharRes.h"
#include "tests/engine/resources/InMemoryImageArchive.h"
#include "tests/support/TempFolder.h"

using GFX::TFontCharRes;
using GFX::TFontResource;
using GFX::TMyRect;

namespace GFX {
// It stands in the namespace of TMyRect because GoogleTest finds PrintTo by the argument's
// namespace; a failed comparison then shows the four numbers.
inline void PrintTo(const TMyRect& rect, std::ostream* out)
{
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.width << ", " << rect.height << ")";
}
} // namespace GFX

namespace {

// The glyph index of a Windows-1252 byte.
int32_t Index(unsigned char byte)
{
    return static_cast<int32_t>(static_cast<signed char>(byte)) + 128;
}

// The strong set repeats the normal indices at an offset of 1000, so a strong 0xE9 is 1105.
int32_t Strong(unsigned char byte)
{
    return TFontResource::kStrongOffset + Index(byte);
}

constexpr int32_t kBreak = TFontResource::kLineBreak;

class FontResourceTest : public ::testing::Test
{
protected:
    // Glyph images come from the archive, so they load on demand like the game's.
    TFontCharRes& MakeGlyph(const std::string& name, int width, int height, int advance, int xOffset, int yOffset)
    {
        archive.Add(name, width, height, 32, 0x7F);
        auto glyph = std::make_unique<TFontCharRes>(name, &archive, advance, xOffset, yOffset);
        // The reference stays good as the vector grows, since the vector moves only the pointers
        // and not the glyphs.
        TFontCharRes& made = *glyph;
        glyphs.push_back(std::move(glyph));
        return made;
    }

    // Line height 20, line spacing 50 %, empty-line spacing 10 %. Normal A, V, e and the left double
    // quotation mark; a strong e.
    std::unique_ptr<TFontResource> MakeFont(bool replaceSpecialCharacters)
    {
        // The arguments are the empty-line spacing, the line height and the line spacing, in that
        // order.
        auto font = std::make_unique<TFontResource>(10, 20, 50, replaceSpecialCharacters);
        font->SetName("serif");
        TFontCharRes& a = MakeGlyph("serif-A", 9, 12, 10, 0, 0);
        // Kerning belongs to the first glyph of a pair and is keyed by the one that follows, so
        // "AV" is drawn closer and "VA" is not.
        a.AddKerning(Index('V'), -2);
        font->AddCharacter(Index('A'), a, false);
        font->AddCharacter(Index('V'), MakeGlyph("serif-V", 9, 12, 10, 0, 0), false);
        font->AddCharacter(Index('e'), MakeGlyph("serif-e", 7, 8, 8, 0, 4), false);
        font->AddCharacter(Index(0x93), MakeGlyph("serif-quote", 5, 4, 6, 0, 0), false);
        font->AddCharacter(Index('e'), MakeGlyph("serif-strong-e", 8, 9, 9, 0, 3), true);
        return font;
    }

    // Declared before the glyphs, which keep a pointer to it, so that it is destroyed after them.
    resourcetest::TInMemoryImageArchive archive;
    std::vector<std::unique_ptr<TFontCharRes>> glyphs;
};

// The main log's text so far.
std::string ReadLog(TMainLogFile& log)
{
    // Lines still buffered would be missing from the file read below.
    log.Flush();
    std::ifstream in(log.GetPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FontResourceTest, MeasureTextPlacesGlyphsByAdvanceKerningAndLineSpacing)
{
    struct Case
    {
        const char* what;
        bool replace;
        std::vector<int32_t> text;
        GFX::TMyPoint start;
        TMyRect expected;
    };
    // The width ends at the last glyph's right edge, not at its advance. "AV" is 10 - 2 + 9 = 17
    // wide and "VA" is 10 + 9 = 19. An e starts 4 pixels down, so its box is 7 × 8 at y 4, and a
    // text without a drawable glyph gives an empty box.
    const Case cases[] = {
        {"kerning pulls V 2 pixels in", false, {Index('A'), Index('V')}, {0, 0}, {0, 0, 17, 12}},
        {"no kerning after V", false, {Index('V'), Index('A')}, {0, 0}, {0, 0, 19, 12}},
        // First break: 20 + 20 × 50 / 100; the second follows a break: 20 + 20 × 10 / 100.
        {"two breaks", false, {Index('A'), kBreak, kBreak, Index('A')}, {5, 7}, {5, 7, 9, 30 + 22 + 12}},
        {"one break", false, {Index('A'), kBreak, Index('A')}, {5, 7}, {5, 7, 9, 30 + 12}},
        {"a strong break counts as a break",
         false,
         {Index('A'), kBreak, 1000 + kBreak, Index('A')},
         {0, 0},
         {0, 0, 9, 30 + 22 + 12}},
        {"é drawn as e", true, {Index(0xE9)}, {0, 0}, {0, 4, 7, 8}},
        {"é missing without the flag", false, {Index(0xE9)}, {0, 0}, {0, 0, 0, 0}},
        {"a missing glyph does not move the pen", false, {Index(0xE9), Index('A')}, {0, 0}, {0, 0, 9, 12}},
        {"strong é drawn as strong e", true, {Strong(0xE9)}, {0, 0}, {0, 3, 8, 9}},
        {"À drawn as A", true, {Index(0xC0), Index('A')}, {0, 0}, {0, 0, 19, 12}},
        {"straight quote drawn as left quotation mark", false, {Index('"')}, {0, 0}, {0, 0, 5, 4}},
        {"ä is not replaced", true, {Index(0xE4)}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto font = MakeFont(c.replace);
        EXPECT_EQ(font->MeasureText(c.text, c.start), c.expected) << c.what;
    }
}

TEST_F(FontResourceTest, MissingCharactersAreLoggedAndSkipped)
{
    testsupport::TempFolder folder("font-log");
    // Created before the first lookup so that it receives the messages, and after the folder so
    // that it closes before the folder goes.
    TMainLogFile log(folder.Path());
    const auto plain = MakeFont(false);
    EXPECT_EQ(plain->FindGlyph(Index(0xE9)), nullptr);
    const auto replacing = MakeFont(true);
    // The strong set falls back to the strong e only, never to the normal one.
    const auto strongOnlyNormal = std::make_unique<TFontResource>(0, 10, 0, true);
    // The name tells this font's log lines from those of serif, which is asked for the same strong
    // character.
    strongOnlyNormal->SetName("mono");
    strongOnlyNormal->AddCharacter(Index('e'), MakeGlyph("mono-e", 3, 3, 3, 0, 0), false);
    EXPECT_EQ(strongOnlyNormal->FindGlyph(Strong(0xE9)), nullptr);
    EXPECT_EQ(strongOnlyNormal->MeasureText(std::vector<int32_t>{Strong(0xE9)}, {0, 0}), TMyRect());
    // This font has a strong e to fall back on, so the same lookup succeeds and must leave no line
    // in the log.
    ASSERT_NE(replacing->FindGlyph(Strong(0xE9)), nullptr);

    const std::string text = ReadLog(log);
    EXPECT_NE(text.find("Could not find resource for font character '\xE9' (CharacterID 105)  in font resource serif"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Could not find resource for font character '\xE9' - BOLD - (CharacterID 1105)  in font "
                        "resource mono. "),
              std::string::npos)
        << text;
    // Number 1105 does appear in the line about mono, so the search has to include the font's
    // name.
    EXPECT_EQ(text.find("CharacterID 1105)  in font resource serif"), std::string::npos) << "found, not logged";
}

TEST_F(FontResourceTest, EachCharacterOncePerSet)
{
    TFontResource font(0, 10, 0, false);
    font.SetName("serif");
    TFontCharRes& first = MakeGlyph("a1", 3, 3, 3, 0, 0);
    TFontCharRes& second = MakeGlyph("a2", 4, 4, 4, 0, 0);
    font.AddCharacter(Index('A'), first, false);
    font.AddCharacter(Index('A'), second, true);
    // Both sets use the same index here; comparing addresses shows that each lookup returns the
    // very glyph that was added, not a copy or its counterpart.
    EXPECT_EQ(font.FindGlyph(Index('A')), &first);
    EXPECT_EQ(font.FindGlyph(Strong('A')), &second);

    struct Case
    {
        int32_t index;
        bool strong;
        std::string message;
    };
    // The first two indices are taken in their set. The last two lie just outside 0 to 255, and
    // the strong one is reported as -1, without the offset of its set.
    const Case cases[] = {
        {Index('A'), false, "already existing char A inserted into FontResource"},
        {Index('A'), true, "already existing char A inserted into FontResource"},
        {256, false, "Character index 256 outside 0-255 inserted into FontResource serif"},
        {-1, true, "Character index -1 outside 0-255 inserted into FontResource serif"},
    };
    for (const Case& c : cases) {
        try {
            font.AddCharacter(c.index, second, c.strong);
            // Reached only if nothing was thrown; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no exception for " << c.index;
        } catch (const ParseException& error) {
            EXPECT_EQ(error.GetMessage(), c.message);
        }
    }
    EXPECT_EQ(font.FindGlyph(Index('A')), &first) << "a refused character leaves the table alone";
}

TEST_F(FontResourceTest, GlyphSizesImplementationsAndLoading)
{
    const auto font = MakeFont(false);
    EXPECT_EQ(font->GetGlyphSize(Index('A')), GFX::TMyPoint(9, 12));
    EXPECT_EQ(font->GetGlyphSize(Strong('e')), GFX::TMyPoint(8, 9));
    EXPECT_EQ(font->GetGlyphSize(Index('Z')), GFX::TMyPoint(0, 0));
    // The first index past the table must give an empty size, as a missing character does, and not
    // read beyond the end.
    EXPECT_EQ(font->GetGlyphSize(TFontResource::kGlyphTableSize), GFX::TMyPoint(0, 0));
    EXPECT_EQ(font->GetFrameCount(), 1);
    EXPECT_EQ(font->GetFrameName(3), "serif");
    EXPECT_EQ(font->MemorySize(), 0u);

    // The sizes asked for above must not have left an image loaded; only Load, called on the font,
    // brings in the glyphs of both sets.
    for (const auto& glyph : glyphs)
        EXPECT_TRUE(glyph->IsUnloaded());
    EXPECT_TRUE(font->Load());
    for (const auto& glyph : glyphs)
        EXPECT_FALSE(glyph->IsUnloaded()) << glyph->GetName();
    font->Unload();
    // Unloading the font leaves the glyphs as they were, because it only refers to them and other
    // users may still need their images.
    EXPECT_FALSE(glyphs.front()->IsUnloaded()) << "the glyphs are the manager's to unload";

    GFX::TMemoryBlitSurface surface(4, 4);
    EXPECT_NE(font->GetGlyphBlitImp(Index('V'), surface), nullptr);
    EXPECT_EQ(font->GetGlyphBlitImp(Index('Z'), surface), nullptr);
    // The font has no picture of its own to draw; implementations come from its glyphs one at a
    // time, and a missing glyph gives null.
    EXPECT_EQ(font->CreateBlitImp(surface, 0), nullptr);
}

} // namespace
