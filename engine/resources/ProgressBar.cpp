/*
 * Cuts an image to a value's share of its maximum. The setters and AnimateTo store clamped numbers
 * in m_value and mark the bar dirty; UpdateState then moves the shown value on with the frame
 * time, and Draw passes the base class only the overlap of the clip and FilledPart.
 */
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
    // At least 1, so the divisions below never divide by zero.
    const int32_t range = std::max(maximum, 1);
    const int64_t fraction = std::clamp(value, 0, range);
    // In 64 bits: a tall bar at a large maximum must not overflow on the way.
    if (vertical) {
        const auto filled = static_cast<int32_t>(int64_t(rect.height) * fraction / range);
        // Rows count downwards, so the top edge moves: height 50 at 250 of 1000 gives 12 rows
        // (12.5 truncated), starting 38 below the origin.
        return TMyRect(rect.origin.x, rect.origin.y + rect.height - filled, rect.width, filled);
    }
    const auto filled = static_cast<int32_t>(int64_t(rect.width) * fraction / range);
    return TMyRect(rect.origin.x, rect.origin.y, filled, rect.height);
}

int32_t TProgressBar::Clamped(int32_t value) const
{
    return std::clamp(value, 0, m_maximum);
}

void TProgressBar::UpdateState(bool fullRedraw)
{
    const int32_t shown = m_value.current;
    m_value.Update(GetFrameTime());
    // A time function may overshoot its end (ease or bounce curves); the bar never shows more than
    // full or less than empty.
    m_value.current = Clamped(m_value.current);
    // Compared after clamping, so a curve overshooting while the bar already shows full causes no
    // redraw.
    if (m_value.current != shown)
        SetDirty();
    TDIBBlitter::UpdateState(fullRedraw);
}

void TProgressBar::Draw(const TMyRect& clip)
{
    const TMyRect filled = FilledPart(GetStoredCurrentRect(), m_value.current, m_maximum, m_vertical);
    const TMyRect visible = IntersectRects(filled, clip);
    if (!IsRectEmpty(visible))
        TDIBBlitter::Draw(visible);
}

void TProgressBar::SetMaximum(int32_t maximum)
{
    // Set before the values, because Clamped reads m_maximum.
    m_maximum = std::max(maximum, 1);
    m_value.target = Clamped(m_value.target);
    m_value.current = Clamped(m_value.current);
    m_value.start = Clamped(m_value.start);
    SetDirty();
}

void TProgressBar::SetValue(int32_t value)
{
    SetTargetValue(value);
    SetShownValue(value);
}

void TProgressBar::SetTargetValue(int32_t value)
{
    m_value.target = Clamped(value);
    SetDirty();
}

void TProgressBar::SetShownValue(int32_t value)
{
    m_value.current = Clamped(value);
    SetDirty();
}

void TProgressBar::AnimateTo(int32_t value, std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    if (!fader) {
        m_value.fader.reset();
        m_value.start = Clamped(value);
        SetValue(value);
        return;
    }
    m_value.fader = std::move(fader);
    // Starting from the shown value, not the old target, keeps the bar from jumping when a new
    // slide replaces a running one.
    m_value.start = m_value.current;
    m_value.target = Clamped(value);
    SetDirty();
}

} // namespace GFX
