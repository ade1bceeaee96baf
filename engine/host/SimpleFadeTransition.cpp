/*
 * Fades the whole area as one tile: the first step marks it, the second leaves the map clear, and
 * that ends the base class's loop after a single pass.
 */
#include "engine/host/SimpleFadeTransition.h"

#include <memory>

#include "engine/render/DirtyTileMap.h"

namespace GFX {

TSimpleFadeTransition::TSimpleFadeTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds)
    : TTiledTransition(surface, mode, durationMilliseconds)
{
}

void TSimpleFadeTransition::Prepare()
{
    const TMyRect& area = GetArea();
    SetTileMap(std::make_unique<TDirtyTileMap>(TMyPoint(area.width, area.height), 1, 1));
    // Lets the same transition run again.
    m_stepped = false;
}

void TSimpleFadeTransition::Step()
{
    TDirtyTileMap* tiles = GetTileMap();
    if (tiles == nullptr)
        return;
    tiles->Clear();
    if (!m_stepped) {
        tiles->MarkRect(tiles->GetBounds());
        m_stepped = true;
    }
}

} // namespace GFX
