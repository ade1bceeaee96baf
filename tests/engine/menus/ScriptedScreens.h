#pragma once

// The generated resource scripts and the screen script on a plain blitter tree of one scale: what
// the screen tests draw on. A fixture derives from it and loads the scripts it needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/screenscript/ScreenFactory.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace menutest {

class TScriptedScreens
{
protected:
    ~TScriptedScreens() { Release(); }

    // Everything made anew at the scale, with the reference pixel routines and the clock at m_now.
    void LoadScripts(const std::string& dataFolder, const std::vector<const char*>& scripts, float scale)
    {
        Release();
        blittertest::InstallReferencePixelRoutines();
        GFX::SetReblitStrategy(nullptr);
        blittertest::SetNow(m_now);
        surfaces = std::make_unique<TScaledSurfaceFactory>(scale);
        manager = std::make_unique<GFX::TResManager>(uint64_t(4) << 30, uint64_t(2) << 30);
        container = std::make_unique<GFX::TResArchiveContainer>();
        builder = std::make_unique<GFX::TResourceBuilder>(dataFolder);
        for (const char* script : scripts)
            ASSERT_FLOAT_EQ(builder->LoadResourceScript(script, false, scale), scale) << script;
        surface = std::make_unique<GFX::TMemoryBlitSurface>(surfaces->GetScreenWidth(), surfaces->GetScreenHeight());
        root = std::make_unique<GFX::TBlitManager>(surface.get());
        screens = std::make_unique<GFX::TScreenFactory>(dataFolder);
    }

    void Release()
    {
        screens.reset();
        root.reset();
        GFX::TBlitter::DeleteObsoleteBlitters();
        surface.reset();
        builder.reset();
        container.reset();
        manager.reset();
        surfaces.reset();
    }

    // One frame of 20 ms: advance and redraw.
    void Frame()
    {
        GFX::TBlitter::DeleteObsoleteBlitters();
        m_now += 20;
        blittertest::SetNow(m_now);
        root->AdvanceTo(GFX::TMyTime::Now(), false);
        root->Reblit();
    }

    std::unique_ptr<TScaledSurfaceFactory> surfaces;
    std::unique_ptr<GFX::TResManager> manager;
    std::unique_ptr<GFX::TResArchiveContainer> container;
    std::unique_ptr<GFX::TResourceBuilder> builder;
    std::unique_ptr<GFX::TMemoryBlitSurface> surface;
    std::unique_ptr<GFX::TBlitManager> root;
    std::unique_ptr<GFX::TScreenFactory> screens;
    int32_t m_now = 1000;
};

} // namespace menutest
