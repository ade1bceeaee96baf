/*
 * Darkens pixels directly in the surface's draw buffer, within the part of the clip that lies on
 * the surface. The work is done in place, so a second pass over the same pixels darkens them
 * again.
 */
#include "engine/widgets/BlurFilterBlitter.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/BlitSurface.h"

namespace GFX {

TBlurFilterBlitter::TBlurFilterBlitter(TCompositeBlitter* parent, int32_t depth,
                                       std::unique_ptr<TBlitMotor> initialMotor, const TMyPoint& size, int32_t radius)
    : TAbstractFilterBlitter(parent, depth, std::move(initialMotor), size)
{
    SetRadius(radius);
}

void TBlurFilterBlitter::SetRadius(int32_t radius)
{
    if (radius == m_radius)
        return;
    // Checked before the table size is computed, so a negative or huge radius never reaches the
    // allocation.
    if (radius < 0 || radius > kMaxRadius)
        throw std::invalid_argument("blur radius " + std::to_string(radius) + " is outside 0 to " +
                                    std::to_string(kMaxRadius));
    // Any sum of 2 * radius + 1 byte values has an entry. For radius 2 the largest sum is 5 * 255
    // = 1275, which is within the 1280 entries and gives 255.
    std::vector<int32_t> table(std::size_t(radius) * 512 + 256);
    const int32_t divisor = 2 * radius + 1;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = int32_t(i) / divisor;
    // Stored only once the table is complete, so a failed allocation leaves the old radius and
    // table matching.
    m_divisionTable = std::move(table);
    m_radius = radius;
    SetDirty();
}

// All four bytes are halved, the top one included: 0xFF804001 becomes 0x7F402000.
void TBlurFilterBlitter::DarkenRect(const TMyRect& rect, uint8_t* pixels, int32_t rowLength)
{
    for (int32_t row = rect.origin.y; row < rect.origin.y + rect.height; ++row) {
        auto* pixel = reinterpret_cast<uint32_t*>(pixels) + std::ptrdiff_t(row) * rowLength + rect.origin.x;
        // The mask drops the bit that each byte's shift takes from the byte above it.
        for (int32_t column = 0; column < rect.width; ++column)
            pixel[column] = (pixel[column] >> 1) & 0x7F7F7F7Fu;
    }
}

void TBlurFilterBlitter::Draw(const TMyRect& clip)
{
    TBlitSurface* surface = GetSurface();
    if (surface == nullptr || surface->GetBits() == nullptr)
        return;
    const TMyRect rect = IntersectRects(surface->GetRect(), clip);
    if (IsRectEmpty(rect))
        return;
    // The pitch counts bytes; a quarter of it is the row length in 32-bit pixels.
    DarkenRect(rect, surface->GetBits(), surface->GetPitch() / 4);
    // What it darkened must reach the screen even where nothing else is redrawn.
    surface->GetDirtyTileMap().MarkRect(rect);
    surface->AfterDrawBufferCopy();
}

} // namespace GFX
