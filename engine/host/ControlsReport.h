#pragma once

#include <string>

class TMainLogFile;

namespace GFX {

class TCompositeBlitter;

// One main-log line naming every control the player can see now (buttons, check boxes, edit fields,
// sliders) by its script tag, with its screen rectangle: "Controls: tag x y w h; tag x y w h". A
// scripted player clicks where the script put them, at the screen size in use. Controls without a
// tag, and those inside a hidden composite, are left out.
std::string DescribeShownControls(TCompositeBlitter& root);

// Writes the controls line into the main log whenever it differs from the one written last.
class TControlsLog
{
public:
    void WriteWhenChanged(TCompositeBlitter& root, TMainLogFile& mainLog);

private:
    std::string m_lastLine;
};

} // namespace GFX
