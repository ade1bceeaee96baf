#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/State.h"

// The states of the state-manager self-test. Each one writes a line to one transcript when it is
// entered and left: "level", its nesting depth in decimal, the text, a line feed.
namespace VantorUnitTest {

// The transcript every unit-test state appends to.
std::string& GetTranscript();
void AppendToTranscript(int level, const std::string& text);

class TLevelState : public TAbstractState
{
public:
    explicit TLevelState(int level) : level(level) {}

    int level;
};

class MainState1 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

class MainState2 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

// Runs SubState1 … SubState4 one level deeper in its own history manager.
class MainState3 : public TAbstractComplexState
{
public:
    explicit MainState3(int level);

    int level;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

class MainState4 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

// Entering it changes on to SubState2 at the same level.
class SubState1 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

// Entering it changes on to SubState3.
class SubState2 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

// Entering it changes on to SubState4.
class SubState3 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

class SubState4 : public TLevelState
{
public:
    using TLevelState::TLevelState;

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

} // namespace VantorUnitTest

namespace GFX {

// The fixture names of the four scenarios: "statemanager1" … "statemanager4".
std::string StateManagerScenarioName(int scenario);

// Runs one scenario (1 … 4) on an emptied transcript and returns what it wrote; the transcript is
// left empty. Left states wait for the frame tick's collection, as every left state does.
std::string RunStateManagerScenario(int scenario);

} // namespace GFX

// Runs the four scenarios. After each, the expected transcript is read through loadExpected (the
// fixture loader by default, which ends the run on a missing file) and a transcript that differs
// raises TGeneralException naming the scenario.
void RunStateManagerSelfTest(const std::function<std::string(const std::string&)>& loadExpected);
void RunStateManagerSelfTest();
