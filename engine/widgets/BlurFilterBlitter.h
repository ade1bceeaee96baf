#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/widgets/AbstractFilterBlitter.h"

namespace GFX {

// Darkens what lies beneath its rectangle to half its brightness (the dimming behind dialogs). The
// radius and its division table are kept for a real blur; the drawing does not read them yet.
class TBlurFilterBlitter : public TAbstractFilterBlitter
{
public:
    // The largest radius whose table still fits an int count.
    static constexpr int32_t kMaxRadius = (INT32_MAX - 256) / 512;

    // The size is (width, height). A radius outside 0 … kMaxRadius throws std::invalid_argument.
    TBlurFilterBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                       const TMyPoint& size, int32_t radius);

    // Halves every pixel of the surface's draw buffer inside the clip.
    void Draw(const TMyRect& clip) override;

    // A new radius builds a table of radius × 512 + 256 entries, entry i = i / (2 × radius + 1), and
    // marks the blitter dirty; the radius it has changes nothing. Outside 0 … kMaxRadius:
    // std::invalid_argument, and nothing changes.
    void SetRadius(int32_t radius);
    // Halves each byte of every pixel of the rectangle on its own; rows are rowLength pixels apart.
    static void DarkenRect(const TMyRect& rect, uint8_t* pixels, int32_t rowLength);

    int32_t GetRadius() const { return m_radius; }
    const std::vector<int32_t>& GetDivisionTable() const { return m_divisionTable; }

private:
    std::vector<int32_t> m_divisionTable;
    // None yet: any first radius, 0 included, builds its table.
    int32_t m_radius = -1;
};

} // namespace GFX
