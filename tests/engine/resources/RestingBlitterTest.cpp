// A still subtree is left alone by the frame's walks, and whatever changes one of its blitters brings
// it back into them before the change is drawn.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::StandAt;

constexpr uint64_t kMB = 1048576;
// Colours carry alpha in the top byte. Pixel masks it off, so expected values are masked with
// 0xFFFFFF as well.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// A picture that is a derived class of its own: it may look at more than its queues.
class TDerivedImage : public TDIBBlitter
{
public:
    using TDIBBlitter::TDIBBlitter;
    const char* GetClassName() const override { return "TDerivedImage"; }
};

class RestingBlitterTest : public blittertest::BlitterTreeFixture
{
protected:
    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        AddImage("red", 4, 3, kRed);
        AddImage("green", 4, 3, kGreen);
    }

    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            // GetDIB counts in bytes and the pitch is the length of a row in bytes, so the row is
            // found first and only then treated as 32-bit pixels. The cast of y makes the product
            // wide enough for pointer arithmetic.
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        // Ownership passes to the manager, so the image has to be filled before this call.
        manager.InsertResource(name, std::move(image), true);
    }

    // A group at (10, 10) holding a red 4 × 3 picture at (5, 5) inside it, on black, left to come to rest.
    void BuildStillTree()
    {
        // What a moved or vanished picture leaves shows the black behind it.
        Solid(root.get(), 100, 0, 0, kWidth, kHeight, 0xFF000000);
        // The group and the picture are hung into the tree through the parent given to their
        // constructors. The two members only point at them and are set anew by each call.
        group = new TCompositeBlitter(root.get(), 0, StandAt(10, 10));
        image =
            new TDIBBlitter(group, 0, StandAt(5, 5), std::make_unique<TDummyBlitAnimator>("red"), THotspot::TopLeft);
        // Coming to rest takes some frames. The tests assert IsAtRest afterwards instead of
        // relying on this number.
        for (int frame = 0; frame < 3; ++frame)
            Frame();
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }

    TResManager manager{256 * kMB, 200 * kMB};
    TCompositeBlitter* group = nullptr;
    TDIBBlitter* image = nullptr;
};

TEST_F(RestingBlitterTest, AStillSubtreeIsLeftAloneAndNothingIsDrawn)
{
    BuildStillTree();
    ASSERT_TRUE(image->IsAtRest());
    ASSERT_TRUE(group->IsAtRest());
    // The root is asked about motion and not about rest, because the solid backdrop beneath it is
    // a kind of blitter that does not come to rest.
    EXPECT_FALSE(root->IsInMotion());
    // The picture's own frame time shows whether the walk reached it: if it was advanced during
    // the next five frames, this value would change.
    const TMyTime restingSince = image->GetFrameTime();

    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(Frame()) << "a still screen presents nothing";
    EXPECT_EQ(image->GetFrameTime(), restingSince) << "the picture at rest was not advanced";
    // The picture has to stay visible although it is not redrawn. Group (10, 10) plus picture (5,
    // 5) gives its top-left pixel at (15, 15).
    EXPECT_EQ(Pixel(15, 15), kRed & 0xFFFFFF);
}

TEST_F(RestingBlitterTest, EveryChangeToAStillPictureIsDrawn)
{
    struct Case
    {
        const char* name;
        // Runs once the tree is at rest, and gets the group and the picture of the current case.
        std::function<void(TCompositeBlitter&, TDIBBlitter&)> change;
        // Where the picture's top-left pixel is once the change has played out, and its colour.
        TMyPoint shownAt;
        uint32_t colour;
        // Whether (15, 15), the picture's first place, has to show the black backdrop afterwards.
        // It is false for the animation change, which draws green in the same place.
        bool oldPlaceCleared;
    };
    const auto straight = [](TMyPoint from, TMyPoint to) {
        return std::make_unique<TStraightMotor>(from, to, std::make_unique<TLinearTIF>(100, 0, 0));
    };
    // Positions set on the picture are relative to its group, while shownAt is on the screen: {45,
    // 25} inside the group at (10, 10) is {55, 35}. When the group itself moves to {50, 60}, the
    // picture at (5, 5) lands on {55, 65}. An x of -1 means that the picture is not to be seen at
    // all.
    const Case cases[] = {
        {"a motor replaces the standing one",
         [&](TCompositeBlitter&, TDIBBlitter& picture) {
             picture.AddMotor(straight({5, 5}, {45, 25}));
         },
         {55, 35},
         kRed,
         true},
        {"a new position",
         [](TCompositeBlitter&, TDIBBlitter& picture) {
             picture.SetPosition({60, 5});
         },
         {70, 15},
         kRed,
         true},
        {"a motor queued straight on the queue",
         [](TCompositeBlitter&, TDIBBlitter& picture) {
             // Goes past AddMotor straight to the container, so the queue itself has to bring the
             // picture back into the walks.
             picture.GetMotorContainer().Enqueue(std::make_unique<TStandingMotor>(TMyPoint(30, 40)));
         },
         {40, 50},
         kRed,
         true},
        {"the group moves",
         [](TCompositeBlitter& parent, TDIBBlitter&) {
             // Only the parent is touched here, yet the resting child has to be drawn at its new
             // place and cleared from the old one.
             parent.SetPosition({50, 60});
         },
         {55, 65},
         kRed,
         true},
        {"another animation",
         [](TCompositeBlitter&, TDIBBlitter& picture) {
             picture.AddTIFUser(std::make_unique<TDummyBlitAnimator>("green"));
         },
         {15, 15},
         kGreen,
         false},
        {"hidden", [](TCompositeBlitter&, TDIBBlitter& picture) { picture.Hide(0); }, {-1, -1}, 0, true},
        {"taken away", [](TCompositeBlitter&, TDIBBlitter& picture) { picture.MarkObsolete(); }, {-1, -1}, 0, true},
        {"faded out",
         [](TCompositeBlitter&, TDIBBlitter& picture) {
             picture.SetAlphaFader(std::make_unique<TLinearTIF>(60, 1, 0));
         },
         {-1, -1},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildStillTree();
        // If the picture were still active, the change would be drawn anyway and the case would
        // prove nothing about waking it.
        ASSERT_TRUE(image->IsAtRest());
        ASSERT_EQ(Pixel(15, 15), kRed & 0xFFFFFF);

        c.change(*group, *image);
        // Several frames, since the motor and the fader need time to play out; only the final
        // state is checked.
        for (int frame = 0; frame < 8; ++frame)
            Frame();
        if (c.shownAt.x >= 0) {
            EXPECT_EQ(Pixel(c.shownAt.x, c.shownAt.y), c.colour & 0xFFFFFF);
            // The opposite corner of the 4 × 3 picture, 3 to the right and 2 down, so a partly
            // drawn picture fails as well.
            EXPECT_EQ(Pixel(c.shownAt.x + 3, c.shownAt.y + 2), c.colour & 0xFFFFFF);
        }
        if (c.oldPlaceCleared) {
            EXPECT_EQ(Pixel(15, 15), 0u);
        }

        // Takes away the backdrop, the group and the picture, so the next case builds on an empty
        // root; the extra frame lets the removal take effect first.
        root->RemoveAllChildren();
        Frame();
    }
}

TEST_F(RestingBlitterTest, OnlyPlainPicturesTextsAndGroupsComeToRest)
{
    // Each kind of blitter gets a group of its own, because one child that does not rest keeps its
    // whole group awake and would spoil the result of the others.
    auto* plainGroup = new TCompositeBlitter(root.get(), 0, StandAt(0, 0));
    auto* plain =
        new TDIBBlitter(plainGroup, 0, StandAt(5, 5), std::make_unique<TDummyBlitAnimator>("red"), THotspot::TopLeft);
    auto* derivedGroup = new TCompositeBlitter(root.get(), 1, StandAt(0, 0));
    auto* derived = new TDerivedImage(derivedGroup, 0, StandAt(50, 5), std::make_unique<TDummyBlitAnimator>("red"),
                                      THotspot::TopLeft);
    auto* solidGroup = new TCompositeBlitter(root.get(), 2, StandAt(0, 0));
    auto* solid = Solid(solidGroup, 0, 100, 5, 4, 3, kGreen);
    for (int frame = 0; frame < 3; ++frame)
        Frame();

    struct Case
    {
        const char* name;
        const TBlitter* blitter;
        bool atRest;
    };
    // Rest is passed upwards: a group rests only if what it holds does. The root is awake here
    // because two of its three groups are.
    const Case cases[] = {
        {"a plain picture", plain, true},           {"its group", plainGroup, true},
        {"a derived picture", derived, false},      {"a group holding one", derivedGroup, false},
        {"another kind of blitter", solid, false},  {"a group holding one", solidGroup, false},
        {"the root above them", root.get(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.blitter->IsAtRest(), c.atRest) << c.name;

    // Taken right before a single frame, so exactly one more update is expected, neither none nor
    // two.
    const int solidUpdates = solid->updates;
    Frame();
    EXPECT_EQ(solid->updates, solidUpdates + 1) << "blitters that never rest are advanced every frame";
}

TEST_F(RestingBlitterTest, TheResourceManagerCountsWhatChangesWhatANameFinds)
{
    // Texts and pictures at rest do not look their resources up again; the host wakes them when
    // this count moves.
    struct Case
    {
        const char* name;
        std::function<void(TResManager&)> step;
        // Whether the step has to move the count. Lookups and time stamps must not, or resting
        // blitters would be woken without need.
        bool counted;
    };
    // The steps run in this order on one manager and build on its contents: "red" has to stay for
    // the lookup and the alias, and only "green" is removed.
    const Case cases[] = {
        {"a resource inserted", [this](TResManager&) { AddImage("blue", 2, 2, 0xFF0000FF); }, true},
        {"a resource looked up", [](TResManager& resources) { resources.GetResource("red", true); }, false},
        {"a name given to another", [](TResManager& resources) { resources.SetAlias("crimson", "red"); }, true},
        {"a resource removed", [](TResManager& resources) { resources.RemoveResource("green"); }, true},
        {"a time stamp", [](TResManager& resources) { resources.StampTime(); }, false},
    };
    for (const Case& c : cases) {
        // Read afresh for every step, so earlier changes do not matter. Only the fact that the
        // count moved is checked, not by how much.
        const uint64_t before = manager.GetNamesGeneration();
        c.step(manager);
        EXPECT_EQ(manager.GetNamesGeneration() != before, c.counted) << c.name;
    }
}

} // namespace
