#pragma once

#include <string>

namespace GFX {

class TCompositeBlitter;

// One main-log line naming every control the player can see now (buttons, check boxes, edit fields,
// sliders) by its script tag, with its screen rectangle: "Controls: tag x y w h; tag x y w h". A
// scripted player clicks where the script put them, at the screen size in use. Controls without a
// tag, and those inside a hidden composite, are left out.
std::string DescribeShownControls(TCompositeBlitter& root);

} // namespace GFX
