#pragma once

// Shared by the particle tests: a particle kind whose lifetime, rate and motion the test sets, a
// fixture with a resource manager holding its frames, a memory surface with a blit manager, the
// reference pixel routines and a seeded random table.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/Randomizer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/SimpleParticleLayer.h"
#include "engine/render/BlitMode.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/VectorCFuncs_NoVec.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace particletest {

// "spark" is an animation of eight 4 × 2 frames, "glow" a single 10 × 6 image.
inline constexpr char kTestFrames[] = "spark,glow";

// Settings of the test kind; the fixture resets them.
struct TTestKindSettings
{
    int32_t lifetime = 1000;
    float rate = 0.5f;
    GFX::TMyFloatPoint velocity;
    GFX::TMyFloatPoint acceleration;
    // Take the velocity from the emission's direction (thousandths of a pixel per ms per unit).
    bool velocityFromDirection = false;
    // Counts Init calls: how many particles started.
    int32_t inits = 0;
};

inline TTestKindSettings g_kind;

class TTestParticle : public GFX::TDIBParticle<kTestFrames>
{
public:
    void Init() override
    {
        ++g_kind.inits;
        const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
        m_position = emission.position;
        direction = emission.direction;
        m_velocity = g_kind.velocityFromDirection ? emission.direction : g_kind.velocity;
    }
    int32_t GetLifetimeMs() override { return g_kind.lifetime; }
    void Update(int32_t ms) override
    {
        m_velocity.x += g_kind.acceleration.x * static_cast<float>(ms);
        m_velocity.y += g_kind.acceleration.y * static_cast<float>(ms);
    }
    float GetEmissionRate() const override { return g_kind.rate; }
    std::string GetName() const override { return "TestSpark"; }

    GFX::TMyFloatPoint direction;
};

// A particle outside any layer, for the particle's own rules.
class TLoneParticle : public TTestParticle
{
public:
    void Init() override {}
};

constexpr int32_t kCapacity = 8;
using TTestLayer = GFX::TSimpleParticleLayer<TTestParticle, kCapacity>;
using TTestMultiLayer = GFX::TMultiEmitterParticleLayer<TTestParticle, kCapacity>;

// An animation whose frames are the images "<name>#<i>".
class TFrameAnimation : public GFX::TVisResource
{
public:
    explicit TFrameAnimation(int32_t frames) : m_frames(frames) {}
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return m_frames; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }

private:
    int32_t m_frames;
};

// The reference routines, counting the scratch clears and the rows of light added.
class TCountingRoutines : public GFX::VectorCFuncs_NoVec
{
public:
    using Base = GFX::VectorCFuncs_NoVec;

    TCountingRoutines(const uint8_t* clampTable, const uint8_t* attenuationTable) : Base(clampTable, attenuationTable)
    {
    }

    void Fill(uint8_t value, uint8_t* destination) override
    {
        ++fills;
        Base::Fill(value, destination);
    }
    void AddLight(const uint8_t* source, uint8_t* destination) override
    {
        ++lightRows;
        Base::AddLight(source, destination);
    }

    int fills = 0;
    int lightRows = 0;
};

class ParticleFixture : public blittertest::BlitterTreeFixture
{
protected:
    static constexpr uint64_t kMB = 1048576;
    static constexpr uint32_t kSparkColour = 0xFF402010;
    static constexpr uint32_t kGlowColour = 0xFF000030;

    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        g_kind = TTestKindSettings();
        static const GFX::TPixelLookupTables tables;
        auto fill = std::make_unique<TCountingRoutines>(tables.clamp.data(), tables.attenuation.data());
        auto light = std::make_unique<TCountingRoutines>(tables.clamp.data(), tables.attenuation.data());
        fillRoutines = fill.get();
        lightRoutines = light.get();
        GFX::SetRasterOp(GFX::TRasterOpKind::Fill, std::move(fill));
        GFX::SetRasterOp(GFX::TRasterOpKind::AddLight, std::move(light));
        manager.InsertResource("spark", std::make_unique<TFrameAnimation>(8), false);
        for (int32_t i = 0; i < 8; ++i)
            AddImage("spark#" + std::to_string(i), 4, 2, kSparkColour);
        AddImage("glow", 10, 6, kGlowColour);
    }

    void TearDown() override
    {
        BlitterTreeFixture::TearDown();
        blittertest::InstallReferencePixelRoutines();
    }

    // An additive image of one colour.
    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        image->SetBlitMode(GFX::TBlitMode::Additive);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }

    // The next number the random table will give.
    int32_t PeekRandom(int32_t ahead = 1) const
    {
        const int32_t size = randomizer.GetSize();
        return randomizer.GetItems()[std::size_t((randomizer.GetIndex() + ahead) % size)];
    }

    GFX::TParticleBlitter* Blitter(int32_t x, int32_t y)
    {
        return new GFX::TParticleBlitter(root.get(), 5, blittertest::StandAt(x, y));
    }

    GFX::TResManager manager{256 * kMB, 200 * kMB};
    GFX::TRandomizer randomizer{7};
    TCountingRoutines* fillRoutines = nullptr;
    TCountingRoutines* lightRoutines = nullptr;
};

} // namespace particletest
