/*
 * Keeps one adjustable number tied to a slider panel that may vanish when the screen changes.
 * GetValue looks for the panel by its tag, tries to rebuild it through CreatePanel when it is gone
 * and returns the current number either way. Slider moves come back through OnSliderChanged, which
 * computes the number and refreshes the label. The blitter tree owns the panel, so the client
 * relies on tags and on the slider's connection rather than on lasting pointers.
 */
#include "engine/host/TweakClient.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/StringUtils.h"
#include "engine/host/GameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/screenscript/TypedBlitterLookup.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/SliderBlitter.h"

namespace GFX {

namespace {
bool g_buildingPanel = false;

// Clears the flag however the build ends, so one failed load does not switch panels off for good.
class PanelBuildGuard
{
public:
    PanelBuildGuard() { g_buildingPanel = true; }
    ~PanelBuildGuard() { g_buildingPanel = false; }
    PanelBuildGuard(const PanelBuildGuard&) = delete;
    PanelBuildGuard& operator=(const PanelBuildGuard&) = delete;
};

constexpr int32_t kPanelDepth = 0;
constexpr int kSliderMiddle = TSliderBlitter::kMaximumValue / 2;
} // namespace

// With the check time set to now, a GetValue at the same time returns the default without looking
// for a panel.
TTweakManager::TTweakClient::TTweakClient(TTweakManager& manager, int defaultValue, int range, std::string name)
    : m_manager(manager), m_value(defaultValue), m_default(defaultValue), m_range(range), m_name(std::move(name)),
      m_lastCheck(TMyTime::Now())
{
}

TTweakManager::TTweakClient::~TTweakClient()
{
    // The handler captures this, and the slider can outlive the client.
    if (m_sliderConnection)
        m_sliderConnection->Disconnect();
    m_sliderConnection.reset();
    DisconnectAll(false);
}

bool TTweakManager::TTweakClient::IsBuildingPanel()
{
    return g_buildingPanel;
}

// Asks only the connection and never touches the slider itself, which may already be destroyed.
TSliderBlitter* TTweakManager::TTweakClient::GetSlider()
{
    if (m_slider != nullptr && !(m_sliderConnection && m_sliderConnection->IsConnected())) {
        // The slider went with its panel (or was never connected): the pointer is no longer safe.
        m_slider = nullptr;
        m_sliderConnection.reset();
    }
    return m_slider;
}

void TTweakManager::TTweakClient::ConnectSlider()
{
    if (m_sliderConnection)
        m_sliderConnection->Disconnect();
    m_sliderConnection = m_slider->ConnectValueChanged(
        this, [this](const TMyAnsiString& tag, int sliderValue) { OnSliderChanged(tag, sliderValue); });
}

void TTweakManager::TTweakClient::CreatePanel()
{
    if (g_buildingPanel || m_manager.ArePanelsUnavailable())
        return;
    const PanelBuildGuard guard;

    TResManager* resources = TResManager::GetSingleton();
    if (resources != nullptr && !resources->HasResource(kPanelResource)) {
        // A result of 0.0 means failure; the panel is then still tried.
        if (m_manager.LoadResources(kPanelScript, m_manager.GetScreenScale()) != 0.0f)
            m_manager.GetHost().EnableDrawing();
    }

    TCompositeBlitter* container = m_manager.GetTweakComposite();
    TScreenFactory* screens = TScreenFactory::GetSingleton();
    if (container == nullptr || screens == nullptr)
        return;
    // The container's height is where the next panel goes, so it is brought up to date first: at
    // 80 high, the new panel stands at y 80.
    container->AdvanceTo(TMyTime::Now(), false);
    const int32_t y = container->GetCurrentRect().height;

    // A script error has been shown to the developer already; the value still answers.
    TCompositeBlitter* panel = screens->CreateScreen(kPanelScreen, *container, kPanelDepth);
    if (panel == nullptr) {
        m_manager.SetPanelsUnavailable();
        return;
    }
    panel->AddMotor(std::make_unique<TStandingMotor>(TMyPoint(0, y)));
    panel->SetTag(GetPanelTag());

    m_slider = &GetTypedBlitter<TSliderBlitter>(*panel, "slider", kPanelScreen);
    ConnectSlider();
    // A rebuilt panel starts in the middle; the value stays until the slider moves.
    m_slider->SetValue(kSliderMiddle, false);

    // The panels sit in one container, so the label gets a tag of its own by which UpdateLabel
    // finds it.
    GetTypedBlitter<TFontBlitter>(*panel, "paraminfo", kPanelScreen).SetTag(GetLabelTag());
    UpdateLabel();
}

void TTweakManager::TTweakClient::OnSliderChanged(const std::string& /*tag*/, int sliderValue)
{
    // Wide arithmetic: a large range must not overflow on the way.
    const int64_t offset = int64_t(sliderValue) * int64_t(m_range) * 2 / TSliderBlitter::kMaximumValue;
    // With default 50, range 20 and the slider at 750, the offset is 30 and the value 50 + 30 - 20
    // = 60.
    const int64_t value = int64_t(m_default) + offset - int64_t(m_range);
    m_value = int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    UpdateLabel();
}

void TTweakManager::TTweakClient::UpdateLabel()
{
    // Find rather than Get, so updating a label never creates the container.
    TCompositeBlitter* container = m_manager.FindTweakComposite();
    if (container == nullptr)
        return;
    if (auto* label = dynamic_cast<TFontBlitter*>(container->FindByTag(GetLabelTag())))
        label->SetText(m_name + " " + IntToString(m_value));
}

int TTweakManager::TTweakClient::GetValue()
{
    const TMyTime now = TMyTime::Now();
    if (m_lastCheck == now)
        return m_value;
    // Stamped before the panel work, so a request that arrives during it at the same time returns
    // at once.
    m_lastCheck = now;

    TBlitManager* root = m_manager.GetHost().GetBlitManager();
    if (root == nullptr)
        return m_value;
    if (auto* panel = dynamic_cast<TCompositeBlitter*>(root->FindByTag(GetPanelTag()))) {
        // The panel is up; listen to its slider again when the connection was lost.
        if (GetSlider() == nullptr) {
            if (auto* slider = FindTypedBlitter<TSliderBlitter>(*panel, "slider", kPanelScreen)) {
                m_slider = slider;
                ConnectSlider();
            }
        }
        return m_value;
    }
    // Called for its side effect: it drops the pointer and connection of a slider that went with
    // its panel.
    GetSlider();
    CreatePanel();
    return m_value;
}

} // namespace GFX
