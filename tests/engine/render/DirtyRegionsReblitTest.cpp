#include "engine/render/TwoPassReblitStrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/CompositeBlitter.h"
#include "engine/render/FullReblitStrategy.h"
#include "engine/render/ReblitStrategy.h"
#include "tests/engine/render/BlitterTestHelpers.h"

using namespace blittertest;
using GFX::TMyPoint;
using GFX::TMyRect;

namespace {

constexpr uint32_t kGrey = 0x404040;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kSentinel = 0x123456;

std::vector<TMyRect> Rects(std::initializer_list<TMyRect> rects)
{
    return std::vector<TMyRect>(rects);
}

// A screen of a grey background with a red box (10, 10, 20, 20) and a blue box (100, 50, 30, 30)
// in front of it, the blue one nearest the viewer.
class ReblitTest : public BlitterTreeFixture
{
protected:
    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        screen = new GFX::TCompositeBlitter(root.get(), 10000, StandAt(0, 0));
        background = Solid(screen, 10002, 0, 0, kWidth, kHeight, kGrey);
        red = Solid(screen, 10001, 10, 10, 20, 20, kRed, &redDeletions);
        blue = Solid(screen, 10000, 100, 50, 30, 30, kBlue);
    }

    uint32_t Screen(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }
    uint32_t Drawn(int32_t x, int32_t y) const { return surface->GetPixel(x, y) & 0xFFFFFF; }

    GFX::TCompositeBlitter* screen = nullptr;
    TSolidBlitter* background = nullptr;
    TSolidBlitter* red = nullptr;
    TSolidBlitter* blue = nullptr;
    int redDeletions = 0;
};

} // namespace

TEST_F(ReblitTest, ScriptedSceneRedrawsAndPresentsOnlyWhatChanged)
{
    // First frame: everything is new.
    EXPECT_TRUE(Frame());
    EXPECT_EQ(surface->GetPresentedRects(), Rects({{0, 0, kWidth, kHeight}}));
    EXPECT_EQ(Screen(15, 15), kRed);
    EXPECT_EQ(Screen(110, 60), kBlue);
    EXPECT_EQ(Screen(5, 5), kGrey);
    EXPECT_EQ(Screen(199, 149), kGrey);

    // Nothing changed: nothing is drawn or presented.
    const std::size_t backgroundDraws = background->draws.size();
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(surface->GetPresentedRects().empty());
    EXPECT_EQ(background->draws.size(), backgroundDraws);

    // Moving: old and new area, widened to tiles and merged into one run per tile row span.
    red->SetPosition(TMyPoint(60, 10));
    const std::size_t blueDraws = blue->draws.size();
    EXPECT_TRUE(Frame());
    EXPECT_EQ(surface->GetPresentedRects(), Rects({{0, 0, 100, 50}}));
    EXPECT_EQ(Screen(15, 15), kGrey);
    EXPECT_EQ(Screen(65, 15), kRed);
    EXPECT_EQ(blue->draws.size(), blueDraws);

    // Hiding: the blitters behind paint the area.
    blue->Hide(0);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(surface->GetPresentedRects(), Rects({{100, 50, 50, 50}}));
    EXPECT_EQ(Screen(110, 60), kGrey);

    blue->Show(0);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(surface->GetPresentedRects(), Rects({{100, 50, 50, 50}}));
    EXPECT_EQ(Screen(110, 60), kBlue);

    // Removing: the area is redrawn at the next frame, the blitter deleted only at the one after.
    EXPECT_TRUE(screen->RemoveChild(red));
    EXPECT_TRUE(Frame());
    EXPECT_EQ(surface->GetPresentedRects(), Rects({{50, 0, 50, 50}}));
    EXPECT_EQ(Screen(65, 15), kGrey);
    EXPECT_EQ(redDeletions, 0);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(redDeletions, 1);
}

TEST_F(ReblitTest, RedrawTouchesNothingOutsideTheChangedRects)
{
    Frame();
    surface->SetPixel(150, 140, kSentinel);
    surface->SetPixel(35, 35, kSentinel);
    background->draws.clear();
    red->SetPosition(TMyPoint(60, 10));
    Frame();
    EXPECT_EQ(Drawn(150, 140), kSentinel);
    EXPECT_EQ(Drawn(35, 35), kSentinel);
    // The new area first, then the one left behind.
    EXPECT_EQ(background->draws, Rects({{60, 10, 20, 20}, {10, 10, 20, 20}}));
    EXPECT_EQ(red->draws.back(), TMyRect(60, 10, 20, 20));
}

TEST_F(ReblitTest, UnchangedBlittersAreRedrawnBackToFrontInsideChangedRects)
{
    auto* green = Solid(screen, 1, 110, 60, 5, 5, kGreen);
    Frame();
    blue->draws.clear();
    red->draws.clear();

    // Something in front changed: the blitter behind is redrawn inside the changed area only.
    green->SetPosition(TMyPoint(120, 60));
    Frame();
    EXPECT_EQ(blue->draws, Rects({{120, 60, 5, 5}, {110, 60, 5, 5}}));
    EXPECT_TRUE(red->draws.empty());
    EXPECT_EQ(Screen(112, 62), kBlue);
    EXPECT_EQ(Screen(122, 62), kGreen);

    // Something behind changed: everything in front of it is drawn again over it.
    background->SetDirty();
    blue->draws.clear();
    Frame();
    EXPECT_EQ(blue->draws, Rects({{100, 50, 30, 30}}));
    EXPECT_EQ(Screen(110, 60), kBlue);
    EXPECT_EQ(Screen(122, 62), kGreen);
    EXPECT_EQ(Screen(15, 15), kRed);
}

// A band across the screen and a column reaching into it, both changing each frame: what lies beside
// the column below the band is not redrawn, and the translucent band still comes out blended once.
TEST_F(ReblitTest, AColumnReachingIntoABandDoesNotRedrawTheBandAsTallAsTheColumn)
{
    auto* band = Solid(screen, 2, 0, 10, kWidth, 20, kRed);
    auto* column = Solid(screen, 1, 20, 20, 10, 100, kGreen);
    band->SetAlpha(0.5f);
    Frame();
    surface->SetPixel(100, 80, kSentinel);
    for (int frame = 0; frame < 3; ++frame) {
        band->SetDirty();
        column->SetDirty();
        background->draws.clear();
        Frame();
        EXPECT_EQ(Drawn(100, 80), kSentinel) << frame;
        EXPECT_EQ(Screen(150, 15), 0x9E2020u) << frame;
        EXPECT_EQ(Screen(25, 25), kGreen) << frame;
        EXPECT_EQ(Screen(25, 100), kGreen) << frame;
        EXPECT_EQ(background->draws, Rects({{0, 10, kWidth, 20}, {20, 30, 10, 90}})) << frame;
    }
}

TEST_F(ReblitTest, TranslucentBlitterIsBlendedOverAFreshBackgroundEveryFrame)
{
    red->SetAlpha(0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        red->SetDirty();
        Frame();
        // 64 + ((255 - 64) * 127 >> 8) and 64 + ((0 - 64) * 127 >> 8).
        EXPECT_EQ(Screen(15, 15), 0x9E2020u) << frame;
    }
}

TEST_F(ReblitTest, MovingACompositeRedrawsItsChildrenAtTheNewPlace)
{
    auto* group = new GFX::TCompositeBlitter(screen, 5, StandAt(0, 100));
    Solid(group, 1, 0, 0, 10, 10, kGreen);
    Solid(group, 2, 20, 0, 10, 10, kBlue);
    Frame();
    EXPECT_EQ(Screen(5, 105), kGreen);
    EXPECT_EQ(Screen(25, 105), kBlue);

    group->SetPosition(TMyPoint(150, 100));
    Frame();
    EXPECT_EQ(Screen(5, 105), kGrey);
    EXPECT_EQ(Screen(25, 105), kGrey);
    EXPECT_EQ(Screen(155, 105), kGreen);
    EXPECT_EQ(Screen(175, 105), kBlue);
}

TEST_F(ReblitTest, ABlitterMovedToAnotherParentLeavesNothingBehind)
{
    auto* panel = new GFX::TCompositeBlitter(screen, 5, StandAt(100, 0));
    Frame();
    red->SetParent(panel);
    Frame();
    EXPECT_EQ(Screen(15, 15), kGrey);
    EXPECT_EQ(Screen(115, 15), kRed);
}

TEST_F(ReblitTest, ChildrenOfAFixedRectCompositeAreDrawnOnlyInsideIt)
{
    auto* window = new GFX::TCompositeBlitter(screen, 5, StandAt(0, 0));
    window->SetFixedRect(TMyRect(40, 40, 20, 20));
    TSolidBlitter* inside = Solid(window, 1, 30, 30, 40, 40, kGreen);
    Frame();
    EXPECT_EQ(inside->draws.back(), TMyRect(40, 40, 20, 20));
    EXPECT_EQ(Screen(45, 45), kGreen);
    EXPECT_EQ(Screen(35, 35), kGrey);
}

TEST_F(ReblitTest, FullReblitDrawsEveryShownBlitterWholeAndRestoresTheStrategy)
{
    Frame();
    const std::shared_ptr<GFX::TReblitStrategy> before = GFX::GetReblitStrategy();
    surface->Fill(kSentinel);
    blue->Hide(0);
    background->draws.clear();
    GFX::FullReblit(*root);
    EXPECT_EQ(GFX::GetReblitStrategy(), before);
    EXPECT_EQ(background->draws, Rects({{0, 0, kWidth, kHeight}}));
    EXPECT_EQ(Drawn(15, 15), kRed);
    EXPECT_EQ(Drawn(110, 60), kGrey);
    EXPECT_FALSE(red->IsDirty());
    surface->Present(0, 0);
    EXPECT_EQ(Screen(110, 60), kGrey);
}

TEST_F(ReblitTest, TheCurrentStrategyDecidesHowTheTreeIsRedrawn)
{
    class TCountingStrategy : public GFX::TReblitStrategy
    {
    public:
        explicit TCountingStrategy(int& trees) : m_trees(trees) {}
        void ReblitTree(GFX::TCompositeBlitter& /*root*/) override { ++m_trees; }

    private:
        int& m_trees;
    };
    int trees = 0;
    GFX::SetReblitStrategy(std::make_shared<TCountingStrategy>(trees));
    EXPECT_FALSE(Frame());
    EXPECT_EQ(trees, 1);
    EXPECT_TRUE(red->draws.empty());

    GFX::SetReblitStrategy(std::make_shared<GFX::TFullReblitStrategy>());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(red->draws, Rects({{10, 10, 20, 20}}));
}
