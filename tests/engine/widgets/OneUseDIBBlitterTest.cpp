#include "engine/widgets/OneUseDIBBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "tests/engine/widgets/WidgetTestFixture.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;

class OneUseDIBBlitterTest : public widgettest::WidgetTreeFixture
{
protected:
    // A single-frame animation playing from `start` to `end` ms.
    TOneUseDIBBlitter* OneUse(int32_t start, int32_t end)
    {
        auto function = std::make_unique<TLinearTIF>(Ms(start), Ms(end), RepeatMode::PlayOnce, 0);
        return new TOneUseDIBBlitter(root.get(), 0, StandAt(50, 40),
                                     std::make_unique<TDynamicBlitAnimator>("spark", std::move(function)));
    }
};

TEST_F(OneUseDIBBlitterTest, RemovesItselfAfterItsAnimation)
{
    AddImage("spark", 10, 6, 0x00FFCC00);
    struct Case
    {
        const char* name;
        int32_t firstFrameStep; // ms from 1000 to the first frame
        // Whether the blitter is still its parent's child after each further 100 ms frame.
        std::vector<bool> presentAfter;
    };
    const Case cases[] = {
        // Ends at 1500: the update at 1500 sees the end, the next one takes it out.
        {"plays", 100, {true, true, true, true, false, false}},
        // First updated long after its end: it still goes, one update later.
        {"late first update", 1000, {true, false, false}},
    };
    for (const Case& c : cases) {
        m_now = 1000;
        TOneUseDIBBlitter* effect = OneUse(1000, 1500);
        EXPECT_TRUE(effect->IsFirstUpdatePending());
        Frame(c.firstFrameStep);
        EXPECT_FALSE(effect->IsFirstUpdatePending());
        EXPECT_EQ(root->GetChildCount(), 1u) << c.name;
        for (std::size_t i = 0; i < c.presentAfter.size(); ++i) {
            Frame(100);
            EXPECT_EQ(root->GetChildCount() == 1, c.presentAfter[i]) << c.name << " frame " << i;
        }
        root->RemoveAllChildren();
        Frame(0);
        TBlitter::DeleteObsoleteBlitters();
    }
}

TEST_F(OneUseDIBBlitterTest, CentredOnItsPosition)
{
    AddImage("spark", 10, 6, 0x00FFCC00);
    TOneUseDIBBlitter* effect = OneUse(1000, 1500);
    Frame();
    EXPECT_EQ(effect->GetCurrentRect(), TMyRect(45, 37, 10, 6));
    EXPECT_EQ(effect->GetHotspot(), THotspot::Centre);
    EXPECT_STREQ(effect->GetClassName(), "TOneUseDIBBlitter");
    EXPECT_EQ(ScreenPixel(45, 37), 0x00FFCC00u);
    EXPECT_EQ(ScreenPixel(44, 37), 0u);
}

} // namespace
