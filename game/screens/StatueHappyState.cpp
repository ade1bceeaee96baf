/*
 * Shows the grinning awake face when the mood is entered.
 */
#include "game/screens/StatueHappyState.h"

namespace NoNo {

void TStatueHappyState::OnEnter()
{
    ShowAwakeFace("grin", false);
}

} // namespace NoNo
