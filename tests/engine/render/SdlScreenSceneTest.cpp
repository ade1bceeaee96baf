// A small scene played on the real SDL screen surface (dummy video driver): what reaches the
// display after each frame, and which pixels it shows.

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/SDLBlitSurface.h"
#include "tests/engine/render/BlitterTestHelpers.h"

using namespace GFX;
using blittertest::SetNow;
using blittertest::TSolidBlitter;

namespace {
constexpr uint32_t kBackground = 0x00204030u;
constexpr uint32_t kGem = 0x0030C0B0u;

class SdlScreenSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        blittertest::InstallReferencePixelRoutines();
        SetReblitStrategy(nullptr);
        TSDLScreenContext context;
        context.desktopWidth = 1280;
        context.desktopHeight = 1024;
        context.calls.updateRects = [this](SDL_Surface* screen, int count, SDL_Rect* rects) {
            for (int i = 0; i < count; ++i)
                m_presented.emplace_back(rects[i].x, rects[i].y, rects[i].w, rects[i].h);
            SDL_UpdateRects(screen, count, rects);
        };
        context.calls.mousePosition = [] { return TMyPoint(-100, -100); };
        m_surface = std::make_unique<TSDLBlitSurface>(640, 480, std::move(context));
        m_root = std::make_unique<TBlitManager>(m_surface.get());
        new TSolidBlitter(m_root.get(), 20000, TMyPoint(0, 0), TMyPoint(640, 480), kBackground);
        m_gem = new TSolidBlitter(m_root.get(), 10000, TMyPoint(100, 100), TMyPoint(50, 50), kGem);
    }

    void TearDown() override
    {
        m_root.reset();
        TBlitter::DeleteObsoleteBlitters();
        m_surface.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetNow(0);
    }

    // One frame tick as the game base runs it; returns the area that reached the display.
    TMyRect Frame()
    {
        TBlitter::DeleteObsoleteBlitters();
        m_now += 20;
        SetNow(m_now);
        m_presented.clear();
        m_root->AdvanceTo(TMyTime::Now(), false);
        m_root->Reblit();
        m_surface->PresentDirty(0, 0);
        TMyRect area(0, 0, 0, 0);
        for (const TMyRect& rect : m_presented)
            area = UniteRects(area, rect);
        return area;
    }

    uint32_t ScreenPixel(int32_t x, int32_t y) const
    {
        const SDL_Surface* screen = m_surface->GetScreen();
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch +
                                                  x * 4) &
               0x00FFFFFFu;
    }

    bool Covers(const TMyRect& area, const TMyRect& rect) const { return IntersectRects(area, rect) == rect; }

    std::unique_ptr<TSDLBlitSurface> m_surface;
    std::unique_ptr<TBlitManager> m_root;
    TSolidBlitter* m_gem = nullptr;
    std::vector<TMyRect> m_presented;
    int32_t m_now = 1000;
};
} // namespace

TEST_F(SdlScreenSceneTest, MovingHidingShowingAndRemovingReachTheScreen)
{
    // First frame: everything.
    EXPECT_EQ(Frame(), TMyRect(0, 0, 640, 480));
    EXPECT_EQ(ScreenPixel(120, 120), kGem);
    EXPECT_EQ(ScreenPixel(10, 10), kBackground);

    // Nothing changed: nothing is presented.
    EXPECT_TRUE(IsRectEmpty(Frame()));

    // Moving: the old and the new place reach the screen, far corners do not.
    m_gem->SetPosition(TMyPoint(300, 200));
    TMyRect area = Frame();
    area = UniteRects(area, Frame());
    EXPECT_TRUE(Covers(area, TMyRect(100, 100, 50, 50)));
    EXPECT_TRUE(Covers(area, TMyRect(300, 200, 50, 50)));
    EXPECT_FALSE(Covers(area, TMyRect(600, 440, 10, 10)));
    EXPECT_EQ(ScreenPixel(120, 120), kBackground);
    EXPECT_EQ(ScreenPixel(320, 220), kGem);

    // Hidden and shown again at once.
    m_gem->Hide(0);
    EXPECT_TRUE(Covers(Frame(), TMyRect(300, 200, 50, 50)));
    EXPECT_EQ(ScreenPixel(320, 220), kBackground);
    m_gem->Show(0);
    EXPECT_TRUE(Covers(Frame(), TMyRect(300, 200, 50, 50)));
    EXPECT_EQ(ScreenPixel(320, 220), kGem);

    // Removed: it stays until the next frame tick deletes it, and its place is redrawn.
    m_gem->MarkObsolete();
    EXPECT_TRUE(Covers(Frame(), TMyRect(300, 200, 50, 50)));
    EXPECT_EQ(ScreenPixel(320, 220), kBackground);
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 1u);
    Frame();
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 0u);
}
