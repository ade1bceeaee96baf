/*
 * Builds a small tree of composites and dummies, advances it once and deletes it, so that
 * construction, update and destruction of nested blitters are all exercised.
 */
#include "engine/selftests/UnitTestCompositeBlitter.h"

#include "engine/animation/StandingMotor.h"
#include "engine/render/DummyBlitter.h"

namespace GFX {

namespace {

std::unique_ptr<TBlitMotor> StandAt(int32_t x, int32_t y)
{
    return std::make_unique<TStandingMotor>(TMyPoint(x, y));
}

// Recursion goes on only where the cast finds a composite; a dummy is observed and ends its
// branch.
void VisitTree(TBlitter& blitter, const std::function<void(TBlitter&)>& observe)
{
    observe(blitter);
    if (auto* composite = dynamic_cast<TCompositeBlitter*>(&blitter)) {
        for (std::size_t i = 0; i < composite->GetChildCount(); ++i)
            VisitTree(*composite->GetChild(i), observe);
    }
}

} // namespace

void TestCompositeBlitters(const std::function<void(TBlitter&)>& observe)
{
    // Children made with a parent belong to it; deleting the root deletes the whole tree.
    auto root = std::make_unique<TUnitTestCompositeBlitter>(nullptr, 1, StandAt(0, 0));
    auto* a = new TUnitTestCompositeBlitter(root.get(), 100, StandAt(0, 0));
    auto* b = new TUnitTestCompositeBlitter(root.get(), 2, StandAt(100, 50));
    auto* c = new TUnitTestCompositeBlitter(b, 3, StandAt(25, 20));
    // The dummies come in pairs that meet at one point if the parents' positions are added up.
    // Depth 9 lies at 100 + 25 + 11 = 136 and 50 + 20 + 17 = 87, the position given to depth 8
    // directly under the root.
    new TDummyBlitter(root.get(), 4, StandAt(25, 20));
    new TDummyBlitter(a, 5, StandAt(25, 20));
    new TDummyBlitter(root.get(), 6, StandAt(110, 65));
    new TDummyBlitter(b, 7, StandAt(10, 15));
    new TDummyBlitter(root.get(), 8, StandAt(136, 87));
    new TDummyBlitter(c, 9, StandAt(11, 17));

    root->AdvanceTo(TMyTime::Now(), false);
    if (observe)
        VisitTree(*root, observe);
    root.reset();
}

} // namespace GFX
