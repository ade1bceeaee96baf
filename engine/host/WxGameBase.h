#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Singleton.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/GameBase.h"

namespace GFX {

class CreateDib;
class TWxGameFrame;

// The window's place and size as the settings remember them (frame coordinates, decorations
// included).
struct TWindowPlacement
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};

// The remembered place when the window can be seen and grabbed there: both sides at least one
// pixel, and a corner of at least kMinVisibleWidth × kMinVisibleHeight (or the whole window, when it
// is smaller) on one of the screens. A bad size takes the fallback's size; a place off every screen
// takes the fallback's position. Screens are in desktop coordinates.
constexpr int32_t kMinVisibleWidth = 64;
constexpr int32_t kMinVisibleHeight = 32;
TWindowPlacement ChooseWindowPlacement(const TWindowPlacement& stored, const TWindowPlacement& fallback,
                                       const std::vector<TMyRect>& screens);

// The key tables of the window host: which keys are down and which characters were typed, per
// engine key code.
struct TWxKeyTables
{
    static constexpr int kSize = 400;
    std::array<bool, kSize> held{};
    std::array<bool, kSize> typed{};
    int32_t lastTyped = 0;
};

// The engine key code for a toolkit key code (the toolkit's own numbering: 306 shift … 351 F12),
// or -1 when the key gives no event. Letters of key presses and releases are small unless shift is
// held; typed characters keep their case.
int32_t TranslateWxKeyCode(int32_t toolkitCode, int32_t keyKind, bool shift);
// Updates the tables for one translated key; false when the event is dropped (a key press of a key
// that is already down: the toolkit's auto-repeat).
bool UpdateKeyTables(TWxKeyTables& tables, int32_t keyKind, int32_t code);

// The engine host inside an ordinary toolkit frame instead of the SDL window: the frame's handlers
// turn its events into engine input events, paint the screen surface into the window, remember the
// window's place and size, and run the frame ticks from idle events.
//
// A GUI toolkit application must exist. The constructor registers the window settings, creates the
// frame at the remembered place, the screen surface that paints into it, and shows it; the frame
// belongs to the toolkit and outlives the host until it is closed.
class TWxGameBase : public Singleton<TWxGameBase>, public TGameBase, private IScreenColorDepthProvider
{
public:
    explicit TWxGameBase(const std::string& settingsKeyPath);
    ~TWxGameBase() override;

    // Dispatches what the toolkit has pending.
    void ProcessEvents() override;
    void SetActive(bool active) override;

    // Null once the frame is gone.
    TWxGameFrame* GetWindow() const { return m_window; }
    // The frame tells the host when it goes.
    void ForgetWindow() { m_window = nullptr; }

    // One toolkit key event of the kind (0 up, 1 down, 2 character); false when the key press
    // completed the hidden word, so that its character must not follow.
    bool PassKey(int32_t toolkitCode, int32_t keyKind, const TMyPointTemplate<int>& position, bool shift, bool alt,
                 bool ctrl);
    void PassMouseEvent(TAbstractMouseEvent& event);
    const TWxKeyTables& GetKeyTables() const { return m_keyTables; }

    // Stores the frame's place, size and maximised state in the settings.
    void RememberWindowPlace();
    void RememberMaximized();

    static constexpr const char* kWindowSettings[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight", "Maximized"};

private:
    TWindowPlacement ReadWindowPlacement(const TWindowPlacement& defaults);
    int32_t ReadIntSetting(const char* name, int32_t fallback);
    void OpenWindow();
    int ScreenColorDepth() const override;
    void Present(const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y);

    TWxGameFrame* m_window = nullptr;
    TWxKeyTables m_keyTables;
};

} // namespace GFX
