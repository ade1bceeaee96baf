/*
 * Checks how the screen factory turns the animator elements of a script into blit animators: which
 * child is chosen, when it starts and ends, and which frames it runs through. The tests write a
 * small script and then build one animator by the sprite's tag, or let PlaySprite queue a sprite's
 * animators on a recording blitter. Start times are passed in as absolute ms, so the expected ends
 * can be worked out by hand. The last test goes the longer way through a whole screen and reads
 * the animators from the finished bitmap.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/screenscript/ScreenAnimators.h"
#include "engine/screenscript/ScreenFactory.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using screentest::ScreenScriptFixture;

// Keeps what is queued on it.
class TRecordingBlitter : public blittertest::TSolidBlitter
{
public:
    explicit TRecordingBlitter(TCompositeBlitter* parent)
        : TSolidBlitter(parent, 0, TMyPoint(0, 0), TMyPoint(1, 1), 0xFF000000)
    {
    }
    // Takes ownership of the animators without running them, so their times can be read as the
    // factory set them.
    void QueueAnimator(std::unique_ptr<TTIFUser> animator) override { queued.push_back(std::move(animator)); }

    // at() throws past the end, and the reference cast throws for a queued object that is no
    // TBlitAnimator, so a wrong queue makes the test fail at this point.
    TBlitAnimator& At(std::size_t index) const { return dynamic_cast<TBlitAnimator&>(*queued.at(index)); }

    std::vector<std::unique_ptr<TTIFUser>> queued;
};

class ScreenAnimatorsTest : public ScreenScriptFixture
{
protected:
    // Loads a script whose sprites are the given bitmaps, without building anything.
    void LoadSprites(const std::string& bitmaps)
    {
        WriteScript("<sprites>" + bitmaps + "</sprites>");
        // Writing the file is not enough: Sprite looks tags up in the index, which this call fills
        // from the script.
        factory->IndexScript(folder.Path() + TScreenFactory::kScriptName);
    }

    const TiXmlElement& Sprite(const std::string& tag) { return *factory->FindIndexedElement(tag); }

    static int64_t MsOf(const TMyTime& time) { return time.ToMilliseconds(); }
};

TEST_F(ScreenAnimatorsTest, AnimatorsArePickedByNameAndNumber)
{
    // The animators differ in duration, which later tells which one was picked. The note element
    // shows that numbering skips children that are not animators: 0 is the 1 ms still, 1 the 2 ms
    // animation, 2 and 3 the stills of 3 and 4 ms.
    LoadSprites("<bitmap tag=\"b\"><staticblitanimator dibres=\"img\" duration=\"1\"/><note/>"
                "<dynamicblitanimator name=\"normal\" dibres=\"anim\" duration=\"2\"/>"
                "<staticblitanimator name=\"normal\" dibres=\"img\" duration=\"3\"/>"
                "<staticblitanimator name=\"hover\" dibres=\"img2\" duration=\"4\"/></bitmap>");
    const TiXmlElement& b = Sprite("b");
    struct Case
    {
        const char* name;
        int32_t index;
        const char* resource; // null: none found
        int32_t end;
    };
    // An index of -1 leaves the position open, so the first animator with a fitting name wins, and
    // an empty name fits them all. The index counts all animators, not those of the given name:
    // "normal" with 2 finds the 3 ms still although just two are called normal, while "hover" with
    // 1 finds nothing, because number 1 is called normal.
    const Case cases[] = {
        {"", -1, "img", 1},      {"normal", -1, "anim", 2}, {"hover", -1, "img2", 4}, {"", 2, "img", 3},
        {"normal", 2, "img", 3}, {"hover", 1, nullptr, 0},  {"", 4, nullptr, 0},      {"missing", -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBlitAnimator> animator = factory->BuildBlitAnimator(b, Ms(1000), c.name, c.index, true);
        if (c.resource == nullptr) {
            EXPECT_EQ(animator, nullptr) << c.name << " " << c.index;
            continue;
        }
        ASSERT_NE(animator, nullptr) << c.name << " " << c.index;
        EXPECT_EQ(animator->GetName(), c.resource) << c.name << " " << c.index;
        EXPECT_EQ(MsOf(animator->GetEndTime()), 1000 + c.end) << c.name << " " << c.index;
    }
    EXPECT_EQ(FindAnimatorChild(b, "", 1), b.FirstChildElement("dynamicblitanimator"));
}

TEST_F(ScreenAnimatorsTest, StaticAnimatorsHoldTheImageForTheirDuration)
{
    LoadSprites("<bitmap tag=\"a\"><staticblitanimator dibres=\"img\"/><staticblitanimator dibres=\"anim\" "
                "duration=\"300\"/></bitmap>");
    std::unique_ptr<TBlitAnimator> still = factory->BuildBlitAnimator(Sprite("a"), Ms(2000), "", 0, false);
    ASSERT_NE(dynamic_cast<TDummyBlitAnimator*>(still.get()), nullptr);
    // Without a duration attribute the still ends the moment it starts.
    EXPECT_EQ(MsOf(still->GetEndTime()), 2000);
    std::unique_ptr<TBlitAnimator> held = factory->BuildBlitAnimator(Sprite("a"), Ms(2000), "", 1, false);
    EXPECT_EQ(MsOf(held->GetEndTime()), 2300);
    // A still of a multi-frame resource shows its last frame.
    EXPECT_EQ(held->GetFrameIndex(), 3.0f);
}

TEST_F(ScreenAnimatorsTest, DynamicAnimatorsFollowTheirFunction)
{
    struct Case
    {
        std::string attributes;
        int32_t repeatMode;
        int32_t repeatCount;
        int32_t easing; // -1: linear
        int32_t start, end;
    };
    // The base run is 1000 to 1200, and without a function attribute the easing is ease-out.
    // repeatiterations counts plays, while the repeat count holds the plays after the first, so 3
    // becomes 2 and 1 becomes 0; a repeating mode without it gets -1. A delay moves both ends:
    // 1000 + 500 = 1500 and 1500 + 200 = 1700.
    const Case cases[] = {
        {"", RepeatMode::PlayOnce, 0, TEaseInOutTIF::kEaseOut, 1000, 1200},
        {"playmode=\"repeatascending\"", RepeatMode::RepeatAscending, -1, TEaseInOutTIF::kEaseOut, 1000, 1200},
        {"playmode=\"repeatascending\" repeatiterations=\"3\"", RepeatMode::RepeatAscending, 2, TEaseInOutTIF::kEaseOut,
         1000, 1200},
        {"playmode=\"repeatbackforth\"", RepeatMode::RepeatBackForth, -1, TEaseInOutTIF::kEaseOut, 1000, 1200},
        {"playmode=\"playoncebackwards\" repeatiterations=\"1\"", RepeatMode::PlayOnceBackwards, 0,
         TEaseInOutTIF::kEaseOut, 1000, 1200},
        {"function=\"linear\" delay=\"500\"", RepeatMode::PlayOnce, 0, -1, 1500, 1700},
        {"function=\"easein\"", RepeatMode::PlayOnce, 0, TEaseInOutTIF::kEaseIn, 1000, 1200},
        {"function=\"easeinout\"", RepeatMode::PlayOnce, 0, TEaseInOutTIF::kEaseInOut, 1000, 1200},
    };
    for (const Case& c : cases) {
        // Each case reuses the tag "a", so the sprite has to be looked up anew after the load.
        LoadSprites("<bitmap tag=\"a\"><dynamicblitanimator dibres=\"anim\" duration=\"200\" " + c.attributes +
                    "/></bitmap>");
        std::unique_ptr<TBlitAnimator> made = factory->BuildBlitAnimator(Sprite("a"), Ms(1000), "", -1, false);
        auto* animator = dynamic_cast<TDynamicBlitAnimator*>(made.get());
        ASSERT_NE(animator, nullptr) << c.attributes;
        const TTimeIntervalFactorizer& function = animator->GetFunction();
        EXPECT_EQ(function.GetRepeatMode(), c.repeatMode) << c.attributes;
        EXPECT_EQ(function.GetRepeatCount(), c.repeatCount) << c.attributes;
        EXPECT_EQ(MsOf(function.GetStart()), c.start) << c.attributes;
        EXPECT_EQ(MsOf(function.GetEnd()), c.end) << c.attributes;
        if (c.easing < 0) {
            EXPECT_NE(dynamic_cast<const TLinearTIF*>(&function), nullptr) << c.attributes;
        } else {
            auto* eased = dynamic_cast<const TEaseInOutTIF*>(&function);
            ASSERT_NE(eased, nullptr) << c.attributes;
            EXPECT_EQ(eased->GetKind(), c.easing) << c.attributes;
        }
        EXPECT_EQ(animator->GetFirstFrame(), 0);
        EXPECT_EQ(animator->GetLastFrame(), 3);
    }
}

TEST_F(ScreenAnimatorsTest, FrameOverridesWithinTheAnimation)
{
    struct Case
    {
        const char* attributes;
        int32_t first, last;
    };
    // Either bound can be given alone, and the other then keeps its default of 0 or 3. The end
    // frame counts as part of the range.
    const Case cases[] = {
        {"overridestartframe=\"0\" overrideendframe=\"3\"", 0, 3},
        {"overridestartframe=\"2\"", 2, 3},
        {"overrideendframe=\"1\"", 0, 1},
        {"overridestartframe=\"1\" overrideendframe=\"2\"", 1, 2},
    };
    for (const Case& c : cases) {
        LoadSprites(std::string("<bitmap tag=\"a\"><dynamicblitanimator dibres=\"anim\" duration=\"200\" ") +
                    c.attributes + "/></bitmap>");
        std::unique_ptr<TBlitAnimator> animator = factory->BuildBlitAnimator(Sprite("a"), Ms(0), "", -1, false);
        EXPECT_EQ(animator->GetFirstFrame(), c.first) << c.attributes;
        EXPECT_EQ(animator->GetLastFrame(), c.last) << c.attributes;
    }
    // Values on both sides of the valid range 0 to 3: 4 is the first number after the last frame,
    // and the negative ones lie before the first.
    const char* outside[] = {"overridestartframe=\"4\"", "overridestartframe=\"-1\"", "overrideendframe=\"4\"",
                             "overrideendframe=\"-2\""};
    for (const char* attributes : outside) {
        LoadSprites(std::string("<bitmap tag=\"a\"><dynamicblitanimator dibres=\"anim\" duration=\"200\" ") +
                    attributes + "/></bitmap>");
        // LoadSprites stands outside the check: the script must load, and the bad frame must
        // surface when the animator is built.
        EXPECT_THROW(factory->BuildBlitAnimator(Sprite("a"), Ms(0), "", -1, false), ParseException) << attributes;
    }
}

TEST_F(ScreenAnimatorsTest, SpritesPlayTheirAnimatorsBackToBack)
{
    LoadSprites("<bitmap tag=\"spark\"><staticblitanimator dibres=\"img\" duration=\"100\"/>"
                "<dynamicblitanimator dibres=\"anim\" duration=\"200\" delay=\"500\"/>"
                "<staticblitanimator dibres=\"img2\"/></bitmap>");
    auto* blitter = new TRecordingBlitter(root.get());
    factory->PlaySprite("spark", *blitter, Ms(3000));
    // Asserted, not just expected, because the lines below index into the queue. From 3000 the
    // chain runs 3000 to 3100, then 3100 to 3300, then a still of no length at 3300.
    ASSERT_EQ(blitter->queued.size(), 3u);
    EXPECT_EQ(MsOf(blitter->At(0).GetEndTime()), 3100);
    // Inside a sequence the delay has no effect: the animation starts when the one before ends.
    auto& dynamic = dynamic_cast<TDynamicBlitAnimator&>(blitter->At(1));
    EXPECT_EQ(MsOf(dynamic.GetFunction().GetStart()), 3100);
    EXPECT_EQ(MsOf(dynamic.GetEndTime()), 3300);
    EXPECT_EQ(MsOf(blitter->At(2).GetEndTime()), 3300);
    EXPECT_EQ(blitter->At(2).GetName(), "img2");

    // A sprite the script lacks is damaged data: a message box, and the game ends at its top with a
    // failure code (TDamagedDataException), not on the crash road.
    boxes.Clear();
    EXPECT_THROW(factory->PlaySprite("gem-marked-as-warning", *blitter, Ms(0)), TDamagedDataException);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("screens script error: could not find indexed element gem-marked-as-warning"),
              std::string::npos)
        << boxes.Shown()[0].text;
}

TEST_F(ScreenAnimatorsTest, PlayingASpriteReadsTheScriptWhenNoScreenWasBuilt)
{
    // IndexScript is not called here, unlike in LoadSprites: PlaySprite has to read the script on
    // its own.
    WriteScript("<sprites><bitmap tag=\"spark\"><staticblitanimator dibres=\"img\"/></bitmap></sprites>");
    auto* blitter = new TRecordingBlitter(root.get());
    factory->PlaySprite("spark", *blitter, Ms(10));
    EXPECT_EQ(blitter->queued.size(), 1u);
}

TEST_F(ScreenAnimatorsTest, BitmapsPlayEveryAnimatorChildInTurn)
{
    // The clock must be set before Create, because the bitmap's animators are timed from the
    // current time: 5000 + 500 gives the 5500 expected below.
    blittertest::SetNow(5000);
    WriteScript("<screen id=\"s\"><bitmap tag=\"b\"><dynamicblitanimator dibres=\"anim\" duration=\"400\" "
                "delay=\"500\"/><staticblitanimator name=\"x\" dibres=\"img\" duration=\"100\"/>"
                "<staticblitanimator dibres=\"img2\"/></bitmap></screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr) << LastBoxText();
    auto& bitmap = dynamic_cast<TDIBBlitter&>(*screen->FindByTag("b"));
    // All three children are queued, the one named "x" among them, so a name does not keep an
    // animator out of the bitmap's sequence.
    EXPECT_EQ(bitmap.GetAnimatorContainer().GetQueueLength(), 3u);
    // The item's own first animator keeps its delay.
    auto& first = dynamic_cast<TDynamicBlitAnimator&>(bitmap.GetAnimatorContainer().GetFront());
    EXPECT_EQ(MsOf(first.GetFunction().GetStart()), 5500);
}

} // namespace
