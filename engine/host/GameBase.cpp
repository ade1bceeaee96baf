#include "engine/host/GameBase.h"

#include "engine/host/ControlsReport.h"
#include "engine/host/FirstScreenSteps.h"
#include "engine/host/FramePacer.h"
#include "engine/host/MemoryUpkeep.h"
#include "engine/host/ProgramLanguage.h"
#include "engine/host/TempDataFolder.h"
#include "engine/selftests/EngineSelfTests.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/datafiles/Compressor.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/foundation/Translation.h"
#include "engine/host/TweakManager.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/FreeImageMessages.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/screenscript/ScreenFactory.h"
#include "platform/Environment.h"
#include "platform/wx/Locale.h"

namespace GFX {

namespace {
void SetFrameClockFromSdl()
{
    SetFrameClockFromTicks(SDL_GetTicks());
}

bool FolderExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The data folder: the override's, else "ui" beside the program's folder or inside it.
std::string ChooseDataPath()
{
    std::string path = platform::GetEnvironment("MARROWDALE_DATA_DIR");
    if (!path.empty()) {
        if (path.back() != '/')
            path += '/';
        return path;
    }
    if (FolderExists(GetInstallPath() + "../ui/"))
        return GetInstallPath() + "../ui/";
    return GetInstallPath() + "ui/";
}

std::string ChooseSoundFolder()
{
    const std::string install = GetInstallPath();
    if (FileExists(install + "../sound"))
        return install + "../sound/";
    if (FileExists(install + "sound"))
        return install + "sound/";
    return install + "../resources/sound/";
}

void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}
} // namespace

void TMenuStateManager::ChangeState(const std::shared_ptr<TAbstractState>& state)
{
    // The last request of a pass wins.
    m_pendingState = state;
    m_switchPending = true;
}

std::shared_ptr<TAbstractState> TMenuStateManager::TakePendingState()
{
    m_switchPending = false;
    return std::exchange(m_pendingState, nullptr);
}

void TMenuStateManager::ReleasePendingAndPrevious()
{
    m_switchPending = false;
    m_pendingState.reset();
    m_previousState.reset();
}

TGameBase::TGameBase(const std::string& settingsKeyPath)
{
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        m_desktopWidth = info->current_w;
        m_desktopHeight = info->current_h;
    }
    InstallFreeImageMessageHandler();
    SetFrameClockFromSdl();
    m_input.NoteInputTime();

    TProgramLanguage::SetUp();
    StartupTimeline::Mark("language");

    m_randomizer = std::make_unique<TRandomizer>();
    m_cipher = std::make_unique<TMSVCGlobalBlowFish>();
    m_compressor = std::make_unique<TGlobalCompressor>();
    m_settings = std::make_unique<TMyRegistrySettings>(settingsKeyPath);

    // Registered as the temporary-data folder from here until the settings store goes.
    m_tempDataFolder = std::make_unique<TTempDataFolder>(*m_settings);
    StartupTimeline::Mark("settings");

    m_dataPath = ChooseDataPath();
    m_memoryUpkeep = std::make_unique<TMemoryUpkeep>(platform::GetEnvironment("MARROWDALE_MEMORY_REPORT") == "1");

    m_mainLog = std::make_unique<TMainLogFile>(GetSaveDataPath(),
                                               TLogHeader{GetTranslatedGameName(), GetSystemInformationText()});
    m_settings->FlushPendingWarnings();
    for (const std::string& warning : GFX::TakeFolderWarnings())
        m_mainLog->WriteLine(warning);
    GFX::RefreshFatalErrorRoad();
    m_mainLog->WriteLine("Language Class Initialized. Locale ID: " + IntToString(platform::GetSystemLanguageNumber()));
    m_mainLog->WriteLine("Localization file: " + GFX::TranslateText("NO LOCALIZATION"));
    for (const std::string& problem : platform::TakeCatalogProblems())
        m_mainLog->WriteLine(problem);
    StartupTimeline::Mark("main log");

    m_resManager = std::make_unique<TResManager>();
    m_mainLog->WriteLine("ResManager Initialized");
    m_archiveContainer = std::make_unique<TResArchiveContainer>();
    m_resourceBuilder = std::make_unique<TResourceBuilder>(m_dataPath);
    // Long scripts keep the loading screen alive: a frame per percent of the progress bar, and the
    // pointer keeps moving with every element.
    m_resourceBuilder->SetFrameHooks(
        [this] {
            DoFrame(false, false, false);
            PumpEventsWithoutDispatch();
        },
        [this] {
            SetFrameClockFromTicks(SDL_GetTicks());
            if (m_screenSurface)
                m_screenSurface->UpdateCursor();
        });
    m_mainLog->WriteLine("Resource Builder Initialized");
    m_screenFactory = std::make_unique<TScreenFactory>(m_dataPath);

    m_stateManager = std::make_unique<TMenuStateManager>();

    m_tweakManager = std::make_unique<TTweakManager>(*this);

    // Every raster-operation kind first gets its own reference routines; the calibration then
    // puts in the set it measured (or remembered) as the fastest on this machine.
    m_pixelRoutines = std::make_unique<VectorCFuncsFactory>();
    m_pixelRoutines->InstallReferenceSets();
    m_firstScreenSteps.SetPixelRoutinesToMeasure(m_pixelRoutines->StartCalibration(*m_settings));
    StartupTimeline::Mark("pixel routines");

    MakeSignals();
    m_frameStatistics.Restart(TMyTime::Now());
    m_settings->Register("total_seconds_played_ever", "0");

    // The device opens, and the samples start decoding beside the game, once the first screen is
    // drawn: until then they would only hold it back.
    m_soundPlayer = std::make_unique<TSoundPlayer>(ChooseSoundFolder(), *m_settings, nullptr, nullptr,
                                                   TSoundPlayer::DeviceOpening::Deferred);
    m_mainLog->WriteLine("Sound System Initialized");
    StartupTimeline::Mark("sound");
    TService<IWidgetHost>::Register(*this);
}

TGameBase::~TGameBase()
{
    m_quitRequested = true;
    TService<IWidgetHost>::Withdraw(*this);
    LogLine("Shutting down");
    if (m_stateManager) {
        m_stateManager->ReleasePendingAndPrevious();
        m_stateManager.reset();
    }
    // States let go of their pictures in the blitter tree: they must all be gone before the tree is.
    GFX::CollectDeferredStates();
    // Every archive saves its index and closes its file before the resources go.
    m_archiveContainer.reset();
    m_screenFactory.reset();
    TBlitter::DeleteObsoleteBlitters();
    m_blitManager.reset();
    TBlitter::DeleteObsoleteBlitters();
    m_resourceBuilder.reset();
    m_resManager.reset();
    m_surfaceFactory.reset();
    m_screenSurface.reset();
    m_soundPlayer.reset();
    LogLine("Sound System Shut Down");
    // A fatal error during the rest of the shut-down must not ask a store that is gone.
    m_tempDataFolder.reset();
    // Saved here, where the result can be logged; the store's own save at its end then finds
    // nothing new to write.
    const bool settingsSaved = m_settings && m_settings->SaveAll();
    m_settings.reset();
    LogLine(settingsSaved ? "Settings Saved" : "Settings could not be saved");
    if (m_mainLog)
        m_mainLog->Flush();
    m_mainLog.reset();
    m_compressor.reset();
    m_cipher.reset();
    m_pixelRoutines.reset();
    m_randomizer.reset();
    platform::ShutDownLocale();
}

float TGameBase::BuildResources(const std::string& scriptName, bool forceRebuild, float scale,
                                TProgressBar* progressBar, bool skipAdvance)
{
    if (!skipAdvance && m_blitManager)
        m_blitManager->AdvanceTo(TMyTime::Now(), false);
    m_resourceBuilder->SetProgressBar(progressBar);
    const float used = m_resourceBuilder->LoadResourceScript(scriptName, forceRebuild, scale);
    if (used != 0.0f)
        EnableDrawing();
    return used;
}

TPerformanceLevel TGameBase::GetPerformanceLevel()
{
    return m_pixelRoutines->GetPerformanceLevel();
}

std::string TGameBase::GetTempDataPath()
{
    return m_settings->Get("tempdatapath");
}

void TGameBase::SetScreen(std::unique_ptr<TAbstractBlitSurfaceFactory> factory, std::unique_ptr<TBlitSurface> screen)
{
    m_surfaceFactory = std::move(factory);
    m_screenSurface = std::move(screen);
    m_blitManager = std::make_unique<TBlitManager>(m_screenSurface.get());
}

void TGameBase::DoFrame(bool fullRedraw, bool collectObsolete, bool skipPresent)
{
    const TNestingDepth::Scope nesting(m_nesting);
    m_lastFramePresented = false;

    if (collectObsolete) {
        TBlitter::DeleteObsoleteBlitters();
        GFX::CollectDeferredStates();
    }

    if (m_frameStatistics.AdvanceTo(TMyTime::Now()))
        RunStatisticsStep();
    SetFrameClockFromSdl();

    if (m_drawingEnabled) {
        bool presented = false;
        if (m_blitManager) {
            // Texts and pictures look their resources up by name; at rest they would not look again.
            if (m_resManager && m_resManager->GetNamesGeneration() != m_resourceNamesSeen) {
                m_resourceNamesSeen = m_resManager->GetNamesGeneration();
                m_blitManager->WakeSubtree();
            }
            m_blitManager->AdvanceTo(TMyTime::Now(), fullRedraw);
            if (m_resManager)
                m_resManager->StampTime();
            if (fullRedraw)
                FullReblit(*m_blitManager);
            else
                m_blitManager->Reblit();
            presented = !skipPresent && m_screenSurface->PresentDirty(0, 0);
        }
        m_lastFramePresented = presented;
        if (presented) {
            m_frameStatistics.CountPresentedFrame();
            m_firstScreenSteps.NoticePresentedFrame(
                {m_mainLog.get(), m_pixelRoutines.get(), m_settings.get(), m_soundPlayer.get()});
        } else {
            m_frameStatistics.CountIdleFrame();
        }
        m_frameSignal->Emit();
        if (m_blitManager && m_mainLog && WritesDeveloperLogLines())
            m_controlsLog.WriteWhenChanged(*m_blitManager, *m_mainLog);
    }

    if (!m_active)
        SleepMilliseconds(200);
}

void TGameBase::RunStatisticsStep()
{
    if (m_active) {
        const int64_t played = std::strtoll(m_settings->Get("total_seconds_played_ever").c_str(), nullptr, 10);
        m_settings->Set("total_seconds_played_ever", IntToString(played + 1, 10));
    }

    m_frameStatistics.BeginSecond();
    m_memoryUpkeep->RunStep(m_frameStatistics.GetSecondsCounted(),
                            {m_resManager.get(), m_resourceBuilder.get(), m_soundPlayer.get(), m_mainLog.get()});
    m_frameStatistics.EndSecond(m_mainLog.get());
    m_secondSignal->Emit();
}

bool TGameBase::RunFramesFor(int32_t milliseconds, bool pumpEvents)
{
    m_waitAborted = false;
    const TMyTime end = TMyTime::PlusMilliseconds(TMyTime::Now(), std::max(milliseconds, 0));
    for (;;) {
        if (!(TMyTime::Now() < end) || m_waitAborted)
            break;
        NoticeTermination();
        const int64_t passStart = SDL_GetTicks();
        DoFrame(false, false, false);
        // The game is to end: every wait of a running sequence ends after its frame.
        if (m_terminationWatch.WasSeen()) {
            m_waitAborted = true;
            if (pumpEvents)
                ProcessEvents();
            break;
        }
        if (pumpEvents)
            ProcessEvents();
        ServiceToolkit();
        // The rest of the frame period, never past the end (the frame clock counts SDL's ticks).
        const int64_t now = SDL_GetTicks();
        const int64_t wait =
            std::min(TFramePacer::WaitAfterPass(passStart, now, true, std::nullopt), end.ToMilliseconds() - now);
        if (wait <= 0 || m_waitAborted)
            continue;
        // Without the pump, input would stay queued and end every wait at once.
        if (pumpEvents)
            WaitForInput(wait);
        else
            SleepMilliseconds(wait);
    }
    const bool aborted = m_waitAborted;
    m_waitAborted = false;
    return !aborted;
}

void TGameBase::WaitForInput(int64_t milliseconds)
{
    SleepMilliseconds(milliseconds);
}

void TGameBase::SetActive(bool active)
{
    m_active = active;
    if (m_soundPlayer)
        m_soundPlayer->SetWindowActive(active);
    m_activationSignal->Emit(active);
}

void TGameBase::RunUnitTests()
{
    RunEngineSelfTests();
}

void TGameBase::Quit()
{
    m_quitRequested = true;
    // The menu states stand above the host: the game installs how the current one saves a running game.
    if (m_suspendedGameSaver)
        m_suspendedGameSaver();
}

void TGameBase::PumpEventsWithoutDispatch()
{
    const bool previous = m_input.IsSuppressed();
    m_input.SetSuppressed(true);
    ProcessEvents();
    m_input.SetSuppressed(previous);
    ServiceToolkit();
}

void TGameBase::ApplyPendingStateSwitch(TMenuStateManager& manager)
{
    if (!manager.HasPendingSwitch())
        return;
    m_ambiencePace = false;
    manager.SetPreviousState(manager.GetCurrentState());
    const std::shared_ptr<TAbstractState> next = manager.TakePendingState();
    // Input that arrived while the switch was pending belongs to the old state: drop it.
    PumpEventsWithoutDispatch();
    manager.THistoryStateManager::ChangeState(next);
}

bool TGameBase::ProcessKeyEvent(TKeyEvent& event)
{
    return m_input.RouteKey(event, m_blitManager.get(), m_soundPlayer.get());
}

} // namespace GFX
