/*
 * Gives the tests a blitter tree that runs without a window or real time. The fixture puts a root
 * manager on a memory surface; Frame() moves the clock, advances the tree, lets Reblit() call the
 * blitters' Draw() and then presents the tiles those draws marked. The solid blitter writes its
 * pixels through the globally installed raster routines, so these must be installed before
 * anything draws. Clock, routines, reblit strategy and the obsolete list are global state shared
 * between tests, which is why set-up and tear-down reset what a test may have changed.
 */
#pragma once

// Shared by the blitter, blit-manager and dirty-region tests: a fake frame clock, a solid-colour
// blitter that draws through the per-kind pixel routines, and a fixture that installs the
// reference routines and empties the global lists after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/Blitter.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/render/TransparentObject.h"
#include "engine/render/VectorCFuncsSets.h"

namespace GFX {

// Readable failure messages for rectangles and points.
inline void PrintTo(const TMyRect& rect, std::ostream* out)
{
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.width << ", " << rect.height << ")";
}

template <class T> void PrintTo(const TMyPointTemplate<T>& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

} // namespace GFX

namespace blittertest {

inline GFX::TMyTime Ms(int32_t milliseconds)
{
    return GFX::TMyTime::FromMilliseconds(milliseconds);
}

inline void SetNow(int32_t milliseconds)
{
    GFX::SetFrameClockFromTicks(static_cast<uint32_t>(milliseconds));
}

inline std::unique_ptr<GFX::TBlitMotor> StandAt(int32_t x, int32_t y)
{
    return std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(x, y));
}

inline void InstallReferencePixelRoutines()
{
    // Static because the routines are given raw pointers into these tables and stay installed
    // after this function returns.
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
}

// A rectangle of one colour. Opaque at alpha 1 (copied), blended with one weight below. Records
// every Draw and counts its deletions.
class TSolidBlitter : public GFX::TBlitter
{
public:
    // A negative width gives an empty row; converted to size_t directly it would ask for an
    // enormous one. The deletions counter is borrowed and must outlive the blitter.
    TSolidBlitter(GFX::TCompositeBlitter* parent, int32_t depth, const GFX::TMyPoint& position,
                  const GFX::TMyPoint& size, uint32_t colour, bool insertAtFront = false, int* deletions = nullptr)
        : TBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(position), insertAtFront), m_size(size),
          m_row(std::size_t(size.x > 0 ? size.x : 0), colour), m_deletions(deletions)
    {
    }
    ~TSolidBlitter() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    void UpdateState(bool /*fullRedraw*/) override
    {
        ++updates;
        // Steps the fade to the frame time and asks for a redraw only if alpha changed, so a
        // blitter at rest costs no drawing.
        if (m_alpha.UpdateAlpha(GetFrameTime()))
            SetDirty();
    }
    void RecalcRect() override
    {
        // GetPosition() is already relative to the parent, hence true. With false the blitter's
        // own position would be added twice: (5, 5) under a parent at (110, 60) would land at
        // (120, 70) and not at (115, 65).
        SetCurrentRect(LocalToGlobalRect(GFX::TMyRect(GetPosition(), m_size.x, m_size.y), true));
    }
    void Draw(const GFX::TMyRect& clip) override
    {
        // Recorded before the early returns, so calls that paint nothing are counted too.
        draws.push_back(clip);
        GFX::TBlitSurface* surface = GetSurface();
        if (surface == nullptr)
            return;
        // Cutting by the surface rect as well keeps the row pointers below inside the pixel
        // memory.
        const GFX::TMyRect area = GFX::IntersectRects(GFX::IntersectRects(clip, GetHitRect()), surface->GetRect());
        if (GFX::IsRectEmpty(area))
            return;
        // A negative alpha is drawn as fully opaque.
        const float alpha = m_alpha.GetCurrentAlpha() < 0.0f ? 1.0f : m_alpha.GetCurrentAlpha();
        const bool opaque = alpha >= 1.0f;
        GFX::AbstractVectorCFuncsImpl& routine =
            GFX::GetRasterOp(opaque ? GFX::TRasterOpKind::Copy : GFX::TRasterOpKind::BlendConstant);
        // The count is state of the shared routine, which other blitters use with other widths, so
        // each Draw sets it before its first row.
        routine.SetPixelCount(area.width);
        const auto* source = reinterpret_cast<const uint8_t*>(m_row.data());
        for (int32_t row = 0; row < area.height; ++row) {
            // Rows are a pitch apart and pixels 4 bytes wide: on a 200 pixel wide surface with
            // pitch 800, pixel (10, 10) starts at byte 8000 + 40 = 8040. The source needs no such
            // offset, since its row has one colour throughout.
            uint8_t* destination = surface->GetBits() + std::ptrdiff_t(area.origin.y + row) * surface->GetPitch() +
                                   std::ptrdiff_t(area.origin.x) * 4;
            // The blend weight is cut to a whole number, so alpha 0.5 gives 127.
            if (opaque)
                routine.Copy(source, destination);
            else
                routine.BlendConstant(source, destination, static_cast<uint8_t>(alpha * 255.0f));
        }
        // PresentDirty() goes by the marked tiles; without this the pixels would be drawn but not
        // reach the screen.
        surface->GetDirtyTileMap().MarkRect(area);
    }
    bool IsTransparent() const override { return m_alpha.GetCurrentAlpha() != 1.0f; }
    void SetSurface(GFX::TBlitSurface* /*surface*/) override {}
    bool IsAlphaFixed() const override { return !m_alpha.HasAlphaFader(); }
    void SetAlphaFader(std::unique_ptr<GFX::TTimeIntervalFactorizer> fader) override
    {
        m_alpha.InstallAlphaFader(std::move(fader));
    }
    void SetAlpha(float alpha) override { m_alpha.StoreTargetAlpha(alpha); }
    float GetAlpha() const override { return m_alpha.GetCurrentAlpha(); }
    const char* GetClassName() const override { return "TSolidBlitter"; }

    GFX::TTransparentObject& GetAlphaPart() { return m_alpha; }

    std::vector<GFX::TMyRect> draws;
    int updates = 0;

private:
    GFX::TMyPoint m_size;
    std::vector<uint32_t> m_row;
    GFX::TTransparentObject m_alpha;
    int* m_deletions;
};

// A memory surface with a root blit manager on it; the frame clock starts at 1000 ms.
class BlitterTreeFixture : public ::testing::Test
{
protected:
    static constexpr int32_t kWidth = 200;
    static constexpr int32_t kHeight = 150;

    void SetUp() override
    {
        InstallReferencePixelRoutines();
        GFX::SetReblitStrategy(nullptr);
        SetNow(m_now);
        // The surface comes first because the manager is handed a raw pointer to it.
        surface = std::make_unique<GFX::TMemoryBlitSurface>(kWidth, kHeight);
        root = std::make_unique<GFX::TBlitManager>(surface.get());
    }

    void TearDown() override
    {
        // The tree goes while its surface still exists; the obsolete list is emptied after that,
        // so that no blitter is carried into the next test.
        root.reset();
        GFX::TBlitter::DeleteObsoleteBlitters();
        GFX::SetReblitStrategy(nullptr);
    }

    // One frame tick as the game base runs it: delete the obsolete blitters, advance the tree to
    // the frame clock, redraw what changed and present it.
    bool Frame(int32_t stepMilliseconds = 20)
    {
        // Deleting comes first, so a blitter marked obsolete during this frame can still be
        // examined until the next call.
        GFX::TBlitter::DeleteObsoleteBlitters();
        m_now += stepMilliseconds;
        SetNow(m_now);
        // Makes GetPresentedRects() report this frame alone.
        surface->ForgetPresentedRects();
        root->AdvanceTo(GFX::TMyTime::Now(), false);
        root->Reblit();
        return surface->PresentDirty(0, 0);
    }

    TSolidBlitter* Solid(GFX::TCompositeBlitter* parent, int32_t depth, int32_t x, int32_t y, int32_t width,
                         int32_t height, uint32_t colour, int* deletions = nullptr)
    {
        // The caller gets a plain pointer it must not delete; it is valid until the tree or
        // DeleteObsoleteBlitters() deletes the blitter.
        return new TSolidBlitter(parent, depth, GFX::TMyPoint(x, y), GFX::TMyPoint(width, height), colour, false,
                                 deletions);
    }

    int32_t m_now = 1000;
    std::unique_ptr<GFX::TMemoryBlitSurface> surface;
    std::unique_ptr<GFX::TBlitManager> root;
};

} // namespace blittertest
