#include "game/app/NonoGameControl.h"

#include <algorithm>
#include <optional>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/foundation/StateFactory.h"
#include "engine/foundation/Translation.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/BlitImp.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/SDLBlitSurface.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/VisResource.h"
#include "game/app/GameIndexes.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/PlayerFiles.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S0_LoadingResources.h"
#include "game/screens/S110_ShutDownScreen.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/TJungleScreenBase.h"

namespace NoNo {
TNonoGameControl::TNonoGameControl(std::unique_ptr<GFX::TSDLGameBase> host,
                                   std::unique_ptr<GFX::TStateFactory> stateFactory)
    : m_host(std::move(host)), m_stateFactory(std::move(stateFactory))
{
    // Whatever an earlier game control's run left behind is forgotten.
    StartNewGameRun();
    const std::string dataFolder = m_host ? m_host->GetDataPath() : std::string();
    m_templeIndex = ReadTempleIndex(dataFolder);
    m_rankIndex = ReadRankIndex(dataFolder);
    // The shared copy of the profiles is a convenience: a folder that cannot be made for it (a file in
    // its place that cannot be set aside) leaves the game without one, never without a start.
    const std::optional<std::string> commonFolder = GFX::TryGetCommonDataPath();
    if (!commonFolder)
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("WARNING: the shared profile folder cannot be made; no shared copy is kept");
    m_progress = std::make_unique<TGameProgress>(this, TProfileStore(GetSaveDataPath(), commonFolder.value_or("")));
    m_progress->LoadProfiles();
    GFX::StartupTimeline::Mark("indexes and profiles");
    if (m_host)
        CheckSettingsCanBeSaved();
    if (m_host) {
        GFX::TSDLGameBase* host = m_host.get();
        host->SetSuspendedGameSaver([host] { GFX::SaveSuspendedGameOfCurrentState(*host); });
        // Typed anywhere, it opens the developer keys and menu entries.
        host->SetHiddenWord("plumtreegold", "appear2.ogg");
        // The cursors, at their own size on every screen. A script that cannot be built ends the
        // program inside the builder; a success switches drawing on.
        if (m_host->BuildResources("numerics.krc", false, 1.0f, nullptr, false) != 0.0f)
            m_host->EnableDrawing();
        GFX::StartupTimeline::Mark("cursors");
        // The welcome music plays from the main menu on; reading the module would hold back the
        // first screen, so it is read after the first frame, while the loading screen shows.
        m_musicLoader = host->ConnectFrameListener(this, [this] { LoadWelcomeMusic(); });
        m_noticeShower = host->ConnectFrameListener(this, [this] { ShowNextNotice(); });
    }
    if (!m_progress->GetPlayerName().empty())
        OpenPlayerLog();
    // Only a complete game control is reachable from the engine: a bad index file leaves the
    // constructor with an exception.
    GFX::TService<GFX::IGameControl>::Register(*this);
    GFX::TService<IGameStateLauncher>::Register(m_stateLauncher);
}

TNonoGameControl::~TNonoGameControl()
{
    // A quit has saved already, unless something changed since (the farewell screen, a last second).
    m_progress->SaveProfilesIfChanged();
    m_progress.reset();
    m_templeIndex.reset();
    m_rankIndex.reset();
    GFX::TService<IGameStateLauncher>::Withdraw(m_stateLauncher);
    GFX::TService<GFX::IGameControl>::Withdraw(*this);
    if (m_musicLoader)
        m_musicLoader->Disconnect();
    if (m_noticeShower)
        m_noticeShower->Disconnect();
    // The host takes down every engine service, the main log among them.
    m_host.reset();
    m_playerLog.reset();
    m_stateFactory.reset();
    DisconnectAll(false);
}

void TNonoGameControl::LoadWelcomeMusic()
{
    if (m_welcomeMusicLoaded || !m_host)
        return;
    m_welcomeMusicLoaded = true;
    if (TSoundPlayer* sound = m_host->GetSoundPlayer())
        sound->LoadMusic("welcome.mo3", 4, true);
    GFX::StartupTimeline::Mark("music");
}

void TNonoGameControl::StartFirstScreens()
{
    if (!m_host || !m_stateFactory)
        return;
    // The loading screen builds the resource scripts, then hands over to the first screen.
    std::shared_ptr<TAbstractState> first;
    if (!m_startScreen.empty()) {
        try {
            first = m_stateFactory->CreateState(m_startScreen);
        } catch (const TDamagedDataException&) {
            throw; // ends the game at its top
        } catch (const TGeneralException& refused) {
            // A screen that needs a player, asked for before there is one: the main menu asks for one.
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine("Start screen " + m_startScreen + " refused: " + refused.GetMessage());
        }
    }
    if (!first)
        first = std::make_shared<S3_MainMenu>();
    m_host->GetStateManager().Start(std::make_shared<S0_LoadingResources>(std::move(first)));
}

void TNonoGameControl::RequestQuit()
{
    if (m_quitRequested)
        return;
    // The progress is saved here, while the player can still be asked: when the save fails (the
    // first failure of the run or one more), the player decides, in a box shown at the next frame
    // (the request may come from inside another box). A second quit request meanwhile quits.
    if (!m_quitQuestionDue && !m_quitQuestionShown && m_progress && !m_progress->SaveProfiles() && m_host &&
        !m_host->IsQuitRequested() && m_host->GetStateManager().GetCurrentState() && CanShowScreens()) {
        m_quitQuestionDue = true;
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("Quit requested with unsaved progress; asking the player");
        return;
    }
    ProceedToQuit();
}

void TNonoGameControl::RequestTermination()
{
    // Nobody is there to answer the question about unsaved progress: the save is tried once more, and the
    // game ends either way. A running game is kept as the suspended game, as the game menu's quit keeps it.
    m_quitQuestionDue = false;
    if (m_progress && m_progress->HasUnsavedProgress())
        m_progress->SaveProfiles();
    if (m_host && !m_quitRequested)
        GFX::SaveSuspendedGameOfCurrentState(*m_host);
    ProceedToQuit();
}

void TNonoGameControl::ProceedToQuit()
{
    if (m_quitRequested)
        return;
    m_quitRequested = true;
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Quit requested");
    // The farewell picture ends the game; the profiles are saved when the game control goes. Without
    // a running state (or while the host is already going, or before the pictures are all painted)
    // the game ends at once.
    if (!m_host)
        return;
    if (m_host->GetStateManager().GetCurrentState() && !m_host->IsQuitRequested() && CanShowScreens()) {
        m_host->GetStateManager().ChangeState(std::make_shared<S110_ShutDownScreen>());
        return;
    }
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("No screen to say farewell on");
    m_host->Quit();
}

bool TNonoGameControl::CanShowScreens() const
{
    const auto* loading = dynamic_cast<const S0_LoadingResources*>(m_host->GetStateManager().GetCurrentState().get());
    return loading == nullptr || !loading->IsPainting();
}

void TNonoGameControl::AskBeforeQuittingUnsaved()
{
    const TPlayerNotice question = QuitWithUnsavedProgressQuestion(m_progress->GetUnsavedErrorNumber());
    auto box = std::make_shared<GFX::S503_ChoiceBox>(question.title, question.message, TryAgainChoice(),
                                                     QuitAnywayChoice(), true);
    // The box never closes back onto the screen below (which may be gone already): it stays until
    // the progress is saved or the player quits anyway, and the farewell screen follows it directly.
    box->ConnectResultListener(this, [this](const TMyAnsiString& result, bool& close) {
        close = false;
        if (std::string(result) == "mr_choice1" && m_progress->HasUnsavedProgress() && !m_progress->SaveProfiles())
            return;
        ProceedToQuit();
    });
    m_host->GetStateManager().ChangeState(box);
}

void TNonoGameControl::TellProgressNotSaved(int errorNumber)
{
    m_notices.push_back(ProgressNotSavedNotice(errorNumber));
}

void TNonoGameControl::TellProfilesRestoredFromBackup(const std::string& damagedFileKeptAs)
{
    // A working file that could not be moved aside (a folder in its place, or a file the system
    // refuses to read) is still where it was.
    if (m_progress && damagedFileKeptAs == m_progress->GetStore().WorkingPath())
        m_notices.push_back(ProfilesFromBackupNotice(damagedFileKeptAs));
    else
        m_notices.push_back(ProfilesRestoredNotice(damagedFileKeptAs));
}

void TNonoGameControl::TellProfilesUnreadable(const std::vector<std::string>& filesKeptAt)
{
    m_notices.push_back(ProfilesUnreadableNotice(filesKeptAt));
}

void TNonoGameControl::CheckSettingsCanBeSaved()
{
    // The settings are written when the game ends, too late to tell anyone; a save now finds out
    // whether that will work, while the player can still be told.
    TMyRegistrySettings& settings = m_host->GetSettings();
    if (settings.SaveAll())
        return;
    m_notices.push_back(SettingsNotSavedNotice(settings.GetFilePath(), settings.GetLastSaveErrorNumber()));
}

void TNonoGameControl::ShowNextNotice()
{
    if (!m_host || m_quitRequested || m_host->IsQuitRequested())
        return;
    GFX::TMenuStateManager& manager = m_host->GetStateManager();
    if (manager.HasPendingSwitch())
        return;
    if (m_quitQuestionDue) {
        if (dynamic_cast<GFX::TMenuStateBase*>(manager.GetCurrentState().get()) == nullptr) {
            ProceedToQuit();
            return;
        }
        m_quitQuestionDue = false;
        m_quitQuestionShown = true;
        AskBeforeQuittingUnsaved();
        return;
    }
    // At a first start the main menu asks for a name at once: what is told about the saved players
    // comes before that question, over it.
    const auto* newPlayer = dynamic_cast<const S4_AddNewPlayer*>(manager.GetCurrentState().get());
    const bool firstName = newPlayer != nullptr && !newPlayer->IsFromPlayerSelection();
    if (dynamic_cast<TJungleScreenBase*>(manager.GetCurrentState().get()) == nullptr && !firstName)
        return;
    // A damaged level that made the flow take another way (a tutorial that cannot start gives the
    // temple map) is told on the screen it led to.
    if (const std::string damaged = m_stateLauncher.TakeDamagedLevel(); !damaged.empty())
        m_notices.push_back({GFX::TranslateText("Damaged puzzle"), DamagedLevelMessage(damaged)});
    if (m_notices.empty())
        return;
    const TPlayerNotice notice = m_notices.front();
    m_notices.erase(m_notices.begin());
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Telling the player: " + notice.title);
    manager.ChangeState(std::make_shared<GFX::S500_MessageBox>(notice.title, notice.message,
                                                               GFX::S500_MessageBox::kLargeOkScreen, true));
}

void TNonoGameControl::SetMouseCursor(TCursorType type)
{
    m_cursorChoice = ChooseCursor(m_cursor, type);
    m_cursor = type;
    ShowCursor();
}

// The screen draws the cursor over its pixels wherever the pointer is; the painter draws the still
// image, or the frame of the transition that its ease-in-out function has reached by now (it then
// holds the last frame).
void TNonoGameControl::ShowCursor()
{
    auto* screen = m_host ? dynamic_cast<GFX::TSDLBlitSurface*>(m_host->GetScreenSurface()) : nullptr;
    if (screen == nullptr)
        return;
    std::shared_ptr<GFX::TTimeIntervalFactorizer> function;
    if (m_cursorChoice.transition)
        function.reset(new GFX::TEaseInOutTIF(m_cursorChoice.durationMs, 0, m_cursorChoice.repeatMode, 0));
    const std::string resource = m_cursorChoice.resource;
    screen->SetSoftwareCursor(
        [resource, function](GFX::TBlitSurface& target) {
            GFX::TResManager* resources = GFX::TResManager::GetSingleton();
            if (resources == nullptr)
                return;
            GFX::TVisResource& image = resources->GetResource(resource, true);
            int32_t frame = 0;
            if (function) {
                const int32_t last = std::max(image.GetFrameCount() - 1, 0);
                const long double factor = function->GetFactor(GFX::TMyTime::Now());
                frame = std::clamp(int32_t(factor * last + 0.5L), int32_t(0), last);
            }
            if (const std::shared_ptr<GFX::TBlitImp> imp = image.CreateBlitImp(target, frame))
                imp->Blit(GFX::TMyRect(0, 0, target.GetWidth(), target.GetHeight()), GFX::TMyPoint(0, 0), 1.0f);
        },
        GFX::TMyPoint(m_cursorChoice.width, m_cursorChoice.height),
        GFX::TMyPoint(m_cursorChoice.hotspotX, m_cursorChoice.hotspotY),
        m_cursorChoice.transition ? m_cursorChoice.durationMs : 0);
}

void TNonoGameControl::SetMouseCursorByName(const std::string& name)
{
    TCursorType type;
    if (CursorTypeFromName(name, type))
        SetMouseCursor(type);
}

std::string TNonoGameControl::GetPlayerName() const
{
    return m_progress ? m_progress->GetPlayerName() : std::string();
}

void TNonoGameControl::OpenPlayerLog()
{
    m_playerLog.reset();
    // The player's log never flushes each line: the flush marker is for following the main log.
    m_playerLog = std::make_unique<TLogFile>(GetSaveDataPath(), PlayerLogName(GetPlayerName()), true);
    // A log that could not be taken over is told where everything else is told; the game plays on.
    if (!m_playerLog->GetWarning().empty())
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(m_playerLog->GetWarning());
}

void TNonoGameControl::WritePlayerLog(const std::string& text)
{
    if (m_playerLog)
        m_playerLog->Log(text);
}

std::shared_ptr<GFX::TConnection> TNonoGameControl::ConnectSecondListener(GFX::TTrackableListener* listener,
                                                                          std::function<void()> handler)
{
    return m_host ? m_host->ConnectSecondListener(listener, std::move(handler)) : nullptr;
}

bool TNonoGameControl::IsWindowActive() const
{
    return m_host && m_host->IsActive();
}

GFX::TMyTime TNonoGameControl::GetLastInputTime() const
{
    return m_host ? m_host->GetInput().GetLastInputTime() : GFX::TMyTime();
}

} // namespace NoNo
