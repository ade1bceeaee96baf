#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/resources/AnimatedValue.h"
#include "engine/resources/DIBBlitter.h"

namespace GFX {

// An image shown cut to a fraction: the part value / maximum of its width (or, when vertical, of its
// height, filled from the bottom). Loading screens step it once per processed script element; game
// screens slide it to a new value along a time-interval function.
//
// Every value the bar holds (shown, target, start) stays within 0 … maximum, and the maximum is at
// least 1, so the fraction is always defined.
class TProgressBar : public TDIBBlitter
{
public:
    static constexpr int32_t kDefaultMaximum = 1000;

    // Starts full: maximum 1000, all values 1000.
    TProgressBar(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                 std::unique_ptr<TBlitAnimator> image, THotspot hotspot, bool vertical);

    // Moves a sliding value on to the frame time; a changed value redraws the bar.
    void UpdateState(bool fullRedraw) override;
    // Draws the image within the filled part only.
    void Draw(const TMyRect& clip) override;
    const char* GetClassName() const override { return "TProgressBar"; }

    int32_t GetMaximum() const { return m_maximum; }
    // A maximum below 1 is taken as 1; the values are brought into the new range.
    void SetMaximum(int32_t maximum);

    // The value the bar holds or slides towards.
    int32_t GetValue() const { return m_value.target; }
    int32_t GetTargetValue() const { return m_value.target; }
    // The value the filled part shows now.
    int32_t GetShownValue() const { return m_value.current; }
    // Shown and target value both become the value (kept within 0 … maximum) and the bar is redrawn.
    // A running slide is not stopped: it goes on from its start towards the new target.
    void SetValue(int32_t value);
    void SetTargetValue(int32_t value);
    void SetShownValue(int32_t value);
    // Slides the shown value from where it stands to the new one (kept within 0 … maximum) along the
    // function, which replaces a running one. Without a function the value is shown at once.
    void AnimateTo(int32_t value, std::unique_ptr<TTimeIntervalFactorizer> fader);

    bool IsVertical() const { return m_vertical; }
    const TAnimatedValue& GetAnimatedValue() const { return m_value; }

    // The part of the rectangle that shows at this value and maximum: the left part of a horizontal
    // bar, the bottom part of a vertical one, truncated towards zero. A value outside 0 … maximum
    // counts as the nearer end; a maximum below 1 as 1.
    static TMyRect FilledPart(const TMyRect& rect, int32_t value, int32_t maximum, bool vertical);

private:
    int32_t Clamped(int32_t value) const;

    int32_t m_maximum = kDefaultMaximum;
    bool m_vertical;
    TAnimatedValue m_value{kDefaultMaximum};
};

} // namespace GFX
