#include "game/play/states/S41_Regular.h"

#include <string>
#include <utility>

#include "engine/animation/LinearTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/TempleIndex.h"
#include "game/play/hud/ToolButtonsPresenter.h"
#include "game/play/rules/GameKeys.h"
#include "game/play/states/DeveloperCheats.h"
#include "game/play/states/DeveloperKeys.h"
#include "game/play/states/PlayerRest.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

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
    m_play = makePlay(m_board, PlayerProfile(), m_view, OptionsFor(owner, resumed));
    if (m_play->AllInfoComboWasSwitchedOff())
        ShowMessageBox("Cannot use all info combo together with ScorePerTrap==0. All info combo deactiavated.", "",
                       kMessageBoxOk);
}

S41_Regular::~S41_Regular() = default;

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
    m_entry.Prepare(*GetScreen(), GetScreenName(), GetScreenName() == kScreenName, m_returning);
}

void S41_Regular::ConnectSecondTicks()
{
    if (GFX::TGameBase* host = GetScreenHost())
        AddConnection(host->ConnectSecondListener(this, [this] { m_clock.OnSecond(); }));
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
    AddTimer(TRegularClock::kClockTimer, GFX::TMyTime::FromMilliseconds(200), true);
    m_decorations.Connect();
    AddConnection(host->ConnectFrameListener(this, [this] { StepDeferredScripts(*m_board, !m_play->IsGameOver()); }));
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
    // A fresh board's pictures that its sweep does not show are built a short step a frame from
    // its first frame on, through the sweep and after it; the board takes input when the sweep has
    // landed, whatever is still pending, and what a move is about to show is built at once. A
    // tutorial shows its board's gems at its own times, and the other modes build their boards
    // ahead their own way.
    DeferUnseenScripts(*m_board, m_board->GetGameMode() == gmS41_Regular && !m_play->GetOptions().tutorialRunning);
    CreateBoard();
    DeferUnseenScripts(*m_board, false);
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
    // A box over the level leaves the board as it is; a level left takes none of its pictures along.
    if (!keepScreen)
        DropDeferredScripts(*m_board);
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
        m_entry.Forget();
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
    return m_entry.ShowStageBanner(GetScreen());
}

// Input -------------------------------------------------------------------------------------------

void S41_Regular::OnKey(GFX::TKeyEvent& event)
{
    m_input.OnKey(event);
}

bool S41_Regular::PlayDeveloperKey(const TGameKey& key)
{
    // A developer key may show any of the board's pictures.
    if (key.action != TGameKeyAction::None)
        FinishDeferredScripts(*m_board);
    return TDeveloperCheats::Apply(*this, key) || TDeveloperKeys::Play(*this, key);
}

void S41_Regular::SkipLevels(int32_t levels)
{
    TDeveloperCheats::SkipLevels(*this, levels);
}

void S41_Regular::StopPlayerInput()
{
    // From here on the level ends: its tally and captions may show any of the board's pictures.
    FinishDeferredScripts(*m_board);
    DisconnectAll(false);
}

void S41_Regular::ConnectEachFrame(std::function<void()> onFrame)
{
    if (GFX::TGameBase* host = GetScreenHost())
        AddConnection(host->ConnectFrameListener(this, std::move(onFrame)));
}

void S41_Regular::HoldRestOnTheMouse(TPlayerRest& rest)
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    for (int kind : {GFX::MouseDown, GFX::MouseUp, GFX::MouseMove, GFX::MouseWheel})
        AddConnection(host->ConnectMouseListener(
            this, [&rest](GFX::TAbstractMouseEvent&) { rest.HoldUntil(GFX::TMyTime::Now()); }, kind));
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

void S41_Regular::OnTimer(const GFX::TMyTime&, int timerId)
{
    m_clock.OnTimer(timerId);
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
