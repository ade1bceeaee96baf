/*
 * Keeps the tutorial's outlines on one tagged layer under the screen and switches the pictures of
 * a line's fields. Removal here means marking a blitter obsolete: it may still be among the
 * children afterwards, so FindLayer and ClearLayer both pass over obsolete ones.
 */
#include "game/play/tutorial/TutorialScreenEffects.h"

#include <algorithm>
#include <memory>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/boardview/LineHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {

GFX::TCompositeBlitter* TTutorialScreenEffects::CreateLayer(GFX::TCompositeBlitter& screen)
{
    if (GFX::TBlitter* old = screen.FindByTag(kLayerTag))
        old->MarkObsolete();
    auto* layer =
        new GFX::TCompositeBlitter(&screen, kLayerDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    // FindLayer goes by this tag; without it the layer would not be found again.
    layer->SetTag(kLayerTag);
    return layer;
}

GFX::TCompositeBlitter* TTutorialScreenEffects::FindLayer(GFX::TCompositeBlitter* screen)
{
    if (screen == nullptr)
        return nullptr;
    // The newest layer lies in front of an obsolete one of the same depth.
    for (std::size_t index = 0; index < screen->GetChildCount(); ++index)
        if (auto* layer = dynamic_cast<GFX::TCompositeBlitter*>(screen->GetChild(index));
            layer != nullptr && !layer->IsObsolete() && layer->GetTag() == kLayerTag)
            return layer;
    return nullptr;
}

int32_t TTutorialScreenEffects::ClearLayer(GFX::TCompositeBlitter* layer)
{
    if (layer == nullptr)
        return 0;
    int32_t removed = 0;
    // Children already marked are not counted again, so a second call straight after the first
    // returns 0.
    for (std::size_t index = 0; index < layer->GetChildCount(); ++index)
        if (GFX::TBlitter* child = layer->GetChild(index); !child->IsObsolete()) {
            child->MarkObsolete();
            ++removed;
        }
    return removed;
}

GFX::TCompositeBlitter* TTutorialScreenEffects::OutlineLine(GFX::TCompositeBlitter* layer, const TBoardRow& line,
                                                            const GFX::TLineColour& colour, float factor)
{
    // Packed as 0xAARRGGBB: alpha 255, red 179, green 115 and blue 3 give 0xFFB37303.
    const uint32_t argb =
        uint32_t(colour.alpha) << 24 | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
    return AnimateLineHighlight(line, layer, argb, factor);
}

int32_t TTutorialScreenEffects::ShowLineContent(TBoardRow& line, bool reveal)
{
    int32_t changed = 0;
    for (const std::shared_ptr<TBoardField>& field : line.GetFields()) {
        int32_t mode = field->GetDisplayMode();
        // A field that is no gem gets the trap picture whatever reveal says; a gem without reveal
        // keeps its mode and drops out at the comparison below.
        if (!field->IsGem())
            mode = kDisplayTrapHint;
        else if (reveal)
            mode = kDisplaySolution;
        if (mode == field->GetDisplayMode())
            continue;
        // Only the fields whose picture changes are drawn anew.
        field->SetDisplayMode(mode);
        ++changed;
    }
    return changed;
}

} // namespace NoNo
