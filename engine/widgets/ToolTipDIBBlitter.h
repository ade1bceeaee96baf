#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Rect.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"

namespace GFX {

// The popup image of a tooltip: it watches the pointer over its hover area, keeps the button states
// of the icon button (0 normal, 1 disabled, 2 entered, 3 left, 4 mouse-down) and, from the frame
// tick, fades its parent area (image and text together) in once the pointer has rested long enough
// and out some time after it left.
class TToolTipDIBBlitter : public TDIBBlitter
{
public:
    static constexpr int32_t kHoverMilliseconds = 250;
    static constexpr int32_t kFadeInMilliseconds = 175;
    static constexpr int32_t kPopupSoundDelayMilliseconds = 150;
    static constexpr int32_t kPopupSoundVolume = 65;
    static constexpr int32_t kFadeOutDelayMilliseconds = 1500;
    static constexpr int32_t kFadeOutMilliseconds = 175;

    // Stands at depth 2 in its parent. A null image throws std::invalid_argument.
    TToolTipDIBBlitter(TCompositeBlitter* parent, std::unique_ptr<TBlitMotor> initialMotor,
                       std::unique_ptr<TBlitAnimator> popupImage, THotspot hotspot);
    ~TToolTipDIBBlitter() override;

    const char* GetClassName() const override { return "TToolTipDIBBlitter"; }

    // 1 (disabled) and 3 hide the popup; 2 restarts the hover time unless disabled; 4 changes
    // nothing at all. Every other state plays its image from now.
    void SetHoverState(int32_t state);
    // Back to state 0 without touching the alpha: how game code enables a disabled tooltip again.
    void ShowNormalState();
    // A null image changes nothing.
    void SetNormalImage(std::shared_ptr<TBlitAnimator> image);
    bool IsEnabled() const { return m_state != ButtonState::Disabled; }
    int32_t GetHoverState() const { return m_state; }
    const TMyTime& GetHoverStart() const { return m_hoverStart; }

    // Runs once per frame; the frame signal of the widget host calls it.
    void CheckHover();

    TWidgetEventSignal& GetClickSignal() const { return *m_clickSignal; }
    TWidgetEventSignal& GetEnterSignal() const { return *m_enterSignal; }
    TWidgetEventSignal& GetExitSignal() const { return *m_exitSignal; }

    // Where the pointer must rest for the popup to show; empty means the popup image's own rect. The
    // image is still drawn (and hit) where it stands: the redraw clips a blitter to its hit rect.
    void SetHoverRect(const TMyRect& rect) { m_hoverRect = rect; }
    TMyRect GetHoverArea() const;
    void SetPopupSound(const std::string& name) { m_popupSound = name; }
    const std::string& GetPopupSound() const { return m_popupSound; }

private:
    bool IsPointerOver(const TUserInteractionEvent& event) const;
    // The parent area fades image and text together; a popup without one fades alone.
    TBlitter& GetFadedArea();
    // Fades out from 1500 ms on when the popup shows, else hides it at once.
    void HidePopup();
    void PlayStateImage(int32_t state);
    void OnMouseDown(TUserInteractionEvent& event);
    void OnMouseMove(TUserInteractionEvent& event);

    TMyRect m_hoverRect;
    std::array<std::shared_ptr<TBlitAnimator>, ButtonState::Count> m_stateImages;
    int32_t m_state = ButtonState::Normal;
    std::string m_popupSound;
    TMyTime m_hoverStart;
    std::shared_ptr<TWidgetEventSignal> m_clickSignal;
    std::shared_ptr<TWidgetEventSignal> m_enterSignal;
    std::shared_ptr<TWidgetEventSignal> m_exitSignal;
};

} // namespace GFX
