#pragma once

#include <cstddef>
#include <vector>

#include "engine/foundation/Point.h"

namespace GFX {

class TBlitter;
class TCompositeBlitter;

// Walks a blitter tree back to front: each level from its last child (the bottom-most) to its
// first. The root itself is never yielded, and buffered composites are never entered (their
// children belong to their own buffer).
//
// With composites yielded, a plain composite comes before its children (pre-order); without, plain
// composites are entered silently and only plain blitters and buffered composites come out.
//
// The walk reads the child lists as it goes; it tolerates a list that shrinks under it, but a
// handler that reorders a list during the walk may make it skip or repeat blitters.
class TBlitterTreeIterator
{
public:
    TBlitterTreeIterator(TCompositeBlitter& root, bool yieldComposites);

    // Moves to the next blitter; false at the end.
    bool Next();
    TBlitter* GetCurrent() const { return m_current; }
    // The global origin of the current blitter's level: the sum of the positions of the root and of
    // every composite entered down to it.
    const TMyPoint& GetOrigin() const;
    std::size_t GetLevelCount() const { return m_levels.size(); }
    // With composites yielded: the walk does not enter the composite just yielded.
    void SkipChildren() { m_pendingComposite = nullptr; }

private:
    struct Level
    {
        TCompositeBlitter* composite;
        // Children of this level not visited yet; the next one is at index remaining − 1.
        std::size_t remaining;
        TMyPoint origin;
    };

    void Enter(TCompositeBlitter& composite, const TMyPoint& origin);

    std::vector<Level> m_levels;
    TBlitter* m_current = nullptr;
    TMyPoint m_currentOrigin;
    bool m_yieldComposites;
    // The yielded composite whose children the next step enters.
    TCompositeBlitter* m_pendingComposite = nullptr;
};

} // namespace GFX
