#pragma once

#include <memory>
#include <string>

class TAbstractState;

namespace NoNo {

struct TAfterLevel;

// A state by factory key when the factory can make it now, else null. The program's factory is a
// singleton owned by the game control; a second one may only be made where there is none (tests).
std::shared_ptr<TAbstractState> LevelExitStateByKey(const std::string& key);

// Goes where the flow decided after the level, from the state that ran it (the game main): a play-test
// back to the editor below it (the main menu when there is none), anything else to the next screen (the
// main menu when none is named) once the profiles are saved.
void FollowAfterLevel(TAbstractState& owner, const TAfterLevel& after);

} // namespace NoNo
