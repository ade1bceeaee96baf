#include "game/play/states/S41_Regular.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/animation/LinearTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/ReentryGuard.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/StageBanner.h"
#include "game/play/hud/ToolButtonsPresenter.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/states/DeveloperCheats.h"
#include "game/play/states/DeveloperKeys.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tally/TempleCarving.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr int32_t kClockTimer = 0;
constexpr int32_t kMessageBoxOk = 0;

TLevelPlayOptions OptionsFor(const S40_GameMain* owner, bool resumed)
{
    TLevelPlayOptions options;
    options.levelIndex = owner != nullptr && owner->GetLevel() ? owner->GetLevel()->index : -1;
    options.languageCode = GetLanguageCode();
    options.resumed = resumed;
    return options;
}

} // namespace

S41_Regular::S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : S41_Regular(
          owner, std::move(board), resumed,
          [](std::shared_ptr<TBoard> b, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options) {
              return std::make_unique<TLevelPlay>(std::move(b), profile, view, std::move(options));
          })
{
}

S41_Regular::S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, const TPlayMaker& makePlay,
                         const char* screenName)
    : TSimpleMenuState(screenName), m_owner(owner), m_board(std::move(board))
{
    // A play-test of the editor plays on a copy of the player: nothing of the real profile changes.
    if (IsEditorPlayTest()) {
        TProfileState* player = GetCurrentProfileState();
        m_testProfile =
            player != nullptr ? std::make_unique<TProfileState>(*player) : std::make_unique<TProfileState>();
    }
    m_play = makePlay(m_board, PlayerProfile(), m_view, OptionsFor(owner, resumed));
    if (m_play->AllInfoComboWasSwitchedOff())
        ShowMessageBox("Cannot use all info combo together with ScorePerTrap==0. All info combo deactiavated.", "",
                       kMessageBoxOk);
}

S41_Regular::~S41_Regular() = default;

TProfileState* S41_Regular::PlayerProfile() const
{
    return m_testProfile ? m_testProfile.get() : GetCurrentProfileState();
}

GFX::TCompositeBlitter* S41_Regular::BoardLayer() const
{
    return m_elements.jewels != nullptr ? m_elements.jewels : GetScreen();
}

GFX::TBlitter* S41_Regular::Find(const std::string& tag) const
{
    if (GetScreen() == nullptr)
        return nullptr;
    return const_cast<S41_Regular*>(this)->GetBlitter(tag, false, true);
}

// Screen ------------------------------------------------------------------------------------------

void S41_Regular::BuildScreen()
{
    TSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    TProfileState* profile = PlayerProfile();
    const int32_t cycle = profile != nullptr ? profile->cycle : 0;
    LookUpScreen(m_board->GetGameMode() == gmS41_Regular && cycle == 1);
    GFX::TGameBase* host = GetScreenHost();
    m_hud.PrepareEntry({.level = profile != nullptr ? profile->currentLevel : 0,
                        .developer = host != nullptr && host->WasTypedWordFound(),
                        .mouseButtonsAreTools = profile != nullptr && profile->rightMouseButtonOption != 0});
    UpdateGlueDisplay();
    // A tutorial chooses its own music.
    if (!m_play->GetOptions().tutorialRunning)
        StartLevelMusic(Music());

    // A fresh regular level gets less time in each later cycle of the quest.
    TCurrentLevelProgress& progress = m_play->GetProgress();
    TLevelSettings& settings = m_board->GetSettings();
    if (progress.secondsLeft == settings.TotalTime && m_board->GetGameMode() == gmS41_Regular) {
        settings.TotalTime /= (cycle + 1);
        progress.secondsLeft = settings.TotalTime;
    }
    m_view.TimeChanged(std::max(progress.secondsLeft, 0), 0);
    StartTimeLapse(settings.TotalTime);
    // A resumed level's picture catches up with the time already used.
    if (const int32_t used = settings.TotalTime - std::max(progress.secondsLeft, 0); used > 0)
        m_view.TimeLapseMoved(used, m_returning ? 1 : 3000);
    UpdateScoreDisplay();
    m_hud.ShowBoardSize(m_board->GetWidth(), m_board->GetHeight());
    // Back from a box over the level the hammer stays in hand; the owl's question went with the professor.
    m_play->SelectTool(m_returning && m_board->GetCurrentTool() == kToolHammer ? kToolHammer : kToolHand, true);
    // A gem already on the counter would keep the picture of the scale the board drawing replaces.
    CreateGemCounter(false);
    UpdateOwlDisplay();
    m_view.CountersChanged();
    if (host != nullptr)
        AddConnection(host->ConnectSecondListener(this, [this] { OnSecond(); }));
    if (m_owner != nullptr && m_owner->GetLevel())
        m_hud.ShowLevelNumber(m_owner->GetLevel()->index);
    TTempleCarving::Prepare(*GetScreen(), profile != nullptr ? profile->GetTempleOfLevel() : 0);
}

void S41_Regular::LookUpScreen(bool threePots)
{
    // The game screen must hold every element; the tutorial's own screen holds what it shows.
    const bool gameScreen = GetScreenName() == kScreenName;
    m_elements = TRegularScreenElements::Look(
        *GetScreen(), GetScreenName(),
        gameScreen ? TRegularScreenElements::TNeed::Every : TRegularScreenElements::TNeed::WhatIsThere, threePots);
    m_places = TGameScreenPlaces::Read();
    m_hud.Attach(&m_elements);
    m_time.Attach(&m_elements, m_places ? &*m_places : nullptr);
}

void S41_Regular::ConnectCallbacks()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    for (int kind : {GFX::MouseDown, GFX::MouseUp, GFX::MouseMove, GFX::MouseWheel})
        AddConnection(host->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent& event) { m_input.OnMouseEvent(event); }, kind));
    AddConnection(host->ConnectActivationListener(this, [this](bool active) { m_input.OnActivation(active); }));
    AddConnection(host->ConnectKeyListener(
        this, [this](GFX::TKeyEvent& event) { OnKey(event); }, 1));
    AddTimer(kClockTimer, GFX::TMyTime::FromMilliseconds(200), true);
    m_decorations.Connect();
}

void S41_Regular::OnEntered()
{
    // Back from a box over the level: nothing of the level's opening again, but what of it the box
    // came over.
    if (std::exchange(m_returning, false)) {
        m_menu.ReturnToBoard();
        m_opening.Resume();
        return;
    }
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    m_play->SetGameOver(true);
    m_banner = ShowStageBanner();
    CreateBoard();
    if (m_banner != nullptr)
        m_banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 1, 0));
    // A resumed game uncovers again, row by row, what the player had found.
    if (m_board->HasMarkedFields())
        TBoardView(*m_board).PlayMarkedFieldsUncovering();
    m_opening.PlayOn();
}

void S41_Regular::OnLeave(bool& keepScreen)
{
    TSimpleMenuState::OnLeave(keepScreen);
    m_returning = keepScreen;
    m_opening.Leave(keepScreen);
    if (!keepScreen)
        m_menu.Stop();
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    if (!keepScreen) {
        TBoardView(*m_board).RemoveAllVisuals();
        m_time.Forget();
        m_mishaps.Forget();
        // The screen goes with its elements.
        m_hud.Attach(nullptr);
        m_time.Attach(nullptr, nullptr);
        m_elements = {};
    }
    m_professor.Forget();
    m_banner = nullptr;
    if (!keepScreen)
        m_end.Detach();
}

GFX::TMyRect S41_Regular::GetBoardArea() const
{
    return QuestBoardArea();
}

GFX::TMyRect S41_Regular::QuestBoardArea()
{
    // Without the screen script there is no game screen to place a board on.
    const std::optional<TGameScreenPlaces> places = TGameScreenPlaces::Read();
    return places ? places->boardArea : GFX::TMyRect{};
}

GFX::TBlitter* S41_Regular::ShowStageBanner()
{
    if (m_owner == nullptr || !m_owner->GetLevel() || GetScreen() == nullptr || !m_places)
        return nullptr;
    TProfileState* profile = PlayerProfile();
    const int32_t solved = profile != nullptr ? profile->levelsSolved : 0;
    std::string templeName;
    if (const TTempleIndex* temples = TempleIndex(); temples != nullptr && profile != nullptr) {
        const int32_t temple = profile->GetTempleOfLevel();
        if (const TTemple* found = temples->FindTemple(temple))
            templeName = found->name;
        else
            // A temple index without this temple: the banner shows the stage alone.
            GFX::WriteMainLogLine("The stage banner has no temple name: the temple index has no temple " +
                                  std::to_string(temple));
    }
    return TStageBanner::Show(*GetScreen(), *m_places, templeName, GetStageNumber(solved));
}

// Input -------------------------------------------------------------------------------------------

void S41_Regular::OnKey(GFX::TKeyEvent& event)
{
    m_input.OnKey(event);
}

bool S41_Regular::PlayDeveloperKey(const TGameKey& key)
{
    return TDeveloperCheats::Apply(*this, key) || TDeveloperKeys::Play(*this, key);
}

void S41_Regular::SkipLevels(int32_t levels)
{
    TDeveloperCheats::SkipLevels(*this, levels);
}

void S41_Regular::ConnectEachFrame(std::function<void()> onFrame)
{
    if (GFX::TGameBase* host = GetScreenHost())
        AddConnection(host->ConnectFrameListener(this, std::move(onFrame)));
}

void S41_Regular::PlayAmbientAnimation()
{
    OnTimer(GFX::TMyTime::Now(), TScreenDecorations::kAmbientTimer);
}

void S41_Regular::OnCommand(const GFX::TUserInteractionEvent&, const TMyAnsiString& tag)
{
    const std::string command = tag;
    m_input.OnCommand(command);
}

// Clock and ends ----------------------------------------------------------------------------------

void S41_Regular::OnSecond()
{
    const GFX::TReentryGuard handler(m_handlerRunning);
    const bool outermost = handler.Entered();
    m_play->OnSecond(outermost);
    m_end.OnSecond(outermost);
}

void S41_Regular::OnTimer(const GFX::TMyTime&, int timerId)
{
    if (m_decorations.OnTimer(timerId))
        return;
    // The picture stands while the clock does (the professor, a menu, the level's end).
    m_time.SetPaused(m_play->IsClockPaused() || m_play->IsGameOver());
    // The board is going under the menu: nothing of play may start now.
    if (m_menu.IsOpening())
        return;
    // A tick that comes in frames another handler runs (the smashed gem's own effects among them)
    // starts no ending: that waits for the handler to finish.
    const GFX::TReentryGuard handler(m_handlerRunning);
    const bool inside = !handler.Entered();
    // A trap or the glue's flight still playing: the level ends once it has played out.
    const bool mishapPlaying = m_mishaps.IsPlaying();
    if (timerId != kClockTimer || m_end.OnClockTick(inside, mishapPlaying))
        return;
    // The guidance may be on its way in or out in the frames another handler runs.
    if (!inside)
        ReleaseFinishedGuidance();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const bool solved = m_board->IsSolved();
    m_play->ApplyDueAutoSolves(now);
    if (!solved || m_board->GetGameMode() != gmS41_Regular || inside || mishapPlaying)
        return;
    m_end.Finish();
}

// Pause and the in-game menu ----------------------------------------------------------------------

void S41_Regular::Pause()
{
    m_menu.Pause();
}

void S41_Regular::OpenGameMenu()
{
    m_menu.Open();
}

void S41_Regular::OnGameMenuResult(const std::string& result, bool& resume)
{
    m_menu.OnResult(result, resume);
}

// What the rules report ---------------------------------------------------------------------------

void S41_Regular::PlaySound(const std::string& name)
{
    PlayScreenSample(name);
}

// The professor guides the player through a line's fields and holds the rest of the board meanwhile; the
// automatic marks may finish those fields instead of a click, and then he leaves as after the last click.
void S41_Regular::ReleaseFinishedGuidance()
{
    if (!m_play->GetGuidedLine() || m_professor.IsLeaving() || !IsProfessorUp() || !m_play->IsGuidedLineDone())
        return;
    DismissProfessor(false);
}

void S41_Regular::PulseToolButton(GFX::TBlitter* button, const char* tag, GFX::TMyPoint TGameScreenPlaces::*fallback)
{
    if (GetScreen() != nullptr && m_places)
        TToolButtonsPresenter::Pulse(*GetScreen(), button, tag, (*m_places).*fallback);
}

void S41_Regular::TrapBroken(TBoardField& field)
{
    if (TBoardVisuals* visuals = m_boardLayer.GetLooks())
        visuals->BreakTile(field);
}

} // namespace NoNo
