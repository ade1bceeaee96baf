/*
 * Acts on an X display as an ordinary client: it walks the window tree to find windows, sends
 * pointer, button and key events through XTest, and copies pixels back from the root window. One
 * display connection, opened by the constructor and closed by the destructor, serves all of it.
 * The working methods use that connection without a null check, so IsOpen has to be asked first.
 * Input calls send their requests through Sync before they pause, which makes the pauses real gaps
 * between events on the server.
 */
#include "tests/whole/journey/XSession.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/ToolProcess.h"

namespace journey {

namespace {
using namespace std::chrono_literals;

// The toolkit keeps a few tiny windows of its own; a box a player sees is larger.
constexpr int kSmallestVisibleWindow = 40;

std::string WindowTitle(Display* display, Window window)
{
    // Xlib allocates the name, so it is copied into a string before XFree. A window without a name
    // gives an empty title.
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return {};
    std::string title(name);
    XFree(name);
    return title;
}

struct TTopWindow
{
    Window window;
    std::string title;
    int width;
    int height;
};

// Looks only at direct children of the root window, not at windows nested in them.
std::vector<TTopWindow> ShownTopWindows(Display* display)
{
    std::vector<TTopWindow> shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // IsViewable also demands that the ancestors are mapped. The call returns 0 for a window
        // destroyed since the listing, and that one is skipped.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        shown.push_back({children[i], WindowTitle(display, children[i]), attributes.width, attributes.height});
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

// Xlib's default handler ends the process on an error; with this one the failing call just returns
// its failure value, which the callers test.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // A window can go between listing it and asking about it.
    return 0;
}
} // namespace

TXSession::TXSession()
{
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr)
        return;
    // The handler is one per process, so it also covers other display connections.
    XSetErrorHandler(IgnoreXErrors);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &event, &error, &major, &minor) != 0;
}

TXSession::~TXSession()
{
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}

void TXSession::Sync()
{
    // Flushes the request buffer and waits until the server has handled it; False keeps events
    // already queued.
    XSync(m_display, False);
}

namespace {
// The shown window of the size nested deepest under the window, and its depth.
void FindDeepest(Display* display, Window window, int width, int height, int depth, Window& found, int& foundDepth)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // Skipping a hidden window skips its whole subtree, in which nothing can be viewable.
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // Strictly deeper wins, so of two matches at one depth the first listed stays. With an
        // 800x600 window at depth 0 holding another 800x600 one at depth 1, the inner replaces the
        // outer.
        if (attributes.width == width && attributes.height == height && depth > foundDepth) {
            found = children[i];
            foundDepth = depth;
        }
        FindDeepest(display, children[i], width, height, depth + 1, found, foundDepth);
    }
    if (children != nullptr)
        XFree(children);
}
} // namespace

std::optional<TScreenPoint> TXSession::FindDrawingArea(int width, int height)
{
    Window found = 0;
    // Below any real depth, so that a match directly under the root, at depth 0, is accepted.
    int depth = -1;
    FindDeepest(m_display, DefaultRootWindow(m_display), width, height, 0, found, depth);
    if (found == 0)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    // A window's own position is relative to its parent, so its corner (0, 0) is translated to
    // root coordinates.
    XTranslateCoordinates(m_display, found, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return TScreenPoint{x, y};
}

std::vector<std::string> TXSession::ForeignWindows(const std::string& gameTitleStart)
{
    std::vector<std::string> foreign;
    for (const TTopWindow& top : ShownTopWindows(m_display)) {
        if (top.width < kSmallestVisibleWindow || top.height < kSmallestVisibleWindow)
            continue;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (top.title.rfind(gameTitleStart, 0) == 0 || top.title.empty())
            continue;
        foreign.push_back(top.title);
    }
    return foreign;
}

void TXSession::MoveTo(TScreenPoint point)
{
    // Screen -1 means the one the pointer is on. The last argument is a delay, and CurrentTime is
    // 0, so there is none.
    XTestFakeMotionEvent(m_display, -1, point.x, point.y, CurrentTime);
    Sync();
}

void TXSession::KeepPointerInside(TScreenPoint origin, int width, int height)
{
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    if (x >= origin.x && y >= origin.y && x < origin.x + width && y < origin.y + height)
        return;
    // Two pixels in from the far corner: origin (100, 50) with 800x600 gives (898, 648). Both
    // sides must be at least 2 for the point to lie inside.
    MoveTo({origin.x + width - 2, origin.y + height - 2});
    std::this_thread::sleep_for(40ms);
}

void TXSession::Click(TScreenPoint point, unsigned button)
{
    MoveTo(point);
    // The game sees the pointer arrive before the press, as with a hand on a mouse.
    std::this_thread::sleep_for(40ms);
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    Sync();
    std::this_thread::sleep_for(50ms);
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    Sync();
    std::this_thread::sleep_for(30ms);
}

void TXSession::Tap(const std::string& keysymName)
{
    const KeySym symbol = XStringToKeysym(keysymName.c_str());
    const KeyCode code = XKeysymToKeycode(m_display, symbol);
    // Zero means that no key gives this symbol; the tap is then dropped without a report.
    if (code == 0)
        return;
    // "A" and "a" share a key, so the capital needs Shift held around it. Longer names such as
    // "Return" are left unshifted.
    const bool shifted = keysymName.size() == 1 && std::isupper(static_cast<unsigned char>(keysymName[0]));
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    Sync();
    std::this_thread::sleep_for(40ms);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
    Sync();
    std::this_thread::sleep_for(40ms);
}

void TXSession::Type(const std::string& text)
{
    // Letters and digits are their own keysym names, but a space has to be spelled out.
    for (const char c : text)
        Tap(c == ' ' ? std::string("space") : std::string(1, c));
}

TScreenPicture TXSession::Grab(int x, int y, int width, int height)
{
    TScreenPicture picture;
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // A rectangle reaching off the screen fails here, and the caller gets an empty picture with
    // width 0.
    if (image == nullptr)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = &picture.rgb[(size_t(row) * size_t(width) + size_t(column)) * 3];
            // The shifts need red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699
            // becomes 0x33, 0x66, 0x99.
            out[0] = uint8_t((pixel & image->red_mask) >> 16);
            out[1] = uint8_t((pixel & image->green_mask) >> 8);
            out[2] = uint8_t(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    return picture;
}

bool TXSession::SaveScreenshot(const std::string& path)
{
    const Screen* screen = DefaultScreenOfDisplay(m_display);
    const TScreenPicture picture = Grab(0, 0, screen->width, screen->height);
    if (picture.rgb.empty())
        return false;
    const std::string raw = path + ".ppm";
    {
        // The inner scope closes the stream, so the file is complete before the converter opens
        // it.
        std::ofstream out(raw, std::ios::binary);
        out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
        if (!out)
            return false;
    }
    const bool converted = testsupport::RunTool({"/usr/bin/convert", raw, path}, path + ".convert.txt") == 0;
    std::error_code ignored;
    if (converted) {
        // Both side files go only after success; a failed conversion leaves them beside the path.
        // The error code keeps a failed removal from throwing.
        std::filesystem::remove(raw, ignored);
        std::filesystem::remove(path + ".convert.txt", ignored);
    }
    return converted;
}

} // namespace journey
