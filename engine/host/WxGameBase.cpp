#include "engine/host/WxGameBase.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <charconv>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/WxGameFrame.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/DIBBlitSurface.h"

namespace GFX {

namespace {

constexpr int32_t kShiftCode = 300;
constexpr int32_t kAltCode = 301;
constexpr int32_t kControlCode = 302;

void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

// The memory surfaces know 15, 16, 24 and 32 bits (an 8-bit desktop counts as 16). The toolkit
// converts whatever is painted to the display's format, so any other depth draws in 32 bits.
int WindowSurfaceDepth()
{
    const int depth = wxDisplayDepth();
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 ? depth : 32;
}

std::vector<TMyRect> DisplayAreas()
{
    std::vector<TMyRect> screens;
    for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index) {
        const wxRect area = wxDisplay(index).GetGeometry();
        screens.emplace_back(area.x, area.y, area.width, area.height);
    }
    return screens;
}

bool IsPlacementVisible(const TWindowPlacement& place, const std::vector<TMyRect>& screens)
{
    const int64_t needWidth = std::min<int64_t>(place.width, kMinVisibleWidth);
    const int64_t needHeight = std::min<int64_t>(place.height, kMinVisibleHeight);
    for (const TMyRect& screen : screens) {
        // 64 bits: a remembered place near the limits of int32 must not wrap onto a screen.
        const int64_t left = std::max<int64_t>(place.x, screen.origin.x);
        const int64_t right = std::min(int64_t(place.x) + place.width, int64_t(screen.origin.x) + screen.width);
        const int64_t top = std::max<int64_t>(place.y, screen.origin.y);
        const int64_t bottom = std::min(int64_t(place.y) + place.height, int64_t(screen.origin.y) + screen.height);
        if (right - left >= needWidth && bottom - top >= needHeight)
            return true;
    }
    return false;
}

std::string PlacementText(const TWindowPlacement& place)
{
    return "(" + IntToString(place.x) + ", " + IntToString(place.y) + ", " + IntToString(place.width) + " x " +
           IntToString(place.height) + ")";
}

// The frame clock runs on SDL's tick count, which starts with SDL's first initialisation. Without an
// SDL window nothing has initialised SDL before the game base reads the clock, and the audio output
// would restart the count later, putting the frame clock far ahead of it.
const std::string& StartSdlTicks(const std::string& settingsKeyPath)
{
    SDL_InitSubSystem(0);
    return settingsKeyPath;
}

} // namespace

TWindowPlacement ChooseWindowPlacement(const TWindowPlacement& stored, const TWindowPlacement& fallback,
                                       const std::vector<TMyRect>& screens)
{
    TWindowPlacement chosen = stored;
    if (chosen.width <= 0 || chosen.height <= 0) {
        chosen.width = fallback.width;
        chosen.height = fallback.height;
    }
    if (!IsPlacementVisible(chosen, screens)) {
        chosen.x = fallback.x;
        chosen.y = fallback.y;
    }
    return chosen;
}

int32_t TranslateWxKeyCode(int32_t toolkitCode, int32_t keyKind, bool shift)
{
    switch (toolkitCode) {
    case WXK_SHIFT:
        return kShiftCode;
    case WXK_ALT:
        return kAltCode;
    case WXK_CONTROL:
        return kControlCode;
    case WXK_LEFT:
        return KeyCode::Left;
    case WXK_UP:
        return KeyCode::Up;
    case WXK_RIGHT:
        return KeyCode::Right;
    case WXK_DOWN:
        return KeyCode::Down;
    case WXK_BACK:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_ESCAPE:
    case WXK_SPACE:
        return toolkitCode;
    default:
        break;
    }
    if (toolkitCode >= WXK_F1 && toolkitCode <= WXK_F12)
        return KeyCode::F1 + (toolkitCode - WXK_F1);
    if (toolkitCode < 33 || toolkitCode > 255)
        return -1;
    // The toolkit reports letter keys in capitals; the character event carries the real case.
    if (keyKind != CharacterTyped && toolkitCode >= 'A' && toolkitCode <= 'Z' && !shift)
        return toolkitCode + ('a' - 'A');
    return toolkitCode;
}

bool UpdateKeyTables(TWxKeyTables& tables, int32_t keyKind, int32_t code)
{
    if (code < 0 || code >= TWxKeyTables::kSize)
        return false;
    switch (keyKind) {
    case KeyReleased:
        tables.held[code] = false;
        tables.typed[tables.lastTyped] = false;
        return true;
    case KeyPressed:
        if (tables.held[code])
            return false;
        tables.held[code] = true;
        return true;
    case CharacterTyped:
        tables.typed[code] = true;
        tables.lastTyped = code;
        return true;
    default:
        return false;
    }
}

TWxGameBase::TWxGameBase(const std::string& settingsKeyPath) : TGameBase(StartSdlTicks(settingsKeyPath))
{
    OpenWindow();
    LogLine("Blit Manager Initialized");
}

TWxGameBase::~TWxGameBase()
{
    // The states that the base's shut-down leaves ask for the host; they must not find this one.
    Withdraw();
    // The frame stays until it is closed; from now on its handlers leave the engine alone.
    m_window = nullptr;
    TService<IScreenColorDepthProvider>::Withdraw(*this);
}

int TWxGameBase::ScreenColorDepth() const
{
    return WindowSurfaceDepth();
}

void TWxGameBase::OpenWindow()
{
    TService<IScreenColorDepthProvider>::Register(*this);
    auto factory = std::make_unique<TZandrelBlitSurfaceFactory>(
        [this](const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y) { Present(dib, rect, x, y); });
    LogLine("BlitSurfaceFactory Initialized");
    std::unique_ptr<TBlitSurface> screen = factory->CreateSurface(0, 0);
    const wxSize surfaceSize(screen->GetWidth(), screen->GetHeight());
    SetScreen(std::move(factory), std::move(screen));

    const wxCSConv charset(wxFONTENCODING_CP1252);
    const std::string caption = GetTranslatedGameName() + " " + GetVersionString();
    auto* frame = new TWxGameFrame(wxString(caption.c_str(), charset), wxDefaultPosition, wxDefaultSize);
    frame->SetClientSize(surfaceSize);

    const std::string iconPath = GetDataPath() + "images/icon.bmp";
    if (FileExists(iconPath)) {
        const wxLogNull quiet;
        wxBitmap bitmap;
        if (bitmap.LoadFile(wxString::FromUTF8(iconPath), wxBITMAP_TYPE_BMP)) {
            wxIcon icon;
            icon.CopyFromBitmap(bitmap);
            frame->SetIcon(icon);
        }
    }

    // By default the whole picture shows, centred on the first screen.
    TWindowPlacement defaults;
    defaults.width = frame->GetSize().GetWidth();
    defaults.height = frame->GetSize().GetHeight();
    const std::vector<TMyRect> screens = DisplayAreas();
    const TMyRect primary = screens.empty() ? TMyRect(0, 0, defaults.width, defaults.height) : screens.front();
    defaults.x = primary.origin.x + std::max(0, (primary.width - defaults.width) / 2);
    defaults.y = primary.origin.y + std::max(0, (primary.height - defaults.height) / 2);
    GetSettings().Register("WindowX", IntToString(defaults.x));
    GetSettings().Register("WindowY", IntToString(defaults.y));
    GetSettings().Register("WindowWidth", IntToString(defaults.width));
    GetSettings().Register("WindowHeight", IntToString(defaults.height));
    GetSettings().Register("Maximized", "0");

    const TWindowPlacement stored = ReadWindowPlacement(defaults);
    const TWindowPlacement place = ChooseWindowPlacement(stored, defaults, screens);
    if (place != stored) {
        LogLine("The remembered window place " + PlacementText(stored) +
                " cannot be seen on any screen; the window opens at " + PlacementText(place) + ".");
    }
    frame->SetSize(place.x, place.y, place.width, place.height, wxSIZE_ALLOW_MINUS_ONE);
    const bool maximized = ReadIntSetting("Maximized", 0) != 0;

    // From here on the frame's moves and sizes are remembered.
    m_window = frame;
    if (maximized)
        frame->Maximize(true);
    frame->Show();
    frame->GetCanvas()->SetFocus();
    frame->SetRunning(true);
}

TWindowPlacement TWxGameBase::ReadWindowPlacement(const TWindowPlacement& defaults)
{
    TWindowPlacement stored;
    stored.x = ReadIntSetting("WindowX", defaults.x);
    stored.y = ReadIntSetting("WindowY", defaults.y);
    stored.width = ReadIntSetting("WindowWidth", defaults.width);
    stored.height = ReadIntSetting("WindowHeight", defaults.height);
    return stored;
}

int32_t TWxGameBase::ReadIntSetting(const char* name, int32_t fallback)
{
    const std::string text = GetSettings().Get(name);
    int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc() && stop == end && !text.empty())
        return value;
    LogLine(std::string("The setting ") + name + " holds \"" + text + "\", which is not a whole number; " +
            IntToString(fallback) + " is used instead.");
    return fallback;
}

void TWxGameBase::Present(const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y)
{
    if (m_window != nullptr)
        m_window->DrawPresented(dib, rect, x, y);
}

void TWxGameBase::ProcessEvents()
{
    const TNestingDepth::Scope nesting = EnterNesting();
    if (wxTheApp == nullptr)
        return;
    while (wxTheApp->Pending()) {
        if (!wxTheApp->Dispatch()) {
            Quit();
            break;
        }
    }
    // Asking the toolkit for pending events takes its idle callback away; without it the frames
    // would stop until the next input event.
    wxWakeUpIdle();
}

void TWxGameBase::SetActive(bool active)
{
    // Keys released while another window had the keyboard send no release here; a key still
    // marked as held would swallow its next press.
    if (!active)
        m_keyTables = TWxKeyTables();
    TGameBase::SetActive(active);
}

bool TWxGameBase::PassKey(int32_t toolkitCode, int32_t keyKind, const TMyPointTemplate<int>& position, bool shift,
                          bool alt, bool ctrl)
{
    const int32_t code = TranslateWxKeyCode(toolkitCode, keyKind, shift);
    if (code < 0 || !UpdateKeyTables(m_keyTables, keyKind, code))
        return true;
    TKeyEvent event(keyKind, code);
    event.position = position;
    event.shift = shift;
    event.alt = alt;
    event.ctrl = ctrl;
    const TNestingDepth::Scope nesting = EnterNesting();
    return ProcessKeyEvent(event);
}

void TWxGameBase::PassMouseEvent(TAbstractMouseEvent& event)
{
    const TNestingDepth::Scope nesting = EnterNesting();
    ProcessUserInteraction(event);
}

void TWxGameBase::RememberMaximized()
{
    if (m_window != nullptr)
        GetSettings().Set("Maximized", m_window->IsMaximized() ? "1" : "0");
}

void TWxGameBase::RememberWindowPlace()
{
    const TBlitSurface* screen = GetScreenSurface();
    if (m_window == nullptr || screen == nullptr || screen->IsFullscreen() || m_window->IsIconized())
        return;
    // The toolkit reports no event when a maximised window is restored, only its new size.
    RememberMaximized();
    // A maximised window keeps the place and size it returns to.
    if (m_window->IsMaximized())
        return;
    const wxPoint position = m_window->GetPosition();
    const wxSize size = m_window->GetSize();
    GetSettings().Set("WindowX", IntToString(position.x));
    GetSettings().Set("WindowY", IntToString(position.y));
    GetSettings().Set("WindowWidth", IntToString(size.GetWidth()));
    GetSettings().Set("WindowHeight", IntToString(size.GetHeight()));
}

} // namespace GFX
