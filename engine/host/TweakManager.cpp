#include "engine/host/TweakManager.h"

#include "engine/animation/StandingMotor.h"
#include "engine/host/GameBase.h"
#include "engine/host/TweakClient.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"

namespace GFX {

namespace {
// In front of every screen.
constexpr int32_t kCompositeDepth = 0;
} // namespace

TTweakManager::TTweakManager(TGameBase& host) : m_host(host) {}

// The panels belong to the blitter tree; the clients only cut their connections.
TTweakManager::~TTweakManager() = default;

int TTweakManager::GetValue(int defaultValue, const std::string& name, int range)
{
    const auto found = m_clients.find(name);
    if (found != m_clients.end()) {
        // Held for the call: a rebuilt panel may run frames that ask again.
        const std::shared_ptr<TTweakClient> client = found->second;
        return client->GetValue();
    }
    // Registered before its panel is built, so a request for the same name from a frame that
    // loading runs finds this client instead of making a second one.
    const auto client = std::make_shared<TTweakClient>(*this, defaultValue, range, name);
    m_clients.emplace(name, client);
    client->CreatePanel();
    return client->GetValue();
}

TCompositeBlitter* TTweakManager::FindTweakComposite() const
{
    TBlitManager* root = m_host.GetBlitManager();
    return root == nullptr ? nullptr : dynamic_cast<TCompositeBlitter*>(root->FindByTag(kCompositeTag));
}

TCompositeBlitter* TTweakManager::GetTweakComposite()
{
    TBlitManager* root = m_host.GetBlitManager();
    if (root == nullptr)
        return nullptr;
    if (TCompositeBlitter* existing = FindTweakComposite())
        return existing;
    auto* composite =
        new TCompositeBlitter(root, kCompositeDepth, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), true);
    composite->SetTag(kCompositeTag);
    return composite;
}

float TTweakManager::LoadResources(const std::string& scriptName, float scale) const
{
    if (m_loader)
        return m_loader(scriptName, scale);
    // No progress bar: the builder must not keep one that may be gone by now.
    return m_host.BuildResources(scriptName, false, scale, nullptr, true);
}

float TTweakManager::GetScreenScale() const
{
    if (const TAbstractBlitSurfaceFactory* factory = m_host.GetSurfaceFactory())
        return factory->GetScaleFactor();
    if (const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton())
        return factory->GetScaleFactor();
    return 1.0f;
}

} // namespace GFX
