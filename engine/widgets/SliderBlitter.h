#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/Rect.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"

namespace GFX {

// A horizontal slider: a knob dragged along a track over a background, with a value from 0 to
// 1000 that is reported with the slider's tag on every change.
class TSliderBlitter : public TCompositeBlitter
{
public:
    using TValueSignal = TSignal2<const TMyAnsiString&, int>;
    static constexpr int32_t kMaximumValue = 1000;

    // The slider stands at the position. A border distance that leaves no track on the background
    // throws ParseException; null images throw std::invalid_argument.
    TSliderBlitter(const TMyPoint& position, TCompositeBlitter* parent, int32_t depth,
                   std::unique_ptr<TBlitAnimator> backgroundImage, std::unique_ptr<TBlitAnimator> passiveKnobImage,
                   std::unique_ptr<TBlitAnimator> activeKnobImage, int32_t borderDistance);
    ~TSliderBlitter() override;

    const char* GetClassName() const override { return "TSliderBlitter"; }

    // The track runs along the background's vertical centre, the distance in from both ends. A
    // distance that leaves no pixel of track throws ParseException and keeps the track as it was.
    void SetBorderDistance(int32_t distance);
    // Clamped to 0 … 1000; moves the knob and, with emit set, reports the stored value.
    void SetValue(int32_t value, bool emit);
    int32_t GetValue() const { return m_value; }
    // A standing motor at the knob's place for the current value (slider coordinates).
    std::unique_ptr<TBlitMotor> CreateKnobMotor() const;
    std::shared_ptr<TConnection> ConnectValueChanged(TTrackableListener* listener,
                                                     std::function<void(const TMyAnsiString&, int)> handler);

    // In the slider's coordinates; one pixel high.
    const TMyRect& GetTrack() const { return m_track; }
    bool IsDragging() const { return m_dragging; }
    TDIBBlitter& GetKnob() const { return *m_knob; }
    TDIBBlitter& GetBackground() const { return *m_background; }

private:
    void OnKnobDown(TUserInteractionEvent& event);
    void OnMouseMove(TUserInteractionEvent& event);
    void OnMouseUp(TUserInteractionEvent& event);
    void OnLeaveWindow(TUserInteractionEvent& event);
    // Gives the knob its look at rest back, from now.
    void ShowPassiveKnob();

    TMyRect m_track;
    // Children, owned by the composite.
    TDIBBlitter* m_knob = nullptr;
    TDIBBlitter* m_background = nullptr;
    int32_t m_value = 0;
    bool m_dragging = false;
    std::shared_ptr<TValueSignal> m_valueSignal;
    std::unique_ptr<TBlitAnimator> m_passiveKnobImage;
    std::unique_ptr<TBlitAnimator> m_activeKnobImage;
};

} // namespace GFX
