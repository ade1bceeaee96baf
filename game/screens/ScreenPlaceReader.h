#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"

class TiXmlElement;

namespace NoNo {

// A screen keeps the places where its code puts what it lays over the screen as empty tagged groups
// ("place-…") of its script, in the screen's design units. This reads them from the script's element
// of the screen and scales them as the game scales its own numbers (truncated), so every picture lands
// on the pixel it would at a number written in the code. A place missing from the script, or one
// without the number asked for, is a broken script: TFatalException naming the place and the screen.
class TScreenPlaceReader
{
public:
    TScreenPlaceReader(const TiXmlElement& screen, std::string screenId, float scale);

    GFX::TMyPoint Point(const std::string& tag) const;
    int32_t Width(const std::string& tag) const;
    int32_t Height(const std::string& tag) const;

private:
    const TiXmlElement& Find(const std::string& tag) const;
    int32_t Number(const std::string& tag, const char* attribute) const;
    int32_t Scaled(int32_t designUnits) const;

    const TiXmlElement& m_screen;
    std::string m_screenId;
    float m_scale;
};

} // namespace NoNo
