/*
 * Runs the composite blitter self-test with an observer that writes one line for each blitter it
 * is given, with class, depth, parent depth, position and hit rectangle, and compares the lines
 * with a stored transcript. The frame clock is set first, so that the run starts from the same
 * time whenever it is repeated.
 */
#include "engine/selftests/UnitTestCompositeBlitter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/MyTime.h"
#include "tests/engine/selftests/SelfTestFixture.h"

namespace {

TEST(CompositeBlitterSelfTest, AdvancesTheTreeAsStoredAndLeavesNothingBehind)
{
    GFX::SetFrameClockFromTicks(5000);
    // Compared with the count after the run rather than with zero, since earlier tests in the same
    // process may have left obsolete blitters.
    const std::size_t obsoleteBefore = GFX::TBlitter::CountObsoleteBlitters();
    std::string transcript;
    GFX::TestCompositeBlitters([&](GFX::TBlitter& blitter) {
        const GFX::TMyRect rect = blitter.GetHitRect();
        std::string parent = "none";
        if (const GFX::TCompositeBlitter* p = blitter.GetParent())
            parent = std::to_string(p->GetDepth());
        transcript += std::string(blitter.GetClassName()) + " depth " + std::to_string(blitter.GetDepth()) +
                      " parent " + parent + " position (" + std::to_string(blitter.GetPosition().x) + ", " +
                      std::to_string(blitter.GetPosition().y) + ") rect (" + std::to_string(rect.origin.x) + ", " +
                      std::to_string(rect.origin.y) + ", " + std::to_string(rect.width) + " x " +
                      std::to_string(rect.height) + ")\n";
    });
    selftests::ExpectMatchesFixture("compositeblitters-expectedoutput.txt", transcript);
    EXPECT_EQ(GFX::TBlitter::CountObsoleteBlitters(), obsoleteBefore);
}

} // namespace
