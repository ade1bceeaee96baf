#pragma once

#include <string>

namespace NoNo {

// What the single-instance check has to tell the player, before the game opens its window, in the
// language the game will speak.

// Another copy holds the lock but did not answer in time (it is stopped, or hangs). True when the
// player wants this copy to start anyway.
bool AskToStartBesideSilentCopy();
// The lock could be taken nowhere (problem says why): the game starts without being sure that it runs
// only once, and says so.
void TellStartingWithoutLock(const std::string& problem);

} // namespace NoNo
