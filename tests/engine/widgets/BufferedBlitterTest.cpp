#include "engine/widgets/BufferedBlitter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/resources/BlitSurfaceRes.h"
#include "tests/engine/widgets/WidgetTestFixture.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;
using blittertest::TSolidBlitter;

constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kBlue = 0x000000FF;

uint32_t Channel(uint32_t pixel, int channel)
{
    return (pixel >> (8 * channel)) & 0xFF;
}

// Everything presented, as one bounding box.
TMyRect PresentedArea(const TMemoryBlitSurface& surface)
{
    TMyRect area;
    for (const TMyRect& rect : surface.GetPresentedRects())
        area = UniteRects(area, rect);
    return area;
}

class BufferedBlitterTest : public widgettest::WidgetTreeFixture
{
protected:
    TBufferedBlitter* Group(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        return new TBufferedBlitter(root.get(), 0, StandAt(x, y), width, height);
    }

    // A group away from the screen's origin needs the blitter base to convert a child's coordinates
    // through its parent's own conversion (which the group keeps in the buffer). Where the base adds
    // up the ancestors' positions itself instead, a group only works at the origin.
    static bool ChildrenAskTheirParent()
    {
        TBlitManager probeRoot(nullptr);
        auto* group = new TBufferedBlitter(&probeRoot, 0, StandAt(30, 20), 10, 10);
        auto* child = new TSolidBlitter(group, 0, TMyPoint(1, 2), TMyPoint(1, 1), kRed);
        return child->LocalToGlobalPoint(TMyPoint(0, 0), false) == TMyPoint(1, 2);
    }
};

TEST_F(BufferedBlitterTest, ChildrenDrawIntoTheBuffer)
{
    TBufferedBlitter* group = Group(0, 0, 50, 40);
    new TSolidBlitter(group, 0, TMyPoint(5, 6), TMyPoint(10, 8), kRed);
    Frame();

    EXPECT_EQ(group->GetKind(), TBlitterKind::BufferedComposite);
    EXPECT_STREQ(group->GetClassName(), "TBufferedBlitter");
    EXPECT_EQ(group->GetSurface(), static_cast<TBlitSurface*>(&group->GetBuffer()));
    const auto* buffer = reinterpret_cast<const uint32_t*>(group->GetBuffer().GetBits());
    const int32_t stride = group->GetBuffer().TBlitSurface::GetPitch() / 4;
    EXPECT_EQ(buffer[6 * stride + 5] & 0xFFFFFF, kRed);
    EXPECT_EQ(buffer[6 * stride + 4] & 0xFFFFFF, 0u);
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(5, 6, 10, 8));
    EXPECT_EQ(ScreenPixel(5, 6), kRed);
    EXPECT_EQ(ScreenPixel(14, 13), kRed);
    EXPECT_EQ(ScreenPixel(4, 6), 0u);
}

TEST_F(BufferedBlitterTest, BufferAppearsAtTheGroupsPosition)
{
    // Broken, this is a failure of its own, never a reason to skip.
    ASSERT_TRUE(ChildrenAskTheirParent()) << "TBlitter::LocalToGlobalPoint adds the ancestors' positions itself";
    TBufferedBlitter* group = Group(30, 20, 50, 40);
    TSolidBlitter* child = new TSolidBlitter(group, 0, TMyPoint(5, 6), TMyPoint(10, 8), kRed);
    new TSolidBlitter(group, 1, TMyPoint(0, 0), TMyPoint(50, 40), kGreen);
    Frame();

    const auto* buffer = reinterpret_cast<const uint32_t*>(group->GetBuffer().GetBits());
    const int32_t stride = group->GetBuffer().TBlitSurface::GetPitch() / 4;
    EXPECT_EQ(buffer[6 * stride + 5] & 0xFFFFFF, kRed);
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(30, 20, 50, 40));
    EXPECT_EQ(ScreenPixel(35, 26), kRed);
    EXPECT_EQ(ScreenPixel(44, 33), kRed);
    EXPECT_EQ(ScreenPixel(34, 26), kGreen);
    EXPECT_EQ(ScreenPixel(5, 6), 0u);

    // A changed child brings its tile of the buffer, (0, 0, 25, 25), to the screen where the group
    // shows it: (30, 20, 25, 25), which the screen's own tiles widen.
    child->SetAlpha(0.5f);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(PresentedArea(*surface), TMyRect(25, 0, 50, 50));
}

TEST_F(BufferedBlitterTest, GroupInsideAnOffsetCompositeAddsItsPosition)
{
    // Broken, this is a failure of its own, never a reason to skip.
    ASSERT_TRUE(ChildrenAskTheirParent()) << "TBlitter::LocalToGlobalPoint adds the ancestors' positions itself";
    auto* holder = new TCompositeBlitter(root.get(), 0, StandAt(100, 50));
    auto* group = new TBufferedBlitter(holder, 0, StandAt(30, 20), 40, 30);
    TSolidBlitter* child = new TSolidBlitter(group, 0, TMyPoint(0, 0), TMyPoint(40, 30), kRed);
    Frame();

    // The child stays in the buffer's coordinates; only the group's rectangle is on the screen.
    EXPECT_EQ(child->GetCurrentRect(), TMyRect(0, 0, 40, 30));
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(130, 70, 40, 30));
    EXPECT_EQ(ScreenPixel(130, 70), kRed);
    EXPECT_EQ(ScreenPixel(169, 99), kRed);
    EXPECT_EQ(ScreenPixel(129, 70), 0u);
    EXPECT_EQ(ScreenPixel(0, 0), 0u);
}

TEST_F(BufferedBlitterTest, RectangleIsCutToTheBuffer)
{
    TBufferedBlitter* group = Group(0, 0, 20, 20);
    new TSolidBlitter(group, 0, TMyPoint(15, -5), TMyPoint(10, 10), kRed);
    Frame();
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(15, 0, 5, 5));
    EXPECT_EQ(ScreenPixel(19, 4), kRed);
    EXPECT_EQ(ScreenPixel(20, 4), 0u);
}

TEST_F(BufferedBlitterTest, OnlyExactlyFullAlphaIsOpaque)
{
    struct Case
    {
        float alpha;
        bool transparent;
    };
    const Case cases[] = {{1.0f, false}, {0.99f, true}, {0.0f, true}};
    TBufferedBlitter* group = Group(0, 0, 20, 20);
    new TSolidBlitter(group, 0, TMyPoint(0, 0), TMyPoint(20, 20), kRed);
    EXPECT_TRUE(group->IsAlphaFixed());
    for (const Case& c : cases) {
        group->SetAlpha(c.alpha);
        Frame();
        EXPECT_EQ(group->IsTransparent(), c.transparent) << c.alpha;
        EXPECT_FLOAT_EQ(group->GetAlpha(), c.alpha);
    }
    group->SetAlphaFader(std::make_unique<TLinearTIF>(Ms(5000), Ms(6000), RepeatMode::PlayOnce, 0));
    EXPECT_FALSE(group->IsAlphaFixed());
}

TEST_F(BufferedBlitterTest, FullAlphaCopiesTheBufferUnchanged)
{
    Solid(root.get(), 10, 0, 0, kWidth, kHeight, kBlue);
    TBufferedBlitter* group = Group(0, 0, 60, 60);
    new TSolidBlitter(group, 0, TMyPoint(20, 20), TMyPoint(30, 30), 0x00123456);
    Frame();
    EXPECT_EQ(ScreenPixel(20, 20), 0x00123456u);
    EXPECT_EQ(ScreenPixel(49, 49), 0x00123456u);
    EXPECT_EQ(ScreenPixel(50, 49), kBlue);
}

TEST_F(BufferedBlitterTest, GroupFadesAsOnePicture)
{
    // Red lies over green inside the group; the group is half transparent over blue.
    Solid(root.get(), 10, 0, 0, kWidth, kHeight, kBlue);
    TBufferedBlitter* group = Group(0, 0, 80, 60);
    new TSolidBlitter(group, 0, TMyPoint(20, 20), TMyPoint(30, 30), kRed);
    new TSolidBlitter(group, 5, TMyPoint(40, 30), TMyPoint(30, 30), kGreen);
    group->SetAlpha(0.5f);
    Frame();

    // Where red covers green, nothing of the green shows: the children were composed first.
    const uint32_t overlap = ScreenPixel(45, 35);
    EXPECT_EQ(Channel(overlap, 1), 0u);
    EXPECT_NEAR(Channel(overlap, 2), 127, 1);
    EXPECT_NEAR(Channel(overlap, 0), 127, 1);
    const uint32_t greenOnly = ScreenPixel(65, 45);
    EXPECT_NEAR(Channel(greenOnly, 1), 127, 1);
    EXPECT_EQ(Channel(greenOnly, 2), 0u);
    EXPECT_EQ(ScreenPixel(85, 45), kBlue);
}

TEST_F(BufferedBlitterTest, FadeRedrawsAllOfItAChildOnlyItsTiles)
{
    Solid(root.get(), 10, 0, 0, kWidth, kHeight, kBlue);
    TBufferedBlitter* group = Group(0, 0, 100, 100);
    TSolidBlitter* child = new TSolidBlitter(group, 0, TMyPoint(0, 0), TMyPoint(10, 10), kRed);
    new TSolidBlitter(group, 1, TMyPoint(0, 0), TMyPoint(100, 100), kGreen);
    Frame();

    group->SetAlphaFader(std::make_unique<TLinearTIF>(Ms(m_now), Ms(m_now + 100), RepeatMode::PlayOnce, 0));
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(Frame());
        EXPECT_EQ(PresentedArea(*surface), TMyRect(0, 0, 100, 100)) << frame;
    }
    Frame(); // the fade has settled
    EXPECT_FALSE(Frame());

    child->SetAlpha(0.5f);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(PresentedArea(*surface), TMyRect(0, 0, 25, 25));
}

TEST_F(BufferedBlitterTest, NewSurfaceTakesTheBuffer)
{
    TBufferedBlitter* group = Group(0, 0, 10, 10);
    new TSolidBlitter(group, 0, TMyPoint(2, 2), TMyPoint(8, 8), kRed);
    Frame();
    TMemoryBlitSurface other(30, 30);
    group->SetSurface(&other);
    group->Draw(TMyRect(0, 0, 30, 30));
    EXPECT_EQ(other.GetPixel(2, 2) & 0xFFFFFF, kRed);
    EXPECT_EQ(other.GetPixel(9, 9) & 0xFFFFFF, kRed);
    EXPECT_EQ(other.GetPixel(10, 9) & 0xFFFFFF, 0u);
    // The children still draw into the buffer.
    EXPECT_EQ(group->GetChild(0)->GetSurface(), static_cast<TBlitSurface*>(&group->GetBuffer()));
}

} // namespace
