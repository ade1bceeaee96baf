/*
 * Drives state managers through four fixed sequences of changes and compares the order in which
 * states were entered and left with a stored transcript. The states append their lines to one
 * shared string, which RunStateManagerScenario empties before a scenario and takes away after it,
 * so scenarios must run one after the other. Some states ask for their successor while they are
 * being entered, so a change requested during a change is covered too.
 */
#include "engine/selftests/StateManagerSelfTest.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StateManager.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"

namespace VantorUnitTest {

std::string& GetTranscript()
{
    static std::string transcript;
    return transcript;
}

// No separator follows the level, so level 0 with "MainState1::OnEnter()" gives
// "level0MainState1::OnEnter()". The text is compared exactly, so any change to it also calls for
// new fixtures.
void AppendToTranscript(int level, const std::string& text)
{
    GetTranscript() += "level" + std::to_string(level) + text + "\n";
}

void MainState1::OnEnter()
{
    AppendToTranscript(level, "MainState1::OnEnter()");
}

void MainState1::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "MainState1::OnExit()");
}

void MainState2::OnEnter()
{
    // The dash is part of the compared text: at level 1 the line reads "level1 -
    // MainState2::OnEnter()".
    AppendToTranscript(level, " - MainState2::OnEnter()");
}

void MainState2::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "MainState2::OnExit()");
}

// The first sub-state is set at construction and lies one level deeper: MainState3(1) gets
// SubState1(2).
MainState3::MainState3(int level) : level(level)
{
    SetInitialSubState(std::make_shared<SubState1>(level + 1));
}

void MainState3::OnEnter()
{
    AppendToTranscript(level, "MainState3::OnEnter()");
}

void MainState3::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "MainState3::OnExit()");
}

void MainState4::OnEnter()
{
    AppendToTranscript(level, "MainState4::OnEnter()");
}

void MainState4::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "MainState4::OnExit()");
}

void SubState1::OnEnter()
{
    AppendToTranscript(level, "SubState1::OnEnter()");
    // Asked for from inside OnEnter, after the line is written, so the entry line comes before
    // anything the change writes. SubState2 and SubState3 do the same, and all of them pass on the
    // same level.
    ChangeState(std::make_shared<SubState2>(level));
}

void SubState1::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "SubState1::OnExit()");
}

void SubState2::OnEnter()
{
    AppendToTranscript(level, "SubState2::OnEnter()");
    ChangeState(std::make_shared<SubState3>(level));
}

void SubState2::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "SubState2::OnExit()");
}

void SubState3::OnEnter()
{
    AppendToTranscript(level, "SubState3::OnEnter()");
    ChangeState(std::make_shared<SubState4>(level));
}

void SubState3::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "SubState3::OnExit()");
}

// The chain of sub-states ends here, because this one asks for no successor.
void SubState4::OnEnter()
{
    AppendToTranscript(level, "SubState4::OnEnter()");
}

void SubState4::OnExit(const std::shared_ptr<TAbstractState>& /*next*/)
{
    AppendToTranscript(level, "SubState4::OnExit()");
}

} // namespace VantorUnitTest

namespace {

using namespace VantorUnitTest;

void RunSimpleManagerScenario()
{
    TSimpleStateManager manager;
    manager.Start(std::make_shared<MainState1>(0));
    manager.ChangeState(std::make_shared<MainState2>(0));
    manager.ChangeState(std::make_shared<MainState3>(0));
    manager.ChangeState(std::make_shared<MainState4>(0));
    manager.Stop();
}

// With stateAsksForLast, MainState3 itself asks for MainState4 instead of the manager.
void RunHistoryManagerScenario(bool stateAsksForLast)
{
    auto manager = std::make_unique<THistoryStateManager>();
    manager->Start(std::make_shared<MainState1>(0));
    manager->ChangeState(std::make_shared<MainState2>(0));
    manager->ChangeState(std::make_shared<MainState3>(0));
    if (stateAsksForLast)
        manager->GetCurrentState()->ChangeState(std::make_shared<MainState4>(0));
    else
        manager->ChangeState(std::make_shared<MainState4>(0));
    // One pop for each of the three changes made after Start.
    for (int i = 0; i < 3; ++i)
        manager->PopState();
    manager->Stop();
    manager.reset();
}

void RunNestedScenario()
{
    auto manager = std::make_unique<THistoryStateManager>();
    manager->Start(std::make_shared<MainState1>(1));
    manager->ChangeState(std::make_shared<MainState2>(1));
    // Kept under its own type, because a later step reaches through it into the state's own
    // sub-state manager.
    const auto outer = std::make_shared<MainState3>(1);
    manager->ChangeState(outer);
    // A second MainState3 goes inside the first. It is at level 2 and sets up its SubState1 at
    // level 3, whereas the sub-states of the outer one are at level 2.
    outer->GetSubStateManager().ChangeState(std::make_shared<MainState3>(2));
    manager->GetCurrentState()->ChangeState(std::make_shared<MainState4>(1));
    manager->PopState();
    manager->Stop();
    manager.reset();
}

// Fixture files are read as lines, so line ends may be "\r\n" and the last line feed is lost.
std::string NormaliseLineEnds(const std::string& text)
{
    // Replacing "\r\n" first lets the loop look for '\n' alone: "a\r\nb\r\n" becomes "a\nb\n" and
    // then "a\nb". Blank lines at the very end therefore never count as a difference.
    std::string normal = ReplaceAll(text, "\r\n", "\n");
    while (!normal.empty() && normal.back() == '\n')
        normal.pop_back();
    return normal;
}

} // namespace

std::string GFX::StateManagerScenarioName(int scenario)
{
    return "statemanager" + std::to_string(scenario);
}

std::string GFX::RunStateManagerScenario(int scenario)
{
    // A scenario that threw never reached the swap below, so its lines may still be here.
    GetTranscript().clear();
    switch (scenario) {
    case 1:
        RunSimpleManagerScenario();
        break;
    case 2:
        RunHistoryManagerScenario(false);
        break;
    case 3:
        RunHistoryManagerScenario(true);
        break;
    case 4:
        RunNestedScenario();
        break;
    default:
        throw TGeneralException("There is no state-manager self-test scenario " + std::to_string(scenario));
    }
    std::string transcript;
    // The swap hands the text over without a copy and leaves the shared string empty.
    transcript.swap(GetTranscript());
    return transcript;
}

void RunStateManagerSelfTest(const std::function<std::string(const std::string&)>& loadExpected)
{
    for (int scenario = 1; scenario <= 4; ++scenario) {
        const std::string transcript = GFX::RunStateManagerScenario(scenario);
        const std::string name = GFX::StateManagerScenarioName(scenario);
        // Both sides are normalised, so only the lines themselves and their order matter. The
        // first mismatch throws, and the remaining scenarios are not run.
        if (NormaliseLineEnds(loadExpected(name)) != NormaliseLineEnds(transcript))
            throw TGeneralException("The state-manager self-test \"" + name + "\" wrote an unexpected transcript");
    }
}

void RunStateManagerSelfTest()
{
    RunStateManagerSelfTest(LoadUnitTestFixture);
}
