#pragma once

#include "game/screens/StatueExpressionBase.h"

namespace NoNo {

// The statue follows the mouse with its eyes, grinning or frowning.
class TStatueMouseStareState : public TStatueExpressionBase
{
public:
    TStatueMouseStareState(GFX::TMenuStateBase& host, ITempleAudio& audio, const TStatueElements& elements,
                           const std::string& text, bool frown);

    bool IsFrowning() const { return m_frown; }

protected:
    void OnEnter() override;

private:
    bool m_frown;
};

} // namespace NoNo
