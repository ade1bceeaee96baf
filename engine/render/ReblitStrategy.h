#pragma once

#include <memory>

namespace GFX {

class TBlitter;
class TCompositeBlitter;

// How a frame's changes reach the surface. One strategy is current at a time; blitters hand
// themselves to it from their Reblit.
class TReblitStrategy
{
public:
    TReblitStrategy() = default;
    TReblitStrategy(const TReblitStrategy&) = delete;
    TReblitStrategy& operator=(const TReblitStrategy&) = delete;
    virtual ~TReblitStrategy() = default;

    virtual void ReblitBlitter(TBlitter& /*blitter*/) {}
    virtual void ReblitTree(TCompositeBlitter& root) = 0;
};

// The current strategy: a two-pass (dirty-rectangle) strategy until replaced.
std::shared_ptr<TReblitStrategy> GetReblitStrategy();
// Makes the strategy current; a null strategy restores the two-pass one.
void SetReblitStrategy(std::shared_ptr<TReblitStrategy> strategy);
// Redraws the blitter whole, with a full strategy current for the duration of the call.
void FullReblit(TBlitter& blitter);

} // namespace GFX
