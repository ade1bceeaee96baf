#include "engine/host/GameBase.h"

#include "engine/host/ControlsReport.h"
#include "engine/host/FramePacer.h"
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
std::string& LanguageOverride()
{
    static std::string language;
    return language;
}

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

void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

// The locale's catalogs; it stays registered after the game base, as texts are still looked up then.
class TLocaleTranslator final : public ITextTranslator
{
public:
    std::string Translate(const std::string& source) const override { return platform::TranslateWithLocale(source); }
};
TLocaleTranslator g_localeTranslator;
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

void TGameBase::SetLanguageOverride(const std::string& language)
{
    LanguageOverride() = language;
}

const std::string& TGameBase::GetLanguageOverride()
{
    return LanguageOverride();
}

TGameBase::TGameBase(const std::string& settingsKeyPath)
{
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        m_desktopWidth = info->current_w;
        m_desktopHeight = info->current_h;
    }
    InstallFreeImageMessageHandler();
    SetFrameClockFromSdl();
    m_lastInputTime = TMyTime::Now();

    SetUpLanguage();
    StartupTimeline::Mark("language");

    m_randomizer = std::make_unique<TRandomizer>();
    m_cipher = std::make_unique<TMSVCGlobalBlowFish>();
    m_compressor = std::make_unique<TGlobalCompressor>();
    m_settings = std::make_unique<TMyRegistrySettings>(settingsKeyPath);

    SetUpTempDataPath();
    StartupTimeline::Mark("settings");

    m_dataPath = ChooseDataPath();
    m_memoryReport = platform::GetEnvironment("MARROWDALE_MEMORY_REPORT") == "1";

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
    m_counters = FrameCounters();

    // Every raster-operation kind first gets its own reference routines; the calibration then
    // puts in the set it measured (or remembered) as the fastest on this machine.
    m_pixelRoutines = std::make_unique<VectorCFuncsFactory>();
    m_pixelRoutines->InstallReferenceSets();
    m_pixelRoutinesToMeasure = m_pixelRoutines->StartCalibration(*m_settings);
    StartupTimeline::Mark("pixel routines");

    MakeSignals();
    m_lastStatisticsTime = TMyTime::Now();
    RegisterSetting("total_seconds_played_ever", "0");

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
    GFX::TService<GFX::ITempDataPathProvider>::Withdraw(*this);
    GFX::RefreshFatalErrorRoad();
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

void TGameBase::SetUpLanguage()
{
    const std::string overrideFile = GetInstallPath() + "overridenlanguage";
    if (FileExists(overrideFile))
        SetLanguageOverride(LoadFileToString(overrideFile));
    std::string code = GFX::LanguageCodeFromOverride(GetLanguageOverride());
    if (code.empty())
        code = GFX::LanguageCodeFromLocaleName(platform::GetSystemLocaleName());
    platform::InitLocale(code);
    GFX::SetLanguageCode(code);
    GFX::TService<GFX::ITextTranslator>::Register(g_localeTranslator);
}

void TGameBase::SetUpTempDataPath()
{
    m_settings->Register("tempdatapath", GetAppDataPath());
    const std::string stored = m_settings->Get("tempdatapath");
    const std::string chosen = GFX::ChooseTempDataPath(stored);
    if (chosen != stored)
        m_settings->Set("tempdatapath", chosen);
    GFX::TService<GFX::ITempDataPathProvider>::Register(*this);
    GFX::RefreshFatalErrorRoad();
}

std::string TGameBase::ChooseSoundFolder() const
{
    const std::string install = GetInstallPath();
    if (FileExists(install + "../sound"))
        return install + "../sound/";
    if (FileExists(install + "sound"))
        return install + "sound/";
    return install + "../resources/sound/";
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

std::string TGameBase::CurrentTempDataPath() const
{
    return m_settings->Get("tempdatapath");
}

std::string TGameBase::GetTempDataPath()
{
    return ReadSetting("tempdatapath");
}

std::string TGameBase::ReadSetting(const std::string& name)
{
    return m_settings->Get(name);
}

void TGameBase::RegisterSetting(const std::string& name, const std::string& defaultValue)
{
    m_settings->Register(name, defaultValue);
}

void TGameBase::RegisterIntSetting(const std::string& name, int64_t value)
{
    m_settings->Register(name, IntToString(value, 10));
}

void TGameBase::SetIntSetting(const std::string& name, int64_t value)
{
    m_settings->Set(name, IntToString(value, 10));
}

void TGameBase::SetScreen(std::unique_ptr<TAbstractBlitSurfaceFactory> factory, std::unique_ptr<TBlitSurface> screen)
{
    m_surfaceFactory = std::move(factory);
    m_screenSurface = std::move(screen);
    m_blitManager = std::make_unique<TBlitManager>(m_screenSurface.get());
}

void TGameBase::DoFrame(bool fullRedraw, bool collectObsolete, bool skipPresent)
{
    const NestingScope nesting(*this);
    m_lastFramePresented = false;

    if (collectObsolete) {
        TBlitter::DeleteObsoleteBlitters();
        GFX::CollectDeferredStates();
    }

    const TMyTime clock = TMyTime::Now();
    m_statisticsAccumulatorMs += int64_t(clock.GetWhole() - m_lastStatisticsTime.GetWhole()) * 1000 -
                                 int64_t(m_lastStatisticsTime.GetAfterPoint()) + int64_t(clock.GetAfterPoint());
    if (m_statisticsAccumulatorMs > 1000) {
        RunStatisticsStep();
        m_statisticsAccumulatorMs %= 1000;
    }

    m_lastStatisticsTime = clock;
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
            ++m_counters.framesThisSecond;
            // The moment a player sees the game: tools/measure-idle.sh times the start by this line.
            ++m_counters.framesPresentedInTotal;
            if (!m_firstScreenDrawn && m_mainLog) {
                m_firstScreenDrawn = true;
                StartupTimeline::Mark("first screen");
                StartupTimeline::WriteToMainLog();
                m_mainLog->WriteLine("First screen drawn");
                // A first start drew it with the reference routines; the measured ones take over
                // from the next frame on.
                if (std::exchange(m_pixelRoutinesToMeasure, false) && m_pixelRoutines) {
                    m_pixelRoutines->Calibrate(*m_settings);
                    StartupTimeline::Mark("pixel routines measured");
                }
                if (m_soundPlayer) {
                    m_soundPlayer->OpenDevice();
                    StartupTimeline::Mark("sound device");
                }
            }
        } else {
            ++m_counters.idleFramesThisSecond;
        }
        m_frameSignal->Emit();
        if (m_blitManager && m_mainLog && WritesDeveloperLogLines()) {
            std::string controls = DescribeShownControls(*m_blitManager);
            if (controls != m_lastControlsLine) {
                m_mainLog->WriteLine(controls);
                m_lastControlsLine = std::move(controls);
            }
        }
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

    ++m_counters.secondsCounted;
    RunMemoryStep();
    if (m_counters.framesPresentedInTotal != 0) {
        if (m_counters.secondsCounted > 2 && m_counters.framesThisSecond > 0) {
            if (m_counters.secondsCounted % 10 == 0 && m_counters.secondsCounted <= 300) {
                const int64_t average =
                    int64_t(m_counters.framesPresentedInTotal / uint64_t(m_counters.secondsCounted - 2));
                LogLine("Frame Rate: " + IntToString(m_counters.framesThisSecond, 10) + " (" +
                        FloatToString(1000.0f / float(m_counters.framesThisSecond), 2) +
                        " ms per frame), avg frames: " + IntToString(average, 10) +
                        ", idle frames: " + IntToString(m_counters.idleFramesThisSecond, 10) + "\n");
                if (m_mainLog)
                    m_mainLog->Flush();
            }
        } else {
            m_counters.framesPresentedInTotal = 0;
        }
    }
    m_counters.framesThisSecond = 0;
    m_counters.idleFramesThisSecond = 0;
    m_secondSignal->Emit();
}

void TGameBase::RequestFrameBy(const TMyTime& time)
{
    if (!m_requestedFrame || time < *m_requestedFrame)
        m_requestedFrame = time;
}

std::optional<TMyTime> TGameBase::TakeRequestedFrame()
{
    return std::exchange(m_requestedFrame, std::nullopt);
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
        if (m_terminationSeen) {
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
    const bool previous = m_inputSuppressed;
    m_inputSuppressed = true;
    ProcessEvents();
    m_inputSuppressed = previous;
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

void TGameBase::ProcessUserInteraction(TAbstractMouseEvent& event)
{
    m_lastInputTime = TMyTime::Now();
    if (m_inputSuppressed)
        return;
    m_mousePosition = event.position;
    try {
        m_mouseSignals[std::clamp(event.kind, 0, kMouseEventKinds - 1)]->Emit(event);
        if (m_blitManager)
            m_blitManager->DispatchInteraction(event);
    } catch (const EventProcessingAbortException&) {
        // A widget took the event: nothing further back sees it.
    }
}

void TGameBase::SetHiddenWord(std::string word, std::string sound)
{
    m_hiddenWord = std::move(word);
    m_hiddenWordSound = std::move(sound);
    m_typedLetters.clear();
}

bool TGameBase::CheckHiddenWord(const TKeyEvent& event)
{
    if (m_hiddenWord.empty() || event.keyKind != KeyPressed || event.keyCode < 'a' || event.keyCode > 'z')
        return false;
    m_typedLetters += static_cast<char>(event.keyCode);
    if (m_typedLetters.size() > m_hiddenWord.size())
        m_typedLetters.erase(0, m_typedLetters.size() - m_hiddenWord.size());
    if (m_typedLetters != m_hiddenWord)
        return false;
    if (m_soundPlayer && !m_hiddenWordSound.empty())
        m_soundPlayer->PlaySample(m_hiddenWordSound, 100, 100, false);
    m_typedWordFound = true;
    m_typedLetters.clear();
    return true;
}

bool TGameBase::ProcessKeyEvent(TKeyEvent& event)
{
    m_lastInputTime = TMyTime::Now();
    // While an edit field holds the keyboard, what is typed is text for it alone: neither the
    // screen's key commands nor the hidden word see those keys. Return, Escape, the function and
    // arrow keys still reach the screen.
    const bool fieldHasKeyboard = m_blitManager && m_blitManager->IsKeyboardHeld();
    const bool typedForField = fieldHasKeyboard && (event.keyKind == CharacterTyped || IsTypedCharacter(event.keyCode));
    if (!typedForField && CheckHiddenWord(event))
        return false;
    if (m_inputSuppressed)
        return true;
    if (event.keyKind == CharacterTyped && m_blitManager)
        m_blitManager->EmitKeyEvent(event);
    if (typedForField)
        return true;
    m_keySignals[std::clamp(event.keyKind, 0, kKeyEventKinds - 1)]->Emit(event);
    return true;
}

} // namespace GFX
