#pragma once

#include <memory>

#include "engine/menus/SimpleMenuState.h"
#include "game/boardview/BoardEffectsGallery.h"

namespace NoNo {

// The developers' gallery of the board's effects over the jungle: every field animation, the
// hints appearing and fading, highlights and every particle kind, in a loop (TBoardEffectsGallery).
// Reached by its start-screen key; Escape goes to the main menu.
class T1001_BoardEffects : public GFX::TSimpleMenuState
{
public:
    static constexpr const char* kKey = "T1001_BoardEffects";

    T1001_BoardEffects();
    ~T1001_BoardEffects() override;

    void OnScreenBuilt() override;
    void ConnectCallbacks() override;
    void OnLeave(bool& keepScreen) override;
    void OnKeyDown(GFX::TKeyEvent& event) override;

    TBoardEffectsGallery* GetGallery() const { return m_gallery.get(); }

private:
    std::unique_ptr<TBoardEffectsGallery> m_gallery;
};

} // namespace NoNo
