#include "engine/resources/ProgressBar.h"

#include <algorithm>

namespace GFX {

TProgressBar::TProgressBar(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                           std::unique_ptr<TBlitAnimator> image, THotspot hotspot, bool vertical)
    : TDIBBlitter(parent, depth, std::move(initialMotor), std::move(image), hotspot), m_vertical(vertical)
{
}

TMyRect TProgressBar::FilledPart(const TMyRect& rect, int32_t value, int32_t maximum, bool vertical)
{
    // In 64 bits: a tall bar at a large maximum must not overflow on the way.
    if (vertical) {
        const auto filled = static_cast<int32_t>(int64_t(rect.height) * value / maximum);
        return TMyRect(rect.origin.x, rect.origin.y + rect.height - filled, rect.width, filled);
    }
    const auto filled = static_cast<int32_t>(int64_t(rect.width) * value / maximum);
    return TMyRect(rect.origin.x, rect.origin.y, filled, rect.height);
}

void TProgressBar::Draw(const TMyRect& clip)
{
    const TMyRect visible = IntersectRects(FilledPart(GetStoredCurrentRect(), m_value, m_maximum, m_vertical), clip);
    if (!IsRectEmpty(visible))
        TDIBBlitter::Draw(visible);
}

void TProgressBar::SetMaximum(int32_t maximum)
{
    m_maximum = std::max(maximum, 1);
    SetValue(m_value);
}

void TProgressBar::SetValue(int32_t value)
{
    const int32_t clamped = std::clamp(value, 0, m_maximum);
    if (clamped == m_value)
        return;
    m_value = clamped;
    SetDirty();
}

} // namespace GFX
