#include "game/screens/StatueHungryState.h"

namespace NoNo {

// The pupils drop a little, as if the statue eyed a meal.
void TStatueHungryState::OnEnter()
{
    ShowAwakeFace("grin", true);
}

} // namespace NoNo
