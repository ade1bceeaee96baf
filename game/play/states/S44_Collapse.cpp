#include "game/play/states/S44_Collapse.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/NonoSolver.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/CollapseBanner.h"
#include "game/play/effects/GemFlight.h"
#include "game/play/rules/AbortedRunEntry.h"
#include "game/play/states/BoardAhead.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/StageChangeSequence.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S77_CollapseMenu.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

namespace {

// A run whose board could not be generated tells the player and goes back to the main menu, the
// way the collapse menu's own way out does; nothing of the board is shown.
void LeaveWithoutBoard(S44_Collapse& state)
{
    ShowMessageBox(TCollapsePlay::NoBoardText(), GFX::TranslateText("Marrowdale"),
                   GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
    bool resume = false;
    state.OnGameMenuResult("mr_quit_mainmenu_collapse", resume);
}

S41_Regular::TPlayMaker CollapseRulesMaker(bool bonus)
{
    return [bonus](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                   TLevelPlayOptions options) {
        return std::make_unique<TCollapsePlay>(std::move(board), profile, view, std::move(options), bonus);
    };
}

} // namespace

S44_Collapse::S44_Collapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : S44_Collapse(owner, std::move(board), resumed, false)
{
}

S44_Collapse::S44_Collapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, bool bonus)
    : S41_Regular(owner, std::move(board), resumed, CollapseRulesMaker(bonus)), m_playerRest(kBoardAheadRestMs),
      m_bonus(bonus), m_menuOpening(*this, GetCollapsePlay(), GetBoard()),
      m_runEnd(*this, GetCollapsePlay(), GetBoard(), bonus)
{
}

S44_Collapse::~S44_Collapse() = default;

void S44_Collapse::ConnectCallbacks()
{
    S41_Regular::ConnectCallbacks();
    AddTimer(kCollapseTimer, GFX::TMyTime::FromMilliseconds(100), false);
    m_playerRest.HoldUntil(GFX::TMyTime::Now());
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    AddConnection(host->ConnectFrameListener(this, [this] { AdvanceStageChange(); }));
    HoldRestOnTheMouse(m_playerRest);
}

void S44_Collapse::OnLeave(bool& keepScreen)
{
    S41_Regular::OnLeave(keepScreen);
    if (!keepScreen) {
        m_menuOpening.Stop();
        m_stageEnding.Stop();
    }
    if (m_stageChange && !keepScreen)
        m_stageChange->Detach();
    if (!keepScreen) {
        m_runEnd.Detach();
        // What was built of the next stage's pictures stays in the graphics cache; nothing more is.
        m_nextStageAhead.reset();
    }
}

bool S44_Collapse::IsStageChanging() const
{
    return m_stageEnding.IsRunning() || (m_stageChange && m_stageChange->IsRunning());
}

bool S44_Collapse::IsNewBoardWaiting() const
{
    return m_stageChange && m_stageChange->IsWaitingForPictures();
}

void S44_Collapse::AdvanceStageChange()
{
    // While the stage's last animations play, the player's hand is off the board: the next stage's
    // pictures go on a piece a frame, as the change goes on with them.
    if (m_stageEnding.IsRunning() && PrepareNextStage())
        if (GFX::TGameBase* host = GetScreenHost())
            host->RequestFrameBy(GFX::TMyTime::Now());
    if (m_stageChange && m_stageChange->Advance())
        FinishStageChange();
}

void S44_Collapse::FinishStageChange()
{
    // The new board has taken what was built ahead for it (or built the rest itself).
    m_nextStageAhead.reset();
    TCollapsePlay& play = GetCollapsePlay();
    if (!play.HasBoard()) {
        CheckRunEnd();
        return;
    }
    play.SetGameOver(false);
    play.ResumeClock();
}

void S44_Collapse::Pause()
{
    // The stage change holds the clock itself; the player may pause once the next board stands. The
    // menu on its way holds it already, and comes in a moment.
    if (IsStageChanging() || IsMenuOpening())
        return;
    S41_Regular::Pause();
}

void S44_Collapse::OnTimer(const GFX::TMyTime& time, int timerId)
{
    if (IsStageChanging())
        return;
    if (timerId == kCollapseTimer) {
        // A collapse playing out (the player waits on it to click on) puts the pieces off as his hand does.
        if (TBoardView(GetBoard()).IsPlaying())
            m_playerRest.HoldUntil(time);
        if (m_playerRest.HasRested(time))
            PrepareNextStage();
    }
    if (timerId == kCollapseTimer && !CheckRunEnd())
        CheckStageEnd();
    S41_Regular::OnTimer(time, timerId);
}

bool S44_Collapse::PrepareNextStage()
{
    return PrepareStage(GetCollapsePlay().GetStage() + 1);
}

bool S44_Collapse::PrepareStage(int32_t stage)
{
    // The stage draws its board at another field scale (the small fields): its pictures are built while
    // the stage before it is played, a script a tick, and on through the change to it, so that its board
    // takes them ready (the change's own frames stay smooth). Once its board is placed there is nothing
    // left to do.
    const float scale = TCollapseRules::FieldScale(stage);
    if (stage > GetStageCount() || scale == TCollapseRules::FieldScale(stage - 1) || GetScreen() == nullptr) {
        m_nextStageAhead.reset();
        return false;
    }
    if (!m_nextStageAhead)
        m_nextStageAhead = std::make_unique<TBoardAhead>(scale * GetScreenScale(), GetBoardKind());
    return m_nextStageAhead->Step(*GetScreen());
}

bool S44_Collapse::IsNextStagePrepared() const
{
    return m_nextStageAhead != nullptr && m_nextStageAhead->IsDone();
}

bool S44_Collapse::CheckStageEnd()
{
    TCollapsePlay& play = GetCollapsePlay();
    // Not inside frames that another handler runs: the stage ends once that handler has finished.
    if (IsStageChanging() || play.IsRunOver() || !play.IsStageGoalFull() || IsHandlerRunning())
        return false;
    DismissProfessor(false);
    play.SetGameOver(true);
    play.PauseClock();
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    // The stage's last animations play out first, on the frames.
    TBoard& board = GetBoard();
    m_stageEnding.Clear();
    m_stageEnding.WaitWhile([&board] { return TBoardView(board).HasRunningFieldAnimations(); }, kLastAnimationsMs)
        .Do([this] { FinishStage(); });
    m_stageEnding.Start();
    // Without a host no frames come: the stage ends at once.
    if (GetScreenHost() == nullptr)
        m_stageEnding.RunToEnd();
    return true;
}

void S44_Collapse::FinishStage()
{
    TCollapsePlay& play = GetCollapsePlay();
    const auto randomValue = uint32_t(DrawRandomNumber());
    const TCollapseRules::TStageEnd plan = TCollapseRules::PlanStageEnd(
        IsBonus(), play.GetStage(), GetBoard().GetHeight(), GetBoard().GetWidth(), randomValue);
    if (plan.runWon) {
        play.EndStage(randomValue);
        ShowEndTallies(GetWinText());
        return;
    }
    // The stage's words over the board while the old board sweeps away and the next, larger one comes
    // in: "Stage N Completed" with the extra time counting down, then "Stage N+1". The frames drive it.
    m_stageChange = std::make_unique<TStageChangeSequence>(*this, plan, randomValue);
    m_stageChange->Start();
    // Without a host no frames come: the next stage begins at once.
    if (GetScreenHost() == nullptr) {
        m_stageChange->RunToEnd();
        FinishStageChange();
    }
}

GFX::TBlitter* S44_Collapse::ShowStageBanner()
{
    // An arcade run started from its file alone belongs to no temple; the bonus run always names one.
    if (GetScreen() == nullptr || (!m_bonus && (GetOwner() == nullptr || !GetOwner()->GetLevel())))
        return nullptr;
    const TProfileState* profile = PlayerProfile();
    const int32_t temple = TCollapseRules::BannerTemple(m_bonus, profile != nullptr ? profile->levelsSolved : 0);
    std::string templeName;
    // A temple index without this temple: the banner shows its words alone.
    if (const TTempleIndex* temples = TempleIndex())
        if (const TTemple* found = temples->FindTemple(temple))
            templeName = found->name;
    return TCollapseBanner::Show(*GetScreen(), GetScreenScale(), templeName, TCollapseRules::BannerText(m_bonus));
}

void S44_Collapse::CreateBoard()
{
    if (!GetCollapsePlay().HasBoard())
        return;
    GFX::TCompositeBlitter* parent = BoardLayer();
    if (parent == nullptr)
        return;
    EnsureBoardLooks();
    TBoard& board = GetBoard();
    TBoardView(board).CreateVisuals(TCollapseRules::FieldScale(GetCollapsePlay().GetStage()) * GetScreenScale(),
                                    GetBoardKind());
    board.SetFadeCompletedHints(false);
    // The scale stays for the stages to come: the boards grow into the area instead of shrinking.
    TBoardView(board).ShowOnScreen(GetBoardArea(), parent, int32_t(uint32_t(DrawRandomNumber()) % 6),
                                   GetBoardDrawOptions());
}

TBoardDrawOptions S44_Collapse::GetBoardDrawOptions() const
{
    return {.colourSet = GetBoardKind(), .sample = true, .gaps = false, .keepScale = true};
}

std::shared_ptr<GFX::TModalSimpleMenuState> S44_Collapse::MakeGameMenu() const
{
    return std::make_shared<S77_CollapseMenu>();
}

void S44_Collapse::OpenGameMenu()
{
    if (GetManager() == nullptr || IsStageChanging() || IsMenuOpening() || m_boardAwayForMenu ||
        GetCollapsePlay().IsRunOver())
        return;
    m_menuOpening.Open();
}

void S44_Collapse::ShowGameMenu()
{
    if (GetManager() == nullptr)
        return;
    m_boardAwayForMenu = true;
    std::shared_ptr<GFX::TModalSimpleMenuState> menu = MakeGameMenu();
    menu->ConnectResultListener(
        this, [this](const TMyAnsiString& result, bool& resume) { OnGameMenuResult(std::string(result), resume); });
    GetManager()->ChangeState(menu);
}

void S44_Collapse::OnGameMenuResult(const std::string& result, bool& resume)
{
    if (result == "mr_abort_collapse") {
        // The table shows the run's own score when it earns a place, never another one.
        DisconnectAll(false);
        resume = false;
        TGameProgress* progress = GetProgress();
        const THighScore entry = progress == nullptr || m_bonus
                                     ? THighScore()
                                     : AbortedRunEntry(progress->GetPlayerName(), GetCollapsePlay().GetProgress().score,
                                                       GetCollapsePlay().GetStage(), progress->GetHighScores());
        if (GetOwner() != nullptr)
            GetOwner()->ChangeState(std::make_shared<S71_ArcadeHighscores>(entry));
        return;
    }
    S41_Regular::OnGameMenuResult(result, resume);
    // The board comes back the way it went, with the stage's gems, once the screen is built anew.
    if (resume)
        m_boardAwayForMenu = false;
}

void S44_Collapse::SaveSuspendedGame()
{
    // A run's boards are generated anew at every start: a stored board could never be continued.
}

void S44_Collapse::OnBoardSolved()
{
    // A collapse board is never finished like a quest level: a solved board ends the stage.
    CheckStageEnd();
}

void S44_Collapse::ShowGameOver(const std::string&)
{
    // The run's end shows its own text in the tallies.
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
}

bool S44_Collapse::CheckRunEnd()
{
    if (!GetCollapsePlay().HasBoard()) {
        if (m_runEnd.MarkTallied())
            return false;
        LeaveWithoutBoard(*this);
        return true;
    }
    const auto& end = GetCollapsePlay().GetRunEnd();
    if (!end || m_runEnd.IsTallied())
        return false;
    ShowEndTallies(end->text);
    return true;
}

void S44_Collapse::GemFound(TBoardField& field)
{
    S41_Regular::GemFound(field);
    m_playerRest.HoldUntil(GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), TGemFlight::kLandingMs));
}

void S44_Collapse::OnKey(GFX::TKeyEvent& event)
{
    m_playerRest.HoldUntil(GFX::TMyTime::Now());
    // The keys wait while the stage changes.
    if (IsStageChanging())
        return;
    TCollapsePlay& play = GetCollapsePlay();
    if (event.keyKind == 1) {
        const int32_t rows = GetBoard().GetHeight();
        const int32_t columns = GetBoard().GetWidth();
        switch (event.keyCode) {
        case 'u':
            play.QueueLine(true, rows - 3);
            play.ProcessCollapseQueue();
            return;
        case 'i':
            play.QueueLine(false, columns - 3);
            play.ProcessCollapseQueue();
            return;
        case 'o':
            play.QueueLine(true, rows - 3);
            play.QueueLine(false, columns - 3);
            play.ProcessCollapseQueue();
            return;
        case 'q':
            play.RaiseStage();
            play.AddScore(1000, nullptr);
            break;
        default:
            break;
        }
    }
    S41_Regular::OnKey(event);
}

void S44_Collapse::ShowEndTallies(const std::string& text)
{
    m_runEnd.Show(text);
}

void S44_Collapse::OnTallyClick(const GFX::TUserInteractionEvent& event, const std::string& command)
{
    m_runEnd.OnTallyClick(event, command);
}

GFX::TBlitter* S44_Collapse::RunClock() const
{
    return GetScreenElements().time;
}

void S44_Collapse::RunCommand(const GFX::TUserInteractionEvent& event, const std::string& command)
{
    S41_Regular::OnCommand(event, TMyAnsiString(command));
}

void S44_Collapse::LeaveAfterTallies()
{
    if (GetOwner() != nullptr)
        GetOwner()->ChangeState(std::make_shared<S71_ArcadeHighscores>(m_runEnd.GetHighScoreEntry()));
}

} // namespace NoNo
