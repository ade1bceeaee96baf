/*
 * Drives a slider, an edit field and a list box with simulated pointer moves, clicks, keys and
 * frames, and compares what they store, draw and report with worked numbers. The widgets hang
 * under the fixture's root, in front of a backdrop, and come from three helpers that run one frame
 * before handing them over. Input changes a value, text or selection at once, while positions are
 * read after a further frame, so a Tick stands between an action and a check of where something
 * stands. The expected coordinates rest on the image sizes given in the set-up.
 */
#include "engine/widgets/SliderBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "tests/engine/widgets/WidgetTestFonts.h"

namespace {

using namespace GFX;
using blittertest::StandAt;
using widgetfonts::kFont;

// Widgets are created with new under root and not deleted by the tests; one that has to go early
// is marked obsolete instead.
class SliderEditListTest : public widgetfonts::WidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the lines after it use root and add images to the
        // fixture's resources.
        WidgetFixture::SetUp();
        // A screen-wide backdrop, as every screen has: the root's area is the whole screen.
        new blittertest::TSolidBlitter(root.get(), 1000, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), 0xFF000000);
        // Changing a size here shifts the expected numbers below: the track's 220 less twice the
        // border of 10 gives 200 values of x, and the knob's 8 puts its corner 4 left of and 4
        // above its centre.
        AddImage("track", 220, 10);
        AddImage("knob", 8, 8);
        AddImage("knobactive", 8, 8);
        AddImage("field", 60, 12);
        AddImage("caret", 2, 10);
        AddImage("listbg", 100, 80);
        AddImage("bar", 100, 16);
    }

    // A slider at (0, 50) whose track runs from x 10 to 209 at y 5 of the slider (55 on the screen).
    TSliderBlitter* MakeSlider()
    {
        // The slider stands at x 0, so an x on the screen equals an x in the slider; only y
        // differs, by 50. The track's y of 5 is half the background's height of 10.
        auto* slider =
            new TSliderBlitter(TMyPoint(0, 50), root.get(), 0, Image("track"), Image("knob"), Image("knobactive"), 10);
        slider->SetTag("music");
        // Notes each report together with the slider's tag. Tests clear the list before an action
        // and count afterwards, so a missing or a doubled report shows up.
        connections.push_back(slider->ConnectValueChanged(
            nullptr, [this](const TMyAnsiString& tag, int value) { reported.emplace_back(tag, value); }));
        Tick();
        return slider;
    }

    // A field at (x, y), 60 × 12, its text 3 right and 2 down of the corner.
    TEditBlitter* MakeField(int32_t x, int32_t y, bool autoCapitals = false)
    {
        auto* field =
            new TEditBlitter(root.get(), 0, StandAt(x, y), Image("field"), Image("caret"), kFont, TMyPoint(3, 2));
        field->SetAutoCapitals(autoCapitals);
        Tick();
        return field;
    }

    // A list at (10, 10) with the rows Ann, Bob and Cy, 20 pixels apart from 5 below its top.
    TListBoxBlitter* MakeList(const std::string& font = kFont)
    {
        // The 5 is the margin above the first row and the final 3 is what GetMaximumEntries
        // returns. With rows 20 high, row 2 has its middle at 5 + 2 × 20 + 10 = 55.
        auto* list =
            new TListBoxBlitter(root.get(), 0, StandAt(10, 10), font, Image("listbg"), Image("bar"), 4, 5, 0, 3);
        // The sound makes accepted clicks countable: a click that selects a row queues one sample,
        // an ignored one queues none.
        list->SetClickSound("click.ogg");
        for (const char* row : {"Ann", "Bob", "Cy"})
            list->AddRow(row);
        Tick();
        return list;
    }

    std::vector<std::pair<std::string, int>> reported;
    // Holds the connections for the life of the fixture. Members are destroyed in reverse order,
    // so these go before the list of reports that the slider's handler writes to.
    std::vector<std::shared_ptr<TConnection>> connections;
};

TEST_F(SliderEditListTest, DraggingTheKnobReportsValuesAlongTheTrack)
{
    TSliderBlitter* slider = MakeSlider();
    EXPECT_STREQ(slider->GetClassName(), "TSliderBlitter");
    EXPECT_EQ(slider->GetTrack(), TMyRect(10, 5, 200, 1));
    EXPECT_EQ(slider->GetKnob().GetCurrentRect(), TMyRect(6, 51, 8, 8));

    // The knob covers x 6 to 13 and y 51 to 58 on the screen, so this press lands on its centre
    // and takes hold of it.
    Down(10, 55);
    EXPECT_TRUE(slider->IsDragging());
    struct Case
    {
        int32_t x;
        int value;
    };
    // The right end gives 1000 × 199 / 200: a drag never reaches 1000.
    const Case cases[] = {{10, 0}, {110, 500}, {209, 995}, {215, 995}, {2, 0}, {60, 250}};
    for (const Case& c : cases) {
        reported.clear();
        // y 120 is far below the slider, yet the drag goes on: x alone decides. It is first held
        // to 10 to 209, so 215 counts as 209 and 2 as 10; x 60 then gives 1000 × (60 - 10) / 200 =
        // 250.
        Move(c.x, 120);
        EXPECT_EQ(slider->GetValue(), c.value) << c.x;
        // A move during a drag reports even when the value stays the same: 209 and 215 both give
        // 995, and each is reported once.
        ASSERT_EQ(reported.size(), 1u) << c.x;
        EXPECT_EQ(reported[0], std::make_pair(std::string("music"), c.value)) << c.x;
        Tick();
    }
    // The knob follows: its centre stands on the value's place.
    EXPECT_EQ(slider->GetKnob().GetPosition(), TMyPoint(60, 5));
}

TEST_F(SliderEditListTest, OnlyADragFromTheKnobChangesTheValue)
{
    TSliderBlitter* slider = MakeSlider();
    Move(150, 55);
    // If a press on the bare track moved the knob, the value would read 1000 × 140 / 200 = 700
    // here, and 550 after the move to 120.
    Down(150, 55); // on the track, beside the knob
    Move(120, 55);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(SliderEditListTest, ReleasingAnywhereEndsTheDragAndRedrawsAtOnce)
{
    TSliderBlitter* slider = MakeSlider();
    Down(10, 55);
    // The active look is queued behind the one at rest and takes over at the next frame.
    EXPECT_EQ(Showing(slider->GetKnob()), "knob");
    Tick();
    EXPECT_EQ(Showing(slider->GetKnob()), "knobactive");
    Move(110, 55);
    Up(180, 140); // far from the slider
    EXPECT_FALSE(slider->IsDragging());
    // The release itself asks the host for one frame, which is why the knob is back to its resting
    // look below without a Tick in between.
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_TRUE(host.frames[0].fullRedraw);
    EXPECT_FALSE(host.frames[0].collectObsolete);
    EXPECT_FALSE(host.frames[0].skipPresent);
    EXPECT_EQ(Showing(slider->GetKnob()), "knob");

    Move(30, 55);
    // 500 is the value of the last move before the release, at x 110. The release at 180 would
    // have given 850 and the later move to 30 would have given 100, so neither counted.
    EXPECT_EQ(slider->GetValue(), 500);

    // Leaving the window ends a drag too, without the extra frame.
    Tick();
    // The knob still stands where the value 500 put it, at x 110, so a new drag has to start
    // there.
    Down(110, 55);
    EXPECT_TRUE(slider->IsDragging());
    Tick();
    LeaveWindow();
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(Showing(slider->GetKnob()), "knob");
}

TEST_F(SliderEditListTest, SetValueClampsAndMovesTheKnob)
{
    TSliderBlitter* slider = MakeSlider();
    struct Case
    {
        int32_t given;
        bool emit;
        int stored;
        int32_t knobX;
    };
    // The knob's x is 10 + 200 × value / 1000, rounded down: 999 gives 10 + 199 = 209. The full
    // 1000 gives 210, one pixel past the track's last, a place that SetValue reaches and a drag
    // does not.
    const Case cases[] = {{1500, true, 1000, 210}, {-3, false, 0, 10}, {250, true, 250, 60}, {999, false, 999, 209}};
    for (const Case& c : cases) {
        reported.clear();
        // The flag governs the report alone: without it the value is still clamped and stored and
        // the knob still moves.
        slider->SetValue(c.given, c.emit);
        EXPECT_EQ(slider->GetValue(), c.stored) << c.given;
        EXPECT_EQ(reported.size(), c.emit ? 1u : 0u) << c.given;
        if (c.emit && !reported.empty()) {
            EXPECT_EQ(reported[0], std::make_pair(std::string("music"), c.stored));
        }
        Tick();
        EXPECT_EQ(slider->GetKnob().GetPosition(), TMyPoint(c.knobX, 5)) << c.given;
    }
}

TEST_F(SliderEditListTest, BorderDistanceMustLeaveATrack)
{
    // Taken before the failing constructions, to show that a slider whose constructor throws
    // leaves no child behind in the tree.
    const std::size_t children = root->GetChildCount();
    for (const int32_t distance : {110, 150}) {
        // Twice the distance comes off the width of 220: 110 leaves exactly 0 and 150 leaves -80,
        // and both are refused.
        try {
            new TSliderBlitter(TMyPoint(0, 50), root.get(), 0, Image("track"), Image("knob"), Image("knobactive"),
                               distance);
            ADD_FAILURE() << distance;
        } catch (const ParseException& e) {
            EXPECT_EQ(e.GetMessage(), "The slider's border distance " + std::to_string(distance) +
                                          " leaves no track on its background of width 220");
        }
        EXPECT_EQ(root->GetChildCount(), children);
    }
    // A slider already built keeps its track when given a bad distance later.
    TSliderBlitter* slider = MakeSlider();
    EXPECT_THROW(slider->SetBorderDistance(110), ParseException);
    EXPECT_EQ(slider->GetTrack(), TMyRect(10, 5, 200, 1));
    // The largest distance accepted for this background: 220 - 2 × 109 = 2 pixels of track.
    slider->SetBorderDistance(109);
    EXPECT_EQ(slider->GetTrack(), TMyRect(109, 5, 2, 1));
}

TEST_F(SliderEditListTest, TypingFollowsTheCapitalisationMode)
{
    struct Case
    {
        bool autoCapitals;
        const char* typed;
        const char* shown;
    };
    // With automatic capitals, a letter at the start or after a space becomes a capital and the
    // others become small, whatever case was typed. A hyphen does not start a new word, so "a-b"
    // keeps its small b. Without the mode the text stays as typed.
    const Case cases[] = {
        {true, "hello w", "Hello W"},
        {true, "hELLO", "Hello"},
        {true, "a-b c", "A-b C"},
        {false, "hELLo w", "hELLo w"},
    };
    for (const Case& c : cases) {
        TEditBlitter* field = MakeField(20, 20, c.autoCapitals);
        EXPECT_STREQ(field->GetClassName(), "TEditBlitter");
        Down(25, 25);
        ASSERT_TRUE(field->IsEditing()) << c.typed;
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.shown) << c.typed;
        // The next case puts its field in the same place, so this one is taken out first.
        field->MarkObsolete();
        Tick();
    }
}

TEST_F(SliderEditListTest, FieldTakesOnlyWhatFitsAndWhatTheFontShows)
{
    TEditBlitter* field = MakeField(20, 20);
    field->BeginEditing();
    // Backspace on an empty text has nothing to remove and leaves it empty.
    Type(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "");

    // The caret (2) and the text's margin on both sides (2 × 3) leave 52 pixels: ten glyphs.
    Type("abcdefghijkl");
    EXPECT_EQ(field->GetText(), "abcdefghij");
    Type(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "abcdefghi");

    // No glyph; a "<" would open markup; return and the cursor keys are no characters.
    for (const int32_t code : {int32_t('!'), int32_t('<'), KeyCode::Return, KeyCode::Left, 256, 31})
        Type(code);
    // The text is one glyph short of full, so a lack of room cannot explain why these keys were
    // refused.
    EXPECT_EQ(field->GetText(), "abcdefghi");
}

TEST_F(SliderEditListTest, TypingStopsAtTheFieldsLimit)
{
    TEditBlitter* field = MakeField(20, 20);
    field->SetMaxLength(4);
    field->BeginEditing();
    Type("abcdef");
    EXPECT_EQ(field->GetText(), "abcd");
    Type(KeyCode::Backspace);
    // The backspace freed one of the four places: x takes it and y is refused.
    Type("xy");
    EXPECT_EQ(field->GetText(), "abcx");
}

TEST_F(SliderEditListTest, CaretStandsBehindTheText)
{
    TEditBlitter* field = MakeField(20, 20);
    // The caret exists only while the field is being edited, so callers must expect null here.
    EXPECT_EQ(field->GetCaret(), nullptr);
    Down(25, 25);
    ASSERT_NE(field->GetCaret(), nullptr);
    Type("ab");
    Tick();
    // Text from x 3, 9 wide; the caret's centre half its width (1) further; the field's middle row.
    EXPECT_EQ(field->GetCaret()->GetPosition(), TMyPoint(13, 6));
    field->SetText("");
    Tick();
    // With no text the sum is 3 + 0 + 1 = 4: the caret stands at the text's left edge.
    EXPECT_EQ(field->GetCaret()->GetPosition(), TMyPoint(4, 6));
}

TEST_F(SliderEditListTest, OnlyOneFieldEditsAtATime)
{
    TEditBlitter* first = MakeField(20, 20);
    TEditBlitter* second = MakeField(20, 60);
    Down(25, 25);
    Type("ab");
    Down(25, 65);
    EXPECT_FALSE(first->IsEditing());
    EXPECT_TRUE(second->IsEditing());
    Type("c");
    EXPECT_EQ(first->GetText(), "ab");
    EXPECT_EQ(second->GetText(), "c");

    // A field that stopped editing takes no more keys, and a click starts it again.
    second->EndEditing();
    EXPECT_EQ(second->GetCaret(), nullptr);
    Type("d");
    EXPECT_EQ(second->GetText(), "c");
    Tick();
    Down(25, 65);
    Type("e");
    EXPECT_EQ(second->GetText(), "ce");
}

TEST_F(SliderEditListTest, AClickElsewhereGivesTheKeyboardBack)
{
    TEditBlitter* field = MakeField(20, 20);
    // Beside it a widget that ends every click it takes, as a button does.
    auto* button = new blittertest::TSolidBlitter(root.get(), 0, TMyPoint(120, 20), TMyPoint(40, 20), 0xFF00FF00);
    // A running total over all the cases, so the last two still expect the 1 from the click on the
    // button.
    int buttonClicks = 0;
    connections.push_back(button->ConnectInteraction(
        nullptr, MouseDown,
        [&](TUserInteractionEvent&) {
            ++buttonClicks;
            // The exception ends the processing of this click at the button. The field must give
            // up the keyboard all the same.
            throw EventProcessingAbortException();
        },
        kWidgetHandlerPriority));
    Tick();

    struct Case
    {
        int32_t x;
        int32_t y;
        bool editing;
        int buttonClicks;
    };
    // Into the field, inside it again, on the button, on the backdrop, into the field.
    const Case cases[] = {
        {25, 25, true, 0}, {70, 30, true, 0}, {130, 25, false, 1}, {25, 25, true, 1}, {150, 100, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Down(c.x, c.y);
        EXPECT_EQ(field->IsEditing(), c.editing);
        EXPECT_EQ(root->IsKeyboardHeld(), c.editing);
        EXPECT_EQ(buttonClicks, c.buttonClicks);
        Tick();
    }
    Type("z");
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(SliderEditListTest, ClickSelectsTheRowUnderThePointer)
{
    TListBoxBlitter* list = MakeList();
    EXPECT_EQ(list->GetRowHeight(), 20);
    EXPECT_EQ(list->GetTextBlitter().GetText(), "Ann\nBob\nCy\n");
    EXPECT_EQ(list->GetMaximumEntries(), 3);
    struct Case
    {
        int32_t below; // pixels below the background's top (y 10)
        int32_t row;   // -1: ignored
    };
    // The row is (below - 5) / 20, rounded down: 30 gives 1, 64 gives 2, and 65 and 70 give 3,
    // which has no row. The pixel at the margin itself, 5, does not count yet, so row 0 starts at
    // 6.
    const Case cases[] = {{30, 1}, {70, -1}, {5, -1}, {6, 0}, {64, 2}, {65, -1}};
    for (const Case& c : cases) {
        // Clears the previous case's row; otherwise an ignored click would leave that row selected
        // and could not be told from a hit.
        list->SelectRow(-1);
        sound->ClearScheduledSamples();
        Down(50, 10 + c.below);
        EXPECT_EQ(list->GetSelectedRow(), c.row) << c.below;
        EXPECT_EQ(QueuedSounds(), c.row >= 0 ? 1u : 0u) << c.below;
        Tick();
    }
    Down(50, 40);
    EXPECT_EQ(list->GetSelectedText(), "Bob");
}

TEST_F(SliderEditListTest, SelectionBarGlidesAndIsMadeAfreshAfterNoSelection)
{
    TListBoxBlitter* list = MakeList();
    EXPECT_EQ(list->GetSelectionBar(), nullptr);
    list->SelectRow(0);
    TDIBBlitter* bar = list->GetSelectionBar();
    ASSERT_NE(bar, nullptr);
    Tick();
    // The background's middle; row 0's middle (10) below the top margin (5).
    EXPECT_EQ(bar->GetPosition(), TMyPoint(50, 15));

    list->SelectRow(2);
    EXPECT_EQ(list->GetSelectionBar(), bar);
    // The bar has to travel from y 15 to y 55. After 140 ms it is still between the two, and after
    // 290 ms in all it has arrived.
    Tick(140);
    EXPECT_GT(bar->GetPosition().y, 15);
    EXPECT_LT(bar->GetPosition().y, 55);
    Tick(150);
    EXPECT_EQ(bar->GetPosition(), TMyPoint(50, 55));

    list->SelectRow(-1);
    EXPECT_TRUE(bar->IsObsolete());
    EXPECT_EQ(list->GetSelectionBar(), nullptr);
    EXPECT_EQ(list->GetSelectedText(), "");
    // The new bar has no earlier place to glide from, so a single frame puts it on row 2.
    list->SelectRow(2);
    ASSERT_NE(list->GetSelectionBar(), nullptr);
    EXPECT_NE(list->GetSelectionBar(), bar);
    Tick();
    EXPECT_EQ(list->GetSelectionBar()->GetPosition(), TMyPoint(50, 55));
    EXPECT_EQ(list->GetSelectedText(), "Cy");
}

TEST_F(SliderEditListTest, SelectionOfAMissingRowReadsAsEmpty)
{
    TListBoxBlitter* list = MakeList();
    struct Case
    {
        int32_t selected;
        bool clear;
        int32_t row;
        const char* text;
    };
    // A row past the end is stored as given, any negative one becomes -1, and clearing the rows
    // keeps the selected number. In each case the text reads as empty because no such row exists.
    const Case cases[] = {{7, false, 7, ""}, {-5, false, -1, ""}, {1, true, 1, ""}, {0, false, 0, "Ann"}};
    for (const Case& c : cases) {
        list->SelectRow(c.selected);
        if (c.clear)
            list->ClearRows();
        EXPECT_EQ(list->GetSelectedRow(), c.row) << c.selected;
        EXPECT_EQ(list->GetSelectedText(), c.text) << c.selected;
        // Puts the rows back, as the case after this one expects "Ann" in row 0.
        if (c.clear) {
            for (const char* row : {"Ann", "Bob", "Cy"})
                list->AddRow(row);
        }
    }
    list->ClearRows();
    EXPECT_EQ(list->GetTextBlitter().GetText(), "");
    EXPECT_EQ(list->AddRow("Dee"), 0);
}

TEST_F(SliderEditListTest, RowsWithoutHeightTakeNoClicks)
{
    widgetfonts::AddBlockFont(manager, "flat", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 0, 100);
    TListBoxBlitter* list = MakeList("flat");
    EXPECT_EQ(list->GetRowHeight(), 0);
    // These heights all lie within the list, at the margin and on both sides of it. A row height
    // of 0 cannot turn an offset into a row, so each click must be ignored.
    for (const int32_t y : {11, 15, 16, 40, 89})
        Down(50, y);
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_EQ(QueuedSounds(), 0u);
}

} // namespace
