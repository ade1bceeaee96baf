#pragma once

#include <memory>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/host/TweakManager.h"

namespace GFX {

class TConnection;
class TSliderBlitter;

// One tuned value and its panel: a slider and a label that reads the name and the value.
class TTweakManager::TTweakClient : public TTrackableListener
{
public:
    // The manager builds the panel once it has registered the client.
    TTweakClient(TTweakManager& manager, int defaultValue, int range, std::string name);
    ~TTweakClient() override;

    TTweakClient(const TTweakClient&) = delete;
    TTweakClient& operator=(const TTweakClient&) = delete;

    // The value; once per frame it makes sure the panel is still on the screen.
    int GetValue();

    // Builds the panel below the ones there are. Does nothing while another panel is being built:
    // loading the panels' pictures may run frames that ask for values.
    void CreatePanel();
    // v on the slider's 0 … 1000 scale: 0 gives default − range, 500 the default, 1000 default + range.
    void OnSliderChanged(const std::string& tag, int sliderValue);
    void UpdateLabel();

    const std::string& GetName() const { return m_name; }
    std::string GetPanelTag() const { return "tweakclient-" + m_name; }
    std::string GetLabelTag() const { return m_name + "label"; }
    // The panel's slider while it lives; null otherwise.
    TSliderBlitter* GetSlider();

    // True while some client builds its panel.
    static bool IsBuildingPanel();

private:
    void ConnectSlider();

    TTweakManager& m_manager;
    int m_value;
    int m_default;
    int m_range;
    std::string m_name;
    TMyTime m_lastCheck;
    std::shared_ptr<TConnection> m_sliderConnection;
    // Belongs to the blitter tree. Trusted only while the connection to its signal holds: the
    // slider's death cuts it.
    TSliderBlitter* m_slider = nullptr;
};

} // namespace GFX
