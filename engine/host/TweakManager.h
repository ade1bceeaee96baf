#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/foundation/Singleton.h"

namespace GFX {

class TCompositeBlitter;
class TGameBase;

// Developer tuning of named integers while the game runs. The first request for a name puts a
// slider panel for it at the top left of the screen; from then on the request answers what the
// slider says, between default − range and default + range. The panels live in one composite at
// the front of the blitter tree and come back by themselves when a screen change removed them.
// Nothing shows until some code asks for a value. Main thread only.
class TTweakManager : public Singleton<TTweakManager>
{
public:
    class TTweakClient;

    static constexpr const char* kPanelScreen = "s499_paramtweaker";
    static constexpr const char* kPanelResource = "tweakslider-button.jpg";
    static constexpr const char* kPanelScript = "development-only.krc";
    static constexpr const char* kCompositeTag = "tweakcomposite";

    // Loads a resource script at a scale; the scale used, 0.0 on failure.
    using TResourceLoader = std::function<float(const std::string& scriptName, float scale)>;

    explicit TTweakManager(TGameBase& host);
    ~TTweakManager();

    TTweakManager(const TTweakManager&) = delete;
    TTweakManager& operator=(const TTweakManager&) = delete;

    // The current value of the named parameter; the first request creates its panel with the
    // default and the range.
    int GetValue(int defaultValue, const std::string& name, int range);

    // The composite that holds the panels, created at the front of the tree when there is none;
    // null while the host has no blitter tree.
    TCompositeBlitter* GetTweakComposite();
    // The same without creating one.
    TCompositeBlitter* FindTweakComposite() const;

    TGameBase& GetHost() const { return m_host; }
    // The panels' pictures come through the host's resource builder; tests put their own loader in.
    void SetResourceLoader(TResourceLoader loader) { m_loader = std::move(loader); }
    float LoadResources(const std::string& scriptName, float scale) const;
    float GetScreenScale() const;

    // Set once a panel could not be built; no panel is tried again, so a broken screen script
    // costs one message and not one per frame. The values keep working.
    bool ArePanelsUnavailable() const { return m_panelsUnavailable; }
    void SetPanelsUnavailable() { m_panelsUnavailable = true; }

    std::size_t GetClientCount() const { return m_clients.size(); }

private:
    TGameBase& m_host;
    TResourceLoader m_loader;
    bool m_panelsUnavailable = false;
    std::map<std::string, std::shared_ptr<TTweakClient>> m_clients;
};

} // namespace GFX
