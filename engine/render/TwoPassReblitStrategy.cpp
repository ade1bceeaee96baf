/*
 * Redraws a blitter tree in two walks that share one list of changed rectangles. The first walk
 * fills the list and clears the dirty marks as it goes; the second depends on the finished list,
 * so the two cannot be swapped or merged. With an empty list the second walk never starts.
 */
#include "engine/render/TwoPassReblitStrategy.h"

#include "engine/render/BlitterTreeIterator.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DirtyRectList.h"

namespace GFX {

namespace {

bool HasMoved(const TBlitter& blitter)
{
    // An empty previous rectangle is not compared; then the position alone decides.
    const TMyRect& previous = blitter.GetPreviousRect();
    if (!IsRectEmpty(previous) && previous != blitter.GetHitRect())
        return true;
    return blitter.GetPosition() != blitter.GetPreviousPosition();
}

void CollectChangedRects(TCompositeBlitter& root, TDirtyRectList& changed)
{
    TBlitterTreeIterator walk(root, true);
    while (walk.Next()) {
        TBlitter& blitter = *walk.GetCurrent();
        // A blitter at rest has nothing to report, nor has anything below it.
        if (blitter.IsAtRest()) {
            walk.SkipChildren();
            continue;
        }
        if (blitter.GetKind() == TBlitterKind::Composite) {
            auto& composite = static_cast<TCompositeBlitter&>(blitter);
            changed.AddRect(composite.GetDirtyArea());
            composite.ClearDirtyArea();
        } else {
            // Comes before the dirty check below, so that a change the reblit makes to this
            // blitter counts in the same frame.
            if (blitter.GetKind() == TBlitterKind::BufferedComposite)
                blitter.Reblit();
            const bool changedHere = HasMoved(blitter) || blitter.IsDirty();
            if (changedHere && blitter.IsShown())
                blitter.SetExtraDirtyRect(blitter.GetCurrentRect());
            // Added even for an unchanged or hidden blitter, so a rectangle stored earlier is
            // still redrawn. The previous rectangle follows for changed ones, to repaint the place
            // they left.
            changed.AddRect(blitter.GetExtraDirtyRect());
            if (changedHere)
                changed.AddRect(blitter.GetPreviousRect());
        }
        blitter.ClearDirty();
    }
    changed.AddRect(root.GetDirtyArea());
    root.ClearDirtyArea();
}

void RedrawInside(TCompositeBlitter& root, TDirtyRectList& changed)
{
    if (changed.IsEmpty())
        return;
    TBlitterTreeIterator walk(root, false);
    while (walk.Next()) {
        TBlitter& blitter = *walk.GetCurrent();
        if (blitter.IsStale() && !blitter.HasFixedRect())
            blitter.AdvanceTo(TMyTime::Now(), true);
        for (const TMyRect& rect : changed.ClipTo(blitter.GetHitRect())) {
            if (blitter.IsShown() && blitter.IsCurrent())
                blitter.Draw(rect);
        }
    }
}

} // namespace

void TwoPassReblitStrategy::ReblitTree(TCompositeBlitter& root)
{
    TDirtyRectList changed;
    CollectChangedRects(root, changed);
    RedrawInside(root, changed);
}

} // namespace GFX
