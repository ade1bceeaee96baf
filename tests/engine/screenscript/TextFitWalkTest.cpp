/*
 * Builds small screens from script text and checks which of their texts come too close to the box
 * that holds them. Overflows writes the items into a screen script, creates the screen and turns
 * each reported overflow into a string of tag and box kind, which the tests compare with a list.
 * Label, Picture and Button produce the script fragments, so a case is a line of geometry rather
 * than markup. Two further tests skip that path and check the visible part of a picture and the
 * clearance arithmetic directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/screenscript/TextFitWalk.h"
#include "engine/widgets/TextFit.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using screentest::ScreenScriptFixture;

// Every text 2 pixels clear of the edges of a button's face, 4 of a panel and of the screen.
const TTextFitRules kRules{{2, 2}, {2, 2}, {4, 4}, {4, 4}};

// SetUp adds two images whose sizes the expected results rest on: a panel of 100 x 40 and a button
// face of 40 x 12. Changing either size means working the cases out again.
class TextFitWalkTest : public ScreenScriptFixture
{
protected:
    void SetUp() override
    {
        ScreenScriptFixture::SetUp();
        AddImage("panel", 100, 40, 0xFF808080);
        AddImage("face", 40, 12, 0xFF808080);
    }

    // The tags of the texts that miss their margin on the screen "s", with the kind of their box.
    std::vector<std::string> Overflows(const std::string& items)
    {
        WriteScript("<screen id=\"s\">" + items + "</screen>");
        TCompositeBlitter* screen = Create("s");
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. The test is already marked as failed when the empty list goes back, so
        // a case that expects no overflow does not pass by accident.
        EXPECT_NE(screen, nullptr) << LastBoxText();
        std::vector<std::string> found;
        if (screen == nullptr)
            return found;
        for (const TTextOverflow& overflow : FindTextOverflows(*screen, TMyRect(0, 0, 1024, 768), kRules)) {
            const char* kinds[] = {"button", "widget", "panel", "screen"};
            // The numeric value of boxKind is the index, so the names must stand in the order of
            // its enumerators.
            found.push_back(overflow.tag + " " + kinds[int(overflow.boxKind)]);
        }
        return found;
    }
};

// The text goes into the attribute unescaped, so it must hold no quotes or markup characters. A
// line break is passed as a backslash followed by n, which the script reader turns into the break.
std::string Label(const std::string& tag, int x, int y, const std::string& text, const std::string& align = "lu")
{
    return "<label tag=\"" + tag + "\" fontres=\"font\" align=\"" + align + "\" xpos=\"" + std::to_string(x) +
           "\" ypos=\"" + std::to_string(y) + "\" text=\"" + text + "\"/>";
}

// The resource name serves as the tag too, which is how a test can find the picture again with
// FindByTag.
std::string Picture(const std::string& resource, int x, int y)
{
    return "<bitmap tag=\"" + resource + "\" xpos=\"" + std::to_string(x) + "\" ypos=\"" + std::to_string(y) +
           "\"><staticblitanimator dibres=\"" + resource + "\"/></bitmap>";
}

std::string Button(const std::string& tag, const std::string& caption)
{
    return "<button tag=\"" + tag + "\" fontres=\"font\" xpos=\"300\" ypos=\"300\" text=\"" + caption +
           "\"><staticblitanimator name=\"normal\" dibres=\"face\"/></button>";
}

// The font draws every character as a 4 x 8 block and moves on by 5; items listed first lie in front.
TEST_F(TextFitWalkTest, ATextIsMeasuredAgainstItsButtonThePanelBehindItOrTheScreen)
{
    struct Case
    {
        const char* what;
        std::string items;
        std::vector<std::string> expected;
    };
    // A text of n characters is 5n - 1 pixels wide, so 8 of them take 39 of the face's 40 pixels
    // and break the margin of 2. In the case with img2, the panel alone would leave the label 19
    // pixels on the left and 13 below, so the report must come from the smaller picture. A textbox
    // is x, y, width and height relative to the label: "-4,-4,40,20" at (100, 100) starts at (96,
    // 96) and leaves exactly 4 pixels on the left and top. The right-anchored label ends near
    // 1018, where a left-anchored one would run off the screen.
    const Case cases[] = {
        {"a caption with room on its button's face", Button("b", "abc"), {}},
        // 7 characters are 34 pixels wide on a face of 40: 3 pixels each side, 2 above and below.
        {"a caption just inside its margin", Button("b", "abcdefg"), {}},
        {"a caption that reaches the margin", Button("b", "abcdefgh"), {"b button"}},
        {"a caption of two lines taller than the face", Button("b", "ab\\ncd"), {"b button"}},
        {"a label well inside its panel", Label("t", 10, 10, "abc") + Picture("panel", 0, 0), {}},
        {"a label over the panel's right edge", Label("t", 80, 10, "abcdef") + Picture("panel", 0, 0), {"t panel"}},
        {"a label over the panel's bottom edge", Label("t", 10, 34, "abc") + Picture("panel", 0, 0), {"t panel"}},
        {"a panel in front of the label is not its box", Picture("panel", 0, 0) + Label("t", 80, 10, "abcdef"), {}},
        {"the smallest picture behind the middle is the box",
         Label("t", 19, 19, "ab") + Picture("img2", 20, 20) + Picture("panel", 0, 0),
         {"t panel"}},
        {"a label inside the box the script declares for it",
         "<label tag=\"t\" fontres=\"font\" xpos=\"100\" ypos=\"100\" text=\"abc\" textbox=\"-4,-4,40,20\"/>",
         {}},
        {"a label wider than its declared box",
         "<label tag=\"t\" fontres=\"font\" xpos=\"100\" ypos=\"100\" text=\"abc\" textbox=\"-4,-4,10,20\"/>",
         {"t panel"}},
        {"a declared box takes the place of the picture behind",
         "<label tag=\"t\" fontres=\"font\" xpos=\"10\" ypos=\"10\" text=\"abc\" textbox=\"0,0,8,8\"/>" +
             Picture("panel", 0, 0),
         {"t panel"}},
        {"a label on the bare screen near its edge", Label("t", 1000, 300, "abcdef"), {"t screen"}},
        {"a right-anchored label ending inside the screen", Label("t", 1018, 300, "abcdef", "ru"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Overflows(c.items), c.expected);
    }
}

TEST_F(TextFitWalkTest, ATextBoxThatIsNoRectangleIsAParseError)
{
    // Too few numbers, too many, one that is not a number, and a width of zero.
    for (const char* box : {"1,2,3", "1,2,3,4,5", "0,0,a,8", "10,0,0,8"}) {
        SCOPED_TRACE(box);
        // Emptied for each box, so that the message compared below belongs to this script and not
        // to the one before.
        boxes.Clear();
        WriteScript(std::string("<screen id=\"s\"><label fontres=\"font\" text=\"abc\" textbox=\"") + box +
                    "\"/></screen>");
        EXPECT_EQ(Create("s"), nullptr);
        EXPECT_EQ(LastBoxText(), std::string("Invalid textbox ") + box + " in row 1");
    }
}

TEST_F(TextFitWalkTest, OnlyThePartOfAPictureThatCanBeSeenHoldsText)
{
    // A 100 x 40 panel whose outer 10 pixels are see-through (weights below half).
    auto mask = std::make_unique<TAlpha8DIBRes>();
    // One byte per pixel. A row may take more bytes than its width, so the loop steps from row to
    // row by the pitch.
    mask->SetImageSize(100, 40, 8);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 100; ++x)
            mask->GetDIB()[std::ptrdiff_t(y) * mask->GetPitch() + x] =
                (x >= 10 && x < 90 && y >= 10 && y < 30) ? 255 : 100;
    manager.InsertResource("glow_alpha", std::move(mask), true);
    auto image = std::make_unique<TColorDIBRes>();
    image->SetImageSize(100, 40, 32);
    manager.InsertResource("glow", std::move(image), true);
    // The image was moved into the manager, so it has to be fetched back from there before it can
    // be linked to its mask.
    dynamic_cast<TColorDIBRes&>(manager.GetResource("glow", true)).SetAlphaName("glow_alpha");

    WriteScript("<screen id=\"s\">" + Picture("glow", 200, 100) + "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr) << LastBoxText();
    screen->AdvanceTo(TMyTime::Now(), false);
    // The opaque part starts 10 pixels in from each edge: (200 + 10, 100 + 10), and 80 x 20 remain
    // of 100 x 40.
    EXPECT_EQ(VisibleImageRect(dynamic_cast<TDIBBlitter&>(*screen->FindByTag("glow"))), TMyRect(210, 110, 80, 20));

    // 14 pixels from the picture's left edge is 4 inside what can be seen: just within the margin.
    EXPECT_TRUE(Overflows(Label("t", 214, 116, "abc") + Picture("glow", 200, 100)).empty());
    // Here 212 - 210 leaves 2 pixels where 4 are needed. Measured from the picture's own edge
    // there would be 12, so the report shows that the see-through border does not count as room.
    EXPECT_EQ(Overflows(Label("t", 212, 116, "abc") + Picture("glow", 200, 100)), std::vector<std::string>{"t panel"});
}

TEST_F(TextFitWalkTest, TheClearanceIsTheRoomOnEachSide)
{
    struct Case
    {
        TMyRect text;
        TMyRect box;
        TTextClearance expected;
        bool keepsTwo;
    };
    // Right and bottom are measured between the far edges: in the first case 30 - 22 = 8 and 30 -
    // 27 = 3. A negative side means the text sticks out there. An empty text gets half of the box
    // on each side, 10 and 5, and so keeps its margin wherever it stands.
    const Case cases[] = {
        {{12, 22, 10, 5}, {10, 20, 20, 10}, {2, 2, 8, 3}, true},
        {{10, 20, 20, 10}, {10, 20, 20, 10}, {0, 0, 0, 0}, false},
        {{5, 25, 10, 5}, {10, 20, 20, 10}, {-5, 5, 15, 0}, false},
        {{15, 15, 4, 4}, {10, 20, 20, 10}, {5, -5, 11, 11}, false},
        {{}, {10, 20, 20, 10}, {10, 5, 10, 5}, true},
    };
    for (const Case& c : cases) {
        const TTextClearance clearance = MeasureClearance(c.text, c.box);
        EXPECT_EQ(clearance.left, c.expected.left);
        EXPECT_EQ(clearance.top, c.expected.top);
        EXPECT_EQ(clearance.right, c.expected.right);
        EXPECT_EQ(clearance.bottom, c.expected.bottom);
        // A clearance equal to the margin is enough, as the first case shows with 2 on the left
        // and top.
        EXPECT_EQ(KeepsMargin(clearance, {2, 2}), c.keepsTwo);
    }
}

} // namespace
