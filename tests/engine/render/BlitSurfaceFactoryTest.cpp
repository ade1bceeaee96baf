/*
 * Checks how the surface factories settle on a screen size, scale and depth, and which kind of
 * surface they then create. The SDL factory gets its knowledge of the machine through a probe of
 * callbacks and a context with the desktop size, so the tests can pretend to be any graphics card
 * or speed. The other factory reads the desktop depth, which a scoped hook replaces. An explicitly
 * requested size overrides the automatic choice, and unusable requests are reported on stderr.
 */
#include "engine/render/BlitSurfaceFactory.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

using namespace GFX;

namespace {

using ModeSet = std::set<std::pair<int32_t, int32_t>>;

const ModeSet kAllModes = {{640, 480}, {800, 600}, {1024, 768}};
const ModeSet kNoLargeMode = {{640, 480}, {800, 600}};
const ModeSet kSmallModeOnly = {{640, 480}};
// A gap in the middle shows whether the choice can jump from the small mode to the large one.
const ModeSet kLargeButNoMedium = {{640, 480}, {1024, 768}};

std::function<bool(int32_t, int32_t)> Offering(const ModeSet& modes)
{
    // The set is captured by value, so the callback stays valid when the caller passed a
    // temporary.
    return [modes](int32_t width, int32_t height) { return modes.count({width, height}) != 0; };
}

class SurfaceFactoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_routines = std::make_unique<VectorCFuncsFactory>();
        m_routines->InstallReferenceSets();
        boxes.Clear();
    }

    void TearDown() override
    {
        m_routines.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Each answer is fixed when the probe is built; a test that needs another behaviour replaces
    // the callback afterwards.
    static TScreenModeProbe Probe(TPerformanceLevel level, const ModeSet& modes, int32_t videoDepth = 32)
    {
        TScreenModeProbe probe;
        probe.isFullscreenModeAvailable = Offering(modes);
        probe.performanceLevel = [level] { return level; };
        probe.currentVideoDepth = [videoDepth] { return videoDepth; };
        return probe;
    }

    static TSDLScreenContext Context()
    {
        TSDLScreenContext context;
        context.desktopWidth = 1920;
        context.desktopHeight = 1200;
        return context;
    }

    std::unique_ptr<VectorCFuncsFactory> m_routines;
    testsupport::TRecordedMessageBoxes boxes;
};

TEST_F(SurfaceFactoryTest, ModeFollowsPerformanceLevelAndOfferedModes)
{
    struct Case
    {
        TPerformanceLevel level;
        const ModeSet* modes;
        int32_t width, height;
        float scale;
    };
    // The level sets an upper limit and the offered modes can lower it step by step. The large
    // mode is used only if the medium one is offered too, so a fast machine without 800 x 600 ends
    // at 640 x 480. The scale is the width divided by 1024, for example 800 / 1024 = 0.78125.
    const Case cases[] = {
        {TPerformanceLevel::Slow, &kAllModes, 640, 480, 0.625f},
        {TPerformanceLevel::Slow, &kSmallModeOnly, 640, 480, 0.625f},
        {TPerformanceLevel::Average, &kAllModes, 800, 600, 0.78125f},
        {TPerformanceLevel::Average, &kNoLargeMode, 800, 600, 0.78125f},
        {TPerformanceLevel::Average, &kSmallModeOnly, 640, 480, 0.625f},
        {TPerformanceLevel::Average, &kLargeButNoMedium, 640, 480, 0.625f},
        {TPerformanceLevel::Fast, &kAllModes, 1024, 768, 1.0f},
        {TPerformanceLevel::Fast, &kNoLargeMode, 800, 600, 0.78125f},
        {TPerformanceLevel::Fast, &kSmallModeOnly, 640, 480, 0.625f},
        {TPerformanceLevel::Fast, &kLargeButNoMedium, 640, 480, 0.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " with " << c.modes->size() << " modes");
        const TSDLBlitSurfaceFactory factory(Context(), Probe(c.level, *c.modes));
        EXPECT_EQ(factory.GetScreenWidth(), c.width);
        EXPECT_EQ(factory.GetScreenHeight(), c.height);
        EXPECT_EQ(factory.GetScaleFactor(), c.scale);
        EXPECT_EQ(factory.GetSurfaceDepth(), 32);
        // The factory makes itself the singleton while it lives. It is destroyed at the end of
        // each round, which is why the pointer is null after the loop.
        EXPECT_EQ(TAbstractBlitSurfaceFactory::GetSingleton(), &factory);
    }
    EXPECT_EQ(TAbstractBlitSurfaceFactory::GetSingleton(), nullptr);
}

TEST_F(SurfaceFactoryTest, AskedScreenSizeWinsWhenTheScreenCanShowIt)
{
    struct Case
    {
        std::optional<std::string> variable;
        std::string option;
        int32_t desktopWidth;
        const ModeSet* modes;
        int32_t width;
        float scale;
        bool complaint;
    };
    // A fast machine: 1024 x 768 where the card offers it.
    const Case cases[] = {
        {std::nullopt, "", 1920, &kAllModes, 1024, 1.0f, false},
        {"640x480", "", 1920, &kAllModes, 640, 0.625f, false},
        {"800X600", "", 1920, &kAllModes, 800, 0.78125f, false},
        {"640x480", "1024x768", 1920, &kAllModes, 1024, 1.0f, false},
        {std::nullopt, "640x480", 1920, &kAllModes, 640, 0.625f, false},
        // Only in a window: the card offers no full-screen 800 x 600.
        {"800x600", "", 1920, &kLargeButNoMedium, 800, 0.78125f, false},
        // Neither in a window (the desktop is as wide) nor in full screen; without 800 x 600 the machine
        // would choose 640 x 480.
        {"800x600", "", 800, &kLargeButNoMedium, 640, 0.625f, true},
        {"1280x1024", "", 1920, &kAllModes, 1024, 1.0f, true},
        {"640x480 ", "", 1920, &kAllModes, 1024, 1.0f, true},
        {"big", "", 1920, &kAllModes, 1024, 1.0f, true},
        {std::nullopt, "-1x-1", 1920, &kAllModes, 1024, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable.value_or("(unset)") + " / " + c.option);
        const testsupport::ScopedEnvironment variable(kScreenSizeVariable, c.variable);
        // The request is global state that the constructor reads, so it is set before the factory
        // is built and emptied right after, before any expectation, to keep it out of later tests.
        SetRequestedScreenSize(c.option);
        TSDLScreenContext context = Context();
        context.desktopWidth = c.desktopWidth;
        // Capturing starts just before the constructor, so the newline count below covers only
        // what it prints.
        testing::internal::CaptureStderr();
        const TSDLBlitSurfaceFactory factory(context, Probe(TPerformanceLevel::Fast, *c.modes));
        const std::string errors = testing::internal::GetCapturedStderr();
        SetRequestedScreenSize("");
        EXPECT_EQ(factory.GetScreenWidth(), c.width);
        // The sizes all have a 4:3 shape: 800 * 3 / 4 = 600.
        EXPECT_EQ(factory.GetScreenHeight(), c.width * 3 / 4);
        EXPECT_EQ(factory.GetScaleFactor(), c.scale);
        if (c.complaint) {
            // One line that names the value and the sizes there are.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
            // The rejected text must be quoted back: the variable where the case sets one,
            // otherwise the option.
            EXPECT_NE(errors.find(c.variable ? c.variable->c_str() : c.option.c_str()), std::string::npos) << errors;
            EXPECT_NE(errors.find("the screen is " + std::to_string(c.width) + "x"), std::string::npos) << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
    }
}

// The 640 x 480 mode is a requirement even on a fast machine that offers both larger modes. The
// user sees a message box and the caller gets an exception with a different text.
TEST_F(SurfaceFactoryTest, NoSmallFullscreenModeIsFatal)
{
    try {
        TSDLBlitSurfaceFactory factory(Context(), Probe(TPerformanceLevel::Fast, {{800, 600}, {1024, 768}}));
        ADD_FAILURE() << "no exception";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), "Could not initialize screen at 640*480, 32bpp");
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "FATAL ERROR: Your graphics card does not support a full-screen resolution of 640x480, 32bpp");
    EXPECT_EQ(boxes.Shown()[0].caption, "");
    EXPECT_EQ(boxes.Shown()[0].type, GFX::MessageBoxButtons::Ok);
}

TEST_F(SurfaceFactoryTest, UnmeasuredLevelIsMeasuredByThePixelRoutines)
{
    m_routines->SetMegahertzReader([] { return int64_t(3000); });
    TScreenModeProbe probe = Probe(TPerformanceLevel::Undetermined, kAllModes);
    // An empty callback makes the factory ask the installed pixel routines for the level, which is
    // why the clock reader is set before the factory is built.
    probe.performanceLevel = nullptr;
    const TSDLBlitSurfaceFactory factory(Context(), probe);
    const TPerformanceLevel level = m_routines->GetPerformanceLevel();
    EXPECT_NE(level, TPerformanceLevel::Undetermined);
    // The measured level itself is left open; the test only demands that the factory's width
    // matches the choice for that level.
    EXPECT_EQ(TSDLBlitSurfaceFactory::ChooseScreenMode(level, Offering(kAllModes))->width, factory.GetScreenWidth());
}

TEST_F(SurfaceFactoryTest, ScreenSurfaceHasTheChosenSizeAndDesktopDepth)
{
    struct Case
    {
        int32_t videoDepth;
        // True where the desktop depth rules out a window. Both cases start in full screen, so the
        // difference shows only in whether toggling is possible.
        bool fullscreen;
    };
    const Case cases[] = {{32, false}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoDepth);
        TSDLBlitSurfaceFactory factory(Context(), Probe(TPerformanceLevel::Average, kAllModes, c.videoDepth));
        EXPECT_EQ(factory.GetVideoDepth(), c.videoDepth);
        // A size of 0 x 0 asks for a surface of the chosen screen size.
        const std::unique_ptr<TBlitSurface> surface = factory.CreateSurface(0, 0);
        auto* screen = dynamic_cast<TSDLBlitSurface*>(surface.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetWidth(), 800);
        EXPECT_EQ(screen->GetHeight(), 600);
        // Without a settings store the default "1" (full screen) applies.
        EXPECT_TRUE(screen->IsFullscreen());
        EXPECT_EQ(screen->CanToggleFullscreen(), !c.fullscreen);
    }
}

TEST_F(SurfaceFactoryTest, MemorySurfacesFollowTheDesktopDepth)
{
    struct Case
    {
        int desktopDepth;
        int16_t videoDepth;
        bool doubleBuffer;
        bool made;
    };
    // An 8-bit desktop is treated as 16-bit. At 15, 16 and 24 bits a converting double buffer is
    // needed, at 32 bits it is not, and a depth of 12 yields no surface at all.
    const Case cases[] = {{8, 16, true, true},  {15, 15, true, true},  {16, 16, true, true},
                          {24, 24, true, true}, {32, 32, false, true}, {12, 12, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktopDepth);
        const testsupport::ScopedScreenColorDepth desktopDepth(c.desktopDepth);
        TZandrelBlitSurfaceFactory factory;
        EXPECT_EQ(factory.GetVideoDepth(), c.videoDepth);
        EXPECT_EQ(factory.GetScaleFactor(), 1.0f);
        const std::unique_ptr<TBlitSurface> screenSized = factory.CreateSurface(0, 0);
        const std::unique_ptr<TBlitSurface> small = factory.CreateSurface(40, 30);
        EXPECT_EQ(screenSized != nullptr, c.made);
        // Without a surface there is nothing further to examine, and the pointers below would be
        // null.
        if (!c.made)
            continue;
        EXPECT_EQ(screenSized->GetWidth(), 1024);
        EXPECT_EQ(screenSized->GetHeight(), 768);
        EXPECT_EQ(small->GetWidth(), 40);
        EXPECT_EQ(small->GetHeight(), 30);
        // Drawing happens at 32 bits whatever the desktop depth is; only the presenting differs.
        EXPECT_EQ(small->GetDepth(), 32);
        EXPECT_EQ(dynamic_cast<TDoubleBlitBufferSurface*>(small.get()) != nullptr, c.doubleBuffer);
    }
}

} // namespace
