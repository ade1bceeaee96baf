#include "game/play/S41_Regular.h"

#include <algorithm>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/SoundPlayer.h"
#include "engine/foundation/StateManager.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/BoardVisuals.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/ExplanationHighlights.h"
#include "game/play/GameKeys.h"
#include "game/play/HelpOffer.h"
#include "game/play/LineExplainer.h"
#include "game/play/PlayRules.h"
#include "game/play/S40_GameMain.h"
#include "game/play/SuspendedGame.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenBoardVisuals.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr int32_t kClockTimer = 0;
constexpr int32_t kGlowTimer = 4;
constexpr int32_t kAmbientTimer = 5;
constexpr int32_t kMessageBoxOk = 0;

TLevelPlayOptions OptionsFor(const S40_GameMain* owner, bool resumed)
{
    TLevelPlayOptions options;
    options.levelIndex = owner != nullptr && owner->GetLevel() ? owner->GetLevel()->index : -1;
    options.languageCode = GetLanguageCode();
    options.resumed = resumed;
    return options;
}

// A state by factory key when the factory can make it now, else null.
std::shared_ptr<TAbstractState> StateByKey(const std::string& key)
{
    if (!IsAvailableStartScreenKey(key))
        return nullptr;
    TNoNoStateFactory factory;
    return factory.CreateState(key);
}

} // namespace

S41_Regular::S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : S41_Regular(owner, std::move(board), resumed,
                  [](std::shared_ptr<TBoard> b, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options) {
                      return std::make_unique<TLevelPlay>(std::move(b), profile, view, std::move(options));
                  })
{
}

S41_Regular::S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, const TPlayMaker& makePlay,
                         const char* screenName)
    : TSimpleMenuState(screenName), m_owner(owner), m_board(std::move(board))
{
    m_play = makePlay(m_board, GetCurrentProfileState(), *this, OptionsFor(owner, resumed));
    if (m_play->AllInfoComboWasSwitchedOff())
        ShowMessageBox("Cannot use all info combo together with ScorePerTrap==0. All info combo deactiavated.", "",
                       kMessageBoxOk);
}

S41_Regular::~S41_Regular() = default;

GFX::TBlitter* S41_Regular::Find(const std::string& tag) const
{
    if (GetScreen() == nullptr)
        return nullptr;
    return const_cast<S41_Regular*>(this)->GetBlitter(tag, false, true);
}

void S41_Regular::RunFrames(int32_t milliseconds, bool pumpEvents)
{
    if (GFX::TGameBase* host = GetScreenHost())
        host->RunFramesFor(milliseconds, pumpEvents);
}

// Screen ------------------------------------------------------------------------------------------

void S41_Regular::BuildScreen()
{
    TSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    TProfileState* profile = GetCurrentProfileState();
    const int32_t level = profile != nullptr ? profile->currentLevel : 0;
    const int32_t cycle = profile != nullptr ? profile->cycle : 0;
    m_jewels = dynamic_cast<GFX::TCompositeBlitter*>(Find("jewels"));

    if (uint32_t(level) > 20)
        if (GFX::TBlitter* tip = Find("tooltip0"))
            tip->MarkObsolete();
    if (uint32_t(level) > 35)
        for (const char* tag : {"tooltip1", "tooltip2"})
            if (GFX::TBlitter* tip = Find(tag))
                tip->MarkObsolete();

    const bool threePots = m_board->GetGameMode() == 0 && cycle == 1;
    for (int32_t i = 0; i < 4; ++i) {
        const std::string index = std::to_string(i);
        if (GFX::TBlitter* unused = Find((threePots ? "glue4-" : "glue3-") + index))
            unused->MarkObsolete();
        if (GFX::TBlitter* used = Find((threePots ? "glue3-" : "glue4-") + index))
            used->SetTag("glue" + index);
    }
    GFX::TGameBase* host = GetScreenHost();
    const bool developer = host != nullptr && host->WasTypedWordFound();
    if (!developer)
        for (const char* tag : {"skip", "skip10", "jumptolevel", "levelcounter", "ratecounter", "mistakescounter"})
            if (GFX::TBlitter* element = Find(tag))
                element->Hide(0);
    if (profile == nullptr || profile->rightMouseButtonOption == 0)
        if (GFX::TBlitter* top = Find("slidertop"))
            top->Hide(0);
    UpdateGlueDisplay();

    // A fresh regular level gets less time in each later cycle of the quest.
    TCurrentLevelProgress& progress = m_play->GetProgress();
    TLevelSettings& settings = m_board->GetSettings();
    if (progress.secondsLeft == settings.TotalTime && m_board->GetGameMode() == 0) {
        settings.TotalTime /= (cycle + 1);
        progress.secondsLeft = settings.TotalTime;
    }
    TimeChanged(std::max(progress.secondsLeft, 0), 0);
    UpdateScoreDisplay();
    if (auto* dimensions = dynamic_cast<GFX::TFontBlitter*>(Find("leveldimensions")))
        dimensions->SetText(std::to_string(m_board->GetWidth()) + " x " + std::to_string(m_board->GetHeight()));
    m_play->SelectTool(kToolHand, true);
    UpdateOwlDisplay();
    CountersChanged();
    if (host != nullptr)
        AddConnection(host->ConnectSecondListener(this, [this] { OnSecond(); }));
    if (m_owner != nullptr && m_owner->GetLevel())
        if (auto* counter = dynamic_cast<GFX::TFontBlitter*>(Find("levelcounter")))
            counter->SetText(std::to_string(m_owner->GetLevel()->index));
}

void S41_Regular::ConnectCallbacks()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    for (int kind : {GFX::MouseDown, GFX::MouseUp, GFX::MouseMove, GFX::MouseWheel})
        AddConnection(host->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent& event) { OnMouseEvent(event); }, kind));
    AddConnection(host->ConnectActivationListener(this, [this](bool active) { OnActivation(active); }));
    AddConnection(host->ConnectKeyListener(this, [this](GFX::TKeyEvent& event) { OnKey(event); }, 1));
    AddTimer(kClockTimer, GFX::TMyTime::FromMilliseconds(200), true);
    const GFX::TPerformanceLevel performance = host->GetPerformanceLevel();
    if (performance != GFX::TPerformanceLevel::Slow)
        AddTimer(kAmbientTimer, GFX::TMyTime::FromMilliseconds(9000 + DrawRandomNumber() % 6000), false);
    (void)kGlowTimer;
}

void S41_Regular::OnEntered()
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    m_play->SetGameOver(true);
    m_banner = ShowStageBanner();
    CreateBoard();
    if (m_banner != nullptr)
        m_banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 1, 0));
    m_play->ResumeClock();
    TProfileState* profile = GetCurrentProfileState();
    if (profile != nullptr && profile->currentLevel == 0 && !m_board->HasMarkedFields() &&
        m_board->GetGameMode() == 0) {
        ShowProfessorMessage(
            profile->cycle != 0
                ? GFX::TranslateText("Diesmal steht dir viel weniger Zeit zum L\xF6sen der R\xE4tsel zur Verf\xFCgung!")
                : GFX::TranslateText("Ich glaube, Du kannst nun alleine weitermachen. Viel Gl\xFC"
                                     "ck bei der Schatzsuche!"),
            true, true);
        m_play->SetProfessorCountdown(10);
    }
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    m_play->SetGameOver(false);
}

void S41_Regular::OnLeave(bool& keepScreen)
{
    TSimpleMenuState::OnLeave(keepScreen);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    if (!keepScreen)
        m_board->RemoveAllVisuals();
    m_professorBubble = nullptr;
    m_banner = nullptr;
}

void S41_Regular::CreateBoard()
{
    GFX::TCompositeBlitter* parent = m_jewels != nullptr ? m_jewels : GetScreen();
    if (parent == nullptr)
        return;
    if (!m_visuals) {
        m_visuals = MakeScreenBoardVisuals("hand");
        m_visuals->SetTrapGlowDuration(2200);
        m_board->SetLooks(m_visuals);
    }
    const GFX::TMyRect area = GetBoardArea();
    m_board->ShowOnScreen(area, parent, DrawRandomNumber() % 6, false, GetBoardKind(), false, true);
}

GFX::TMyRect S41_Regular::GetBoardArea() const
{
    return GFX::TMyRect(Scaled(25), Scaled(45), Scaled(685), Scaled(640));
}

GFX::TBlitter* S41_Regular::ShowStageBanner()
{
    if (m_owner == nullptr || !m_owner->GetLevel() || GetScreen() == nullptr)
        return nullptr;
    TProfileState* profile = GetCurrentProfileState();
    const int32_t solved = profile != nullptr ? profile->levelsSolved : 0;
    const float scale = GetScreenScale();
    auto* banner = new GFX::TCompositeBlitter(GetScreen(), 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    std::string templeName;
    if (TTempleIndex* temples = TTempleIndex::GetSingleton(); temples != nullptr && profile != nullptr)
        try {
            templeName = temples->GetTempleName(profile->GetTempleOfLevel());
        } catch (const std::exception&) {
            templeName.clear();
        }
    try {
        auto* title = new GFX::TFontBlitter(banner, 1, "bigrio", templeName,
                                            std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{
                                                int32_t(386 * scale), int32_t(200 * scale)}),
                                            GFX::THotspot::TopMiddle);
        title->SetMaxWidth(int32_t(670 * scale));
        new GFX::TFontBlitter(banner, 1, "bigrio",
                              GFX::TranslateText("Stage") + " " + std::to_string(GetStageNumber(solved)),
                              std::make_unique<GFX::TStandingMotor>(
                                  GFX::TMyPoint{int32_t(386 * scale), int32_t(200 * scale) + int32_t(60 * scale)}),
                              GFX::THotspot::TopMiddle);
    } catch (const std::exception&) {
        banner->MarkObsolete();
        return nullptr;
    }
    banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 0, 0));
    return banner;
}

// Input -------------------------------------------------------------------------------------------

void S41_Regular::OnMouseEvent(GFX::TAbstractMouseEvent& event)
{
    const TPointerEvent pointer{event.position.x, event.position.y, event.left, event.right};
    switch (event.kind) {
    case GFX::MouseDown: m_play->OnMouseDown(pointer); break;
    case GFX::MouseMove: m_play->OnMouseMove(pointer); break;
    case GFX::MouseUp: m_play->OnMouseUp(); break;
    case GFX::MouseWheel: m_play->OnMouseWheel(); break;
    default: break;
    }
}

void S41_Regular::OnActivation(bool active)
{
    if (!active)
        Pause();
}

void S41_Regular::OnKey(GFX::TKeyEvent& event)
{
    GFX::TGameBase* host = GetScreenHost();
    TGameKeyContext context;
    context.developer = host != nullptr && host->WasTypedWordFound();
    context.gameMode = m_board->GetGameMode();
    context.tutorialRunning = m_play->GetOptions().tutorialRunning;
    context.frameDepth = host != nullptr ? host->GetNestingDepth() : 1;
    const TGameKey key = ClassifyGameKey(event.keyCode, context);
    TProfileState* profile = GetCurrentProfileState();
    switch (key.action) {
    case TGameKeyAction::OpenMenu: OpenGameMenu(); break;
    case TGameKeyAction::Pause: Pause(); break;
    case TGameKeyAction::TopRank:
        if (profile != nullptr)
            profile->rank = 29;
        break;
    case TGameKeyAction::AddScore: m_play->AddScore(key.value, nullptr); break;
    case TGameKeyAction::AutoMarkAllButOne: m_board->AutoMarkAllExceptOne(); break;
    case TGameKeyAction::TwoSecondsLeft: m_play->GetProgress().secondsLeft = key.value; break;
    case TGameKeyAction::ToggleAutoTool: m_play->SetDeveloperAutoTool(!m_play->GetDeveloperAutoTool()); break;
    case TGameKeyAction::JumpToLevel:
        if (profile != nullptr)
            if (auto* field = dynamic_cast<GFX::TEditBlitter*>(Find("jumptolevel"))) {
                const TTempleIndex* temples = TTempleIndex::GetSingleton();
                ApplyJumpToLevel(*profile, field->GetText(), temples != nullptr ? temples->GetLevelCount() : 0);
            }
        break;
    case TGameKeyAction::LateGameProfile:
        if (profile != nullptr) {
            profile->currentLevel = key.value;
            profile->levelsSolved = key.value;
            profile->templeReached = profile->GetTempleOfLevel() - 1;
            profile->totalScore = 1677345;
        }
        break;
    case TGameKeyAction::AddTime: m_play->RewindTime(2000, key.value); break;
    case TGameKeyAction::RunSunClock: m_play->FastForwardTime(key.value, 2000); break;
    case TGameKeyAction::ResumeClock: m_play->ResumeClock(); break;
    case TGameKeyAction::PauseClock: m_play->PauseClock(); break;
    default: break;
    }
}

void S41_Regular::OnCommand(const GFX::TUserInteractionEvent&, const TMyAnsiString& tag)
{
    const std::string command = tag;
    GFX::TGameBase* host = GetScreenHost();
    const int32_t depth = host != nullptr ? host->GetNestingDepth() : 1;
    if (command == "menu") {
        OpenGameMenu();
    } else if (command == "hintbutton" || command == "hammer" || command == "hand") {
        m_play->OnToolCommand(command);
    } else if (command == "hintclose0" || command == "hintclose1" || command == "hintclose2" ||
               command == "professorbutton") {
        DismissProfessor(false);
    } else if (command == "additionabort" || command == "additionabort-menu") {
        if (m_tallyState == 0) {
            m_tallyState = 1;
            if (GFX::TBlitter* menu = Find("additionabort-menu"))
                menu->SetTag("backtomainmenu");
            if (host != nullptr)
                host->AbortWait();
        } else if (m_tallyState == 1 || m_tallyState == 3) {
            if (host != nullptr)
                host->AbortWait();
            m_tallyState = 2;
            LeaveToNextScreen(false);
        }
    } else if (command == "backtomainmenu") {
        if (depth == 1 && m_owner != nullptr)
            if (auto menu = StateByKey("s3_mainmenu"))
                m_owner->ChangeState(menu);
    } else if (command == "skip" || command == "skip10") {
        if (TProfileState* profile = GetCurrentProfileState()) {
            const int32_t step = command == "skip" ? 1 : 10;
            profile->suspendedLevel = -1;
            profile->currentLevel += step;
            profile->levelsSolved += step;
            LeaveToNextScreen(false);
        }
    } else if (command == "restartsun") {
        m_play->RewindTime(1000, 100);
    } else if (command == "fforward-sun") {
        m_play->FastForwardTime(100, 1000);
    }
}

// Clock and ends ----------------------------------------------------------------------------------

void S41_Regular::OnSecond()
{
    GFX::TGameBase* host = GetScreenHost();
    m_play->OnSecond(host == nullptr || host->GetNestingDepth() <= 1);
    if (m_play->GetLevelEnd() == TLevelEnd::TimeOut && !m_endHandled) {
        m_endHandled = true;
        DisconnectAll(false);
        RunFrames(2500, false);
        LoseLevelScreens();
    }
}

void S41_Regular::OnTimer(const GFX::TMyTime&, int timerId)
{
    if (timerId == kAmbientTimer)
        return;
    if (timerId != kClockTimer || m_finishing)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const bool solved = m_board->IsSolved();
    m_play->ApplyDueAutoSolves(now);
    GFX::TGameBase* host = GetScreenHost();
    if (!solved || m_board->GetGameMode() != 0 || (host != nullptr && host->GetNestingDepth() > 1))
        return;
    m_finishing = true;
    m_play->PauseClock();
    m_board->SetHoveredField(nullptr, false);
    if (GFX::TBlitter* hint = Find("hintbutton"))
        hint->Hide(300);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        sound->FadeOutSample("ticktock.ogg", 10);
        sound->PlaySample("levelover.ogg", 100, 100, false);
    }
    TProfileState* profile = GetCurrentProfileState();
    if (profile != nullptr) {
        if (m_play->GetProgress().painted == 0)
            ++profile->solvedWithoutDragging;
        if (!m_play->IsToolSwitchedByMouse() && m_play->GetProgress().hammerUsed != 0)
            ++profile->solvedWithoutRightButton;
    }
    DisconnectAll(false);
    RunFrames(1500, true);
    OnBoardSolved();
}

void S41_Regular::OnBoardSolved()
{
    const int32_t gems = m_board->CountGems();
    const TLevelTallies tallies = m_play->CompleteLevel(GetProgress(), gems);
    m_tallyState = 0;
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    GFX::TCompositeBlitter* complete = nullptr;
    if (screen != nullptr && factory != nullptr && factory->FindIndexedElement("s62_s41complete") != nullptr)
        complete = factory->CreateScreen("s62_s41complete", *screen, 14);
    if (complete != nullptr) {
        const std::pair<const char*, int32_t> rows[] = {{"tilessolvedlcd", m_play->GetProgress().score},
                                                        {"timeleftlcd", tallies.timeBonus},
                                                        {"glueleftlcd", tallies.glueBonus},
                                                        {"perfectgamelcd", tallies.perfectBonus},
                                                        {"finalscorelcd", tallies.finalScore}};
        for (const auto& [tag, value] : rows)
            if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(complete->FindByTag(tag)))
                lcd->SetValue(value);
        if (auto* label = dynamic_cast<GFX::TFontBlitter*>(complete->FindByTag("levelcompletelabel")))
            label->SetText(GFX::TranslateText("Level Solved!"));
        ConnectWidgets();
        for (int32_t step = 0; step < 5 && m_tallyState == 0; ++step)
            RunFrames(400, true);
        m_tallyState = m_tallyState == 2 ? 2 : 3;
        return;
    }
    m_tallyState = 3;
    LeaveToNextScreen(false);
}

void S41_Regular::LoseLevelScreens()
{
    if (m_owner == nullptr)
        return;
    if (m_play->ShouldOfferTutorialAgain())
        if (IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get())
            if (auto tutorial = launcher->CreateRealTutorial(1)) {
                m_owner->ChangeState(tutorial);
                return;
            }
    LeaveToNextScreen(true);
}

void S41_Regular::LeaveToNextScreen(bool toTemple)
{
    if (m_owner == nullptr)
        return;
    TProfileState* profile = GetCurrentProfileState();
    std::shared_ptr<TAbstractState> next;
    if (profile != nullptr) {
        profile->suspendedLevel = -1;
        const TNextScreen decision = DecideLeaveToNextScreen(*profile, toTemple, [profile] {
            return DecideNextMenuState(*profile, THelpPageLevels{-1, -1, -1, -1, -1, -1});
        });
        switch (decision.kind) {
        case TNextScreenKind::Level:
            if (IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get())
                if (TTempleIndex* temples = TTempleIndex::GetSingleton();
                    temples != nullptr && profile->currentLevel < temples->GetLevelCount())
                    next = launcher->CreateQuestLevel(temples->GetLevel(profile->currentLevel));
            break;
        case TNextScreenKind::TempleSelection: next = StateByKey("s5_templeselection"); break;
        case TNextScreenKind::Ranking: next = StateByKey("S90_ranking"); break;
        case TNextScreenKind::Pages: next = StateByKey("S80_StoryAndHelpScreens"); break;
        case TNextScreenKind::SecondTutorial:
            if (IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get())
                next = launcher->CreateRealTutorial(0);
            break;
        }
        if (TGameProgress* progress = GetProgress())
            progress->SaveProfiles();
    }
    if (!next)
        next = StateByKey("s3_mainmenu");
    if (next)
        m_owner->ChangeState(next);
}

void S41_Regular::SaveSuspendedGame()
{
    TGameProgress* progress = GetProgress();
    if (progress == nullptr || m_owner == nullptr || !m_owner->GetLevel())
        return;
    StoreSuspendedGame(*progress, *m_board, m_owner->GetLevel()->index, m_play->GetProgress());
}

// Pause and the in-game menu ----------------------------------------------------------------------

void S41_Regular::Pause()
{
    std::shared_ptr<TAbstractState> pause = StateByKey("s60_break");
    if (!pause || GetManager() == nullptr)
        return;
    m_play->PauseClock();
    if (auto* box = dynamic_cast<GFX::TModalMenuStateBase*>(pause.get()))
        box->ConnectResultListener(this, [this](const TMyAnsiString&, bool&) { m_play->ResumeClock(); });
    GetManager()->ChangeState(pause);
}

void S41_Regular::OpenGameMenu()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr && host->GetNestingDepth() != 1)
        return;
    std::shared_ptr<TAbstractState> menu = StateByKey("s75_maingamemenu");
    if (!menu || GetManager() == nullptr)
        return;
    m_play->PauseClock();
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    m_play->SetGameOver(true);
    if (IsProfessorUp())
        DismissProfessor(true);
    if (auto* box = dynamic_cast<GFX::TModalMenuStateBase*>(menu.get()))
        box->ConnectResultListener(this, [this](const TMyAnsiString& result, bool& resume) {
            OnGameMenuResult(std::string(result), resume);
        });
    GetManager()->ChangeState(menu);
}

void S41_Regular::OnGameMenuResult(const std::string& result, bool& resume)
{
    auto leaveTo = [this](const std::string& key) {
        if (m_owner != nullptr)
            if (auto next = StateByKey(key))
                m_owner->ChangeState(next);
    };
    if (result == "mr_abort") {
        DisconnectAll(false);
        resume = false;
        LeaveToNextScreen(true);
    } else if (result == "mr_quit_mainmenu") {
        DisconnectAll(false);
        SaveSuspendedGame();
        resume = false;
        leaveTo("s3_mainmenu");
    } else if (result == "mr_quit") {
        SaveSuspendedGame();
        RequestGameQuit();
        resume = false;
    } else if (result == "mr_abort_collapse") {
        DisconnectAll(false);
        resume = false;
        leaveTo("s71_highscores");
    } else if (result == "mr_quit_collapse") {
        RequestGameQuit();
        resume = false;
    } else if (result == "mr_quit_mainmenu_collapse") {
        DisconnectAll(false);
        resume = false;
        leaveTo("s3_mainmenu");
    } else {
        // Back to the level.
        m_play->SetGameOver(false);
        m_play->ResumeClock();
    }
}

// What the rules report ---------------------------------------------------------------------------

void S41_Regular::PlaySound(const std::string& name)
{
    PlayScreenSample(name);
}

void S41_Regular::ShowProfessor(const std::string& text, bool closeButtons, bool focus, TBoardField* field,
                                bool professorButton)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    if (IsProfessorUp() || screen == nullptr)
        return;
    if (screens == nullptr || screens->FindIndexedElement("s70_professor") == nullptr) {
        ShowPlainBubble(text);
        return;
    }
    m_professorFocus = focus;
    const float scale = GetScreenScale();
    GFX::TMyPoint home{Scaled(600), Scaled(520)};
    if (m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
        const GFX::TMyPoint corner = m_board->GetField(m_board->GetWidth() - 1, m_board->GetHeight() - 1)
                                         ->GetFieldPosition();
        home.x = std::max(corner.x + m_board->GetCellSize() / 2, Scaled(600));
    }
    PlaySound("professor-appear.ogg");
    GFX::TCompositeBlitter* professor = screens->CreateScreen("s70_professor", *screen, 10);
    if (professor == nullptr)
        return;
    m_professorBubble = professor;
    for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"})
        if (GFX::TBlitter* bubble = professor->FindByTag(tag))
            bubble->Hide(0);
    if (focus && m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
        m_play->PauseClock();
        closeButtons = true;
        TBoardField* at = field != nullptr
                              ? field
                              : m_board->GetField(m_board->GetWidth() / 2, m_board->GetHeight() / 2).get();
        m_board->SetHintsVisible(true, nullptr, nullptr);
        const GFX::TMyPoint centre = at->GetFieldPosition();
        const int32_t half = m_board->GetCellSize() / 2;
        const GFX::TMyPoint target{centre.x - half, std::max(centre.y - half - int32_t(15 * scale), 250)};
        for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"})
            if (GFX::TBlitter* bubble = professor->FindByTag(tag)) {
                const GFX::TMyPoint origin = bubble->GetMotorPosition();
                bubble->GetMotorContainer().Enqueue(std::make_unique<GFX::TStandingMotor>(
                    GFX::TMyPoint{origin.x + target.x - home.x, origin.y + target.y - home.y}));
            }
        home = target;
    }
    if (GFX::TBlitter* body = professor->FindByTag("professorcomposite")) {
        body->AddMotor(std::make_unique<GFX::TStraightMotor>(GFX::TMyPoint{home.x, Scaled(768)}, home,
                                                             std::make_unique<GFX::TEaseInOutTIF>(500, 2, 0, 0)));
        RunFrames(500, false);
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(professor->FindByTag("professorbutton")))
            button->SetHitRect(body->GetCurrentRect());
    }
    ShowProfessorMessage(text, closeButtons, professorButton);
    professor->SetTag("FullyAppeared");
}

void S41_Regular::ShowPlainBubble(const std::string& text)
{
    // Without the professor's screen his words still reach the player, in a plain caption.
    const float scale = GetScreenScale();
    try {
        auto* bubble = new GFX::TFontBlitter(GetScreen(), 6000, "mediumrio", text,
                                             std::make_unique<GFX::TStandingMotor>(
                                                 GFX::TMyPoint{int32_t(880 * scale), int32_t(420 * scale)}),
                                             GFX::THotspot::BottomMiddle);
        bubble->SetMaxWidth(int32_t(260 * scale));
        bubble->SetTag("FullyAppeared");
        m_professorBubble = bubble;
    } catch (const std::exception&) {
        m_professorBubble = nullptr;
    }
}

void S41_Regular::ShowProfessorMessage(const std::string& text, bool closeButtons, bool professorButton)
{
    if (GetScreen() == nullptr)
        return;
    if (!IsProfessorUp()) {
        ShowProfessor(text, closeButtons, false, nullptr, professorButton);
        return;
    }
    auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(m_professorBubble);
    if (professor == nullptr) {
        if (auto* plain = dynamic_cast<GFX::TFontBlitter*>(m_professorBubble))
            plain->SetText(text);
        return;
    }
    GFX::TBlitter* bubbles[3] = {professor->FindByTag("profspeechbubble0"), professor->FindByTag("profspeechbubble1"),
                                 professor->FindByTag("profspeechbubble2")};
    GFX::TFontBlitter* messages[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (bubbles[i] != nullptr)
            bubbles[i]->Hide(0);
        messages[i] = dynamic_cast<GFX::TFontBlitter*>(professor->FindByTag("professormessage" + std::to_string(i)));
        if (messages[i] != nullptr)
            messages[i]->SetText(text);
    }
    const int32_t a = Scaled(closeButtons ? 60 : 90);
    const int32_t b = Scaled(61);
    int chosen = 2;
    if (messages[0] != nullptr && messages[0]->GetCurrentRect().height <= a)
        chosen = 0;
    else if (messages[1] != nullptr && messages[1]->GetCurrentRect().height <= a + b)
        chosen = 1;
    if (bubbles[chosen] != nullptr)
        bubbles[chosen]->Show(0);
    if (!professorButton)
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(professor->FindByTag("professorbutton")))
            button->ShowHoverState();
    if (!closeButtons)
        for (const char* tag : {"hintclose0", "hintclose1", "hintclose2"})
            if (GFX::TBlitter* close = professor->FindByTag(tag))
                close->Hide(0);
    ConnectWidgets();
}

void S41_Regular::DismissProfessor(bool wait)
{
    if (m_dismissing || m_professorBubble == nullptr || m_professorBubble->GetTag() != "FullyAppeared")
        return;
    m_dismissing = true;
    GFX::TBlitter* professor = m_professorBubble;
    m_professorBubble = nullptr;
    if (m_professorFocus)
        m_board->SetHintsVisible(false, nullptr, nullptr);
    if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(professor)) {
        for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"})
            if (GFX::TBlitter* bubble = composite->FindByTag(tag))
                bubble->Hide(0);
        if (GFX::TBlitter* body = composite->FindByTag("professorcomposite")) {
            const GFX::TMyPoint from = body->GetMotorPosition();
            body->AddMotor(std::make_unique<GFX::TStraightMotor>(from, GFX::TMyPoint{from.x, Scaled(768)},
                                                                 std::make_unique<GFX::TEaseInOutTIF>(500, 1, 0, 0)));
        }
        PlaySound("professor-disappear.ogg");
        professor->FadeOutDelayed(100, 500);
    } else {
        professor->MarkObsolete();
    }
    m_play->SetGuidedLine(nullptr);
    TExplanationHighlights::Remove(GetScreen());
    if (wait)
        RunFrames(1200, false);
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    if (m_play->GetLevelEnd() == TLevelEnd::Running && !m_finishing)
        m_play->SetGameOver(false);
    if (std::exchange(m_professorFocus, false))
        m_play->ResumeClock();
    m_dismissing = false;
}

bool S41_Regular::IsProfessorUp() const
{
    return m_professorBubble != nullptr;
}

void S41_Regular::ShowExplanation(int32_t, const std::string& text, TBoardField* field)
{
    ShowProfessor(text, true, true, field, false);
}

void S41_Regular::OfferHelp(int32_t firstKind, int32_t lastKind, int32_t owlTip)
{
    THelpOffer::TSituation situation;
    situation.guidedLineSet = m_play->GetGuidedLine() != nullptr;
    situation.professorUp = IsProfessorUp();
    situation.secondsLeft = m_play->GetProgress().secondsLeft;
    situation.owlsLeft = m_play->GetProgress().owlsLeft;
    situation.gameMode = m_board->GetGameMode();
    const TProfileState* profile = m_play->GetProfile();
    situation.currentLevel = profile != nullptr ? profile->currentLevel : 0;
    situation.helpOffered = m_helpOffered;
    situation.currentTool = m_board->GetCurrentTool();
    const THelpOffer::TDecision decision = THelpOffer::Decide(*m_board, situation, firstKind, lastKind, owlTip != 0);
    if (decision.line && decision.explanation) {
        ExplainLine(decision.line, decision.explanation->kind);
        return;
    }
    if (!decision.giveOwlTip)
        return;
    ShowProfessor(THelpOffer::OwlTipText(), true, false, nullptr, true);
    m_play->SetProfessorCountdown(THelpOffer::kOwlTipCountdown);
    m_helpOffered = true;
}

bool S41_Regular::ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind)
{
    if (!line)
        return false;
    const std::optional<TLineExplanation> explanation =
        TLineExplainer::Explain(*line, kind, m_board->GetCurrentTool());
    if (!explanation)
        return false;
    ShowProfessor(explanation->text, false, false, nullptr, false);
    TLineExplainer::ApplyGuidance(*line, *explanation);
    if (explanation->setsGuidedLine)
        m_play->SetGuidedLine(line);
    TExplanationHighlights::Show(GetScreen(), *line, *explanation);
    return true;
}

void S41_Regular::UpdateScoreDisplay()
{
    if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(Find("scorelcd")))
        lcd->SetValue(m_play->GetProgress().score);
}

void S41_Regular::ScoreChanged(int32_t amount, const TBoardField* field)
{
    if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(Find("scorelcd")))
        lcd->SetValue(m_play->GetProgress().score);
    if (field == nullptr || amount == 0 || GetScreen() == nullptr)
        return;
    try {
        auto* floating = new GFX::TFontBlitter(GetScreen(), 15, "mediumrio",
                                               (amount > 0 ? "+" : "") + std::to_string(amount),
                                               std::make_unique<GFX::TStandingMotor>(field->GetFieldPosition()),
                                               GFX::THotspot::BottomMiddle);
        floating->FadeOutDelayed(700, 500);
    } catch (const std::exception&) {
    }
}

void S41_Regular::CountersChanged()
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    if (auto* mistakes = dynamic_cast<GFX::TFontBlitter*>(Find("mistakescounter")))
        mistakes->SetText(std::to_string(profile->mistakeCounter));
    if (auto* guesses = dynamic_cast<GFX::TFontBlitter*>(Find("ratecounter")))
        guesses->SetText(std::to_string(profile->guessCounter));
}

void S41_Regular::UpdateOwlDisplay()
{
    OwlsChanged(m_play->GetProgress().owlsLeft);
}

void S41_Regular::OwlsChanged(int32_t owlsLeft)
{
    if (owlsLeft > 0)
        return;
    for (const char* tag : {"hintsleft", "hintbutton"})
        if (GFX::TBlitter* element = Find(tag))
            element->Hide(300);
}

void S41_Regular::UpdateGlueDisplay()
{
    const int32_t left = m_play->GetProgress().glueLeft;
    for (int32_t i = 0; i < 4; ++i)
        if (GFX::TBlitter* pot = Find("glue" + std::to_string(i)); pot != nullptr && i >= left)
            pot->Hide(0);
}

void S41_Regular::GlueUsed(int32_t glueLeft)
{
    if (GFX::TBlitter* pot = Find("glue" + std::to_string(glueLeft)))
        pot->Hide(500);
}

void S41_Regular::ToolChanged(int32_t tool, bool quiet)
{
    if (!quiet && tool != kToolOwl)
        PlaySound("slider1.ogg");
    SetGameCursor(tool == kToolHand ? "hand" : tool == kToolHammer ? "hammer" : "owl");
    if (m_visuals)
        m_visuals->SetTool(tool);
}

bool S41_Regular::IsToolSliderShown() const
{
    GFX::TBlitter* slider = Find("toolslider");
    return slider == nullptr || slider->IsShown();
}

void S41_Regular::SetComboInfo(const std::string& text)
{
    if (auto* info = dynamic_cast<GFX::TFontBlitter*>(Find("comboinfo")))
        info->SetText(text);
}

void S41_Regular::TimeChanged(int32_t secondsLeft, int32_t)
{
    if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(Find("timelcd")))
        lcd->SetValue(std::max(secondsLeft, 0));
}

void S41_Regular::TimeWarning(int32_t secondsLeft, int32_t warningSeconds)
{
    TSoundPlayer* sound = TSoundPlayer::GetSingleton();
    if (sound == nullptr || sound->GetSampleChannel("ticktock.ogg") != TSoundPlayer::kNoChannel)
        return;
    sound->ScheduleSample("ticktock.ogg", sound->GetMusicSyncTime(), 100,
                          80 * std::max(warningSeconds - secondsLeft, 0) / std::max(warningSeconds, 1), true);
}

void S41_Regular::ShowGameOver(const std::string& text)
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        sound->FadeOutSample("ticktock.ogg", 10);
        sound->ScheduleSample("gameover.ogg", sound->GetMusicSyncTime(), 100, 100, false);
    }
    DismissProfessor(true);
    m_play->SetGameOver(true);
    if (GetScreen() == nullptr)
        return;
    const float scale = GetScreenScale();
    GFX::TMyPoint at{int32_t(386 * scale), int32_t(275 * scale)};
    if (m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
        const GFX::TMyPoint top = m_board->GetField(m_board->GetWidth() / 2, 0)->GetFieldPosition();
        at = {top.x, std::max(top.y - m_board->GetCellSize(), int32_t(275 * scale))};
    }
    try {
        auto* banner = new GFX::TFontBlitter(GetScreen(), 14, "bigrio", text,
                                             std::make_unique<GFX::TStandingMotor>(at), GFX::THotspot::BottomMiddle);
        banner->SetTag("gameoverblitter");
        banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(1200, 0, 0));
    } catch (const std::exception&) {
    }
}

void S41_Regular::TrapBroken(TBoardField& field)
{
    if (m_visuals)
        m_visuals->BreakTile(field);
}

void S41_Regular::TrapGlow(TBoardField& field)
{
    if (m_visuals)
        m_visuals->AnimateTrapGlow(field);
}

void S41_Regular::WritePlayerLog(const std::string& line)
{
    NoNo::WritePlayerLog(line);
}

} // namespace NoNo
