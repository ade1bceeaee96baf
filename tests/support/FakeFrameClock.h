#pragma once

#include <cstdint>

// The menu tests replace SDL's millisecond tick count, from which the game host sets its frame
// clock, so that fades and waits run on a clock the test steps: the time stands still until the
// test (or a frame tick, see MenuTestFixture) moves it on. The host's waits move it on by what they
// wait instead of sleeping (see SleepReplacement.h).
namespace menutest {

void SetFakeTicks(uint32_t ticks);
uint32_t GetFakeTicks();
void AdvanceFakeTicks(uint32_t milliseconds);

} // namespace menutest
