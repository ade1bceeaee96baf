#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/Singleton.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/render/SDLBlitSurface.h"
#include "engine/render/ScreenMode.h"

namespace GFX {

enum class TPerformanceLevel : int32_t;
class TAlpha8DIBRes;
class TColorDIBRes;
class TImageArchive;
class TTransformedColorDIBRes;

// The engine's one surface factory: it decides the screen size, the scale of all graphics (made for
// 1024 × 768) and the screen's colour depth, and creates surfaces of the right kind for that screen.
// The running factory's scale factor; 1 while none runs (tools and tests without a screen).
float CurrentSurfaceScale();

class TAbstractBlitSurfaceFactory : public Singleton<TAbstractBlitSurfaceFactory>
{
public:
    virtual ~TAbstractBlitSurfaceFactory();

    virtual void EmptyHook() {}
    // A new screen or off-screen surface; null when this screen's depth has no surface kind.
    virtual std::unique_ptr<TBlitSurface> CreateSurface(int32_t width, int32_t height) = 0;

    // Bits per pixel of the screen: 15, 16, 24 or 32.
    virtual int16_t GetVideoDepth() const = 0;
    // Bits per pixel that blitters draw in; always 32.
    virtual int16_t GetSurfaceDepth() const = 0;
    // Size of the screen relative to 1024 × 768: 1.0, 0.78125 or 0.625.
    virtual float GetScaleFactor() const = 0;
    virtual int32_t GetScreenWidth() const = 0;
    virtual int32_t GetScreenHeight() const = 0;

    // Image resources of the kinds this screen draws. They are defined with the resource classes
    // (engine/resources), which sit above this library.

    // A colour image whose pixels come from the archive under the name when first needed. Not
    // registered with the resource manager.
    std::unique_ptr<TColorDIBRes> CreateColorRes(const std::string& name, TImageArchive* archive) const;
    // An 8-bit alpha mask from the archive, registered with the resource manager under the name as
    // given (the name colour images look their alpha channel up by) and loaded at once.
    TAlpha8DIBRes& CreateAlphaRes(const std::string& name, int32_t priority, const std::string& scriptName,
                                  TImageArchive* archive) const;
    // A colour image computed from the source resource, its size already known; `finalValue` is stored
    // with it. Not registered.
    std::unique_ptr<TTransformedColorDIBRes>
    CreateTransformedRes(float rotation, const std::string& sourceName, float scale, float saturationShift,
                         float hueShift, float valueShift, int32_t redShift, int32_t greenShift, int32_t blueShift,
                         const std::string& flipMode, int32_t finalValue) const;

protected:
    TAbstractBlitSurfaceFactory() = default;
};

// Holds the screen data and makes memory surfaces: a 32-bit DIB surface on a 32-bit screen, a
// double-buffer surface that draws in 32 bits and converts on 15-, 16- and 24-bit screens.
class TZandrelBlitSurfaceFactory : public TAbstractBlitSurfaceFactory
{
public:
    // The video depth is the desktop's (an 8-bit desktop counts as 16 bits); the screen is
    // 1024 × 768 at scale 1.0. The presenter receives what the memory surfaces present.
    explicit TZandrelBlitSurfaceFactory(TDIBPresenter window = {});

    // A width or height of 0 means the screen size.
    std::unique_ptr<TBlitSurface> CreateSurface(int32_t width, int32_t height) override;

    int16_t GetVideoDepth() const override { return m_videoDepth; }
    int16_t GetSurfaceDepth() const override { return m_surfaceDepth; }
    float GetScaleFactor() const override { return m_scaleFactor; }
    int32_t GetScreenWidth() const override { return m_screenWidth; }
    int32_t GetScreenHeight() const override { return m_screenHeight; }

protected:
    void SetVideoDepth(int16_t depth) { m_videoDepth = depth; }
    void SetScreenMode(int32_t width, int32_t height, float scaleFactor);

private:
    int16_t m_videoDepth = 32;
    int16_t m_surfaceDepth = 32;
    float m_scaleFactor = 1.0f;
    int32_t m_screenWidth = 1024;
    int32_t m_screenHeight = 768;
    TDIBPresenter m_window;
};

// What the SDL factory asks of the machine. Each one left empty asks the machine itself.
struct TScreenModeProbe
{
    // Whether the graphics card offers this full-screen size at 32 bits per pixel.
    std::function<bool(int32_t width, int32_t height)> isFullscreenModeAvailable;
    // The pixel-routine factory's level, measured first when it was not yet.
    std::function<TPerformanceLevel()> performanceLevel;
    // Bits per pixel of SDL's current video format.
    std::function<int32_t()> currentVideoDepth;
};

// The screen factory of the SDL game: it picks the mode from the machine's performance level and
// the full-screen modes the graphics card offers, unless the command line or MARROWDALE_SCREEN_SIZE
// asks for one (ScreenMode.h), and makes the SDL screen surface.
class TSDLBlitSurfaceFactory : public TZandrelBlitSurfaceFactory
{
public:
    // Raises TFatalException "Could not initialize screen at 640*480, 32bpp" (after a message box)
    // on a machine without a full-screen 640 × 480 mode at 32 bits. The context is handed to the
    // screen surface, with the video depth filled in.
    explicit TSDLBlitSurfaceFactory(TSDLScreenContext screenContext, TScreenModeProbe probe = {});

    // Always the screen surface, at the screen size; the arguments are not used.
    std::unique_ptr<TBlitSurface> CreateSurface(int32_t width, int32_t height) override;

    // The mode for a performance level; nothing when 640 × 480 is not offered.
    static std::optional<TScreenMode> ChooseScreenMode(TPerformanceLevel level,
                                                       const std::function<bool(int32_t, int32_t)>& isAvailable);

private:
    TSDLScreenContext m_screenContext;
};

} // namespace GFX
