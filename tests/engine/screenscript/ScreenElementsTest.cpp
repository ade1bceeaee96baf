/*
 * Checks that script elements become the right widgets with the right settings, depths and
 * positions, and what happens when a font is missing. Each test writes a script, has Create build
 * the screen and looks at the result. The first goes through a table with one element per screen;
 * the second builds a sample screen at three scales and compares it item by item; the third
 * expects a fatal exception and an empty tree. Where positions matter, AdvanceTo has to run before
 * they are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/resources/BlitSurfaceRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/BlurFilterBlitter.h"
#include "engine/widgets/BufferedBlitter.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "engine/widgets/TimeLCDBlitter.h"
#include "engine/widgets/ToolTipAreaBlitter.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using screentest::ScreenScriptFixture;

const std::string kStill = "<staticblitanimator dibres=\"img\"/>";

// The named form, for widgets that tell their images apart by name, such as "cursor" and
// "editfield" in an edit field; kStill serves elements that need no name.
std::string Still(const std::string& name, const std::string& resource = "img")
{
    return "<staticblitanimator name=\"" + name + "\" dibres=\"" + resource + "\"/>";
}

// Throws with the actual class name in the text instead of std::bad_cast, so a wrong widget is
// reported by name. The table loop catches it and goes on with the next element.
template <class T> T& As(TBlitter& blitter)
{
    T* typed = dynamic_cast<T*>(&blitter);
    if (typed == nullptr)
        throw std::runtime_error(std::string("not the expected class: ") + blitter.GetClassName());
    return *typed;
}

class ScreenElementsTest : public ScreenScriptFixture
{
};

TEST_F(ScreenElementsTest, EveryElementKindBuildsItsWidget)
{
    struct Case
    {
        std::string element;
        // What GetClassName must report, which for some widgets is not their own class: a check
        // box says TCompositeBlitter and a blur filter TBlitter. The cast inside check settles the
        // real type.
        const char* className;
        std::function<void(TBlitter&)> check;
    };
    // Left-out attributes show the defaults: a label without text holds a single space, and a
    // progress bar without defaultvalue stands at 55. The timelcd value of 125 is taken as
    // seconds, 2 * 60 + 5, hence 2:05.
    const Case cases[] = {
        {"<label tag=\"t\" fontres=\"font\" text=\"ab\\ncd\" align=\"m\"/>", "TFontBlitter",
         [](TBlitter& b) {
             // The script holds a backslash followed by an n, which arrives in the label as a line
             // break; "m" selects the centre.
             EXPECT_EQ(As<TFontBlitter>(b).GetText(), "ab\ncd");
             EXPECT_EQ(As<TFontBlitter>(b).GetAlignment(), THotspot::Centre);
         }},
        {"<label tag=\"t\" fontres=\"font\"/>", "TFontBlitter",
         [](TBlitter& b) { EXPECT_EQ(As<TFontBlitter>(b).GetText(), " "); }},
        {"<label tag=\"t\" fontres=\"font\" text=\"aa bb cc\" maxlinewidth=\"30\" messyalignment=\"200\"/>",
         "TFontBlitter",
         [](TBlitter& b) {
             EXPECT_EQ(As<TFontBlitter>(b).GetMaxWidth(), 30);
             EXPECT_EQ(As<TFontBlitter>(b).GetMessyAlignment(), 200);
         }},
        {"<lcd tag=\"t\" fontres=\"font\" displaymode=\"score\" digits=\"3\" value=\"1234\"/>", "TLCDBlitter",
         [](TBlitter& b) {
             // 1234 has more than the three digits asked for and is still shown whole, with a
             // thousands comma. Outside score mode the digits pad with zeros, so 7 becomes 007 in
             // the next case.
             EXPECT_EQ(As<TLCDBlitter>(b).GetDisplayMode(), TLCDDisplayMode::Score);
             EXPECT_EQ(As<TLCDBlitter>(b).GetText(), "1,234");
         }},
        {"<lcd tag=\"t\" fontres=\"font\" displaymode=\"other\" digits=\"3\" value=\"7\"/>", "TLCDBlitter",
         [](TBlitter& b) { EXPECT_EQ(As<TLCDBlitter>(b).GetText(), "007"); }},
        {"<timelcd tag=\"t\" fontres=\"font\" value=\"125\"/>", "TLCDBlitter",
         [](TBlitter& b) { EXPECT_EQ(As<TTimeLCDBlitter>(b).GetText(), "2:05"); }},
        {"<bitmap tag=\"t\" align=\"rl\">" + kStill + "</bitmap>", "TDIBBlitter",
         [](TBlitter& b) { EXPECT_EQ(As<TDIBBlitter>(b).GetHotspot(), THotspot::BottomRight); }},
        {"<button tag=\"t\" text=\"go\" fontres=\"font\" clicksound=\" click.ogg \">" + Still("disabled", "img2") +
             Still("normal") + Still("onmousedown") + "</button>",
         "TTextAndIconButtonBlitter",
         [](TBlitter& b) {
             auto& button = As<TTextAndIconButtonBlitter>(b);
             EXPECT_EQ(button.GetText(), "go");
             // The spaces around " click.ogg " are trimmed off, and a sound that is not given
             // reads as an empty string.
             EXPECT_EQ(button.GetIconButton().GetClickSound(), "click.ogg");
             EXPECT_EQ(button.GetIconButton().GetMouseEnterSound(), "");
             // The tag reaches the icon button, whose clicks report it.
             EXPECT_EQ(button.GetIconButton().GetTag(), "t");
         }},
        {"<checkbox tag=\"t\" xtextoffset=\"4\" ytextoffset=\"0\" fontres=\"font\" text=\"sound\" checked=\"1\">" +
             Still("notchecked", "img2") + Still("checked") + "</checkbox>",
         "TCompositeBlitter", [](TBlitter& b) { EXPECT_TRUE(As<TCheckBoxBlitter>(b).IsChecked()); }},
        {"<checkbox tag=\"t\" xtextoffset=\"4\" ytextoffset=\"0\" fontres=\"font\" text=\"sound\" checked=\"0\">" +
             Still("notchecked", "img2") + Still("checked") + "</checkbox>",
         "TCompositeBlitter", [](TBlitter& b) { EXPECT_FALSE(As<TCheckBoxBlitter>(b).IsChecked()); }},
        {"<progressbar tag=\"t\" vertical=\"1\">" + kStill + "</progressbar>", "TProgressBar",
         [](TBlitter& b) {
             EXPECT_EQ(As<TProgressBar>(b).GetValue(), 55);
             EXPECT_TRUE(As<TProgressBar>(b).IsVertical());
         }},
        {"<progressbar tag=\"t\" vertical=\"0\" defaultvalue=\"900\">" + kStill + "</progressbar>", "TProgressBar",
         [](TBlitter& b) { EXPECT_EQ(As<TProgressBar>(b).GetValue(), 900); }},
        {"<iconbutton tag=\"t\" relcoords=\"0,0,100,50\" mouseentersound=\"hover\">" + Still("normal") +
             Still("onenter") + "</iconbutton>",
         "TIconButtonBlitter",
         [](TBlitter& b) {
             EXPECT_EQ(As<TIconButtonBlitter>(b).GetHitRect(), TMyRect(0, 0, 100, 50));
             EXPECT_EQ(As<TIconButtonBlitter>(b).GetMouseEnterSound(), "hover");
         }},
        {"<tooltiparea tag=\"t\" text=\"tip\" fontres=\"font\" popupsound=\"pop\" abscoords=\"2,3,12,13\">" +
             Still("normal") + "</tooltiparea>",
         "TToolTipAreaBlitter",
         [](TBlitter& b) {
             auto& area = As<TToolTipAreaBlitter>(b);
             EXPECT_EQ(area.GetPopup().GetPopupSound(), "pop");
             // abscoords gives left, top, right and bottom, while TMyRect takes origin and size:
             // 12 - 2 = 10 wide and 13 - 3 = 10 high.
             EXPECT_EQ(area.GetPopup().GetHoverArea(), TMyRect(2, 3, 10, 10));
             EXPECT_EQ(area.GetTextBlitter().GetText(), "tip");
             EXPECT_EQ(area.GetPopup().GetTag(), "t");
         }},
        {"<editfield tag=\"t\" xfontpos=\"2\" yfontpos=\"1\" fontres=\"font\" focused=\"true\" capitals=\"auto\">" +
             Still("cursor", "img2") + Still("editfield") + "</editfield>",
         "TEditBlitter",
         [](TBlitter& b) {
             EXPECT_TRUE(As<TEditBlitter>(b).IsEditing());
             EXPECT_TRUE(As<TEditBlitter>(b).HasAutoCapitals());
         }},
        {"<editfield tag=\"t\" xfontpos=\"2\" yfontpos=\"1\" fontres=\"font\">" + Still("cursor", "img2") +
             Still("editfield") + "</editfield>",
         "TEditBlitter",
         [](TBlitter& b) {
             // Both settings stay off unless the element asks for them.
             EXPECT_FALSE(As<TEditBlitter>(b).IsEditing());
             EXPECT_FALSE(As<TEditBlitter>(b).HasAutoCapitals());
         }},
        {"<slider tag=\"t\" xpos=\"30\" ypos=\"40\" borderdistance=\"2\">" + Still("activehandle", "img2") +
             Still("passivehandle", "img2") + Still("background") + "</slider>",
         "TSliderBlitter",
         [](TBlitter& b) {
             // Advances the slider once before the read, so that xpos and ypos have been applied
             // to its position.
             b.AdvanceTo(TMyTime::Now(), false);
             EXPECT_EQ(b.GetPosition(), TMyPoint(30, 40));
         }},
        {"<listbox tag=\"t\" maxentries=\"6\" yselectionoffset=\"1\" topmargin=\"2\" leftmargin=\"3\" "
         "fontres=\"font\" clicksound=\"tick\">" +
             Still("selection", "img2") + Still("background") + "</listbox>",
         "TCompositeBlitter",
         [](TBlitter& b) {
             auto& list = As<TListBoxBlitter>(b);
             EXPECT_EQ(list.GetMaximumEntries(), 6);
             EXPECT_EQ(list.GetTopMargin(), 2);
             EXPECT_EQ(list.GetSelectionYOffset(), 1);
             EXPECT_EQ(list.GetClickSound(), "tick");
         }},
        {"<compositeblitter tag=\"t\"><bitmap>" + kStill + "</bitmap></compositeblitter>", "TCompositeBlitter",
         [](TBlitter& b) { EXPECT_EQ(As<TCompositeBlitter>(b).GetChildCount(), 1u); }},
        {"<bufferedcompositeblitter tag=\"t\" width=\"64\" height=\"32\"><bitmap>" + kStill +
             "</bitmap></bufferedcompositeblitter>",
         "TBufferedBlitter",
         [](TBlitter& b) {
             EXPECT_EQ(As<TBufferedBlitter>(b).GetChildCount(), 1u);
             EXPECT_EQ(As<TBufferedBlitter>(b).GetBuffer().GetWidth(), 64);
         }},
        {"<blurfilter tag=\"t\" width=\"64\" height=\"32\" radius=\"3\"/>", "TBlitter",
         [](TBlitter& b) {
             EXPECT_EQ(As<TBlurFilterBlitter>(b).GetFilterSize(), TMyPoint(64, 32));
             EXPECT_EQ(As<TBlurFilterBlitter>(b).GetRadius(), 3);
         }},
    };
    // Each case replaces the script with a screen of the same id that holds a single element, so
    // the widget under test is child 0.
    for (const Case& c : cases) {
        WriteScript("<screen id=\"s\">" + c.element + "</screen>");
        // Emptied so that LastBoxText in a failure message belongs to this element.
        boxes.Clear();
        TCompositeBlitter* screen = Create("s");
        ASSERT_NE(screen, nullptr) << c.element << ": " << LastBoxText();
        TBlitter* built = screen->GetChild(0);
        EXPECT_EQ(built->GetTag(), "t") << c.element;
        EXPECT_STREQ(built->GetClassName(), c.className) << c.element;
        // The first item on a screen gets depth 10000; the sample screen below shows how the run
        // goes on.
        EXPECT_EQ(built->GetDepth(), 10000) << c.element;
        try {
            c.check(*built);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << c.element << ": " << error.what();
        }
        // Marks the screen for removal before the next one is built, so that finished screens do
        // not pile up under the root.
        screen->MarkObsolete();
    }
}

TEST_F(ScreenElementsTest, ASampleScreenAtEveryScale)
{
    // relorigintranslation moves the items after it by 40 in x, but not the caption inside the
    // composite, whose position counts from its panel.
    const std::string script =
        "<screen id=\"sample\">"
        "<bitmap tag=\"logo\" xpos=\"100\" ypos=\"50\">" +
        kStill +
        "</bitmap>"
        "<iconbutton tag=\"play\" xpos=\"3\" ypos=\"301\" relcoords=\"0,0,100,50\">" +
        Still("normal") +
        "</iconbutton>"
        "<relorigintranslation xtrans=\"40\"/>"
        "<compositeblitter tag=\"panel\" xpos=\"10\"><label tag=\"caption\" fontres=\"font\" text=\"hi\" "
        "xpos=\"7\" ypos=\"9\"/></compositeblitter>"
        "<tooltiparea tag=\"tip\" text=\"t\" fontres=\"font\" overridezbufferpos=\"50\">" +
        Still("normal") +
        "</tooltiparea>"
        "<bitmap tag=\"last\">" +
        kStill + "</bitmap></screen>";
    struct Case
    {
        float scale;
        const char* tag;
        const char* className;
        int32_t depth;
        // Scaled and rounded to the nearest pixel: at 0.625 the logo's 100 gives 62.5, so 63, and
        // at 0.78125 the 301 of "play" gives 235.16, so 235. The panel stands at 10 + 40 = 50
        // before scaling. The hit rectangle checked in the loop truncates instead, so there 62.5
        // becomes 62.
        TMyPoint position;
    };
    // Depths run from 10000 in script order. The translation uses up 10002, and the tooltip's own
    // depth of 50 replaces 10004 without closing the gap, so "last" has 10005. The caption is
    // numbered within its panel, apart from that run.
    const Case cases[] = {
        {1.0f, "logo", "TDIBBlitter", 10000, TMyPoint(100, 50)},
        {1.0f, "play", "TIconButtonBlitter", 10001, TMyPoint(3, 301)},
        {1.0f, "panel", "TCompositeBlitter", 10003, TMyPoint(50, 0)},
        {1.0f, "caption", "TFontBlitter", 1, TMyPoint(7, 9)},
        {1.0f, "tip", "TToolTipAreaBlitter", 50, TMyPoint(40, 0)},
        {1.0f, "last", "TDIBBlitter", 10005, TMyPoint(40, 0)},
        {0.78125f, "logo", "TDIBBlitter", 10000, TMyPoint(78, 39)},
        {0.78125f, "play", "TIconButtonBlitter", 10001, TMyPoint(2, 235)},
        {0.78125f, "panel", "TCompositeBlitter", 10003, TMyPoint(39, 0)},
        {0.78125f, "caption", "TFontBlitter", 1, TMyPoint(5, 7)},
        {0.78125f, "last", "TDIBBlitter", 10005, TMyPoint(31, 0)},
        {0.625f, "logo", "TDIBBlitter", 10000, TMyPoint(63, 31)},
        {0.625f, "play", "TIconButtonBlitter", 10001, TMyPoint(2, 188)},
        {0.625f, "panel", "TCompositeBlitter", 10003, TMyPoint(31, 0)},
        {0.625f, "caption", "TFontBlitter", 1, TMyPoint(4, 6)},
        {0.625f, "last", "TDIBBlitter", 10005, TMyPoint(25, 0)},
    };
    // No scale equals -1, so the first case builds the screen. Rows of one scale should stay
    // together, because each change of scale builds it again.
    float built = -1.0f;
    TCompositeBlitter* screen = nullptr;
    for (const Case& c : cases) {
        if (c.scale != built) {
            UseScale(c.scale);
            WriteScript(script);
            screen = Create("sample");
            ASSERT_NE(screen, nullptr) << LastBoxText();
            screen->AdvanceTo(TMyTime::Now(), false);
            built = c.scale;
            // The hit rectangle scales with the screen, truncated.
            EXPECT_EQ(screen->FindByTag("play")->GetHitRect(),
                      c.scale == 0.625f ? TMyRect(0, 0, 62, 31)
                                        : (c.scale == 1.0f ? TMyRect(0, 0, 100, 50) : TMyRect(0, 0, 78, 39)));
        }
        // The search starts at the screen and goes down into the panel too, or the caption would
        // not be found.
        TBlitter* item = screen->FindByTag(c.tag);
        ASSERT_NE(item, nullptr) << c.scale << " " << c.tag;
        EXPECT_STREQ(item->GetClassName(), c.className) << c.scale << " " << c.tag;
        EXPECT_EQ(item->GetDepth(), c.depth) << c.scale << " " << c.tag;
        EXPECT_EQ(item->GetPosition(), c.position) << c.scale << " " << c.tag;
    }
}

TEST_F(ScreenElementsTest, FontsOfElementsThatDoNotTestThemAreFatal)
{
    WriteScript("<screen id=\"s\"><button text=\"go\" fontres=\"nofont\">" + Still("normal") + "</button></screen>");
    // Create has to let the exception out here instead of returning null. It is caught by hand
    // because its message is compared as well.
    try {
        Create("s");
        ADD_FAILURE() << "no exception";
    } catch (const TFatalException& exception) {
        EXPECT_EQ(exception.GetMessage(),
                  "Invalid Resource nofont specified as fontresource in TFontBlitter::TFontBlitter");
    }
    // The exception interrupts the building of the button, and no half-made screen may stay behind
    // in the tree.
    EXPECT_EQ(root->GetChildCount(), 0u);
}

} // namespace
