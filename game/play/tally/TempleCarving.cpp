/*
 * Swaps the picture of one tagged screen element for the temple's own and hides it, then later
 * shows it and moves it under the board. Prepare belongs before play and Reveal after it; both
 * look the element up afresh, so no pointer is held between them and a screen without it is simply
 * left alone.
 */
#include "game/play/tally/TempleCarving.h"

#include <algorithm>
#include <memory>

#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/model/ProfileState.h"
#include "game/play/tally/CarvingPlacement.h"

namespace NoNo {

std::string TTempleCarving::ImageName(int32_t temple)
{
    // The clamp works at both ends: a negative temple gets picture 0.
    return "hintergrund-zierde-" + std::to_string(std::clamp(temple, 0, TProfileState::kLastTemple)) + ".bmp";
}

void TTempleCarving::Prepare(GFX::TCompositeBlitter& screen, int32_t temple)
{
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    GFX::TBlitter* carving = screen.FindByTag(kTag);
    const std::string image = ImageName(temple);
    // Everything is checked before the element is touched, so a missing picture does not leave it
    // hidden.
    if (carving == nullptr || resources == nullptr || !resources->HasResource(image))
        return;
    carving->QueueAnimator(std::make_unique<GFX::TDummyBlitAnimator>(image));
    carving->Hide(0);
}

void TTempleCarving::Reveal(GFX::TCompositeBlitter& screen, const TBoardLayout& board)
{
    GFX::TBlitter* carving = screen.FindByTag(kTag);
    if (carving == nullptr)
        return;
    carving->Show(kRevealMs);
    if (carving->GetParent() != nullptr)
        carving->SetDepth(kRevealedDepth);
    // The script places it for the board and its hints together, which leaves it up and to the left
    // of a small board's fields.
    const GFX::TMyRect area = carving->GetCurrentRect();
    // The position is worked out from the element's size, so one with an empty area keeps the
    // place it has.
    if (area.width > 0 && area.height > 0)
        carving->SetPosition(CarvingPositionUnder(board, {area.width, area.height}));
}

} // namespace NoNo
