// The gem counter's count-out on the real game host and the fake frame clock: a caller that holds
// still for it is told how long, and the host's frames let the gems go when that time has passed.
#include <gtest/gtest.h>
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>

#include <memory>

#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "game/screens/GemCounter.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

class GemCounterOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    GemCounterOnHostTest() : THostOnFakeClockTest("gemcounter-home") {}

    void SetUp() override { StartHost("Software\\velmoor\\gemcounterhosttest", {"gems.krc", "board-particles.krc"}); }
    void TearDown() override { StopHost(); }

    // The main loop's frames until the frame clock has moved on by the milliseconds.
    void Frames(uint32_t milliseconds)
    {
        const uint32_t end = menutest::GetFakeTicks() + milliseconds;
        while (menutest::GetFakeTicks() < end)
            host->DoFrame(false, true, false);
    }
};

TEST_F(GemCounterOnHostTest, TheCountOutThatIsWaitedForLetsTheGemsGoOnTheFramesWhenTheWaitIsOver)
{
    NoNo::TGemCounter counter({783, 540}, 222, 190);
    counter.Layout(3);
    counter.Fill(3, *host->GetBlitManager());
    Frames(3000);
    ASSERT_EQ(counter.GetCount(), 3u);

    const uint32_t before = menutest::GetFakeTicks();
    EXPECT_EQ(counter.FlyUp(1100, false, true), 1100);
    EXPECT_EQ(menutest::GetFakeTicks(), before) << "no frames ran inside the call";
    // The first gem leaves last and is still flying when the wait is nearly over.
    Frames(1050);
    EXPECT_GE(counter.GetCount(), 1u);
    Frames(70);
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_TRUE(counter.IsFull()) << "the filled count stays";
}

// Many gems, or a caller that does not wait: nothing to hold still for, each gem goes when its own
// flight ends.
TEST_F(GemCounterOnHostTest, ACountOutNotWaitedForAsksForNoWait)
{
    struct Case
    {
        const char* name;
        uint32_t gems;
        bool noWaitWhenMany;
        bool wait;
    };
    const Case cases[] = {{"not waited for", 3, false, false}, {"many gems", 8, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoNo::TGemCounter counter({783, 540}, 222, 190);
        counter.Layout(int32_t(c.gems));
        counter.Fill(c.gems, *host->GetBlitManager());
        Frames(6000);
        ASSERT_EQ(counter.GetCount(), std::size_t(c.gems));
        EXPECT_EQ(counter.FlyUp(1100, c.noWaitWhenMany, c.wait), 0);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
}

} // namespace
