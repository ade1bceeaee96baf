#include "game/screens/TJungleScreenBase.h"

#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/LogFile.h"
#include "engine/host/GameBase.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/particles/Vulkanparticle.h"
#include "game/screens/CloudDriftTIF.h"
#include "game/screens/CloudLayerBlitter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

const TJungleScreenBase::TCloudLayer TJungleScreenBase::kCloudLayers[6] = {
    {"sky-front1", "front-clouds", 500, 0, 30000, false},    {"sky-front2", "front-clouds", 500, 0, 30000, true},
    {"sky-middle1", "middle-clouds", 499, 58, 60000, false}, {"sky-middle2", "middle-clouds", 499, 58, 60000, true},
    {"sky-back1", "back-clouds", 498, 132, 90000, false},    {"sky-back2", "back-clouds", 498, 132, 90000, true},
};

TJungleScreenBase::TJungleScreenBase(std::string screenName) : TSimpleMenuState(std::move(screenName)) {}

void TJungleScreenBase::StartAmbience()
{
    GFX::TGameBase* host = GetScreenHost();
    TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr;
    if (sound == nullptr)
        return;
    // One loop at a time: a jungle screen built again (or another one) takes over the loop that runs.
    sound->StopSample(kAmbience);
    const TSoundPlayer::Channel channel = sound->StartSample(kAmbience, 100, 0, true);
    if (!sound->SlideChannel(channel, kAmbienceVolume, -1, kAmbienceFadeMilliseconds))
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(std::string("Jungle ambience not playing: ") + kAmbience);
}

void TJungleScreenBase::BuildScreen()
{
    StartAmbience();
    TSimpleMenuState::BuildScreen();
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr || host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow)
        return;
    GFX::TCompositeBlitter* sky = GetCompositeBlitter("animatedsky");
    if (sky == nullptr || sky->GetSurface() == nullptr)
        return;
    AddVolcanoSmoke(*sky);
    AddClouds(*sky);
}

void TJungleScreenBase::AddVolcanoSmoke(GFX::TCompositeBlitter& sky)
{
    // Without the ash frames the sky simply stays without smoke.
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    if (resources == nullptr || !resources->HasResource(VulkanParticles_HANDLE)) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(std::string("No volcano smoke: the resource ") + VulkanParticles_HANDLE + " is missing");
        return;
    }
    auto* smoke = new GFX::TParticleBlitter(
        &sky, kSmokeDepth,
        std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(Scaled(kSmokeDesignX), Scaled(kSmokeDesignY))));
    auto layer = std::make_shared<VulkanparticleLayer>();
    layer->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(Scaled(kSmokeDesignLength), 0.0f, 0.0f));
    smoke->AddLayer(layer);
    // The ash rises about a pixel every three frames: it is drawn when it has moved one.
    smoke->SetPacedByPixel(true);
    // A plume of every age up to a particle's lifetime stands there when the screen is first drawn.
    GFX::PrewarmBlitter(*smoke);
    smoke->SetTag("vulkansmoke");
}

void TJungleScreenBase::AddClouds(GFX::TCompositeBlitter& sky)
{
    const int32_t width = sky.GetSurface()->GetWidth();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The pictures in front of the sky (the main menu's logo) hide much of the bands: the bands are
    // not drawn under them.
    std::shared_ptr<TSkyCovers> covers;
    if (GFX::TCompositeBlitter* screen = sky.GetParent())
        covers = std::make_shared<TSkyCovers>(*screen, sky);
    for (const TCloudLayer& layer : kCloudLayers) {
        const int32_t y = Scaled(layer.designY);
        const int32_t startX = layer.startsLeft ? -width : 0;
        auto motor = std::make_unique<GFX::TStraightMotor>(
            GFX::TMyPoint(startX, y), GFX::TMyPoint(startX + width, y),
            std::make_unique<TCloudDriftTIF>(now, GFX::TMyTime::PlusMilliseconds(now, layer.periodMilliseconds), 2,
                                             -1));
        auto* cloud =
            new TCloudLayerBlitter(&sky, layer.depth, std::move(motor),
                                   std::make_unique<GFX::TDummyBlitAnimator>(layer.image, now), GFX::THotspot::TopLeft);
        cloud->SetTag(layer.tag);
        cloud->SetCovers(covers);
    }
}

} // namespace NoNo
