/*
 * Checks that the cloud drift's progress moves in steps rather than continuously, also in later
 * rounds and in a clone, and that the period of each cloud layer is a whole number of those steps.
 */
#include <gtest/gtest.h>

#include "game/screens/CloudDriftTIF.h"
#include "game/screens/TJungleScreenBase.h"

using GFX::TMyTime;
using NoNo::TCloudDriftTIF;

TEST(CloudDriftTest, ProgressHoldsForAStepAndEveryLayerKeepsTheBeat)
{
    for (const NoNo::TJungleScreenBase::TCloudLayer& layer : NoNo::TJungleScreenBase::kCloudLayers)
        EXPECT_EQ(layer.periodMilliseconds % TCloudDriftTIF::kStepMilliseconds, 0) << layer.tag;

    const TMyTime start = TMyTime::FromMilliseconds(5000);
    TCloudDriftTIF drift(start, TMyTime::PlusMilliseconds(start, 30000), GFX::RepeatMode::RepeatAscending, -1);
    struct Case
    {
        int32_t at; // milliseconds after the start
        int32_t shownAt;
    };
    // Time is first taken within the round, then rounded down to a step: 90130 is three rounds of
    // 30000 plus 130, shown as 100.
    const Case cases[] = {
        {0, 0}, {49, 0}, {50, 50}, {99, 50}, {100, 100}, {29999, 29950}, {30049, 0}, {30050, 50}, {90130, 100},
    };
    for (const Case& c : cases) {
        const long double factor = drift.GetFactor(TMyTime::PlusMilliseconds(start, c.at));
        EXPECT_NEAR(double(factor), c.shownAt / 30000.0, 1e-9) << c.at;
    }
    const auto copy = drift.Clone();
    EXPECT_NEAR(double(copy->GetFactor(TMyTime::PlusMilliseconds(start, 90170))), 150 / 30000.0, 1e-9);
}
