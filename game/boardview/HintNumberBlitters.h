#pragma once

#include <cstdint>

#include "engine/render/CompositeBlitter.h"

namespace NoNo {

class THintBlockBase;
class TRowHint;

// The numbers of the board's hints as font blitters in the hint font of the board scale: a line's
// hint laid out from the line's hint anchor, last block nearest the board, or one block's number.
// Without the board's fonts (a tool or test that loaded only tiles) the hints stay blank.
class THintNumberBlitters
{
public:
    // Looks of a board measured ahead, never shown, leave its hints out of the developer log.
    void SetHintsLogged(bool logged) { m_hintsLogged = logged; }

    GFX::TBlitter* CreateHintBlitter(TRowHint& hint, GFX::TCompositeBlitter* parent, int32_t depth) const;
    GFX::TBlitter* CreateBlockBlitter(THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth) const;

private:
    bool m_hintsLogged = true;
};

} // namespace NoNo
