#pragma once

// The player's hands and eyes on the X display the game runs on: pointer and keys synthesized
// through XTest, the game's window found among the top-level windows, any other window that pops up
// (a toolkit dialog such as a fatal-error box) noticed, and the screen read back.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace journey {

struct TScreenPoint
{
    int x = 0;
    int y = 0;
};

// Pixels of a part of the screen, 8-bit red, green, blue per pixel, row by row.
struct TScreenPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

class TXSession
{
public:
    // Opens the display DISPLAY names; IsOpen tells whether that worked and XTest is there.
    TXSession();
    ~TXSession();
    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    bool IsOpen() const { return m_display != nullptr && m_hasXTest; }

    // Where the game draws: the shown window of the game's screen size nested deepest (in full screen
    // SDL centres its drawing window in a window over the whole screen); its top-left corner.
    std::optional<TScreenPoint> FindDrawingArea(int width, int height);
    // Titles of shown top-level windows other than the game's that a player would see (larger than the
    // toolkit's hidden helper windows): a message box, a dialog.
    std::vector<std::string> ForeignWindows(const std::string& gameTitleStart);

    void MoveTo(TScreenPoint point);
    // Keys reach the window under the pointer (no window manager gives focus): the pointer is moved
    // into the rectangle when it is outside.
    void KeepPointerInside(TScreenPoint origin, int width, int height);
    // Moves there, presses and releases the button (1 left, 3 right) with short pauses, as a hand does.
    void Click(TScreenPoint point, unsigned button = 1);
    // Presses and releases the key of the X keysym name ("Return", "Escape", "a"); shifted for capitals.
    void Tap(const std::string& keysymName);
    void Type(const std::string& text);

    TScreenPicture Grab(int x, int y, int width, int height);
    // The whole screen as a PNG (through ImageMagick's convert); false when it could not be written.
    bool SaveScreenshot(const std::string& path);

private:
    void Sync();

    Display* m_display = nullptr;
    bool m_hasXTest = false;
};

} // namespace journey
