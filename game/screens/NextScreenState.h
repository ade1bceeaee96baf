#pragma once

// Turns the flow's decisions (ScreenFlow.h) and the pages' steps into the states to change to. A
// state that cannot be made now (no current profile, no launcher, no such level) comes back null,
// and the caller stays on its screen.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/State.h"
#include "game/screens/ScreenFlow.h"

namespace NoNo {

// The state of a flow decision.
std::shared_ptr<TAbstractState> MakeNextScreenState(const TNextScreen& next);

// The screen that follows the temple screen, a page, the rank-up screen or the quest entry, from the
// current profile: the second tutorial, a help page, the finale, the temple's story or bonus page,
// or the next level. Marking a temple's end saves the profiles. Null without a current profile.
std::shared_ptr<TAbstractState> MakeNextMenuState();

// The level at the current profile's level index, or null.
std::shared_ptr<TAbstractState> MakeProfileLevelState();
// A level file in the levels folder played as the arcade or a bonus level, or null.
std::shared_ptr<TAbstractState> MakeLevelFileState(const std::string& fileName);

// The temple map in an entry mode. The temple screen registers how it is made; until it does, the
// factory's key stands in (the mode is then its own), and without that the result is null.
using TTempleSelectionMaker = std::function<std::shared_ptr<TAbstractState>(uint32_t mode)>;
void SetTempleSelectionMaker(TTempleSelectionMaker maker);
std::shared_ptr<TAbstractState> MakeTempleSelectionState(uint32_t mode);

// The level indexes of the one-time help pages from the integer resources "s80_hint" ... "s85_hint";
// a missing resource keeps its page from ever showing.
THelpPageLevels ReadHelpPageLevels();

} // namespace NoNo
