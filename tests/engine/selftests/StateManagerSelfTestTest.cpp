/*
 * Runs the four state manager scenarios and compares their transcripts with the stored ones, first
 * directly and then through RunStateManagerSelfTest, which does the comparing itself. That
 * function takes an optional loader that supplies the expected text for a scenario name. The tests
 * use loaders to feed it wrong text or other line ends without touching the stored files.
 */
#include "engine/selftests/StateManagerSelfTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "tests/engine/selftests/SelfTestFixture.h"

namespace {

class StateManagerSelfTest : public ::testing::Test
{
protected:
    void TearDown() override { GFX::CollectDeferredStates(); }
};

TEST_F(StateManagerSelfTest, EachScenarioWritesItsStoredTranscript)
{
    for (int scenario = 1; scenario <= 4; ++scenario) {
        SCOPED_TRACE(scenario);
        const std::string transcript = GFX::RunStateManagerScenario(scenario);
        selftests::ExpectMatchesFixture(GFX::StateManagerScenarioName(scenario) + "-expectedoutput.txt", transcript);
        // A scenario hands its transcript over and leaves the shared one empty, so the next
        // scenario starts with nothing in it.
        EXPECT_TRUE(VantorUnitTest::GetTranscript().empty());
    }
}

TEST_F(StateManagerSelfTest, ScenariosRepeatExactly)
{
    // Each run, the second as well as the first, against the stored transcript: two runs that agree
    // with each other could still both be wrong.
    for (int scenario = 1; scenario <= 4; ++scenario) {
        SCOPED_TRACE(scenario);
        std::ifstream in(selftests::FixturePath(GFX::StateManagerScenarioName(scenario) + "-expectedoutput.txt"),
                         std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        // Without this an empty fixture would match a scenario that writes nothing.
        ASSERT_FALSE(stored.empty());
        for (int run = 0; run < 2; ++run)
            EXPECT_EQ(GFX::RunStateManagerScenario(scenario), stored) << "run " << run;
    }
}

TEST_F(StateManagerSelfTest, ReadsTheInstalledFixturesAndPasses)
{
    EXPECT_NO_THROW(RunStateManagerSelfTest());
}

TEST_F(StateManagerSelfTest, ATranscriptThatDiffersFromItsFixtureFailsTheRun)
{
    std::vector<std::string> asked;
    const auto loader = [&](const std::string& name) {
        asked.push_back(name);
        // The last character of the name is the scenario number, which works for single digits:
        // "statemanager3" gives 3.
        const int scenario = name.back() - '0';
        std::string expected = GFX::RunStateManagerScenario(scenario);
        // One line too many at the end, so a comparison that stopped at the end of the shorter
        // text would miss it.
        if (scenario == 3)
            expected += "level0MainState4::OnExit()\n";
        return expected;
    };
    try {
        RunStateManagerSelfTest(loader);
        FAIL() << "a wrong transcript passed";
    } catch (const TGeneralException& error) {
        EXPECT_NE(error.GetMessage().find("\"statemanager3\""), std::string::npos) << error.GetMessage();
    }
    // The run stops at the first mismatch: the fourth scenario is not asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"statemanager1", "statemanager2", "statemanager3"}));
}

TEST_F(StateManagerSelfTest, FixturesWithWindowsLineEndsOrNoFinalLineFeedStillMatch)
{
    const auto loader = [](const std::string& name) {
        std::string expected = GFX::RunStateManagerScenario(name.back() - '0');
        // Taken off before the line ends are replaced, so scenario 2 ends without a stray carriage
        // return. The other scenarios test the missing final line feed alone.
        expected.pop_back();
        return name.back() == '2' ? ReplaceAll(expected, "\n", "\r\n") : expected;
    };
    EXPECT_NO_THROW(RunStateManagerSelfTest(loader));
}

// Valid scenarios run from 1 to 4; these are the neighbours on both sides.
TEST_F(StateManagerSelfTest, AnUnknownScenarioIsAnError)
{
    EXPECT_THROW(GFX::RunStateManagerScenario(0), TGeneralException);
    EXPECT_THROW(GFX::RunStateManagerScenario(5), TGeneralException);
}

} // namespace
