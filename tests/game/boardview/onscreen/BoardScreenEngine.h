#pragma once

// The engine a board is laid out in on one screen, with the build's scripts: the graphics cache in a
// temporary folder (sharing what earlier tests of the program built) and a blitter tree to measure
// and draw under.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardVisuals.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace NoNo {

struct TScreenSize
{
    int32_t width;
    int32_t height;
    float scale;
};

class TScreenFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    explicit TScreenFactory(const TScreenSize& size) { SetScreenMode(size.width, size.height, size.scale); }
};

// Looks for the layout alone: fonts for the hints, no tiles.
class TLayoutVisuals : public TBoardVisuals
{
public:
    GFX::TBlitter* CreateFieldBlitter(TBoardField&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot) override
    {
        return nullptr;
    }
};

class TBoardScreenEngine
{
public:
    // folderName: the temporary folder's; the frame clock starts at startTicks.
    TBoardScreenEngine(const std::string& folderName, const TScreenSize& size, uint32_t startTicks)
        : folder(folderName), factory(size), surface(size.width, size.height), root(&surface)
    {
        GFX::SetFrameClockFromTicks(startTicks);
        parent = new GFX::TCompositeBlitter(&root, 100, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    }
    ~TBoardScreenEngine() { GFX::TBlitter::DeleteObsoleteBlitters(); }
    TBoardScreenEngine(const TBoardScreenEngine&) = delete;
    TBoardScreenEngine& operator=(const TBoardScreenEngine&) = delete;

    testsupport::TempFolder folder;
    testsupport::ScopedEnvironment cache{"XDG_CACHE_HOME", folder.Path() + "cache"};
    testsupport::TSharedGraphicsCache pictures{folder.Path() + "cache"};
    TScreenFactory factory;
    GFX::TResManager manager{uint64_t(2) << 30, uint64_t(1) << 30};
    GFX::TResArchiveContainer container;
    GFX::TResourceBuilder builder{MARROWDALE_GAME_DATA_DIR "/"};
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    // Owned by the blitter tree.
    GFX::TCompositeBlitter* parent = nullptr;
};

} // namespace NoNo
