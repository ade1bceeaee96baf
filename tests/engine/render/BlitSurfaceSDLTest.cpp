/*
 * Exercises the SDL screen surface: choosing between window and full screen, copying dirty tiles
 * to the screen, drawing the software cursor, locking and toggling. The fixture passes in a
 * context whose callbacks record each video mode and display update before forwarding them to SDL,
 * while the mouse position and the clock are plain fields the tests set. A test usually fills the
 * draw buffer, presents it, moves the mouse or the clock, and then compares both the screen pixels
 * and the recorded rectangles. Pixels and rectangles are checked separately because the screen
 * memory can change without the display being updated.
 */
#include "engine/render/SDLBlitSurface.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Settings.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "tests/support/MemorySettings.h"

using namespace GFX;

namespace {

// Counts the writes of the settings kept in a map.
class ScreenTestSettings : public testsupport::MemorySettings
{
public:
    using MemorySettings::MemorySettings;

    // Counts first and then stores through the abstract base class. The count lets a test tell a
    // stored value from a default that was merely read.
    void Set(const std::string& name, const std::string& value) override
    {
        ++m_writes;
        TMyAbstractSettings::Set(name, value);
    }
    int GetWriteCount() const { return m_writes; }

private:
    int m_writes = 0;
};

constexpr uint32_t kCursorColour = 0x00FF00FFu;

TMyRect FromSdl(const SDL_Rect& rect)
{
    return TMyRect(rect.x, rect.y, rect.w, rect.h);
}

class SDLScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_routines = std::make_unique<VectorCFuncsFactory>();
        m_routines->InstallReferenceSets();
        m_settings = std::make_unique<ScreenTestSettings>(m_stored);
    }

    // The surface goes first, while the routines and the SDL video system still exist. Left to the
    // member destructors, it would be destroyed only after SDL had shut down.
    void TearDown() override
    {
        m_surface.reset();
        m_routines.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The context holds a plain pointer to the current settings object and callbacks into the
    // fixture. After replacing the settings a test has to build a new context and a new surface.
    TSDLScreenContext MakeContext()
    {
        TSDLScreenContext context;
        context.settings = m_settings.get();
        context.desktopWidth = 1280;
        context.desktopHeight = 1024;
        context.videoDepth = 32;
        context.fullRedraw = [this] { ++m_fullRedraws; };
        context.calls.setVideoMode = [this](int width, int height, int bitsPerPixel, uint32_t flags) {
            m_videoModeFlags.push_back(flags);
            return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
        };
        context.calls.updateRects = [this](SDL_Surface* screen, int count, SDL_Rect* rects) {
            // The lock state is noted before SDL gets the call. The pointer is checked because the
            // member is still empty while the surface is being constructed.
            m_updateLockedStates.push_back(m_surface && m_surface->IsScreenLocked());
            // One entry per call, holding that call's rectangles: the outer size counts the
            // updates, the inner size counts the areas in one update. The rectangles are copied,
            // since the array belongs to the caller.
            m_updates.emplace_back();
            for (int i = 0; i < count; ++i)
                m_updates.back().push_back(FromSdl(rects[i]));
            SDL_UpdateRects(screen, count, rects);
        };
        context.calls.mousePosition = [this] { return m_mouse; };
        context.calls.ticks = [this] { return m_ticks; };
        return context;
    }

    void MakeSurface(int32_t width = 640, int32_t height = 480) { MakeSurface(MakeContext(), width, height); }
    void MakeSurface(TSDLScreenContext context, int32_t width = 640, int32_t height = 480)
    {
        m_surface = std::make_unique<TSDLBlitSurface>(width, height, std::move(context));
    }

    // Reads what has reached the SDL screen, not the draw buffer. It assumes 32-bit pixels, and
    // the screen's pitch is in bytes, so it is added before the cast.
    uint32_t ScreenPixel(int32_t x, int32_t y) const
    {
        const SDL_Surface* screen = m_surface->GetScreen();
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch +
                                                  x * 4);
    }

    // Changes only the draw buffer and marks no tiles, so the screen keeps its old content until a
    // test presents or marks something.
    void FillDrawBuffer(uint32_t value)
    {
        for (int32_t y = 0; y < m_surface->GetHeight(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(m_surface->GetBits() + y * m_surface->GetPitch());
            for (int32_t x = 0; x < m_surface->GetWidth(); ++x)
                row[x] = value;
        }
    }

    // A 16 × 16 cursor of one colour with its hot point in the middle.
    void ShowCursor()
    {
        // The callback paints the cursor's own small surface. The hot point is taken off the mouse
        // position to get the image's corner, so a mouse at (100, 100) puts the image at (92, 92).
        m_surface->SetSoftwareCursor(
            [](TBlitSurface& cursor) {
                for (int32_t y = 0; y < cursor.GetHeight(); ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(cursor.GetBits() + y * cursor.GetPitch());
                    for (int32_t x = 0; x < cursor.GetWidth(); ++x)
                        row[x] = kCursorColour;
                }
            },
            TMyPoint(16, 16), TMyPoint(8, 8));
    }

    // An empty rectangle fails as well as one reaching over an edge; SDL_UpdateRects does no
    // clipping of its own, so the surface has to cut them beforehand.
    void ExpectInsideScreen(const TMyRect& rect)
    {
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
        EXPECT_GE(rect.origin.x, 0);
        EXPECT_GE(rect.origin.y, 0);
        EXPECT_LE(rect.origin.x + rect.width, m_surface->GetWidth());
        EXPECT_LE(rect.origin.y + rect.height, m_surface->GetHeight());
    }

    std::map<std::string, std::string> m_stored;
    std::unique_ptr<VectorCFuncsFactory> m_routines;
    std::unique_ptr<ScreenTestSettings> m_settings;
    std::unique_ptr<TSDLBlitSurface> m_surface;
    std::vector<uint32_t> m_videoModeFlags;
    std::vector<std::vector<TMyRect>> m_updates;
    std::vector<bool> m_updateLockedStates;
    // Starts in the middle of the default 640 x 480 screen.
    TMyPoint m_mouse{320, 240};
    uint32_t m_ticks = 1000;
    int m_fullRedraws = 0;
};

TEST_F(SDLScreenTest, WindowOnlyWhenSettingAllowsAndScreenFitsA32BitDesktop)
{
    struct Case
    {
        std::optional<std::string> stored;
        int32_t desktopWidth, desktopHeight, videoDepth;
        int32_t width, height;
        bool fullscreen;
    };
    // A window needs the setting "0", a 32-bit desktop, and a desktop larger than the game in both
    // directions. For an 800 x 600 game, 1024 x 600 fails on the height and 800 x 1024 on the
    // width, since equal is not enough. A missing setting or a value such as "2" means full
    // screen.
    const Case cases[] = {
        {"0", 1280, 1024, 32, 640, 480, false}, {std::nullopt, 1280, 1024, 32, 640, 480, true},
        {"1", 1280, 1024, 32, 640, 480, true},  {"2", 1280, 1024, 32, 640, 480, true},
        {"0", 1280, 1024, 16, 640, 480, true},  {"0", 1280, 1024, 24, 640, 480, true},
        {"0", 1024, 768, 32, 800, 600, false},  {"0", 800, 600, 32, 800, 600, true},
        {"0", 1024, 600, 32, 800, 600, true},   {"0", 800, 1024, 32, 800, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.value_or("(none)") << " desktop " << c.desktopWidth << "x"
                                        << c.desktopHeight << "x" << c.videoDepth << " game " << c.width);
        m_stored.clear();
        if (c.stored)
            m_stored["Fullscreen"] = *c.stored;
        m_settings = std::make_unique<ScreenTestSettings>(m_stored);
        m_videoModeFlags.clear();
        // Creating a window sets this variable for the whole process, so a value left by an
        // earlier case would spoil the check for full screen.
        unsetenv("SDL_VIDEO_CENTERED");
        TSDLScreenContext context = MakeContext();
        context.desktopWidth = c.desktopWidth;
        context.desktopHeight = c.desktopHeight;
        context.videoDepth = c.videoDepth;
        MakeSurface(std::move(context), c.width, c.height);

        EXPECT_EQ(m_surface->IsFullscreen(), c.fullscreen);
        ASSERT_EQ(m_videoModeFlags.size(), 1u);
        // The flags are compared as a whole, so a window must be requested with no flag at all.
        EXPECT_EQ(m_videoModeFlags[0], c.fullscreen ? uint32_t(SDL_FULLSCREEN) : 0u);
        const char* centred = std::getenv("SDL_VIDEO_CENTERED");
        EXPECT_EQ(centred != nullptr && std::string(centred) == "1", !c.fullscreen);
        EXPECT_EQ(m_surface->GetScreen()->w, c.width);
        EXPECT_EQ(m_surface->GetDepth(), 32);
        EXPECT_EQ(m_surface->GetPitch(), 4 * c.width);
        // Destroyed here because the next round replaces the settings it points to, and because
        // MakeSurface would otherwise build the new surface before the old one is gone.
        m_surface.reset();
    }
}

// The filled draw buffer alone is not enough: without a marked tile the call reports false, SDL is
// not asked to update, and the screen stays black.
TEST_F(SDLScreenTest, PresentWithoutDirtyTilesCopiesNothing)
{
    MakeSurface();
    FillDrawBuffer(0x00123456u);
    EXPECT_FALSE(m_surface->PresentDirty(0, 0));
    EXPECT_TRUE(m_updates.empty());
    EXPECT_EQ(ScreenPixel(10, 10), 0u);
}

TEST_F(SDLScreenTest, PresentDirtyCopiesOnlyTheMergedRunsOfMarkedTiles)
{
    MakeSurface();
    FillDrawBuffer(0x00123456u);
    // Two tiles by two in the corner, one tile further on, and two tiles side by side at the bottom edge.
    m_surface->GetDirtyTileMap().MarkRect(TMyRect(0, 0, 30, 30));
    m_surface->GetDirtyTileMap().MarkRect(TMyRect(101, 201, 10, 10));
    // Touches the tile columns at 600 and 625 and the rows at 450 and 475. The screen ends at 640
    // x 480, so the merged area is cut from 50 x 50 to 40 x 30.
    m_surface->GetDirtyTileMap().MarkRect(TMyRect(620, 470, 20, 10));

    EXPECT_TRUE(m_surface->PresentDirty(0, 0));

    ASSERT_EQ(m_updates.size(), 1u);
    const std::vector<TMyRect> expected = {TMyRect(0, 0, 50, 50), TMyRect(100, 200, 25, 25), TMyRect(600, 450, 40, 30)};
    EXPECT_EQ(m_updates[0], expected);
    EXPECT_EQ(ScreenPixel(0, 0), 0x00123456u);
    EXPECT_EQ(ScreenPixel(49, 49), 0x00123456u);
    EXPECT_EQ(ScreenPixel(639, 479), 0x00123456u);
    // The first run covers 0 to 49 in both directions, so this is the first pixel diagonally
    // outside it.
    EXPECT_EQ(ScreenPixel(50, 50), 0u);
    EXPECT_EQ(ScreenPixel(300, 300), 0u);
    EXPECT_FALSE(m_surface->GetDirtyTileMap().IsAnyDirty());
    // Presenting cleared the marks, so a second call finds nothing to do and adds no update.
    EXPECT_FALSE(m_surface->PresentDirty(0, 0));
    EXPECT_EQ(m_updates.size(), 1u);
}

// Only one small tile is marked, yet both far corners must arrive: a full present ignores the
// marks when copying and still clears them afterwards.
TEST_F(SDLScreenTest, PresentCopiesEverythingAndClearsTheMap)
{
    MakeSurface();
    FillDrawBuffer(0x00ABCDEFu);
    m_surface->GetDirtyTileMap().MarkRect(TMyRect(5, 5, 5, 5));
    m_surface->Present(0, 0);
    EXPECT_EQ(ScreenPixel(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(ScreenPixel(639, 479), 0x00ABCDEFu);
    EXPECT_FALSE(m_surface->GetDirtyTileMap().IsAnyDirty());
}

TEST_F(SDLScreenTest, ClearFillsTheScreenAndTheCursorLeavesGreyBehind)
{
    MakeSurface();
    m_mouse = TMyPoint(100, 100);
    ShowCursor();
    m_surface->Clear(0x30);
    EXPECT_EQ(ScreenPixel(0, 0) & 0xFFFFFFu, 0x303030u);
    EXPECT_EQ(ScreenPixel(100, 100) & 0xFFFFFFu, 0x303030u);

    // Moving the cursor away puts back the pixels saved beneath it. They have to be the grey of
    // the clear; a background saved earlier would bring the old picture back at this spot.
    m_mouse = TMyPoint(400, 300);
    m_ticks += 40;
    m_surface->UpdateCursor();
    EXPECT_EQ(ScreenPixel(100, 100) & 0xFFFFFFu, 0x303030u);
    EXPECT_EQ(ScreenPixel(400, 300), kCursorColour);
}

TEST_F(SDLScreenTest, CursorAtTheScreenEdgesStaysInside)
{
    struct Case
    {
        TMyPoint mouse;
        bool visible;
    };
    // The last two cases have the mouse outside while part of the image is still visible: at x =
    // 645 the image starts at 637 and shows 3 columns, at y = 485 it starts at 477 and shows 3
    // rows. At (-20, -20) and (700, 500) nothing is left on the screen.
    const Case cases[] = {{{0, 0}, true},      {{639, 0}, true},    {{0, 479}, true},   {{639, 479}, true},
                          {{320, 0}, true},    {{639, 240}, true},  {{320, 479}, true}, {{0, 240}, true},
                          {{-20, -20}, false}, {{700, 500}, false}, {{645, 100}, true}, {{100, 485}, true}};
    MakeSurface();
    FillDrawBuffer(0x00202020u);
    m_surface->Present(0, 0);
    ShowCursor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse.x << "," << c.mouse.y);
        m_updates.clear();
        m_mouse = c.mouse;
        // More than the 31 ms the surface waits between cursor redraws, so each case really is
        // processed.
        m_ticks += 40;
        m_surface->UpdateCursor();
        // A cursor that stays off the screen may cause no update at all, so none is as good as
        // one.
        ASSERT_LE(m_updates.size(), 1u);
        for (const auto& update : m_updates)
            for (const TMyRect& rect : update)
                ExpectInsideScreen(rect);

        // A frame that also changed something presents the cursor the same way.
        m_updates.clear();
        // The marked tile guarantees an update even where the cursor is outside, so the rectangle
        // check below has something to examine.
        m_surface->GetDirtyTileMap().MarkRect(TMyRect(300, 200, 4, 4));
        EXPECT_TRUE(m_surface->PresentDirty(0, 0));
        ASSERT_EQ(m_updates.size(), 1u);
        for (const TMyRect& rect : m_updates[0])
            ExpectInsideScreen(rect);
        if (c.visible) {
            // The first visible pixel of the image: a mouse at x = 0 gives -8, which becomes 0,
            // and at 639 it gives 631.
            const TMyPoint corner(std::clamp(c.mouse.x - 8, 0, 639), std::clamp(c.mouse.y - 8, 0, 479));
            EXPECT_EQ(ScreenPixel(corner.x, corner.y), kCursorColour);
        }
    }
}

TEST_F(SDLScreenTest, MovingTheMouseUpdatesOnlyTheOldAndNewCursorRects)
{
    MakeSurface();
    FillDrawBuffer(0x00202020u);
    m_surface->Present(0, 0);
    m_mouse = TMyPoint(100, 100);
    ShowCursor();
    EXPECT_EQ(ScreenPixel(100, 100), kCursorColour);

    m_mouse = TMyPoint(300, 200);
    // The cursor was last drawn at tick 1000, so this is 1030 and one short of the limit; the next
    // step reaches 1031. The empty record also shows that neither the full present nor setting the
    // cursor went through updateRects.
    m_ticks += 30;
    m_surface->UpdateCursor();
    EXPECT_TRUE(m_updates.empty()) << "redrawn sooner than 31 ms after the last time";

    m_ticks += 1;
    m_surface->UpdateCursor();
    ASSERT_EQ(m_updates.size(), 1u);
    // Old place first, then the new one, each the mouse position less the hot point of 8.
    const std::vector<TMyRect> expected = {TMyRect(92, 92, 16, 16), TMyRect(292, 192, 16, 16)};
    EXPECT_EQ(m_updates[0], expected);
    EXPECT_EQ(ScreenPixel(100, 100), 0x00202020u);
    EXPECT_EQ(ScreenPixel(300, 200), kCursorColour);
    // The reported position is the image's top left corner, not the mouse position.
    EXPECT_EQ(m_surface->GetCursorPosition(), TMyPoint(292, 192));
}

TEST_F(SDLScreenTest, RemovedCursorIsPresentedAway)
{
    MakeSurface();
    FillDrawBuffer(0x00202020u);
    m_surface->Present(0, 0);
    m_mouse = TMyPoint(100, 100);
    ShowCursor();
    // Restores the screen pixels at once but does not update the display, so the surface has to
    // remember the area for the next present.
    m_surface->RemoveSoftwareCursor();
    EXPECT_FALSE(m_surface->IsCursorOn());
    EXPECT_EQ(ScreenPixel(100, 100), 0x00202020u);

    // Nothing else changed, yet the display still shows the cursor there until it is presented.
    EXPECT_TRUE(m_surface->PresentDirty(0, 0));
    ASSERT_EQ(m_updates.size(), 1u);
    ASSERT_EQ(m_updates[0].size(), 1u);
    const TMyRect presented = m_updates[0][0];
    // The intersection equals the cursor's rectangle only if the presented area contains it
    // entirely; a larger area is allowed.
    EXPECT_EQ(IntersectRects(presented, TMyRect(92, 92, 16, 16)), TMyRect(92, 92, 16, 16));
    m_ticks += 100;
    // With the cursor gone, time passing must not cause another update.
    m_surface->UpdateCursor();
    EXPECT_EQ(m_updates.size(), 1u);
}

TEST_F(SDLScreenTest, ScreenIsLockedExceptWhileSdlUpdatesTheDisplay)
{
    int lockCount = 0;
    TSDLScreenContext context = MakeContext();
    // Reports that the screen needs locking, so the lock and unlock callbacks are really used and
    // their balance can be counted.
    context.calls.mustLock = [](SDL_Surface*) { return true; };
    context.calls.lock = [&lockCount](SDL_Surface*) {
        ++lockCount;
        return 0;
    };
    context.calls.unlock = [&lockCount](SDL_Surface*) { --lockCount; };
    MakeSurface(std::move(context));
    EXPECT_TRUE(m_surface->IsScreenLocked());
    // The surface takes the lock in its constructor and holds it between calls. It lets go only
    // around a display update, so the count is back at 1 after each operation.
    EXPECT_EQ(lockCount, 1);

    m_surface->GetDirtyTileMap().MarkRect(TMyRect(0, 0, 10, 10));
    EXPECT_TRUE(m_surface->PresentDirty(0, 0));
    ShowCursor();
    m_ticks += 50;
    m_mouse = TMyPoint(10, 10);
    m_surface->UpdateCursor();
    m_surface->Present(0, 0);

    // One update from PresentDirty and one from UpdateCursor. The full present at the end adds
    // none, because it does not go through updateRects.
    ASSERT_EQ(m_updateLockedStates.size(), 2u);
    EXPECT_FALSE(m_updateLockedStates[0]);
    EXPECT_FALSE(m_updateLockedStates[1]);
    EXPECT_TRUE(m_surface->IsScreenLocked());
    EXPECT_EQ(lockCount, 1);
    // Destruction releases the lock that was held since construction.
    m_surface.reset();
    EXPECT_EQ(lockCount, 0);
}

TEST_F(SDLScreenTest, VideoModeAndLockFailuresAreFatal)
{
    struct Case
    {
        bool failMode;
        std::string prefix;
    };
    // Locking fails in both cases, but when the video mode fails first its message must win, since
    // there is no screen to lock yet.
    const Case cases[] = {{true, "Could not create SDL Surface: "},
                          {false, "SDL Error: Could not lock Video surface "}};
    for (const Case& c : cases) {
        TSDLScreenContext context = MakeContext();
        if (c.failMode)
            context.calls.setVideoMode = [](int, int, int, uint32_t) -> SDL_Surface* { return nullptr; };
        context.calls.mustLock = [](SDL_Surface*) { return true; };
        context.calls.lock = [](SDL_Surface*) { return -1; };
        try {
            MakeSurface(std::move(context));
            ADD_FAILURE() << "no exception for " << c.prefix;
        } catch (const TFatalException& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; what follows the prefix is left open.
            EXPECT_EQ(error.GetMessage().rfind(c.prefix, 0), 0u) << error.GetMessage();
        }
    }
}

TEST_F(SDLScreenTest, ToggleFullscreenOnlyWhereTheWindowFitsTheDesktop)
{
    struct Case
    {
        int32_t desktopWidth, desktopHeight, videoDepth;
        bool toggles;
    };
    // The game is 640 x 480 here, and a desktop that is exactly as wide or as high leaves no room
    // for a window.
    const Case cases[] = {
        {1280, 1024, 32, true}, {640, 1024, 32, false}, {1280, 480, 32, false}, {1280, 1024, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktopWidth << "x" << c.desktopHeight << "x" << c.videoDepth);
        m_stored.clear();
        m_settings = std::make_unique<ScreenTestSettings>(m_stored);
        m_videoModeFlags.clear();
        m_fullRedraws = 0;
        TSDLScreenContext context = MakeContext();
        context.desktopWidth = c.desktopWidth;
        context.desktopHeight = c.desktopHeight;
        context.videoDepth = c.videoDepth;
        MakeSurface(std::move(context));
        // No setting is stored, so each case begins in full screen by default.
        ASSERT_TRUE(m_surface->IsFullscreen());
        EXPECT_EQ(m_surface->CanToggleFullscreen(), c.toggles);

        // A successful toggle sets the video mode again, stores the new choice and asks for one
        // full redraw. Where a window is impossible the call has no effect on any of these.
        m_surface->ToggleFullscreen();
        EXPECT_EQ(m_surface->IsFullscreen(), !c.toggles);
        EXPECT_EQ(m_fullRedraws, c.toggles ? 1 : 0);
        EXPECT_EQ(m_videoModeFlags.size(), c.toggles ? 2u : 1u);
        EXPECT_EQ(m_settings->Get("Fullscreen"), c.toggles ? "0" : "1");
        if (c.toggles) {
            EXPECT_EQ(m_videoModeFlags.back(), 0u);
            m_surface->ToggleFullscreen();
            EXPECT_TRUE(m_surface->IsFullscreen());
            EXPECT_EQ(m_videoModeFlags.back(), uint32_t(SDL_FULLSCREEN));
            EXPECT_EQ(m_settings->Get("Fullscreen"), "1");
        }
        // Two toggles make two writes. With none, the "1" read above came from a default and not
        // from a write.
        EXPECT_EQ(m_settings->GetWriteCount(), c.toggles ? 2 : 0);
        m_surface.reset();
    }
}

} // namespace

TEST_F(SDLScreenTest, AStillCursorIsPresentedAgainOnlyWhenSomethingChangedIt)
{
    struct Case
    {
        const char* name;
        TMyPoint mouse;
        int32_t changingForMs;
        bool clearFirst;
        bool presented;
    };
    // After the first display of a new cursor, a further update needs a reason: a new position, an
    // image still within its changing time, or a screen that was overwritten. Each of the later
    // cases supplies just one of them.
    const Case cases[] = {
        {"the pointer stands still", {100, 100}, 0, false, false},
        {"the pointer moved", {300, 200}, 0, false, true},
        {"the picture still changes by itself", {100, 100}, 1000, false, true},
        {"the screen was cleared under it", {100, 100}, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSurface();
        FillDrawBuffer(0x00202020u);
        m_surface->Present(0, 0);
        m_updates.clear();
        m_mouse = TMyPoint(100, 100);
        // The painting callback does nothing, because only the number of updates matters here. The
        // changing time of 1000 ms is still running at the second update, 80 ms later.
        m_surface->SetSoftwareCursor([](TBlitSurface&) {}, TMyPoint(16, 16), TMyPoint(8, 8), c.changingForMs);
        m_ticks += 40;
        m_surface->UpdateCursor();
        ASSERT_EQ(m_updates.size(), 1u) << "a new cursor reaches the display";

        if (c.clearFirst)
            m_surface->Clear(0x30);
        // Drops the first display of the cursor, and whatever the clear may have added, so that
        // only the next cursor update is counted.
        m_updates.clear();
        m_mouse = c.mouse;
        m_ticks += 40;
        m_surface->UpdateCursor();
        EXPECT_EQ(m_updates.size(), c.presented ? 1u : 0u);
        // The clock runs on from case to case, but each case gets a new surface and so a cursor
        // that was never shown.
        m_surface.reset();
    }
}
