#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/DIBBlitter.h"

namespace GFX {

// The signal of a widget's click, enter and exit: the event and the widget's tag.
using TWidgetEventSignal = TSignal2<const TUserInteractionEvent&, const TMyAnsiString&>;
using TWidgetEventHandler = std::function<void(const TUserInteractionEvent&, const TMyAnsiString&)>;

// Button states; each has an image of its own ("normal", "disabled", "onenter", "onexit",
// "onmousedown" in screen scripts) and falls back to the normal image when it has none.
namespace ButtonState {
constexpr int32_t Normal = 0;
// Ignores clicks and the pointer until game code selects another state.
constexpr int32_t Disabled = 1;
constexpr int32_t Entered = 2;
constexpr int32_t Exited = 3;
// Only ever chosen by game code; the button's own handlers leave it alone.
constexpr int32_t MouseDown = 4;
constexpr int32_t Count = 5;
} // namespace ButtonState

// Widgets listen after the chain connections of their children (2 × depth).
constexpr int32_t kWidgetHandlerPriority = 15000;

// Plays a sample with the widgets' common values when a sound player exists and the name is set.
void PlayWidgetSound(const std::string& name);

// An image button whose look follows its state and which reports clicks through a signal. A click
// that it takes ends the event: nothing further back sees it.
class TIconButtonBlitter : public TDIBBlitter
{
public:
    // A null animator throws std::invalid_argument.
    TIconButtonBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                       std::unique_ptr<TBlitAnimator> normalImage, THotspot hotspot);
    ~TIconButtonBlitter() override;

    // The hit rectangle when it is set, else the current rect.
    TMyRect GetHitRect() const override;
    const char* GetClassName() const override { return "TIconButtonBlitter"; }

    // Stores the state and plays its image (the normal one when it has none) from its first frame.
    void SetButtonState(int32_t state);
    void ShowNormalState() { SetButtonState(ButtonState::Normal); }
    void ShowDisabledState() { SetButtonState(ButtonState::Disabled); }
    // The highlighted look game play gives the selected tool: the disabled state under its other name.
    void ShowHoverState() { SetButtonState(ButtonState::Disabled); }
    // Shown at once when the button is in that state (except the mouse-down state). A state outside
    // 0 … 4 or a null image changes nothing.
    void SetStateImage(int32_t state, std::shared_ptr<TBlitAnimator> image);
    bool IsEnabled() const { return m_buttonState != ButtonState::Disabled; }
    int32_t GetButtonState() const { return m_buttonState; }

    std::shared_ptr<TConnection> ConnectClicked(TTrackableListener* listener, TWidgetEventHandler handler);
    TWidgetEventSignal& GetClickSignal() const { return *m_clickSignal; }
    TWidgetEventSignal& GetEnterSignal() const { return *m_enterSignal; }
    TWidgetEventSignal& GetExitSignal() const { return *m_exitSignal; }

    // An empty rectangle (width or height 0) gives hit tests back to the current rect.
    void SetHitRect(const TMyRect& rect)
    {
        m_hitRect = rect;
        m_hitRectMoves = false;
    }
    // A hit rectangle, in screen coordinates where the button stands now, that moves with the button
    // (and with the parents that carry it) from then on.
    void SetMovingHitRect(const TMyRect& rect);
    void SetClickSound(const std::string& name) { m_clickSound = name; }
    void SetMouseEnterSound(const std::string& name) { m_mouseEnterSound = name; }
    const std::string& GetClickSound() const { return m_clickSound; }
    const std::string& GetMouseEnterSound() const { return m_mouseEnterSound; }

private:
    // The pointer lies in the hit rectangle of a visible, not obsolete, not fully transparent button.
    bool IsHit(const TUserInteractionEvent& event) const;
    void OnMouseDown(TUserInteractionEvent& event);
    void OnMouseMove(TUserInteractionEvent& event);

    TMyRect m_hitRect;
    // Where the button stood when a moving hit rectangle was given.
    TMyPoint m_hitAnchor;
    bool m_hitRectMoves = false;
    std::string m_clickSound;
    std::string m_mouseEnterSound;
    std::array<std::shared_ptr<TBlitAnimator>, ButtonState::Count> m_stateImages;
    int32_t m_buttonState = ButtonState::Normal;
    std::shared_ptr<TWidgetEventSignal> m_clickSignal;
    std::shared_ptr<TWidgetEventSignal> m_enterSignal;
    std::shared_ptr<TWidgetEventSignal> m_exitSignal;
};

} // namespace GFX
