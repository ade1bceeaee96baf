#include "engine/widgets/TextFit.h"

#include "engine/render/BlitSource.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/VisResource.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

namespace {

constexpr uint8_t kVisibleWeight = 128;

// The box of the weights of at least kVisibleWeight in an 8-bit mask, in the mask's own pixels;
// empty when nothing in it is visible.
TMyRect VisibleBoxOfMask(TBlitSource& mask)
{
    if (mask.IsUnloaded() && !mask.Load())
        return TMyRect(0, 0, mask.GetWidth(), mask.GetHeight());
    mask.LockForBlit();
    const uint8_t* pixels = mask.GetDIB();
    int32_t left = mask.GetWidth(), top = mask.GetHeight(), right = -1, bottom = -1;
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        const uint8_t* row = pixels + std::ptrdiff_t(y) * mask.GetPitch();
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            if (row[x] < kVisibleWeight)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    mask.UnlockForBlit();
    if (right < 0)
        return TMyRect();
    return TMyRect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

TTextClearance MeasureClearance(const TMyRect& text, const TMyRect& box)
{
    if (IsRectEmpty(text))
        return {box.width / 2, box.height / 2, box.width / 2, box.height / 2};
    const TMyPoint textEnd = RectBottomRight(text);
    const TMyPoint boxEnd = RectBottomRight(box);
    return {text.origin.x - box.origin.x, text.origin.y - box.origin.y, boxEnd.x - textEnd.x, boxEnd.y - textEnd.y};
}

bool KeepsMargin(const TTextClearance& clearance, const TTextMargin& margin)
{
    return clearance.Horizontal() >= margin.horizontal && clearance.Vertical() >= margin.vertical;
}

TMyRect DrawnTextRect(TFontBlitter& text)
{
    return text.GetCurrentRect();
}

TMyRect VisibleImageRect(TDIBBlitter& image)
{
    const TMyRect whole = image.GetCurrentRect();
    auto* source = dynamic_cast<TBlitSource*>(image.GetAnimatorContainer().GetFrameResource());
    TBlitSource* mask = source != nullptr ? source->FindAlphaSource() : nullptr;
    // A mask of another size than the rectangle belongs to a frame drawn in some other way.
    if (mask == nullptr || mask->GetWidth() != whole.width || mask->GetHeight() != whole.height)
        return whole;
    return OffsetRectByPoint(VisibleBoxOfMask(*mask), whole.origin);
}

} // namespace GFX
