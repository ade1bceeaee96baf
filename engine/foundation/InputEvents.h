#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GFX {

class TBlitter;

// One input event, made on the stack by the event pump for one dispatch and passed by reference.
class TUserInteractionEvent
{
public:
    virtual ~TUserInteractionEvent() = default;

    // Filled in by the blitter tree while the event is dispatched.
    TBlitter* source = nullptr;
    // Screen-surface coordinates; (-1, -1) for key events and the focus-loss release.
    TMyPointTemplate<int> position{-1, -1};
    // 0 button down, 1 button up, 2 move, 3 wheel, 4 left the window (mouse events only).
    int32_t kind = 0;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};

class TAbstractMouseEvent : public TUserInteractionEvent
{
protected:
    explicit TAbstractMouseEvent(int32_t mouseKind) { kind = mouseKind; }
};

enum MouseEventKind : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseWheel = 3,
    MouseLeaveWindow = 4
};
constexpr int kMouseEventKinds = 5;

class TMouseDownEvent : public TAbstractMouseEvent
{
public:
    TMouseDownEvent() : TAbstractMouseEvent(MouseDown) {}
};

class TMouseUpEvent : public TAbstractMouseEvent
{
public:
    TMouseUpEvent() : TAbstractMouseEvent(MouseUp) {}
};

class TMouseMoveEvent : public TAbstractMouseEvent
{
public:
    TMouseMoveEvent() : TAbstractMouseEvent(MouseMove) {}
};

class TMouseWheelEvent : public TAbstractMouseEvent
{
public:
    TMouseWheelEvent() : TAbstractMouseEvent(MouseWheel) {}
};

class TMouseLeaveWindowEvent : public TAbstractMouseEvent
{
public:
    TMouseLeaveWindowEvent() : TAbstractMouseEvent(MouseLeaveWindow) {}
};

enum KeyEventKind : int32_t
{
    KeyReleased = 0,
    KeyPressed = 1,
    CharacterTyped = 2
};
constexpr int kKeyEventKinds = 3;

class TKeyEvent : public TUserInteractionEvent
{
public:
    TKeyEvent(int32_t keyKind, int32_t code) : keyKind(keyKind), keyCode(code) {}

    int32_t keyKind;
    int32_t keyCode;
};

// Engine key codes. Letters, digits, the apostrophe, the hyphen and the Latin-1 letters
// Ä Ö Ü ß ä ö ü are their own character codes.
namespace KeyCode {
constexpr int32_t Backspace = 8;
constexpr int32_t Tab = 9;
constexpr int32_t Return = 13;
constexpr int32_t Escape = 27;
constexpr int32_t Space = 32;
constexpr int32_t Apostrophe = 39;
constexpr int32_t Hyphen = 45;
constexpr int32_t Delete = 127;
constexpr int32_t F1 = 303;
constexpr int32_t F4 = 306;
constexpr int32_t F12 = 314;
constexpr int32_t Left = 315;
constexpr int32_t Up = 316;
constexpr int32_t Right = 317;
constexpr int32_t Down = 318;
// Sent by one blitter to another when the keyboard was taken away from it.
constexpr int32_t KeyboardTaken = 319;
constexpr int32_t Pause = 320;
} // namespace KeyCode

// Whether a key also gives a "character typed" event.
bool IsTypedCharacter(int32_t code);

} // namespace GFX
