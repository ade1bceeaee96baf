#pragma once

#include <cstdint>
#include <memory>

#include "engine/host/AbstractTransition.h"

namespace GFX {

class TDirtyTileMap;
class TTimeIntervalFactorizer;

// A transition that works tile by tile: each pass renders the tiles that Step marked, over
// GetDuration milliseconds, blending the old and the new picture with the per-kind pixel routines
// and presenting only what it changed.
class TTiledTransition : public TAbstractTransition
{
public:
    TTiledTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds);
    ~TTiledTransition() override;

    // The draw buffer holds the old picture and the back buffer the new one (black stands in for
    // the one that mode 1 or 2 leaves out). Passes run until Step marks no tile any more.
    void Run() override;
    // The tile map is rebuilt for the new area when the transition next runs.
    void SetArea(const TMyRect& area) override;

    // Builds the tile map over the area.
    virtual void Prepare() = 0;
    // Marks the tiles of the next pass (none: the transition is over).
    virtual void Step() = 0;
    // Milliseconds a pass lasts.
    virtual int32_t GetDuration() const = 0;

    // One pass: renders the dirty tiles of the map (area coordinates) every frame until the time
    // function has run out. The draw buffer is what is presented; the store holds the old picture
    // (rows storePitch bytes apart), the back buffer the new one.
    void RenderTilePass(uint8_t* drawBuffer, const uint8_t* store, int32_t storePitch, const uint8_t* backBuffer,
                        TDirtyTileMap& tiles, TTimeIntervalFactorizer& function);

    TDirtyTileMap* GetTileMap() const { return m_tileMap.get(); }

protected:
    void SetTileMap(std::unique_ptr<TDirtyTileMap> tiles);

private:
    // Blends one run of pixels at the weight, by mode.
    void RenderRun(uint8_t* draw, const uint8_t* store, const uint8_t* back, int32_t pixels, uint8_t alpha) const;

    std::unique_ptr<TDirtyTileMap> m_tileMap;
};

} // namespace GFX
