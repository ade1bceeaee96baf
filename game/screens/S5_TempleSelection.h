#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/menus/SimpleMenuState.h"
#include "game/screens/StatueCalendar.h"
#include "game/screens/TempleAudio.h"
#include "game/screens/TempleMapRules.h"
#include "game/screens/TempleScreenElements.h"
#include "game/screens/TempleScreenPlaces.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TCompositeBlitter;
class TFontBlitter;
} // namespace GFX

namespace NoNo {

class TStatueController;

// The temple map between levels: fifteen temples in the jungle (ruined, current, renovated), the
// talking statue, the pedestal panel with the player's progress, a fern and now and then a biplane
// or a balloon. The entry mode says why the player came: a visit, the first visit, a completed
// temple to celebrate, or a lost level that offers the tutorial again.
class S5_TempleSelection : public GFX::TSimpleMenuState
{
public:
    static constexpr const char* kScreenName = "s5_tempelauswahlscreen";
    static constexpr const char* kAmbience = "jungle3.ogg";
    static constexpr const char* kGlowSound = "temple glowing3.ogg";

    // The map's and the statue's sounds go to the audio; the statue learns the date from the calendar.
    explicit S5_TempleSelection(int32_t entryMode, ITempleAudio& audio = SoundPlayerTempleAudio(),
                                IStatueCalendar& calendar = SystemStatueCalendar());
    ~S5_TempleSelection() override;

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void OnKeyDown(GFX::TKeyEvent& event) override;
    void ConnectCallbacks() override;
    void BuildScreen() override;
    void OnScreenBuilt() override;
    void OnLeave(bool& keepScreen) override;
    void OnEntered() override;

    void StartPlayerPanel();
    void OnPanelTick();
    void ShowCaptionLines(const std::string& first, const std::string& second, int32_t placement);
    void HideCaptionLines();
    // One caption line of the map with its top middle at the place (in pixels), kept between the
    // room's left and right (in pixels): a line too wide for it is broken in two.
    static GFX::TFontBlitter* CreateCaptionLine(GFX::TCompositeBlitter& screen, const std::string& text,
                                                const GFX::TMyPoint& at, int32_t left, int32_t right);
    void InitTempleCursor();
    void OnFailureChoice(const std::string& result, bool& closeWithFade);

    // The map's moving parts.
    void SetTempleState(int32_t temple, int32_t state, int32_t fadeMilliseconds);
    void StartTempleGlow();
    void StartRenovationSparkles(int32_t temple);
    void LaunchFlyingObject();
    void OnPlaneFlightEnded();
    void StartFern();

    int32_t GetEntryMode() const { return m_entryMode; }
    int32_t GetTempleState(int32_t temple) const { return m_templeStates[std::size_t(temple)]; }
    bool IsTempleClickEnabled() const { return m_templeClickEnabled; }
    int32_t GetPanelCounter() const { return m_panelCounter; }
    TStatueController* GetStatue() const { return m_statue.get(); }
    int32_t GetSmallGlowCount() const { return m_smallGlows; }
    // The elements of the screen built last; only while it has one.
    const TTempleScreenElements& GetElements() const { return *m_elements; }

    // The flights of this run.
    static int32_t GetFlyingObjectCounter();
    static int32_t GetBannerCaptionCounter();

private:
    void LeaveFor(const std::shared_ptr<TAbstractState>& next, bool forGood);
    // Play cannot start: the damaged level that stopped it is named, or the quest is not ready yet.
    void RefusePlay();
    void ShowNotYetOpen();
    void OpenFailureDialog();
    // The completed temple's celebration, led on by the frames.
    void Celebrate();
    void RenovateCompletedTemple();
    void OpenNextTemple();
    void PlaceTempleClick();
    const TProfileState& Profile() const;

    std::optional<TTempleScreenElements> m_elements;
    std::optional<TTempleScreenPlaces> m_places;
    std::array<int32_t, kTempleCount> m_templeStates{};
    bool m_templeClickEnabled = true;
    ITempleAudio* m_audio;
    IStatueCalendar* m_calendar;
    std::unique_ptr<TStatueController> m_statue;
    ITempleAudio::Channel m_ambienceChannel = ITempleAudio::kNoChannel;
    ITempleAudio::Channel m_planeChannel = ITempleAudio::kNoChannel;
    int32_t m_panelCounter = 0;
    int32_t m_entryMode = 0;
    int32_t m_smallGlows = 0;
    bool m_panelConnected = false;
    // "Try Again" after a lost level found nothing to start: said once the box has closed onto the map.
    bool m_refusePlayOnReturn = false;
    TTimedSteps m_celebration;
};

} // namespace NoNo
