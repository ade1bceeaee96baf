#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/DIBBlitter.h"

namespace GFX {

// An image shown cut to a fraction: the part value / maximum of its width (or, when vertical, of its
// height, filled from the bottom). Loading screens step it once per processed script element.
class TProgressBar : public TDIBBlitter
{
public:
    TProgressBar(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                 std::unique_ptr<TBlitAnimator> image, THotspot hotspot, bool vertical);

    // Draws the image within the filled part only.
    void Draw(const TMyRect& clip) override;
    const char* GetClassName() const override { return "TProgressBar"; }

    int32_t GetMaximum() const { return m_maximum; }
    // A maximum below 1 is taken as 1; the value is kept within the new range.
    void SetMaximum(int32_t maximum);
    int32_t GetValue() const { return m_value; }
    // Kept within 0 … maximum; the bar is redrawn.
    void SetValue(int32_t value);
    bool IsVertical() const { return m_vertical; }

    // The part of the rectangle that shows at this value and maximum.
    static TMyRect FilledPart(const TMyRect& rect, int32_t value, int32_t maximum, bool vertical);

private:
    int32_t m_maximum = 1000;
    bool m_vertical;
    int32_t m_value = 1000;
};

} // namespace GFX
