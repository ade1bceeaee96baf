#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/StateManager.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/ControlsReport.h"
#include "engine/host/FirstScreenSteps.h"
#include "engine/host/FrameRequest.h"
#include "engine/host/FrameStatistics.h"
#include "engine/host/InputRouter.h"
#include "engine/host/NestingDepth.h"
#include "engine/host/TerminationWatch.h"
#include "engine/widgets/WidgetHost.h"

class TMainLogFile;
class TMSVCGlobalBlowFish;
class TMyRegistrySettings;
class TSoundPlayer;

namespace GFX {

class TAbstractBlitSurfaceFactory;
class TBlitManager;
class TBlitSurface;
class TGlobalCompressor;
class TMemoryUpkeep;
class TProgressBar;
class TResArchiveContainer;
class TResourceBuilder;
class TScreenFactory;
class TTempDataFolder;
class TResManager;
class TTweakManager;
class TRandomizer;
class VectorCFuncsFactory;
enum class TPerformanceLevel;

// The game's one top-level state manager: a switch is only stored, and the main loop applies it
// between frames, so no state is replaced while its own handler runs.
class TMenuStateManager : public THistoryStateManager
{
public:
    void ChangeState(const std::shared_ptr<TAbstractState>& state) override;

    bool HasPendingSwitch() const { return m_switchPending; }
    std::shared_ptr<TAbstractState> TakePendingState();
    // Keeps the state that was current when the last switch was applied alive until the next one.
    void SetPreviousState(std::shared_ptr<TAbstractState> state) { m_previousState = std::move(state); }
    void ReleasePendingAndPrevious();

private:
    bool m_switchPending = false;
    std::shared_ptr<TAbstractState> m_pendingState;
    std::shared_ptr<TAbstractState> m_previousState;
};

// The engine host: creates every engine service in a fixed order, owns them, runs the frame tick
// and destroys them in a fixed order. The SDL host derives from it and adds the window and the
// event pump.
class TGameBase : public IWidgetHost
{
public:
    explicit TGameBase(const std::string& settingsKeyPath);
    ~TGameBase() override;

    TGameBase(const TGameBase&) = delete;
    TGameBase& operator=(const TGameBase&) = delete;

    // The host's event pump: one call empties the event queue.
    virtual void ProcessEvents() = 0;
    virtual void SetActive(bool active);
    // Waits until input arrives or the time has passed; the base only sleeps.
    virtual void WaitForInput(int64_t milliseconds);
    // Lets the window toolkit answer its own events (the single-instance link) in every loop that
    // draws frames, the loading screen's and the modal boxes' included; the base has none.
    virtual void ServiceToolkit() {}

    // One frame tick.
    void DoFrame(bool fullRedraw, bool collectObsolete, bool skipPresent) override;
    // Runs frame ticks, at most one a frame period, until the time has passed; false when a screen
    // aborted the wait. After a termination signal it runs one frame tick only, so that a sequence of
    // waits runs through at once.
    bool RunFramesFor(int32_t milliseconds, bool pumpEvents);
    // Every pump and every frame loop calls it (TerminationWatch.h).
    void NoticeTermination() { m_terminationWatch.Notice(m_quitRequested); }
    // Whether the last frame tick showed anything new on the screen.
    bool DidLastFramePresent() const { return m_lastFramePresented; }
    // Asks a resting main loop for a frame tick no later than the time (of the frame clock); the
    // earliest request since the last TakeRequestedFrame wins.
    void RequestFrameBy(const TMyTime& time) override { m_frameRequest.RequestBy(time); }
    std::optional<TMyTime> TakeRequestedFrame() { return m_frameRequest.Take(); }
    void AbortWait() { m_waitAborted = true; }
    // The engine's self-tests, for developers (a test program runs them); the game never does.
    virtual void RunUnitTests();

    // Asks the current screen to save a running game (see SetSuspendedGameSaver) and requests the end.
    void Quit();
    void SetSuspendedGameSaver(std::function<void()> saver) { m_suspendedGameSaver = std::move(saver); }
    bool IsQuitRequested() const { return m_quitRequested; }
    void PumpEventsWithoutDispatch();
    void ApplyPendingStateSwitch(TMenuStateManager& manager);

    void ProcessUserInteraction(TAbstractMouseEvent& event) { m_input.RouteMouse(event, m_blitManager.get()); }
    // False when the key completed the hidden word (HiddenWord.h).
    bool ProcessKeyEvent(TKeyEvent& event);
    void SetHiddenWord(std::string word, std::string sound)
    {
        m_input.GetHiddenWord().Set(std::move(word), std::move(sound));
    }

    // Loads a resource script through the graphics cache (built anew when it does not match),
    // moving the progress bar when one is given; the scale used, 0.0 when it failed. A success
    // switches drawing on.
    float BuildResources(const std::string& scriptName, bool forceRebuild, float scale, TProgressBar* progressBar,
                         bool skipAdvance);
    TResourceBuilder& GetResourceBuilder() { return *m_resourceBuilder; }

    std::string GetDataPath() const { return m_dataPath; }
    // The folder for temporary data, as the settings name it.
    std::string GetTempDataPath();

    std::shared_ptr<TConnection> ConnectKeyListener(TTrackableListener* listener,
                                                    std::function<void(TKeyEvent&)> handler, int keyKind);
    std::shared_ptr<TConnection> ConnectMouseListener(TTrackableListener* listener,
                                                      std::function<void(TAbstractMouseEvent&)> handler, int mouseKind);
    std::shared_ptr<TConnection> ConnectFrameListener(TTrackableListener* listener,
                                                      std::function<void()> handler) override;
    std::shared_ptr<TConnection> ConnectSecondListener(TTrackableListener* listener, std::function<void()> handler);
    std::shared_ptr<TConnection> ConnectActivationListener(TTrackableListener* listener,
                                                           std::function<void(bool)> handler);

    const std::shared_ptr<TSignal0>& GetFrameSignal() const { return m_frameSignal; }
    TMenuStateManager& GetStateManager() { return *m_stateManager; }
    TMyRegistrySettings& GetSettings() { return *m_settings; }
    TSoundPlayer* GetSoundPlayer() { return m_soundPlayer.get(); }
    // The root of the blitter tree and the screen it draws on; null until the host opened the screen.
    TBlitManager* GetBlitManager() const { return m_blitManager.get(); }
    TBlitSurface* GetScreenSurface() const { return m_screenSurface.get(); }
    TAbstractBlitSurfaceFactory* GetSurfaceFactory() const { return m_surfaceFactory.get(); }
    // The pixel-routine factory's performance level, measured on first use.
    TPerformanceLevel GetPerformanceLevel();

    bool IsActive() const { return m_active; }
    bool IsDrawingEnabled() const { return m_drawingEnabled; }
    void EnableDrawing() { m_drawingEnabled = true; }
    // What the input told so far: the mouse position, the time of the last input, the hidden word.
    const TInputRouter& GetInput() const { return m_input; }
    const TNestingDepth& GetNesting() const { return m_nesting; }
    // Set by a screen whose only movement is ambience, so the main loop may draw it at a slower pace
    // while the player leaves it alone (FramePacer.h); every screen switch clears it.
    void SetAmbiencePace(bool ambience) { m_ambiencePace = ambience; }
    bool IsAmbiencePace() const { return m_ambiencePace; }
    int32_t GetDesktopWidth() const { return m_desktopWidth; }
    int32_t GetDesktopHeight() const { return m_desktopHeight; }

protected:
    // Takes the surface factory and the screen surface the host opened, and puts the root of the
    // blitter tree on the screen.
    void SetScreen(std::unique_ptr<TAbstractBlitSurfaceFactory> factory, std::unique_ptr<TBlitSurface> screen);

    // One level more of the frame loops and event pumps, for as long as the scope lives.
    TNestingDepth::Scope EnterNesting() { return TNestingDepth::Scope(m_nesting); }

private:
    // The frame, second and activation signals, before anything connects to them.
    void MakeSignals();
    void RunStatisticsStep();

    std::string m_dataPath;
    // Declared next to the data path so that it goes last but one, after the signals.
    std::unique_ptr<TTweakManager> m_tweakManager;
    int32_t m_desktopWidth = 0;
    int32_t m_desktopHeight = 0;
    std::unique_ptr<TRandomizer> m_randomizer;
    std::unique_ptr<TMSVCGlobalBlowFish> m_cipher;
    std::unique_ptr<TGlobalCompressor> m_compressor;
    std::unique_ptr<TMyRegistrySettings> m_settings;
    std::unique_ptr<TTempDataFolder> m_tempDataFolder;
    std::unique_ptr<TMemoryUpkeep> m_memoryUpkeep;
    std::unique_ptr<TMainLogFile> m_mainLog;
    std::unique_ptr<TResManager> m_resManager;
    std::unique_ptr<TResArchiveContainer> m_archiveContainer;
    std::unique_ptr<TResourceBuilder> m_resourceBuilder;
    std::unique_ptr<TScreenFactory> m_screenFactory;
    std::unique_ptr<VectorCFuncsFactory> m_pixelRoutines;
    TFrameStatistics m_frameStatistics;
    TInputRouter m_input;
    std::shared_ptr<TSignal0> m_frameSignal;
    std::shared_ptr<TSignal0> m_secondSignal;
    std::shared_ptr<TSignal1<bool>> m_activationSignal;
    bool m_lastFramePresented = false;
    TFirstScreenSteps m_firstScreenSteps;
    TFrameRequest m_frameRequest;
    TControlsLog m_controlsLog;
    bool m_drawingEnabled = false;
    bool m_quitRequested = false;
    bool m_active = true;
    bool m_ambiencePace = false;
    bool m_waitAborted = false;
    TTerminationWatch m_terminationWatch{[this] { Quit(); }};
    TNestingDepth m_nesting;
    std::unique_ptr<TSoundPlayer> m_soundPlayer;
    std::unique_ptr<TAbstractBlitSurfaceFactory> m_surfaceFactory;
    std::unique_ptr<TBlitSurface> m_screenSurface;
    std::unique_ptr<TBlitManager> m_blitManager;
    std::unique_ptr<TMenuStateManager> m_stateManager;
    uint64_t m_resourceNamesSeen = 0;
    std::function<void()> m_suspendedGameSaver;
};

} // namespace GFX
