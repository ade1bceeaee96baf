/*
 * Checks the look-up of a screen's items by tag and expected class, against a screen with one icon
 * button and one label. GetTypedBlitter insists on a match, while FindTypedBlitter accepts a
 * missing tag and returns null. An item of the wrong class is fatal for both. A failure shows a
 * message box and then throws, and FailureOf checks the box before it hands back the exception's
 * message.
 */
#include "engine/screenscript/TypedBlitterLookup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using screentest::ScreenScriptFixture;

class TypedBlitterLookupTest : public ScreenScriptFixture
{
protected:
    void SetUp() override
    {
        ScreenScriptFixture::SetUp();
        WriteScript("<screen id=\"menu\"><iconbutton tag=\"play\"><staticblitanimator name=\"normal\" dibres=\"img\"/>"
                    "</iconbutton><label tag=\"title\" fontres=\"font\" text=\"hi\"/></screen>");
        screen = Create("menu");
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // screen without a check.
        ASSERT_NE(screen, nullptr);
        // Drops whatever creating the screen may have shown, so that the tests see the look-up's
        // own boxes.
        boxes.Clear();
    }

    // The fatal message of the look-up, and the box shown before it.
    template <class T> std::string FailureOf(const std::string& tag, bool optional)
    {
        try {
            if (optional)
                FindTypedBlitter<T>(*screen, tag, "menu");
            else
                GetTypedBlitter<T>(*screen, tag, "menu");
        } catch (const TFatalException& exception) {
            // The box puts the tag in quotes, the exception's message does not; the two texts are
            // compared separately for that reason.
            EXPECT_EQ(LastBoxText(), "could not find blitter with tag '" + tag + "' in screen menu");
            EXPECT_EQ(LastBoxCaption(), "");
            return exception.GetMessage();
        }
        // Reached when nothing was thrown; the text matches no expected message, so the caller's
        // comparison fails.
        return "no exception";
    }

    TCompositeBlitter* screen = nullptr;
};

TEST_F(TypedBlitterLookupTest, FindsItemsOfTheClassAskedFor)
{
    EXPECT_EQ(&GetTypedBlitter<TIconButtonBlitter>(*screen, "play", "menu"), screen->FindByTag("play"));
    // A base class of the item's is fine.
    EXPECT_EQ(&GetTypedBlitter<TDIBBlitter>(*screen, "play", "menu"), screen->FindByTag("play"));
    EXPECT_EQ(FindTypedBlitter<TFontBlitter>(*screen, "title", "menu"), screen->FindByTag("title"));
    EXPECT_EQ(FindTypedBlitter<TFontBlitter>(*screen, "absent", "menu"), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TypedBlitterLookupTest, MissingItemsAndItemsOfAnotherClassAreFatal)
{
    EXPECT_EQ(FailureOf<TFontBlitter>("absent", false), "could not find blitter with tag absent in screen menu");
    EXPECT_EQ(FailureOf<TFontBlitter>("play", false), "could not find blitter with tag play in screen menu");
    EXPECT_EQ(FailureOf<TIconButtonBlitter>("title", true), "could not find blitter with tag title in screen menu");
}

} // namespace
