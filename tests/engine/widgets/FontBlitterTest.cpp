/*
 * Checks how a text becomes glyph codes, is split and wrapped, is measured, and finally lands as
 * pixels on a surface. The tests hang a TFontBlitter below the fixture's root and either ask it
 * for its layout directly or run Frame and read single pixels back. Expected numbers rest on the
 * small test font from the helpers, in which "a" is 4 wide and 6 high, the next glyph starts 5
 * further on, and the ink of the tall glyphs begins 2 below the pen. Later tests cover fading,
 * clipping, fonts that disappear and names that are no font.
 */
#include "engine/widgets/FontBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ColorDIBRes.h"
#include "tests/engine/widgets/FontTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;
using fonttest::kFontName;
using fonttest::Rgb;

class FontBlitterTest : public fonttest::FontTreeFixture
{
protected:
    // The game control tells the player's name.
    class TPlayerControl : public IGameControl
    {
    public:
        void StartFirstScreens() override {}
        void RequestQuit() override {}
        void SetMouseCursorByName(const std::string&) override {}
        std::string GetPlayerName() const override { return player; }

        std::string player;
    };

    void TearDown() override
    {
        // The control is a member of the test object, so its registration has to end before the
        // object does. Withdraw also runs for tests that did not register it, and a second time
        // after the test that already withdrew it.
        TService<IGameControl>::Withdraw(control);
        FontTreeFixture::TearDown();
    }

    TPlayerControl control;

    // The blitter becomes a child of root and is not deleted by the tests. A test that needs it
    // gone calls MarkObsolete, and later frames take it out of the tree.
    TFontBlitter* Text(const std::string& text, int32_t x = 20, int32_t y = 30, THotspot hotspot = THotspot::TopLeft)
    {
        return new TFontBlitter(root.get(), 0, kFontName, text, StandAt(x, y), hotspot);
    }
};

TEST(TextToGlyphCodesTest, CodesAndMarkup)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> codes;
    };
    // A code is the byte plus 128, wrapped at 256: "A" is 65 and gives 193, while 0x80 gives 0 and
    // 0xFF gives 127. Bold adds 1000, so a bold "b" is 98 + 128 + 1000 = 1226. Line feeds inside
    // bold text are raised as well, from 138 to 1138.
    const Case cases[] = {
        {"A", {193}},
        {"a", {225}},
        {"\x80\xFF", {0, 127}},
        {"a<strong>b</strong>c", {225, 1226, 227}},
        {"<strong>b\nb", {1226, 1138, 1226}},
        {"<i>a</i><strongly>b", {225, 226}}, // other tags vanish, "<strongly>" is no bold tag
        {"a>b", {225, 190, 226}},
        {"", {}},
        // An unclosed tag ends the text.
        {"a<b", {225}},
        {"<strong>a<strong", {1225}},
        {"<", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFontBlitter::TextToGlyphCodes(c.text), c.codes) << c.text;
}

TEST(WordSplitterTest, BlanksAndLineFeedsAreTokensOfTheirOwn)
{
    TWordSplitter splitter("ab  cd\n\ne ");
    std::vector<std::string> tokens;
    // An empty token marks the end, so it can serve as the loop condition. A run of blanks yields
    // one token per blank, which lets joined tokens give back the exact text.
    for (std::string token = splitter.NextToken(); !token.empty(); token = splitter.NextToken())
        tokens.push_back(token);
    const std::vector<std::string> expected = {"ab", " ", " ", "cd", "\n", "\n", "e", " "};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(splitter.NextToken(), "");
}

TEST_F(FontBlitterTest, PlaceholdersTakeThePlayerAndTheGameName)
{
    const std::string game = GetTranslatedGameName();
    TFontBlitter* text = Text("x");
    struct Case
    {
        const char* player; // null: no provider installed
        const char* text;
        std::string shown;
    };
    // The third row has a placeholder inside the player's name, and it is still replaced: the
    // player's name goes in before the game's name is looked for. The row without a provider comes
    // last, so it also shows that withdrawing takes effect for the next text.
    const Case cases[] = {
        {"Ana", "Hi <PLAYERNAME>!", "Hi Ana!"},
        {"Ana", "<GAMENAME>", game},
        {"Ana <GAMENAME>", "<PLAYERNAME>", "Ana " + game},
        {nullptr, "Hi <PLAYERNAME>!", "Hi !"},
    };
    for (const Case& c : cases) {
        if (c.player != nullptr) {
            control.player = c.player;
            TService<IGameControl>::Register(control);
        } else {
            TService<IGameControl>::Withdraw(control);
        }
        text->SetText(c.text);
        EXPECT_EQ(text->GetText(), c.shown) << c.text;
    }
    text->SetNumber(-42);
    EXPECT_EQ(text->GetText(), "-42");
}

TEST_F(FontBlitterTest, WrapsAtTheMaximumWidth)
{
    // "aa" is 9 wide, "aa  aa" 25: a blank advances 3 and has no ink.
    struct Case
    {
        const char* text;
        int32_t maxWidth;
        const char* wrapped;
    };
    // The third row drops the line feeds at both ends but keeps the empty line in the middle. In
    // the fourth, six glyphs need 5 * 5 + 4 = 29 pixels, more than the limit of 10, so the word
    // gets a line to itself.
    const Case cases[] = {
        {"aa aa", 24, "aa \naa"}, // the line keeps its trailing blank
        {"aa aa", 25, "aa aa"},   // exactly as wide still fits
        {"\naa\n\naa\n", 100, "aa\n\naa"},
        {"aa aaaaaa aa", 10, "aa \naaaaaa\naa"}, // too wide alone, never split; the breaking blank is dropped
        {"", 10, ""},
    };
    TFontBlitter* text = Text("");
    for (const Case& c : cases) {
        // Zero switches wrapping off, so the previous row's limit cannot touch the new text. The
        // limit set last then has to wrap a text that is already there.
        text->SetMaxWidth(0);
        text->SetText(c.text);
        text->SetMaxWidth(c.maxWidth);
        EXPECT_EQ(text->GetText(), c.wrapped) << c.text << " in " << c.maxWidth;
    }
}

TEST_F(FontBlitterTest, ChangingTheWidthWrapsTheTextAsGivenAgain)
{
    TFontBlitter* text = Text("");
    // Here the limit comes before the text, the reverse of the order in the wrapping table above.
    text->SetMaxWidth(24);
    text->SetText("aa aa");
    EXPECT_EQ(text->GetText(), "aa \naa");
    // Widening must undo the break. That works if wrapping starts from the text as it was given,
    // since the wrapped form already contains the line feed.
    text->SetMaxWidth(100);
    EXPECT_EQ(text->GetText(), "aa aa");
    text->SetMaxWidth(0);
    EXPECT_EQ(text->GetText(), "aa aa");
}

TEST_F(FontBlitterTest, LineOffsetsFollowTheHotspot)
{
    // Lines of 100 and 60 pixels.
    const std::string lines = std::string(10, 'm') + "\n" + std::string(6, 'm');
    struct Case
    {
        THotspot hotspot;
        std::vector<int32_t> offsets;
    };
    // The second line is 40 narrower than the first, so centring shifts it by 20 and right
    // alignment by 40. Left-anchored texts keep an empty list instead of a list of zeros.
    const Case cases[] = {
        {THotspot::TopLeft, {}},           {THotspot::LeftMiddle, {}},       {THotspot::BottomLeft, {}},
        {THotspot::BottomMiddle, {0, 20}}, {THotspot::TopMiddle, {0, 20}},   {THotspot::Centre, {0, 20}},
        {THotspot::BottomRight, {0, 40}},  {THotspot::RightMiddle, {0, 40}}, {THotspot::TopRight, {0, 40}},
    };
    for (const Case& c : cases) {
        TFontBlitter* text = Text(lines, 100, 70, c.hotspot);
        // The offsets are part of the layout made when the blitter advances, so they are read
        // after this call.
        text->AdvanceTo(TMyTime::Now(), false);
        EXPECT_EQ(text->GetLineOffsets(), c.offsets) << static_cast<int>(c.hotspot);
        text->MarkObsolete();
    }
}

TEST_F(FontBlitterTest, MessyAlignmentDisturbsCentredLinesByTheSharedRandomTable)
{
    // The blitter is not handed this object, so constructing it has to be enough for the text to
    // find it.
    TRandomizer randomizer(7);
    const std::string lines = std::string(10, 'm') + "\n" + std::string(6, 'm');
    TFontBlitter* text = Text(lines, 100, 70, THotspot::Centre);
    text->SetMessyAlignment(100);
    const std::vector<int32_t>& table = randomizer.GetItems();
    // Read before AdvanceTo, because the layout takes the next table entries and the expected
    // value counts from the current index. Each line takes one entry, so the second line depends
    // on the entry two places ahead, wrapped at the table's end. The first value serves just the
    // failure message.
    const int64_t first = table[std::size_t((randomizer.GetIndex() + 1) % randomizer.GetSize())];
    const int64_t second = table[std::size_t((randomizer.GetIndex() + 2) % randomizer.GetSize())];
    text->AdvanceTo(TMyTime::Now(), false);
    // A table value of 500 gives 500 % 400 - 200 = -100, then 20 * -100 / 1000 = -2, and an offset
    // of 22 instead of 20. The division drops the fraction, and the expression has to keep this
    // order to agree.
    const std::vector<int32_t> expected = {0, static_cast<int32_t>(20 - 20 * (second % 400 - 200) / 1000)};
    EXPECT_EQ(text->GetLineOffsets(), expected) << first;
}

TEST_F(FontBlitterTest, HotspotAnchorsTheInkBox)
{
    // "ab": a at (0, 4) 4 × 6, b at (6, 2) 4 × 8: a 10 × 8 box whose ink starts 2 below the pen.
    struct Case
    {
        THotspot hotspot;
        TMyRect rect;
        TMyPoint pen;
    };
    // The hotspot places the pen from the size of the ink box, without making up for the ink's own
    // offset. Centred at (50, 40), the pen is at (50 - 5, 40 - 4) = (45, 36) and the ink starts 2
    // lower at 38. With BottomRight the ink therefore ends 2 below the anchor.
    const Case cases[] = {
        {THotspot::TopLeft, TMyRect(50, 42, 10, 8), TMyPoint(50, 40)},
        {THotspot::Centre, TMyRect(45, 38, 10, 8), TMyPoint(45, 36)},
        {THotspot::BottomRight, TMyRect(40, 34, 10, 8), TMyPoint(40, 32)},
    };
    for (const Case& c : cases) {
        TFontBlitter* text = Text("ab", 50, 40, c.hotspot);
        EXPECT_EQ(text->GetCurrentRect(), c.rect) << static_cast<int>(c.hotspot);
        EXPECT_EQ(text->GetPenOrigin(), c.pen) << static_cast<int>(c.hotspot);
        EXPECT_EQ(text->GetInkOffset(), TMyPoint(0, 2));
        text->MarkObsolete();
    }
}

TEST_F(FontBlitterTest, GlyphsLandWhereOffsetsAndKerningPutThem)
{
    Text("abc", 20, 30);
    Frame();
    struct Case
    {
        int32_t x, y;
        uint32_t colour;
    };
    // Each glyph is probed at its edges and just outside them. Columns 24 and 25 are the gap
    // between a and b. Kerning pulls c onto column 29, which is also the last column of b, and the
    // glyph drawn later shows there.
    const Case cases[] = {
        {20, 34, fonttest::kColourA},
        {23, 39, fonttest::kColourA},
        {20, 33, 0},
        {24, 35, 0}, // a at (0, 4)
        {25, 35, 0},
        {26, 32, fonttest::kColourB},
        {28, 39, fonttest::kColourB}, // b at (6, 2)
        {29, 34, fonttest::kColourC},
        {31, 39, fonttest::kColourC},
        {32, 36, 0}, // c kerned back 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), Rgb(c.colour)) << c.x << ", " << c.y;
}

TEST_F(FontBlitterTest, BoldLineBreaksAndFallbacksDraw)
{
    struct Case
    {
        const char* text;
        int32_t x, y;
        uint32_t colour;
    };
    // With the pen at 30, ink of "a" covers y 34 to 39. The next line moves it to 46 to 51, so 47
    // is lit and 45 is not. With an empty line between, it starts at 30 + 12 + 15 + 4 = 61, so 62
    // is lit and 60 is not.
    const Case cases[] = {
        {"a<strong>b</strong>", 29, 37, fonttest::kColourBoldB}, // bold b at (5, 2), 5 wide
        {"a\na", 21, 47, fonttest::kColourA},                    // next line 12 lower
        {"a\na", 21, 45, 0},
        {"a\n\na", 21, 62, fonttest::kColourA}, // then 15 more after an empty line
        {"a\n\na", 21, 60, 0},
        {"\"", 21, 31, fonttest::kColourQuote}, // straight quote drawn as the left double quotation mark
        {"a?a", 26, 36, fonttest::kColourA},    // no glyph for "?": skipped without moving the pen
    };
    for (const Case& c : cases) {
        // The surface keeps its pixels between cases, so it is wiped first. Otherwise a row
        // expecting 0 could meet ink of the text before it.
        surface->Fill(0);
        TFontBlitter* text = Text(c.text, 20, 30);
        Frame();
        EXPECT_EQ(Pixel(c.x, c.y), Rgb(c.colour)) << c.text;
        text->MarkObsolete();
        Frame();
    }
}

TEST_F(FontBlitterTest, AlignedLinesDrawAtTheirOffsets)
{
    // Right-anchored at x 100: the 20-wide first line starts at 80, the 10-wide second at 90.
    Text("mm\nm", 100, 50, THotspot::TopRight);
    Frame();
    EXPECT_EQ(Pixel(80, 52), Rgb(fonttest::kColourM));
    EXPECT_EQ(Pixel(90, 64), Rgb(fonttest::kColourM));
    EXPECT_EQ(Pixel(99, 64), Rgb(fonttest::kColourM));
    // Were the second line centred, it would start at 85 and light this pixel, so the check tells
    // right alignment from centring.
    EXPECT_EQ(Pixel(85, 64), 0u);
    EXPECT_EQ(Pixel(100, 52), 0u);
}

TEST_F(FontBlitterTest, EmptyTextMeasuresEmptyAndDrawsNothing)
{
    TFontBlitter* text = Text("", 20, 30);
    Frame();
    const TMyRect rect = text->GetCurrentRect();
    EXPECT_EQ(rect.width, 0);
    EXPECT_EQ(rect.height, 0);
    EXPECT_EQ(text->GetTextSize(""), TMyPoint(0, 0));
    for (int32_t y = 25; y < 45; ++y)
        for (int32_t x = 15; x < 35; ++x)
            ASSERT_EQ(Pixel(x, y), 0u) << x << ", " << y;
}

TEST_F(FontBlitterTest, MeasuresLikeItDraws)
{
    TFontBlitter* text = Text("");
    struct Case
    {
        const char* text;
        TMyPoint size;
    };
    // Sizes are those of the ink, so trailing blanks add nothing. A character without a glyph adds
    // nothing either: "a?a" is as wide as "aa", 5 + 4 = 9.
    const Case cases[] = {
        {"a", TMyPoint(4, 6)},   {"ab", TMyPoint(10, 8)},  {"bc", TMyPoint(6, 8)},    // kerning pulls c in
        {"a?a", TMyPoint(9, 6)}, {"aa  ", TMyPoint(9, 6)}, {"a\na", TMyPoint(4, 18)}, // 12 down, 6 high
    };
    for (const Case& c : cases)
        EXPECT_EQ(text->GetTextSize(c.text), c.size) << c.text;
}

TEST_F(FontBlitterTest, AlphaFadesTheGlyphs)
{
    TFontBlitter* text = Text("a", 20, 30);
    text->SetAlpha(0.5f);
    Frame();
    const uint32_t red = Pixel(21, 35) >> 16;
    // Exact blending may round either way, so the red part is accepted from 0x0D to 0x13, around
    // the ideal 0x10.
    EXPECT_GT(red, 0x0Cu);
    EXPECT_LT(red, 0x14u); // half of 0x20
    EXPECT_FLOAT_EQ(text->GetAlpha(), 0.5f);
    EXPECT_TRUE(text->IsTransparent());
}

TEST_F(FontBlitterTest, ARunningFaderReportsEveryChangeAndTheFirstFrame)
{
    TFontBlitter* text = Text("a", 20, 30);
    EXPECT_TRUE(text->IsAlphaFixed());
    Frame();                               // 1020: the first frame always counts as a change
    EXPECT_FALSE(text->HasAlphaChanged()); // cleared by the redraw
    text->AdvanceTo(Ms(1020), false);
    EXPECT_FALSE(text->IsDirty());

    text->SetAlphaFader(std::make_unique<TLinearTIF>(Ms(1020), Ms(1120), RepeatMode::PlayOnce, 0));
    EXPECT_FALSE(text->IsAlphaFixed());
    struct Case
    {
        int32_t time;
        bool changed;
    };
    // Advancing twice to 1040 gives the same alpha, so the second call reports no change. At 1120
    // the fader reaches its end value, which is still a change. By 1200 it has played once and
    // holds that value, so nothing is reported.
    const Case cases[] = {
        {1040, true}, {1040, false}, {1080, true}, {1120, true}, {1200, false},
    };
    for (const Case& c : cases) {
        blittertest::SetNow(c.time);
        text->AdvanceTo(Ms(c.time), false);
        EXPECT_EQ(text->HasAlphaChanged(), c.changed) << c.time;
        EXPECT_EQ(text->IsDirty(), c.changed) << c.time;
        // No frame is drawn in this loop, so the flag is cleared by hand. Left set, it would make
        // the next row look dirty whatever its alpha did.
        text->ClearDirty();
    }
    EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);

    auto* fresh = Text("b", 60, 30);
    fresh->AdvanceTo(Ms(1200), false);
    EXPECT_TRUE(fresh->HasAlphaChanged());
}

TEST_F(FontBlitterTest, GoesObsoleteWhenTheFontIsGone)
{
    TFontBlitter* text = Text("a");
    Frame();
    ASSERT_TRUE(manager.RemoveResource(kFontName));
    // Removing the font does not reach the blitter at once. The next frame notices the loss and
    // marks it obsolete, and the frame after that takes it out of root.
    EXPECT_FALSE(text->IsObsolete());
    EXPECT_EQ(text->GetTextSize("a"), TMyPoint(0, 0)); // no reading of a font that may be gone
    Frame();
    EXPECT_TRUE(text->IsObsolete());
    Frame();
    EXPECT_EQ(root->GetChildCount(), 0u);

    fonttest::AddTestFont(manager, "second");
    TFontBlitter* other = new TFontBlitter(root.get(), 0, "second", "a", StandAt(0, 0), THotspot::TopLeft);
    // Changing an existing blitter to an unknown font makes it obsolete on the spot and leaves it
    // without a drawing helper, whereas the constructor throws for such a name.
    other->SetFontResource("nosuchfont");
    EXPECT_TRUE(other->IsObsolete());
    EXPECT_EQ(other->GetFontBlitImp(), nullptr);
}

TEST_F(FontBlitterTest, UnknownFontIsFatal)
{
    auto image = std::make_unique<TColorDIBRes>();
    image->SetImageSize(2, 2, 32);
    manager.InsertResource("picture", std::move(image), true);
    manager.SetAlias("ghost", "nowhere");
    // Three ways to fail: a name that does not exist, a resource that is no font, and an alias
    // leading nowhere. The message carries the name that was asked for, so "ghost" appears and not
    // its target.
    for (const char* name : {"nosuchfont", "picture", "ghost"}) {
        try {
            new TFontBlitter(root.get(), 0, name, "a", StandAt(0, 0), THotspot::TopLeft);
            ADD_FAILURE() << name;
        } catch (const TFatalException& error) {
            EXPECT_EQ(error.GetMessage(), std::string("Invalid Resource ") + name +
                                              " specified as fontresource in TFontBlitter::TFontBlitter");
        }
    }
    // The constructor is given root before it throws, so this checks that no half-built child
    // stays behind in the tree.
    EXPECT_EQ(root->GetChildCount(), 0u);
}

TEST_F(FontBlitterTest, AClippingParentDoesNotMoveTheText)
{
    auto* panel = new TCompositeBlitter(root.get(), 0, StandAt(0, 0));
    panel->SetFixedRect(TMyRect(22, 0, 100, 100));
    TFontBlitter* text = new TFontBlitter(panel, 0, kFontName, "ab", StandAt(20, 30), THotspot::TopLeft);
    Frame();
    // Unclipped, the ink box would be (20, 32, 10, 8). The panel begins at x 22 and cuts 2 columns
    // off the left, which leaves a width of 8.
    EXPECT_EQ(text->GetCurrentRect(), TMyRect(22, 32, 8, 8));
    EXPECT_EQ(Pixel(26, 32), Rgb(fonttest::kColourB));
    // This is the gap between a and b. If the text had been pushed right to start at 22, a would
    // cover x 22 to 25 and light this pixel.
    EXPECT_EQ(Pixel(24, 36), 0u);
}

TEST_F(FontBlitterTest, ABlitterGivenAParentLaterDraws)
{
    auto* text = new TFontBlitter(nullptr, 0, kFontName, "a", StandAt(20, 30), THotspot::TopLeft);
    EXPECT_EQ(text->GetFontBlitImp()->GetSurface(), nullptr);
    // Without a parent there is no surface to draw on, so the drawing helper has to pick one up
    // after this call and before the frame draws.
    text->SetParent(root.get());
    Frame();
    EXPECT_EQ(Pixel(21, 35), Rgb(fonttest::kColourA));
    EXPECT_STREQ(text->GetClassName(), "TFontBlitter");
}

TEST_F(FontBlitterTest, AppendLineAddsBelow)
{
    TFontBlitter* text = Text("");
    text->AppendLine("a");
    text->AppendLine("b");
    EXPECT_EQ(text->GetText(), "a\nb");
    // Appending to an empty text adds no line feed in front, so the codes begin with the letter
    // and a single 138 stands between the two lines.
    EXPECT_EQ(text->GetGlyphCodes(), (std::vector<int32_t>{225, 138, 226}));
}

} // namespace
