/*
 * Settles the screen size, scale and video depth, then makes surfaces to match. One factory takes
 * its depth from the desktop and its mode through SetScreenMode, and picks the surface type by
 * depth. The SDL factory does all of this in its constructor: it probes the modes, weighs them
 * against the performance level, passes the choice through ApplyScreenSizeRequest and stores the
 * result, which each later CreateSurface reads.
 */
#include "engine/render/BlitSurfaceFactory.h"

#include <SDL/SDL.h>

#include <cstdio>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/VectorCFuncsFactory.h"

namespace GFX {

namespace {

constexpr TScreenMode kSmallMode = kSmallScreenMode;
constexpr TScreenMode kMediumMode = kMediumScreenMode;
constexpr TScreenMode kLargeMode = kLargeScreenMode;

bool IsFullscreenModeOffered(int32_t width, int32_t height)
{
    // SDL answers 0 when the mode is refused at every depth, and otherwise the closest depth it
    // offers, so a non-zero answer need not mean 32 bits.
    return SDL_VideoModeOK(width, height, 32, SDL_FULLSCREEN) != 0;
}

TPerformanceLevel MachinePerformanceLevel()
{
    // Without pixel routines nothing has been measured; the smallest mode is the safe one.
    if (VectorCFuncsFactory* routines = VectorCFuncsFactory::GetSingleton())
        return routines->GetPerformanceLevel();
    return TPerformanceLevel::Slow;
}

int32_t CurrentSdlVideoDepth()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    // Falls back to 32 when SDL has no video information or no pixel format to report.
    return info != nullptr && info->vfmt != nullptr ? info->vfmt->BitsPerPixel : 32;
}

} // namespace

TAbstractBlitSurfaceFactory::~TAbstractBlitSurfaceFactory() = default;

float CurrentSurfaceScale()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    // With no factory in place a scale of 1.0 leaves sizes unchanged.
    return factory != nullptr ? factory->GetScaleFactor() : 1.0f;
}

TZandrelBlitSurfaceFactory::TZandrelBlitSurfaceFactory(TDIBPresenter window) : m_window(std::move(window))
{
    const int desktopDepth = GetScreenColorDepth();
    // An 8-bit desktop is treated as 16-bit, because CreateSurface has no surface for depth 8.
    m_videoDepth = int16_t(desktopDepth == 8 ? 16 : desktopDepth);
}

void TZandrelBlitSurfaceFactory::SetScreenMode(int32_t width, int32_t height, float scaleFactor)
{
    m_screenWidth = width;
    m_screenHeight = height;
    m_scaleFactor = scaleFactor;
}

std::unique_ptr<TBlitSurface> TZandrelBlitSurfaceFactory::CreateSurface(int32_t width, int32_t height)
{
    // One zero is enough to replace both sizes: a request for 0 × 200 gets the full screen size,
    // not a height of 200.
    if (width == 0 || height == 0) {
        width = m_screenWidth;
        height = m_screenHeight;
    }
    m_surfaceDepth = 32;
    // The depth decides the surface type: 15, 16 and 24 get the double-buffered one, 32 the plain
    // DIB surface. For any other depth the caller gets null. Both constructors take the height
    // before the width.
    switch (m_videoDepth) {
    case 15:
    case 16:
    case 24:
        return std::make_unique<TDoubleBlitBufferSurface>(m_videoDepth, height, width, m_window);
    case 32:
        return std::make_unique<TDIBSurface>(32, height, width, m_window, 32);
    default:
        return nullptr;
    }
}

std::optional<TScreenMode>
TSDLBlitSurfaceFactory::ChooseScreenMode(TPerformanceLevel level,
                                         const std::function<bool(int32_t, int32_t)>& isAvailable)
{
    // The smallest mode is the floor: without it there is no choice at all, even if larger modes
    // are available.
    if (!isAvailable(kSmallMode.width, kSmallMode.height))
        return std::nullopt;
    // From here on the medium mode is known to be available, so the branches below can fall back
    // on it unchecked. A fast machine without the large mode gets medium, not small.
    if (level == TPerformanceLevel::Slow || !isAvailable(kMediumMode.width, kMediumMode.height))
        return kSmallMode;
    if (level == TPerformanceLevel::Average)
        return kMediumMode;
    if (level == TPerformanceLevel::Fast)
        return isAvailable(kLargeMode.width, kLargeMode.height) ? kLargeMode : kMediumMode;
    // A level that was never measured: the mode every machine that runs the game can carry.
    return kSmallMode;
}

TSDLBlitSurfaceFactory::TSDLBlitSurfaceFactory(TSDLScreenContext screenContext, TScreenModeProbe probe)
    : m_screenContext(std::move(screenContext))
{
    // Each probe function left empty is replaced by the real query, so a caller can supply just
    // the answers it wants to control.
    const auto isAvailable = probe.isFullscreenModeAvailable
                                 ? probe.isFullscreenModeAvailable
                                 : std::function<bool(int32_t, int32_t)>(IsFullscreenModeOffered);
    if (!isAvailable(kSmallMode.width, kSmallMode.height)) {
        ShowMessageBox(std::string("FATAL ERROR: Your graphics card does not support a full-screen resolution of ") +
                           "640" + "x" + "480" + ", 32bpp",
                       "", GFX::MessageBoxButtons::Ok);
        // Throwing from the constructor means that no factory exists after this failure; the
        // message box comes first so that the user sees the reason.
        throw TFatalException("Could not initialize screen at 640*480, 32bpp");
    }
    const TPerformanceLevel level = probe.performanceLevel ? probe.performanceLevel() : MachinePerformanceLevel();
    const TScreenMode chosen = ChooseScreenMode(level, isAvailable).value_or(kSmallMode);
    // A size asked for by name fits in a window smaller than the desktop, or in a full-screen mode.
    const int32_t desktopWidth = m_screenContext.desktopWidth;
    const int32_t desktopHeight = m_screenContext.desktopHeight;
    const auto canShow = [&](int32_t width, int32_t height) {
        // Both sides must be strictly smaller than the desktop: on a 1024 × 768 desktop, 800 × 768
        // does not count as fitting in a window and needs a full-screen mode.
        return (width < desktopWidth && height < desktopHeight) || isAvailable(width, height);
    };
    std::string complaint;
    const TScreenMode mode = ApplyScreenSizeRequest(chosen, canShow, complaint);
    // A complaint does not stop the start: it goes to stderr, and to the main log if one exists,
    // and the returned mode is used.
    if (!complaint.empty()) {
        std::fprintf(stderr, "%s\n", complaint.c_str());
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(complaint);
    }
    SetScreenMode(mode.width, mode.height, mode.scaleFactor);
    SetVideoDepth(int16_t(probe.currentVideoDepth ? probe.currentVideoDepth() : CurrentSdlVideoDepth()));
}

std::unique_ptr<TBlitSurface> TSDLBlitSurfaceFactory::CreateSurface(int32_t, int32_t)
{
    // Works on a copy, so the stored context stays intact for further surfaces. The requested size
    // is ignored: the surface takes the chosen screen size.
    TSDLScreenContext context = m_screenContext;
    context.videoDepth = GetVideoDepth();
    return std::make_unique<TSDLBlitSurface>(GetScreenWidth(), GetScreenHeight(), std::move(context));
}

} // namespace GFX
