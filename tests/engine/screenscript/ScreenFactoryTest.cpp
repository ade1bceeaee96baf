/*
 * Checks what the screen factory makes of screen scripts: depths, positions, hotspots, alpha,
 * cursors, and the message boxes that bad scripts bring up. A test writes its script through the
 * fixture, which also starts a new TScreenFactory on it, and then asks for a screen by id. The
 * script is first read inside that request, so its errors show up there and not when the factory
 * is made. Afterwards the test looks into the returned blitter tree, the factory's element index
 * or the recorded boxes. The script has to be written first, since the factory pointer is empty
 * until then.
 */
#include "engine/screenscript/ScreenFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/MessageBox.h"
#include "engine/resources/DIBBlitter.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using screentest::ScreenScriptFixture;

// A plain image item at (x, y) with the given tag and extra attributes.
std::string Bitmap(const std::string& tag, int x = 0, int y = 0, const std::string& extra = "")
{
    // The extra text is pasted in unescaped, so it must bring its own quotes, as in iflang="de".
    // The animator's "img" is an image the fixture registers, so such an item builds without a
    // resource error.
    return "<bitmap tag=\"" + tag + "\" xpos=\"" + std::to_string(x) + "\" ypos=\"" + std::to_string(y) + "\" " +
           extra + "><staticblitanimator dibres=\"img\"/></bitmap>";
}

class ScreenFactoryTest : public ScreenScriptFixture
{
protected:
    // The blitter is advanced to the current time before its position is read. EXPECT_NE does not
    // leave the function, so a missing tag needs its own return: the far-off point matches no
    // expected position and avoids a null dereference.
    TMyPoint PositionOf(TCompositeBlitter& screen, const std::string& tag)
    {
        TBlitter* blitter = screen.FindByTag(tag);
        EXPECT_NE(blitter, nullptr) << tag;
        if (blitter == nullptr)
            return TMyPoint(-9999, -9999);
        blitter->AdvanceTo(TMyTime::Now(), false);
        return blitter->GetPosition();
    }

    // Depth is read without advancing the blitter first. A missing tag gives -1, which lies below
    // every depth these tests expect.
    int32_t DepthOf(TCompositeBlitter& screen, const std::string& tag)
    {
        TBlitter* blitter = screen.FindByTag(tag);
        EXPECT_NE(blitter, nullptr) << tag;
        return blitter == nullptr ? -1 : blitter->GetDepth();
    }
};

// Stands in for the game behind the IGameControl service. The two requests do nothing and the
// player name is fixed, so cursor changes are the one thing a test can observe.
class TRecordingGameControl : public IGameControl
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string& name) override { cursors.push_back(name); }
    std::string GetPlayerName() const override { return "Ana"; }

    // Cursor names in the order they were set, repeats included.
    std::vector<std::string> cursors;
};

TEST_F(ScreenFactoryTest, BuildsTheItemsOfTheScreenInOrderWithRunningDepths)
{
    WriteScript("<screen id=\"menu\">" + Bitmap("a") + Bitmap("b") + "</screen>");
    // The 7 is the depth of the screen itself among root's children. The items inside are numbered
    // from 10000 regardless of it.
    TCompositeBlitter* screen = Create("menu", 7);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParent(), root.get());
    EXPECT_EQ(screen->GetDepth(), 7);
    EXPECT_EQ(screen->GetChildCount(), 2u);
    EXPECT_EQ(DepthOf(*screen, "a"), 10000);
    EXPECT_EQ(DepthOf(*screen, "b"), 10001);
    // A smaller depth lies nearer the viewer: the first item is in front.
    EXPECT_EQ(screen->GetChild(0)->GetTag(), "a");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScreenFactoryTest, DepthsAroundRepositoryCompositesAndSkippedLanguages)
{
    // The fixture sets the language to "en", so the item marked "de" is left out. Counting through
    // the script: first 10000, the composite 10001, p1 10002, p2 10003, 10004 unused, after 10005,
    // last 10006.
    WriteScript("<repository><reposcomposite reposid=\"pair\">" + Bitmap("p1") + Bitmap("p2") +
                "</reposcomposite></repository>"
                "<screen id=\"s\">" +
                Bitmap("first") + "<reposcomposite reposref=\"pair\"/>" + Bitmap("after") +
                Bitmap("german", 0, 0, "iflang=\"de\"") + Bitmap("last") + "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr);
    struct Case
    {
        const char* tag;
        int32_t depth;
    };
    // The repository composite stands at 10001; its children take 10002 and 10003, one value is
    // skipped after them, and a skipped language item takes no depth.
    const Case cases[] = {{"first", 10000}, {"p1", 10002}, {"p2", 10003}, {"after", 10005}, {"last", 10006}};
    // The tag is streamed into the message because the line number is the same for every row of
    // the table.
    for (const Case& c : cases)
        EXPECT_EQ(DepthOf(*screen, c.tag), c.depth) << c.tag;
    EXPECT_EQ(screen->FindByTag("german"), nullptr);
}

TEST_F(ScreenFactoryTest, ItemsForALanguageAreBuiltOnlyInThatLanguage)
{
    WriteScript("<screen id=\"s\">" + Bitmap("german", 0, 0, "iflang=\"de\"") + Bitmap("next") + "</screen>");
    GFX::SetLanguageCode("de");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(DepthOf(*screen, "german"), 10000);
    EXPECT_EQ(DepthOf(*screen, "next"), 10001);

    // The same factory builds the screen a second time from the script it has already read. The
    // language is therefore tested while a screen is being built, not when the script is loaded,
    // and "next" moves up to 10000 because the skipped item uses no depth.
    GFX::SetLanguageCode("fr");
    screen = Create("s");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FindByTag("german"), nullptr);
    EXPECT_EQ(DepthOf(*screen, "next"), 10000);
    // The language code outlives this test, so it goes back to the value the fixture starts with.
    GFX::SetLanguageCode("en");
}

TEST_F(ScreenFactoryTest, HiddenItemsExistWithAlphaZero)
{
    // Just the word "true" hides an item here; "yes" leaves it visible. The fourth bitmap has no
    // tag at all, which is why it is reached by its index below.
    WriteScript("<screen id=\"s\">" + Bitmap("shown") + Bitmap("hidden", 0, 0, "hidden=\"true\"") +
                Bitmap("other", 0, 0, "hidden=\"yes\"") + "<bitmap><staticblitanimator dibres=\"img\"/></bitmap>" +
                "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr);
    // Alpha is read after the tree has been advanced to the current time, as positions are in
    // PositionOf.
    screen->AdvanceTo(TMyTime::Now(), false);
    EXPECT_EQ(screen->FindByTag("hidden")->GetAlpha(), 0.0f);
    EXPECT_EQ(screen->FindByTag("shown")->GetAlpha(), 1.0f);
    EXPECT_EQ(screen->FindByTag("other")->GetAlpha(), 1.0f);
    // Untagged items keep the tag "-1".
    EXPECT_EQ(screen->GetChild(3)->GetTag(), "-1");
}

// In the two-letter words the first letter picks left, middle or right, and the second picks
// upper, middle or lower. So "lu" is the top left corner, "ll" the bottom left and "rl" the bottom
// right. A single "m" is the centre.
TEST_F(ScreenFactoryTest, AlignmentWordsGiveHotspots)
{
    struct Case
    {
        const char* word;
        THotspot hotspot;
    };
    const Case cases[] = {
        {"lu", THotspot::TopLeft},      {"lm", THotspot::LeftMiddle},  {"ll", THotspot::BottomLeft},
        {"ml", THotspot::BottomMiddle}, {"rl", THotspot::BottomRight}, {"rm", THotspot::RightMiddle},
        {"ru", THotspot::TopRight},     {"mu", THotspot::TopMiddle},   {"m", THotspot::Centre},
    };
    // Each item is tagged with its own alignment word, so the loops below can find it by that
    // word. The one without an align attribute shows the default, the top left corner.
    std::string items = Bitmap("default");
    for (const Case& c : cases)
        items += Bitmap(c.word, 0, 0, std::string("align=\"") + c.word + "\"");
    WriteScript("<screen id=\"s\">" + items + "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr);
    // The cast is to a reference, so an item of another blitter type throws std::bad_cast and
    // fails the test instead of reading a wrong object.
    EXPECT_EQ(dynamic_cast<TDIBBlitter&>(*screen->FindByTag("default")).GetHotspot(), THotspot::TopLeft);
    for (const Case& c : cases)
        EXPECT_EQ(dynamic_cast<TDIBBlitter&>(*screen->FindByTag(c.word)).GetHotspot(), c.hotspot) << c.word;

    // The line break after the screen tag puts the bitmap in row 2, the row the message must name.
    // A valid first letter does not save the word: "lx" is refused as a whole, and no screen comes
    // back.
    WriteScript("<screen id=\"s\">\n" + Bitmap("bad", 0, 0, "align=\"lx\"") + "</screen>");
    EXPECT_EQ(Create("s"), nullptr);
    EXPECT_EQ(LastBoxText(), "Invalid alignment lx found in row 2");
}

TEST_F(ScreenFactoryTest, OriginTranslationsMoveTheItemsThatFollow)
{
    // Relative translations add up: 100, then 1 and 2, make the origin (101, 2), so "two" at 10
    // lands on (111, 2) and the group on (201, 2). Inside the group the origin starts again at
    // zero, and its own shift of 50 ends with it, so "afterGroup" is back at (101, 2). The
    // absolute translation replaces the origin; its missing y counts as 0, which gives (8, 1).
    WriteScript("<screen id=\"s\">" + Bitmap("before", 5, 6) + "<relorigintranslation xtrans=\"100\"/>" +
                Bitmap("one", 10, 0) + "<relorigintranslation xtrans=\"1\" ytrans=\"2\"/>" + Bitmap("two", 10, 0) +
                "<compositeblitter tag=\"group\" xpos=\"100\">" + Bitmap("inside", 10, 0) +
                "<relorigintranslation xtrans=\"50\"/>" + Bitmap("inside2", 10, 0) + "</compositeblitter>" +
                Bitmap("afterGroup", 0, 0) + "<absorigintranslation x=\"7\"/>" + Bitmap("absolute", 1, 1) +
                "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr);
    struct Case
    {
        const char* tag;
        TMyPoint position;
    };
    const Case cases[] = {
        {"before", TMyPoint(5, 6)},       {"one", TMyPoint(110, 0)},    {"two", TMyPoint(111, 2)},
        {"group", TMyPoint(201, 2)},      {"inside", TMyPoint(10, 0)},  {"inside2", TMyPoint(60, 0)},
        {"afterGroup", TMyPoint(101, 2)}, {"absolute", TMyPoint(8, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionOf(*screen, c.tag), c.position) << c.tag;
    // A label 10 units into a composite at 100 stands 110 units from the screen's left edge.
    TBlitter* inside = screen->FindByTag("inside");
    // The global point is the sum along the parents: the group at (201, 2) plus the item at (10,
    // 0).
    EXPECT_EQ(inside->LocalToGlobalPoint(TMyPoint(0, 0), false), TMyPoint(211, 2));
    // Items in a plain composite are numbered from 1 and not from 10000. The value 2 stays free at
    // the place of the translation element between the two items.
    EXPECT_EQ(DepthOf(*screen, "inside"), 1);
    EXPECT_EQ(DepthOf(*screen, "inside2"), 3);
}

TEST_F(ScreenFactoryTest, PositionsAreScaledAndRoundedPerTerm)
{
    struct Case
    {
        float scale;
        int32_t origin, x;
        int32_t expected;
    };
    // Origin and coordinate are scaled and rounded one by one and then added. With scale 0.625,
    // origin 3 and x 3 each become 1.875, rounded to 2, together 4. With 0.78125, 10 becomes
    // 7.8125, rounded to 8, and twice that is 16. A negative value is expected to go towards zero:
    // -3 gives -1.875 and ends as -1.
    const Case cases[] = {
        {1.0f, 0, 3, 3},   {0.625f, 0, 3, 2},   {0.625f, 0, 5, 3},      {0.78125f, 0, 100, 78},
        {0.625f, 3, 3, 4}, {0.625f, 0, -3, -1}, {0.78125f, 10, 10, 16},
    };
    for (const Case& c : cases) {
        // The scale is set before the script is written, so the new screen factory is created with
        // the matching surface factory already in place.
        UseScale(c.scale);
        WriteScript("<screen id=\"s\"><absorigintranslation x=\"" + std::to_string(c.origin) + "\"/>" +
                    Bitmap("item", c.x, 0) + "</screen>");
        TCompositeBlitter* screen = Create("s");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(PositionOf(*screen, "item").x, c.expected) << c.scale << " " << c.origin << " " << c.x;
        // Checks the single term as well: taking the scaled origin from the expected sum must
        // leave the scaled coordinate, for example 16 - 8 = 8 in the last row.
        EXPECT_EQ(factory->Scaled(c.x), c.expected - factory->Scaled(c.origin));
    }
}

TEST_F(ScreenFactoryTest, NoScriptScreensAreEmptyComposites)
{
    WriteScript("<screen id=\"s\">" + Bitmap("a") + "</screen>");
    // This id appears nowhere in the script, yet it gives an empty composite and no message box,
    // whereas an ordinary unknown id is an error. The final argument, true, comes back as the
    // composite's insert-at-front setting.
    TCompositeBlitter* screen = factory->CreateScreen("s12_noscript_x", *root, 3, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetChildCount(), 0u);
    EXPECT_TRUE(screen->IsInsertAtFront());
    EXPECT_EQ(screen->GetParent(), root.get());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScreenFactoryTest, ScreensWithoutParentBelongToTheCaller)
{
    WriteScript("<screen id=\"s\">" + Bitmap("a") + "</screen>");
    // This overload takes no parent and returns a unique_ptr, so the screen lives as long as the
    // caller keeps it. An unknown id gives an empty pointer here as well.
    std::unique_ptr<TCompositeBlitter> screen = factory->CreateScreen("s", 5);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParent(), nullptr);
    EXPECT_NE(screen->FindByTag("a"), nullptr);
    EXPECT_EQ(factory->CreateScreen("missing", 5), nullptr);
}

TEST_F(ScreenFactoryTest, TheCursorIsAppliedOnlyWhenAsked)
{
    TRecordingGameControl control;
    // The registered object is a local of this test, so it is withdrawn at the end before it goes
    // out of scope.
    TService<IGameControl>::Register(control);
    // White space around a cursor name is cut off, so " \thand\r\n" becomes "hand". A name of
    // blanks alone is left with nothing and counts as no cursor.
    WriteScript("<screen id=\"hand\" cursor=\" \thand\r\n\">" + Bitmap("a") +
                "</screen><screen id=\"blank\" "
                "cursor=\"  \">" +
                Bitmap("b") + "</screen><screen id=\"none\">" + Bitmap("c") + "</screen>");
    // The last argument decides whether the screen's cursor is applied. With false the screen is
    // built and the game control hears nothing.
    ASSERT_NE(factory->CreateScreen("hand", *root, 0, false, false), nullptr);
    EXPECT_TRUE(control.cursors.empty());
    ASSERT_NE(factory->CreateScreen("hand", *root, 0, false, true), nullptr);
    ASSERT_NE(factory->CreateScreen("blank", *root, 0, false, true), nullptr);
    ASSERT_NE(factory->CreateScreen("none", *root, 0, false, true), nullptr);
    // Three screens were created with the cursor switched on, but "blank" and "none" add no entry,
    // not even an empty name.
    EXPECT_EQ(control.cursors, std::vector<std::string>{"hand"});
    TService<IGameControl>::Withdraw(control);
}

TEST_F(ScreenFactoryTest, TheScriptIsReadOnceAndIndexedByIdAndSpriteTag)
{
    // Screens stand side by side after the sprites: the walk from the first screen takes every
    // following sibling as a screen.
    WriteScript("<sprites><bitmap tag=\"spark\"><staticblitanimator dibres=\"img\"/></bitmap><bitmap tag=\"\"/>"
                "</sprites><screen id=\"a\">" +
                Bitmap("x") + "</screen><other id=\"b\">" + Bitmap("y") + "</other><screen id=\"\">" + Bitmap("z") +
                "</screen>");
    // The index is filled during this first request, so the lookups below depend on it.
    ASSERT_NE(Create("a"), nullptr);
    // Siblings of the first screen count whatever their names; empty ids are skipped.
    EXPECT_EQ(factory->GetIndexSize(), 3u);
    EXPECT_NE(factory->FindIndexedElement("b"), nullptr);
    EXPECT_NE(factory->FindIndexedElement("spark"), nullptr);
    EXPECT_EQ(factory->FindIndexedElement(""), nullptr);

    // A changed file is not read again.
    std::ofstream(folder.Path() + TScreenFactory::kScriptName, std::ios::trunc) << "<screens/>";
    // "b" was not asked for before the file was overwritten, so it can only come from the document
    // already held in memory. It is also an element called "other", which still serves as a
    // screen.
    EXPECT_NE(Create("b"), nullptr);
}

TEST_F(ScreenFactoryTest, ScriptErrorsShowTheParseBoxAndGiveNoScreen)
{
    struct Case
    {
        std::string script;
        std::string id;
        std::string message;
    };
    const std::string ok = Bitmap("ok");
    // These scripts are written raw, each with its own screens element, and the line breaks in
    // them are placed to give the row numbers in the messages. Sprite tags and screen ids share
    // one set of names, so a clash between the two is an error. A missing id is an error too,
    // unlike an empty one. A repository after the first screen is taken for a screen without an
    // id. A duration that is no number counts as missing. The animation has frames 0 to 3, so 4
    // and -1 lie just outside.
    const Case cases[] = {
        {"<!-- nothing -->", "s", "could not find <screens> element"},
        {"<screens><screen id=\"s\">" + ok + "</screen>\n<screen>" + ok + "</screen></screens>", "s",
         "screen node has no id attribute in row 2"},
        {"<screens><screen id=\"s\">" + ok + "</screen><screen id=\"s\">" + ok + "</screen></screens>", "s",
         "Sprite / Screen attribute id s is not unique in screens script!"},
        {"<screens><sprites><bitmap tag=\"s\"/></sprites><screen id=\"s\">" + ok + "</screen></screens>", "s",
         "Sprite / Screen attribute tag s is not unique in screens script!"},
        {"<screens><screen id=\"s\"><bitmap reposref=\"t\"/></screen></screens>", "s", "could not find repository"},
        {"<screens><screen id=\"s\">" + ok + "</screen>\n\n<repository/></screens>", "s",
         "repository node has no id attribute in row 3"},
        {"<screens><repository><bitmap reposid=\"u\"/></repository><screen id=\"s\"><bitmap reposref=\"t\"/>"
         "</screen></screens>",
         "s", "could not find repository element with reposid=t"},
        {"<screens><screen id=\"s\">" + ok + "</screen></screens>", "nope",
         "Fatal error: Could not find screen XML node for nope"},
        {"<screens><screen id=\"s\"></screen></screens>", "s",
         "Fatal error: XML node for s is empty in TScreenFactory::CreateScreen"},
        {"<screens><screen id=\"s\">\n\n<bitmap><staticblitanimator dibres=\"gone\"/></bitmap></screen></screens>", "s",
         "Screen script parse error: Resource gone does not exist"},
        {"<screens><screen id=\"s\">\n<bitmap><other/></bitmap></screen></screens>", "s",
         "Blitanimator with name '' not found in element in row 2"},
        {"<screens><screen id=\"s\">\n<iconbutton><staticblitanimator name=\"hover\" dibres=\"img\"/></iconbutton>"
         "</screen></screens>",
         "s", "Blitanimator with name 'normal' not found in element in row 2"},
        {"<screens><screen id=\"s\"><bitmap><staticblitanimator/></bitmap></screen></screens>", "s",
         "staticblitanimator node has no dibres attribute in row 1"},
        {"<screens><screen id=\"s\"><bitmap><dynamicblitanimator dibres=\"anim\" duration=\"10\" "
         "playmode=\"sideways\"/></bitmap></screen></screens>",
         "s", "invalid playmode sideways"},
        {"<screens><screen id=\"s\"><bitmap><dynamicblitanimator dibres=\"anim\" duration=\"10\" "
         "function=\"bounce\"/></bitmap></screen></screens>",
         "s", "invalid blitanimator function type bounce"},
        {"<screens><screen id=\"s\"><bitmap><dynamicblitanimator dibres=\"anim\" duration=\"soon\"/></bitmap>"
         "</screen></screens>",
         "s", "dynamicblitanimator node has no duration attribute in row1"},
        {"<screens><screen id=\"s\"><bitmap align=\"up\"><staticblitanimator dibres=\"img\"/></bitmap></screen>"
         "</screens>",
         "s", "Invalid alignment up found in row 1"},
        {"<screens><screen id=\"s\"><label/></screen></screens>", "s", "label node has no fontres attribute in row 1"},
        {"<screens><screen id=\"s\"><label fontres=\"nofont\"/></screen></screens>", "s",
         "Screen script parse error: Resource nofont does not exist"},
        {"<screens><screen id=\"s\"><lcd fontres=\"font\" displaymode=\"score\" value=\"1\"/></screen></screens>", "s",
         "lcd node has no digits attribute in row1"},
        {"<screens><screen id=\"s\"><progressbar><staticblitanimator dibres=\"img\"/></progressbar></screen>"
         "</screens>",
         "s", "progressbar node has no vertical attribute in row1"},
        {"<screens><screen id=\"s\"><bitmap><dynamicblitanimator dibres=\"anim\" duration=\"10\" "
         "overridestartframe=\"4\"/></bitmap></screen></screens>",
         "s", "overridestartframe 4 outside the frames of anim in row 1"},
        {"<screens><screen id=\"s\"><bitmap><dynamicblitanimator dibres=\"anim\" duration=\"10\" "
         "overrideendframe=\"-1\"/></bitmap></screen></screens>",
         "s", "overrideendframe -1 outside the frames of anim in row 1"},
        {"<screens><repository><bitmap reposid=\"t\"><compositeblitter reposref=\"t\"/></bitmap></repository>"
         "<screen id=\"s\">" +
             ok + "</screen></screens>",
         "s", "cyclic repository reference t in row 1"},
        {"<screens><screen id=\"s\"><bufferedcompositeblitter width=\"0\" height=\"10\"/></screen></screens>", "s",
         "bufferedcompositeblitter has an invalid width 0 in row 1"},
        {"<screens><screen id=\"s\"><blurfilter width=\"10\" height=\"10\" radius=\"-2\"/></screen></screens>", "s",
         "blurfilter has an invalid radius -1 in row 1"},
    };
    for (const Case& c : cases) {
        // Every row gets a new factory, so neither the document nor the index of one faulty script
        // reaches the next.
        WriteRawScript(c.script);
        // Clearing comes after the script is written and before the request, so the single box
        // counted below must come from Create.
        boxes.Clear();
        // Screens are built under root, so an equal child count afterwards shows that a half-built
        // screen was taken out again.
        const std::size_t childrenBefore = root->GetChildCount();
        EXPECT_EQ(Create(c.id), nullptr) << c.message;
        EXPECT_EQ(LastBoxText(), c.message);
        EXPECT_EQ(LastBoxCaption(), "Fatal Parse Exception") << c.message;
        EXPECT_EQ(boxes.Shown().size(), 1u) << c.message;
        // Nothing of the failed screen stays behind.
        EXPECT_EQ(root->GetChildCount(), childrenBefore) << c.message;
    }
}

TEST_F(ScreenFactoryTest, AFailedRequestDoesNotStopTheNextOnes)
{
    WriteScript("<screen id=\"s\">" + Bitmap("a") + "</screen>");
    EXPECT_EQ(Create("missing"), nullptr);
    EXPECT_EQ(Create("missing"), nullptr);
    // The second request for the same unknown id reports its own box; the first failure does not
    // silence later ones.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(Create("s"), nullptr);
}

// Damaged data is no crash: the player is told in a box, and TDamagedDataException carries the end
// of the game to the program's top, where the ordinary shut-down saves what the player has; the
// crash road is never taken and the process goes on until then.
TEST_F(ScreenFactoryTest, UnknownElementsAndUnreadableScriptsEndTheGameWithAMessageNotACrash)
{
    // Static, so that the handler lambda can set it without a capture. A static keeps its value
    // when the test runs again in the same process, hence the explicit reset that follows.
    static bool crashRoadTaken = false;
    crashRoadTaken = false;
    // The handler is shared by the whole process, so the old one is kept and put back after the
    // cases.
    const FatalExceptionHandler previous = GetFatalExceptionHandler();
    SetFatalExceptionHandler([](const std::string&) { crashRoadTaken = true; });
    struct Case
    {
        const char* what;
        std::string script;
        bool raw;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown element", "<screen id=\"s\">" + Bitmap("a") + "<marquee/></screen>", false,
         "Unknown element marquee found in screen script"},
        {"not well-formed", "<screens><screen id=\"s\">", true, "Could not load xml script"},
    };
    // Unlike the parse errors tested above, these two make Create throw after showing the box,
    // instead of returning nullptr.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.raw)
            WriteRawScript(c.script);
        else
            WriteScript(c.script);
        boxes.Clear();
        // Stays empty when nothing is thrown, and the search for the reason then fails, so a
        // missing exception is noticed too.
        std::string ended;
        try {
            Create("s");
        } catch (const TDamagedDataException& damaged) {
            ended = damaged.GetMessage();
        }
        EXPECT_NE(ended.find(c.reason), std::string::npos) << ended;
        // ASSERT and not EXPECT, because the next lines read element 0 of the list.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Fatal Parse Exception");
        EXPECT_NE(boxes.Shown()[0].text.find(c.reason), std::string::npos);
    }
    SetFatalExceptionHandler(previous);
    EXPECT_FALSE(crashRoadTaken);
}

TEST_F(ScreenFactoryTest, QueriesFindTheFirstMatchInDocumentOrder)
{
    // The first "sprites" in document order is the one nested in "a", although another stands
    // directly below the root element. Within it the bitmap is found behind the unrelated "x".
    WriteRawScript("<screens><a><sprites><x/><bitmap tag=\"deep\"/></sprites></a><bitmap tag=\"top\"/>"
                   "<sprites><bitmap tag=\"late\"/></sprites><screen id=\"s\">" +
                   Bitmap("i") + "</screen></screens>");
    ASSERT_NE(Create("s"), nullptr);
    EXPECT_NE(factory->FindIndexedElement("deep"), nullptr);
    // The walk goes through the first match's siblings only.
    EXPECT_EQ(factory->FindIndexedElement("late"), nullptr);
    // A bitmap that stands outside any "sprites" element does not get into the index.
    EXPECT_EQ(factory->FindIndexedElement("top"), nullptr);
}

} // namespace
