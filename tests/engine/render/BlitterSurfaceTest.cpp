/*
 * Walks a 60 by 40 memory surface through marking, presenting, swapping and restoring, checking
 * pixels on the drawing side and the screen side.
 */
#include "engine/render/BlitSurface.h"

#include <gtest/gtest.h>

#include "tests/engine/render/BlitterTestHelpers.h"

TEST(BlitterSurfaceTest, MemorySurfacePresentsDirtyTilesAndRestoresFromTheBackBuffer)
{
    blittertest::InstallReferencePixelRoutines();
    GFX::TMemoryBlitSurface surface(60, 40);
    EXPECT_EQ(surface.GetPitch(), 240);
    EXPECT_EQ(surface.GetDepth(), 32);
    EXPECT_EQ(surface.GetRect(), GFX::TMyRect(0, 0, 60, 40));
    EXPECT_EQ(surface.GetDirtyTileMap().GetColumns(), 3);
    EXPECT_FALSE(surface.PresentDirty(0, 0));

    surface.SetPixel(30, 30, 0xABCDEF);
    surface.GetDirtyTileMap().MarkRect(GFX::TMyRect(30, 30, 1, 1));
    EXPECT_TRUE(surface.PresentDirty(0, 0));
    // The pixel at (30, 30) lies in the tile that starts at (25, 25); its height is cut from 25 to
    // 15 because the surface ends at 40.
    EXPECT_EQ(surface.GetPresentedRects(), std::vector<GFX::TMyRect>({{25, 25, 25, 15}}));
    EXPECT_EQ(surface.GetScreenPixel(30, 30), 0xABCDEFu);
    EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());

    surface.SwapBuffers();
    surface.Fill(0x111111);
    surface.RestoreFromBackBuffer();
    EXPECT_EQ(surface.GetPixel(30, 30), 0xABCDEFu);
    EXPECT_EQ(surface.GetPixel(0, 0), 0u);

    surface.Clear(0x22);
    EXPECT_EQ(surface.GetScreenPixel(59, 39), 0x222222u);
}
