/*
 * Runs one level on screen: it joins the rules object m_play and the board m_board to the
 * pictures, sounds, timers and screens around them. Mouse, key and button input goes into m_play,
 * which answers through the view methods in the second half, such as ScoreChanged, GemBroken or
 * ShowProfessor. BuildScreen prepares the elements, OnEntered draws the board and starts play, and
 * OnSecond and OnTimer watch for the end. Several methods run nested frames while an effect plays,
 * so handlers can be entered again; the nesting depth and flags such as m_endHandled, m_finishing
 * and m_dismissing keep an ending or dismissal from starting twice.
 */
#include "game/play/S41_Regular.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/animation/BoostableLinearTIF.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StateFactory.h"
#include "engine/foundation/StateManager.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/BoardRow.h"
#include "game/model/BoardVisuals.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/AmbientAnimations.h"
#include "game/play/DeveloperKeys.h"
#include "game/play/ExplanationHighlights.h"
#include "game/play/GameKeys.h"
#include "game/play/GameMusic.h"
#include "game/play/GameOverBannerRoom.h"
#include "game/play/GemCounterGlows.h"
#include "game/play/GemFlight.h"
#include "game/play/GluePotFade.h"
#include "game/play/HelpOffer.h"
#include "game/play/LevelFinish.h"
#include "game/play/LevelSolutionCaption.h"
#include "game/play/LevelTallyRows.h"
#include "game/play/LevelTallySequence.h"
#include "game/play/LineExplainer.h"
#include "game/play/LostLevelEnding.h"
#include "game/play/OwlBurst.h"
#include "game/play/PerfectBadge.h"
#include "game/play/PlayRules.h"
#include "game/play/ProfessorStand.h"
#include "game/play/RisingAmountPath.h"
#include "game/play/S40_GameMain.h"
#include "game/play/SmashedGem.h"
#include "game/play/SuspendedGame.h"
#include "game/play/SwipeGlowSweep.h"
#include "game/play/TallyProfessorPlace.h"
#include "game/play/TallyRecordText.h"
#include "game/play/TallyRemarks.h"
#include "game/play/TempleCarving.h"
#include "game/play/TempleProgressMeter.h"
#include "game/play/TimeLapseClock.h"
#include "game/play/TimeWarning.h"
#include "game/play/ToolButtons.h"
#include "game/play/ToolSlider.h"
#include "game/play/TrapEffects.h"
#include "game/play/TutorialScreenEffects.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/GemCounter.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/S60_Break.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S75_MainGameMenu.h"
#include "game/screens/ScreenBoardVisuals.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

namespace {

// Timer ids share one number space with those of subclasses: the interactive tutorial uses 1 and 2
// for its own timers, so a new id here must avoid these as well as 0, 4 and 5.
constexpr int32_t kClockTimer = 0;
constexpr int32_t kGlowTimer = 4;
constexpr int32_t kAmbientTimer = 5;
constexpr int32_t kMessageBoxOk = 0;
// The depth also serves as a mark: ShowRisingAmount recognises other rising numbers among the
// screen's children by this depth together with their font.
constexpr int32_t kRisingAmountDepth = 9;
constexpr const char* kLastRisingAmountTag = "lastbonusblitter";
constexpr int32_t kGemSpinMs = 1500;
// GlueUsed holds the board for this long, which equals the spin of the broken gem above;
// shortening it alone would let play go on while the gem still turns.
constexpr int32_t kMendMs = 1500;

// The number a rising amount shows; 0 for a text that starts with none.
int64_t ParseLeadingInteger(const std::string& text)
{
    // The zero set here is the answer on failure, because from_chars leaves the value untouched
    // when no digits start the text or the number does not fit. "70" gives 70, "-30" gives -30,
    // and an empty text gives 0.
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TLevelPlayOptions OptionsFor(const S40_GameMain* owner, bool resumed)
{
    TLevelPlayOptions options;
    // An index of -1 stands for a play without a level of the quest behind it, as when there is no
    // owner or the owner holds no level.
    options.levelIndex = owner != nullptr && owner->GetLevel() ? owner->GetLevel()->index : -1;
    options.languageCode = GetLanguageCode();
    options.resumed = resumed;
    return options;
}

// A state by factory key when the factory can make it now, else null. The program's factory is a
// singleton owned by the game control; a second one may only be made where there is none (tests).
std::shared_ptr<TAbstractState> StateByKey(const std::string& key)
{
    // Asked before any factory is touched, so an unavailable key ends in null and the callers
    // simply stay where they are or take their fallback.
    if (!IsAvailableStartScreenKey(key))
        return nullptr;
    if (GFX::TStateFactory* factory = GFX::TStateFactory::GetSingleton())
        return factory->CreateState(key);
    TNoNoStateFactory factory;
    return factory.CreateState(key);
}

} // namespace

// The ordinary level: it hands the general constructor a maker that builds a plain TLevelPlay. A
// subclass that needs other rules or another screen calls the general constructor with its own
// maker and screen name.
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
        // The copy must exist before the play is made below, since PlayerProfile hands it out in
        // place of the real profile as soon as it is set. Without a current player the test runs
        // on a default profile, so a play-test has a profile in either case.
        TProfileState* player = GetCurrentProfileState();
        m_testProfile =
            player != nullptr ? std::make_unique<TProfileState>(*player) : std::make_unique<TProfileState>();
    }
    // The view is passed on while this object is still being constructed. A call that came back
    // during the making would reach the methods of this class and not those of a subclass, so a
    // maker should keep the view and not rely on overrides yet.
    m_play = makePlay(m_board, PlayerProfile(), *this, OptionsFor(owner, resumed));
    if (m_play->AllInfoComboWasSwitchedOff())
        ShowMessageBox("Cannot use all info combo together with ScorePerTrap==0. All info combo deactiavated.", "",
                       kMessageBoxOk);
}

S41_Regular::~S41_Regular() = default;

// The one place that decides whose profile the level works on: the scratch copy in a play-test,
// else the current player. The answer may be null outside a play-test, so callers check it.
// Reading GetCurrentProfileState directly would let a play-test touch the real player.
TProfileState* S41_Regular::PlayerProfile() const
{
    return m_testProfile ? m_testProfile.get() : GetCurrentProfileState();
}

// Null is an ordinary answer, for a missing screen as well as a missing element, and callers skip
// the step then. This lets the same code run on screens that lack some of the elements. The cast
// is needed because GetBlitter is not const, while const methods search too.
GFX::TBlitter* S41_Regular::Find(const std::string& tag) const
{
    if (GetScreen() == nullptr)
        return nullptr;
    return const_cast<S41_Regular*>(this)->GetBlitter(tag, false, true);
}

// Runs the game's frames from inside the current handler and returns after the given time, so
// timers and seconds can arrive before the caller goes on. State that such handlers test must be
// set before this call. Without a host it returns at once and the waits simply fall away.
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
    TProfileState* profile = PlayerProfile();
    const int32_t level = profile != nullptr ? profile->currentLevel : 0;
    const int32_t cycle = profile != nullptr ? profile->cycle : 0;
    // The board and the gem counter are drawn into this element; where the screen has none, the
    // pointer stays null and the users of it fall back to the screen itself.
    m_jewels = dynamic_cast<GFX::TCompositeBlitter*>(Find("jewels"));

    // The unsigned comparison also catches a negative level: 20 keeps the tip, 21 removes it, and
    // -1 becomes a huge number and removes it as well.
    if (uint32_t(level) > 20)
        if (GFX::TBlitter* tip = Find("tooltip0"))
            tip->MarkObsolete();
    if (uint32_t(level) > 35)
        for (const char* tag : {"tooltip1", "tooltip2"})
            if (GFX::TBlitter* tip = Find(tag))
                tip->MarkObsolete();

    // The screen carries two sets of glue pots and one of them goes: the glue3 set stays in the
    // second cycle of the regular game, the glue4 set otherwise. The survivors are renamed glue0
    // upwards, the names that UpdateGlueDisplay, GlueUsed and GemBroken look for, so this must run
    // before the first of them.
    const bool threePots = m_board->GetGameMode() == gmS41_Regular && cycle == 1;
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
    // A tutorial chooses its own music.
    if (!m_play->GetOptions().tutorialRunning)
        StartLevelMusic(GameMusicOutput());

    // A fresh regular level gets less time in each later cycle of the quest.
    TCurrentLevelProgress& progress = m_play->GetProgress();
    // Equal values mean that no second has been used yet, so a level resumed halfway is not
    // shortened again. The settings are a reference and change on the board itself: a total of
    // 1800 stays 1800 in cycle 0, becomes 900 in cycle 1 and 600 in cycle 2. The seconds left
    // follow, or the level would seem to hold more time than its total.
    TLevelSettings& settings = m_board->GetSettings();
    if (progress.secondsLeft == settings.TotalTime && m_board->GetGameMode() == gmS41_Regular) {
        settings.TotalTime /= (cycle + 1);
        progress.secondsLeft = settings.TotalTime;
    }
    TimeChanged(std::max(progress.secondsLeft, 0), 0);
    // Follows the division above, because the picture's length is the shortened total. It also has
    // to come before the catch-up, which boosts the clocks made here: with 600 in total and 450
    // left, the picture covers 150 seconds within 3000 ms.
    StartTimeLapse(settings.TotalTime);
    // A resumed level's picture catches up with the time already used.
    if (const int32_t used = settings.TotalTime - std::max(progress.secondsLeft, 0); used > 0)
        TimeLapseMoved(used, 3000);
    UpdateScoreDisplay();
    if (auto* dimensions = dynamic_cast<GFX::TFontBlitter*>(Find("leveldimensions")))
        dimensions->SetText(std::to_string(m_board->GetWidth()) + " x " + std::to_string(m_board->GetHeight()));
    m_play->SelectTool(kToolHand, true);
    // A gem already on the counter would keep the picture of the scale the board drawing replaces.
    CreateGemCounter(false);
    UpdateOwlDisplay();
    CountersChanged();
    if (host != nullptr)
        AddConnection(host->ConnectSecondListener(this, [this] { OnSecond(); }));
    if (m_owner != nullptr && m_owner->GetLevel())
        if (auto* counter = dynamic_cast<GFX::TFontBlitter*>(Find("levelcounter")))
            counter->SetText(std::to_string(m_owner->GetLevel()->index));
    TTempleCarving::Prepare(*GetScreen(), profile != nullptr ? profile->GetTempleOfLevel() : 0);
}

// Without a host there is nothing to listen to, and the level stays a still picture that tests can
// drive by calling the methods directly. Mouse events of the four kinds end in the same handler,
// which sorts them again by kind.
void S41_Regular::ConnectCallbacks()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    for (int kind : {GFX::MouseDown, GFX::MouseUp, GFX::MouseMove, GFX::MouseWheel})
        AddConnection(host->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent& event) { OnMouseEvent(event); }, kind));
    AddConnection(host->ConnectActivationListener(this, [this](bool active) { OnActivation(active); }));
    AddConnection(host->ConnectKeyListener(
        this, [this](GFX::TKeyEvent& event) { OnKey(event); }, 1));
    AddTimer(kClockTimer, GFX::TMyTime::FromMilliseconds(200), true);
    // A slow machine gets no ambient timer at all. On others the first wall animation comes after
    // 9000 ms plus up to 5999 ms drawn at random; OnDecorationTimer then sets a new wait after
    // each one.
    const GFX::TPerformanceLevel performance = host->GetPerformanceLevel();
    if (performance != GFX::TPerformanceLevel::Slow)
        AddTimer(kAmbientTimer, GFX::TMyTime::FromMilliseconds(9000 + DrawRandomNumber() % 6000), false);
    StartGemGlows();
}

void S41_Regular::OnEntered()
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    // The level counts as over while the banner and the board are built, so it is not in play
    // until the last line of this method. The banner comes first and starts to fade out once the
    // board stands, which covers the time the drawing takes.
    m_play->SetGameOver(true);
    m_banner = ShowStageBanner();
    CreateBoard();
    if (m_banner != nullptr)
        m_banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 1, 0));
    m_play->ResumeClock();
    TProfileState* profile = PlayerProfile();
    // The professor's farewell belongs to the first level of a cycle and to an untouched board; a
    // resumed game with marked fields does not hear it again. From the second cycle on he speaks
    // of the shorter time that BuildScreen has set.
    if (profile != nullptr && profile->currentLevel == 0 && !m_board->HasMarkedFields() &&
        m_board->GetGameMode() == gmS41_Regular) {
        ShowProfessorMessage(
            profile->cycle != 0
                ? GFX::TranslateText("Diesmal steht dir viel weniger Zeit zum L\xF6sen der R\xE4tsel zur Verf\xFCgung!")
                : GFX::TranslateText("Ich glaube, Du kannst nun alleine weitermachen. Viel Gl\xFC"
                                     "ck bei der Schatzsuche!"),
            true, true);
        m_play->SetProfessorCountdown(10);
    }
    // If the farewell is already open, this notice takes its place: ShowProfessorMessage only
    // changes the text while the professor is up. Taking the notice comes last in the condition
    // but one step before showing it, so without an owner nothing is asked.
    if (m_owner != nullptr && m_owner->TakeUnreadableSuspensionNotice()) {
        ShowProfessorMessage(GFX::TranslateText("Dein gespeichertes Spiel konnte nicht gelesen werden. Wir fangen "
                                                "dieses Spiel neu an."),
                             true, true);
        m_play->SetProfessorCountdown(10);
    }
    // Input that piled up while the board was drawn is thrown away before the level opens. In the
    // other order an impatient click on the banner could land on a field and count as a move.
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    m_play->SetGameOver(false);
}

void S41_Regular::OnLeave(bool& keepScreen)
{
    // The base class goes first because it receives the flag by reference and may settle it; the
    // steps below act on its final value.
    TSimpleMenuState::OnLeave(keepScreen);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->StopSample("ticktock.ogg");
    if (!keepScreen) {
        // The board and the time picture outlive the screen's elements in this object, so their
        // links to them are cut when the screen goes. The list holds raw pointers to clocks owned
        // by those elements, and a later tick would otherwise walk over clocks that are gone.
        m_board->RemoveAllVisuals();
        m_timeLapse->clear();
    }
    // These raw pointers are dropped even when the screen stays. The professor counts as gone from
    // here on, so the next message makes a new one.
    m_professorBubble = nullptr;
    m_banner = nullptr;
    if (m_tally && !keepScreen)
        m_tally->Detach();
    if (m_levelFinish && !keepScreen)
        m_levelFinish->Detach();
    if (m_lostEnding && !keepScreen)
        m_lostEnding->Detach();
}

void S41_Regular::CreateBoard()
{
    GFX::TCompositeBlitter* parent = m_jewels != nullptr ? m_jewels : GetScreen();
    if (parent == nullptr)
        return;
    // The looks must be set before the board is shown, since they supply its pictures.
    // GetBoardArea is virtual, which is how the tutorial places its board in another frame, and
    // the found gems are filled in last because their images arrive with the drawing.
    EnsureBoardLooks();
    const GFX::TMyRect area = GetBoardArea();
    m_board->ShowOnScreen(area, parent, DrawRandomNumber() % 6, {.colourSet = GetBoardKind()});
    RestoreFoundGems();
}

void S41_Regular::EnsureBoardLooks()
{
    // Made once and kept: a second drawing of the board uses the same visuals, so a tool or a glow
    // that they remember is not lost.
    if (m_visuals)
        return;
    m_visuals = MakeScreenBoardVisuals();
    m_visuals->SetTrapGlowDuration(2200);
    m_board->SetLooks(m_visuals);
}

GFX::TMyRect S41_Regular::GetBoardArea() const
{
    return QuestBoardArea();
}

GFX::TMyRect S41_Regular::QuestBoardArea()
{
    // The inside of the carved frame, (25, 45) to (685, 640): a board that fills the area stays off
    // the frame and the plates below and beside it.
    return GFX::TMyRect(Scaled(25), Scaled(45), Scaled(660), Scaled(595));
}

// Returns the banner so that OnEntered can fade it out again; the screen owns it. Null means that
// there is no level to name or that the font failed, and the level starts without a banner. The
// stage number comes from the levels solved, not from the level's index.
GFX::TBlitter* S41_Regular::ShowStageBanner()
{
    if (m_owner == nullptr || !m_owner->GetLevel() || GetScreen() == nullptr)
        return nullptr;
    TProfileState* profile = PlayerProfile();
    const int32_t solved = profile != nullptr ? profile->levelsSolved : 0;
    const float scale = GetScreenScale();
    auto* banner = new GFX::TCompositeBlitter(GetScreen(), 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    std::string templeName;
    if (TTempleIndex* temples = TempleIndex(); temples != nullptr && profile != nullptr)
        try {
            templeName = temples->GetTempleName(profile->GetTempleOfLevel());
        } catch (const std::exception&) {
            // An unknown temple costs only its name: the stage line below still appears under an
            // empty title.
            templeName.clear();
        }
    try {
        auto* title = new GFX::TFontBlitter(
            banner, 1, "bigrio", templeName,
            std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{int32_t(386 * scale), int32_t(200 * scale)}),
            GFX::THotspot::TopMiddle);
        title->SetMaxWidth(int32_t(670 * scale));
        new GFX::TFontBlitter(banner, 1, "bigrio",
                              GFX::TranslateText("Stage") + " " + std::to_string(GetStageNumber(solved)),
                              std::make_unique<GFX::TStandingMotor>(
                                  GFX::TMyPoint{int32_t(386 * scale), int32_t(200 * scale) + int32_t(60 * scale)}),
                              GFX::THotspot::TopMiddle);
    } catch (const std::exception&) {
        // A failure at the second line may leave the first already built, so the whole composite
        // is discarded and no half banner stays on screen.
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
    case GFX::MouseDown:
        m_play->OnMouseDown(pointer);
        break;
    case GFX::MouseMove:
        m_play->OnMouseMove(pointer);
        break;
    case GFX::MouseUp:
        m_play->OnMouseUp();
        break;
    case GFX::MouseWheel:
        m_play->OnMouseWheel();
        break;
    default:
        break;
    }
}

// Only the loss of focus acts here. Regaining it does not restart the clock, which waits for the
// break screen's result, and the interactive tutorial opts out by overriding Pause with nothing.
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
    // What a key means depends on the context gathered above, such as the developer word, the mode
    // and the frame depth. The switch below therefore acts on the classified action and makes no
    // check of its own except for a missing profile.
    const TGameKey key = ClassifyGameKey(event.keyCode, context);
    TProfileState* profile = PlayerProfile();
    switch (key.action) {
    case TGameKeyAction::OpenMenu:
        OpenGameMenu();
        break;
    case TGameKeyAction::Pause:
        Pause();
        break;
    case TGameKeyAction::TopRank:
        if (profile != nullptr)
            profile->rank = 29;
        break;
    case TGameKeyAction::AddScore:
        m_play->AddScore(key.value, nullptr);
        break;
    case TGameKeyAction::AutoMarkAllButOne:
        m_board->AutoMarkAllExceptOne();
        break;
    case TGameKeyAction::TwoSecondsLeft:
        m_play->GetProgress().secondsLeft = key.value;
        break;
    case TGameKeyAction::ToggleAutoTool:
        m_play->SetDeveloperAutoTool(!m_play->GetDeveloperAutoTool());
        break;
    case TGameKeyAction::JumpToLevel:
        if (profile != nullptr)
            if (auto* field = dynamic_cast<GFX::TEditBlitter*>(Find("jumptolevel"))) {
                const TTempleIndex* temples = TempleIndex();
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
    case TGameKeyAction::AddTime:
        // Mind the argument order: RewindTime takes the 2000 first and the key's value second,
        // while FastForwardTime below takes them the other way round. The restartsun and
        // fforward-sun commands show the same pair with 1000 and 100.
        m_play->RewindTime(2000, key.value);
        break;
    case TGameKeyAction::RunSunClock:
        m_play->FastForwardTime(key.value, 2000);
        break;
    case TGameKeyAction::ResumeClock:
        m_play->ResumeClock();
        break;
    case TGameKeyAction::PauseClock:
        m_play->PauseClock();
        break;
    case TGameKeyAction::AmbientAnimation:
        // Calls the timer's handler directly, so the key shows an animation at once and, where the
        // timer exists, also gives it a new wait.
        OnTimer(GFX::TMyTime::Now(), kAmbientTimer);
        break;
    default:
        TDeveloperKeys::Play(*this, key);
        break;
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
        if (m_tally)
            m_tally->OnAbortClick();
    } else if (command == "backtomainmenu") {
        // While the tally counts, the relabelled menu button waits for it.
        if (depth == 1 && m_owner != nullptr && !IsTallyRunning())
            if (auto menu = StateByKey("s3_mainmenu"))
                m_owner->ChangeState(menu);
    } else if (command == "showrank") {
        // Leaving is allowed only from the outermost frame loop and after the tally has finished.
        // Otherwise the screen would change under an effect or a count that is still running.
        if (depth == 1 && m_owner != nullptr && !IsTallyRunning())
            if (auto ranking = MakeRanking())
                m_owner->ChangeState(ranking);
    } else if (command == "skip" || command == "skip10") {
        if (TProfileState* profile = PlayerProfile()) {
            // Both counters move by the same step, so a profile at level 7 with 7 solved stands at
            // 17 and 17 after skip10. This has to happen before leaving, because the choice of the
            // next screen comes after it.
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
    // A second that arrives inside nested frames is still reported, marked as not outermost, and
    // the rules decide what it counts for. Without a host the call counts as outermost.
    GFX::TGameBase* host = GetScreenHost();
    const bool outermost = host == nullptr || host->GetNestingDepth() <= 1;
    m_play->OnSecond(outermost);
    // The loss itself runs frames (the professor leaving) that bring further seconds: the ending
    // waits for the handler that lost the level, so that the banner stands first.
    if (m_play->GetLevelEnd() == TLevelEnd::TimeOut && !m_endHandled && outermost) {
        // Raised before the ending is built, because the ending may run frames itself and their
        // seconds pass through here again. If time runs out inside nested frames, the flag stays
        // down and the next outermost second starts the ending.
        m_endHandled = true;
        m_lostEnding = TLostLevelEnding::AfterTimeOut(*this);
    }
}

void S41_Regular::OnTimer(const GFX::TMyTime&, int timerId)
{
    // Decoration is handled first and leaves at once, so the glow and ambient ticks do not reach
    // the checks for the level's end below.
    if (timerId == kAmbientTimer || timerId == kGlowTimer) {
        OnDecorationTimer(timerId);
        return;
    }
    // The picture stands while the clock does (the professor, a menu, the level's end).
    for (GFX::TBoostableLinearTIF* clock : *m_timeLapse)
        clock->SetPaused(m_play->IsClockPaused() || m_play->IsGameOver());
    // Losing the last glue is noticed here on the clock's tick, not where the gem breaks, so the
    // break's own effects can finish first. The nesting check returns without raising the flag,
    // and a later tick tries again.
    if (timerId == kClockTimer && m_play->GetLevelEnd() == TLevelEnd::GlueUsedUp && !m_endHandled) {
        // Not inside frames that another handler runs (the smashed gem's own effects among them).
        if (GFX::TGameBase* host = GetScreenHost(); host != nullptr && host->GetNestingDepth() > 1)
            return;
        m_endHandled = true;
        m_lostEnding = TLostLevelEnding::AfterGlueUsedUp(*this);
        return;
    }
    // One call per tick does part of the work and reports whether more is left; the flag goes up
    // when it answers false, and the later ticks skip it. The pictures are thus spread over the
    // waiting time and do not hold up the click that ends the tally.
    if (timerId == kClockTimer && m_finishing && m_tally && m_tally->GetPhase() == TLevelTallyPhase::Done &&
        !m_boardAheadDone) {
        // While the tally waits for its click, the next board's pictures are built beside this one's.
        if (GFX::TGameBase* host = GetScreenHost(); host == nullptr || host->GetNestingDepth() <= 1)
            m_boardAheadDone = !PrepareUpcomingBoard(UpcomingBoardAfterLevel(), GetScreen(), true);
    }
    if (timerId != kClockTimer || m_finishing)
        return;
    ReleaseFinishedGuidance();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Taken before the due automatic marks are applied. When such a mark completes the board on
    // this tick, the value is still false and the finish starts on the next tick, about 200 ms
    // later. Reading it afterwards would start the finish in the same moment as the last mark.
    const bool solved = m_board->IsSolved();
    m_play->ApplyDueAutoSolves(now);
    GFX::TGameBase* host = GetScreenHost();
    if (!solved || m_board->GetGameMode() != gmS41_Regular || (host != nullptr && host->GetNestingDepth() > 1))
        return;
    // Must be set before the finish starts: it stops later ticks from building a second one, and
    // it keeps DismissProfessor from opening the level for play again.
    m_finishing = true;
    m_levelFinish = std::make_unique<TLevelFinish>(*this);
    m_levelFinish->Start();
}

void S41_Regular::OnDecorationTimer(int timerId)
{
    GFX::TGameBase* host = GetScreenHost();
    GFX::TCompositeBlitter* screen = GetScreen();
    if (host == nullptr || screen == nullptr || host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow)
        return;
    if (timerId == kGlowTimer) {
        if (m_gemCounter)
            TGemCounterGlows::Tick(*m_gemCounter, m_jewels != nullptr ? *m_jewels : *screen);
        return;
    }
    // A tutorial keeps its wall still and the timer as it is.
    if (m_play->GetOptions().tutorialRunning)
        return;
    // The next wait is chosen after the animation is started and written into the running timer,
    // so the pauses between animations vary and do not follow one fixed beat.
    TAmbientAnimations::Play(*screen, true);
    if (std::shared_ptr<GFX::TTimer> timer = FindTimer(kAmbientTimer))
        timer->SetPeriod(GFX::TMyTime::FromMilliseconds(TAmbientAnimations::NextWaitMs()));
}

GFX::TBlitter* S41_Regular::ShowLevelSolution()
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || m_owner == nullptr || !m_owner->GetLevel() || m_board->GetWidth() <= 0 ||
        m_board->GetHeight() <= 0)
        return nullptr;
    // The caption is fitted above the middle column. The search starts at the top field's centre
    // and moves up to the highest visible column hint: with the centre at 120 and hints starting
    // at 60 and 48, the result is 48. Hidden hints and columns without one are passed over, so
    // they reserve no room.
    const GFX::TMyPoint top = m_board->GetField(m_board->GetWidth() / 2, 0)->GetFieldPosition();
    int32_t hintsTop = top.y;
    for (const auto& column : m_board->GetColumnLines())
        if (const auto& hint = column->GetHint();
            hint && hint->GetBlitter() != nullptr && hint->GetBlitter()->IsShown())
            hintsTop = std::min(hintsTop, hint->GetBlitter()->GetCurrentRect().origin.y);
    // Without music the sweep takes one beat of the game's default tempo.
    GFX::TBlitter* caption = TLevelSolutionCaption::Show(*screen, m_owner->GetLevel()->solution, top, hintsTop,
                                                         m_board->GetCellSize(), GetScreenScale(), 480);
    if (caption != nullptr)
        PlaySound("appear2.ogg");
    return caption;
}

// Called after a level is solved: it books the result through CompleteLevel, reveals the carving
// and opens the tally. The tally then decides when to go on, so this method leaves the level
// itself only when there is no tally screen to show.
void S41_Regular::OnBoardSolved()
{
    // The gems the counter shows go into the profile's gem total.
    const int32_t gems = m_gemCounter ? m_gemCounter->GetFilledCount() : m_board->CountGems();
    // A play-test records nothing: its scratch profile and no progress to store into.
    TGameProgress* progress = m_testProfile ? nullptr : GetProgress();
    TTallyRecordFacts record;
    if (progress != nullptr && m_owner != nullptr && m_owner->GetLevel()) {
        // The record to beat is read before this level's score joins the table.
        const THighScore best = progress->GetBestForLevel(m_owner->GetLevel()->index);
        record.previousBest = best.score;
        record.previousHolder = std::string(best.name);
        record.playerName = progress->GetPlayerName();
    }
    const TLevelTallies tallies = m_play->CompleteLevel(progress, gems);
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen != nullptr)
        TTempleCarving::Reveal(*screen, m_board->GetLayout());
    GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    GFX::TCompositeBlitter* complete = nullptr;
    if (screen != nullptr && factory != nullptr && factory->FindIndexedElement("s62_s41complete") != nullptr)
        complete = factory->CreateScreen("s62_s41complete", *screen, 14);
    if (complete != nullptr) {
        // The arcade's shorter tablet would darken the carving behind the upper rows.
        if (GFX::TBlitter* arcadeTablet = complete->FindByTag("tallypanel-arcade"))
            arcadeTablet->Hide(0);
        const TCurrentLevelProgress& level = m_play->GetProgress();
        const auto rows = PlanLevelTallyRows(level.score, tallies, level.glueLeft, level.clean != 0);
        // Every row waits hidden for its turn; one left out leaves no gap below it.
        int32_t gap = 0;
        for (const TLevelTallyRow& row : rows)
            for (const char* tag : {row.label, row.lcd})
                if (GFX::TBlitter* element = complete->FindByTag(tag)) {
                    element->Hide(0);
                    if (gap != 0) {
                        const GFX::TMyPoint at = element->GetMotorPosition();
                        element->SetPosition(GFX::TMyPoint{at.x, at.y - gap});
                    }
                    // The gap grows only at the row's second element, so the label and the number
                    // of a row are moved by the same amount. With rows at 200, 254 and 308 and the
                    // middle one left out, the third moves up by 54 to 254. The comparison is one
                    // of pointers, which works because tag was copied from this very field.
                    if (!row.runs && tag == row.lcd)
                        gap += Scaled(54);
                }
        // The temple's progress so far, before this level counts.
        TTempleProgressMeter meter(*complete);
        if (meter.IsPresent()) {
            const TProfileState* solver = PlayerProfile();
            meter.Prepare(solver != nullptr ? solver->levelsSolved : 0);
            PlaySound("progressmeter.ogg");
        }
        if (auto* label = dynamic_cast<GFX::TFontBlitter*>(complete->FindByTag("levelcompletelabel")))
            label->SetText(GFX::TranslateText("Level Solved!"));
        if (GFX::TBlitter* clock = Find("timelcd"))
            clock->FadeOutDelayed(400, 0);
        auto* recordText = dynamic_cast<GFX::TFontBlitter*>(complete->FindByTag("highscore"));
        if (recordText != nullptr)
            recordText->Hide(0);
        // The rank screen is offered once the player holds a rank worth showing.
        GFX::TBlitter* rankButton = complete->FindByTag("showrank");
        if (rankButton != nullptr)
            rankButton->Hide(0);
        // The overlay came after the level's own screen was connected, so its buttons need
        // connecting before the tally can be clicked.
        ConnectWidgets();
        TLevelTallySequence::TSetup setup;
        setup.overlay = complete;
        setup.rows = rows;
        setup.tallies = tallies;
        setup.record = record;
        setup.recordText = recordText;
        setup.rankButton = rankButton;
        // The sequence is stored in the member before the frame listener and Start use it. The
        // listener reads the member on each frame and does nothing while it is empty.
        m_tally = std::make_unique<TLevelTallySequence>(*this, std::move(setup));
        if (GFX::TGameBase* host = GetScreenHost())
            AddConnection(host->ConnectFrameListener(this, [this] {
                if (m_tally)
                    m_tally->Advance();
            }));
        m_tally->Start();
        return;
    }
    // Without the tally's element or factory the level is still booked and leads on directly, so a
    // missing screen does not strand the player on a solved board.
    LeaveToNextScreen(false);
}

int32_t S41_Regular::GetTallyState() const
{
    return m_tally ? int32_t(m_tally->GetPhase()) : 0;
}

bool S41_Regular::IsTallyRunning() const
{
    return m_tally && m_tally->IsRunning();
}

bool S41_Regular::IsFinishing() const
{
    return m_levelFinish && m_levelFinish->IsRunning();
}

bool S41_Regular::IsEndingLostLevel() const
{
    return m_lostEnding && m_lostEnding->IsRunning();
}

void S41_Regular::LoseLevelScreens()
{
    if (m_owner == nullptr)
        return;
    // The offer to repeat the tutorial is not made in a play-test, whose mistakes are counted on a
    // copy of the player.
    FollowAfterLevel(
        LeaveLostLevel(TLostLevelEnding::LossOf(*m_play), !m_testProfile && m_play->ShouldOfferTutorialAgain()));
}

void S41_Regular::LeaveToNextScreen(bool toTemple)
{
    if (m_owner == nullptr)
        return;
    FollowAfterLevel(LeaveLevel(toTemple));
}

// Needs an owner: both callers check for one, and this method uses it unchecked. In the editor's
// case it returns before the profiles are saved. Otherwise they are saved before the screen
// changes, and a missing next state turns into the main menu.
void S41_Regular::FollowAfterLevel(const TAfterLevel& after)
{
    // The history must hold at least two states for a step back to find the editor. With a shorter
    // history, or another kind of manager, the main menu is the way out.
    if (after.backToEditor) {
        // The editor that started the test lies below the level in the history.
        if (auto* history = dynamic_cast<THistoryStateManager*>(m_owner->GetManager());
            history != nullptr && history->GetHistorySize() >= 2) {
            history->PopState();
            return;
        }
        if (auto menu = StateByKey("s3_mainmenu"))
            m_owner->ChangeState(menu);
        return;
    }
    if (TGameProgress* progress = GetProgress(); progress != nullptr && GetCurrentProfileState() != nullptr)
        progress->SaveProfiles();
    std::shared_ptr<TAbstractState> next = after.next;
    if (!next)
        next = StateByKey("s3_mainmenu");
    if (next)
        m_owner->ChangeState(next);
}

void S41_Regular::SaveSuspendedGame()
{
    // A play-test, a level without an index or a game without stored progress leaves nothing
    // behind. The game menu calls this for leaving to the main menu and for quitting, and the
    // tutorial overrides it with nothing.
    TGameProgress* progress = GetProgress();
    if (m_testProfile || progress == nullptr || m_owner == nullptr || !m_owner->GetLevel())
        return;
    StoreSuspendedGame(*progress, *m_play, m_owner->GetLevel()->index);
}

// Pause and the in-game menu ----------------------------------------------------------------------

void S41_Regular::Pause()
{
    auto pause = std::make_shared<S60_Break>();
    if (GetManager() == nullptr)
        return;
    // The clock is stopped only after the manager is known to exist, because the resume hangs on
    // the break screen's result. Stopping it earlier could leave the level standing with nobody to
    // start it again. The listener is connected before the change so that no result is missed.
    m_play->PauseClock();
    pause->ConnectResultListener(this, [this](const TMyAnsiString&, bool&) { m_play->ResumeClock(); });
    GetManager()->ChangeState(pause);
}

void S41_Regular::OpenGameMenu()
{
    GFX::TGameBase* host = GetScreenHost();
    // Inside nested frames an effect or a professor's walk is under way in a caller, and a menu
    // would open in the middle of it; the click is ignored then. As in Pause, nothing is stopped
    // until a manager is found.
    if (host != nullptr && host->GetNestingDepth() != 1)
        return;
    auto menu = std::make_shared<S75_MainGameMenu>();
    if (GetManager() == nullptr)
        return;
    m_play->PauseClock();
    // Back from the menu, a warning starts again with its tick.
    TTimeWarning::End(Find("timelcd"));
    m_play->SetGameOver(true);
    if (IsProfessorUp())
        DismissProfessor(true);
    menu->ConnectResultListener(
        this, [this](const TMyAnsiString& result, bool& resume) { OnGameMenuResult(std::string(result), resume); });
    GetManager()->ChangeState(menu);
}

// The reference resume tells the menu whether the level goes on: the branches that leave set it to
// false. Those that change the screen from here cut the listeners first, so no timer or mouse
// event reaches a level that is being left. The play-test's check for the main menu must stand
// before the general one, which would store a suspended game.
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
    } else if (result == "mr_quit_mainmenu" && m_testProfile) {
        // A play-test's way out leads back to the editor that started it.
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
        if (m_owner != nullptr)
            m_owner->ChangeState(std::make_shared<S71_ArcadeHighscores>());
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

// Brings the professor in and returns when he stands, about half a second later. It does nothing
// if he is already up, so changing his words is the job of ShowProfessorMessage. With focus the
// clock stops and the board is held until DismissProfessor undoes both.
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
    GFX::TMyPoint home{Scaled(600), Scaled(520)};
    if (m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
        const GFX::TMyPoint corner =
            m_board->GetField(m_board->GetWidth() - 1, m_board->GetHeight() - 1)->GetFieldPosition();
        // He stands right of the board's last column but not left of 600: at scale 1, a last
        // centre at 670 with cells of 40 gives 690, while a small board ending at 450 gives 600.
        home.x = std::max(corner.x + m_board->GetCellSize() / 2, Scaled(600));
    }
    PlaySound("professor-appear.ogg");
    GFX::TCompositeBlitter* professor = screens->CreateScreen("s70_professor", *screen, 10);
    if (professor == nullptr)
        return;
    // Set before any frames run, so IsProfessorUp is true during his entrance and a second request
    // then returns at the top instead of creating another professor.
    m_professorBubble = professor;
    for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"})
        if (GFX::TBlitter* bubble = professor->FindByTag(tag))
            bubble->Hide(0);
    GFX::TGameBase* host = GetScreenHost();
    const bool onScreen = host != nullptr && host->GetScreenSurface() != nullptr;
    const GFX::TMyRect whole =
        onScreen ? GFX::TMyRect{0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight()}
                 : GFX::TMyRect{0, 0, Scaled(1024), Scaled(768)};
    TBoardField* explained = nullptr;
    if (focus && m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
        // A stopped level needs a way to go on, so the close buttons are forced on whatever the
        // caller asked for. Without a field to explain, the middle one of the board is used to
        // choose his place.
        m_play->PauseClock();
        closeButtons = true;
        explained =
            field != nullptr ? field : m_board->GetField(m_board->GetWidth() / 2, m_board->GetHeight() / 2).get();
        m_board->SetHintsVisible(true, nullptr, nullptr);
    }
    if (!m_professorKeepClear.empty()) {
        home = StandProfessorClearOf(*professor, home, m_professorKeepClear, whole, Scaled(8));
    } else {
        const int32_t cell = m_board->GetCellSize();
        // A field's position is its centre, so the rectangle starts half a cell up and left:
        // centre (300, 200) with cells of 40 covers 280 to 320 across and 180 to 220 down.
        const auto cellOf = [cell](const TBoardField& at) {
            const GFX::TMyPoint centre = at.GetFieldPosition();
            return GFX::TMyRect{centre.x - cell / 2, centre.y - cell / 2, cell, cell};
        };
        std::optional<GFX::TMyRect> fieldRect;
        std::optional<GFX::TMyRect> lineRect;
        std::vector<GFX::TMyRect> keepClear;
        if (explained != nullptr) {
            fieldRect = cellOf(*explained);
        } else {
            // While the clock runs the player keeps it in sight, and the line he is led along.
            if (GFX::TBlitter* time = Find("timelcd"))
                keepClear.push_back(time->GetCurrentRect());
            // The first and the last cell are enough: the rectangle around the two covers the
            // whole straight line, whether it is a row or a column.
            if (const auto& line = m_play->GetGuidedLine(); line && !line->GetFields().empty())
                lineRect = GFX::UniteRects(cellOf(*line->GetFields().front()), cellOf(*line->GetFields().back()));
        }
        home = StandProfessorOnScreen(*professor, home, fieldRect, lineRect, keepClear, whole, GetScreenScale());
    }
    if (GFX::TBlitter* body = professor->FindByTag("professorcomposite")) {
        body->AddMotor(std::make_unique<GFX::TStraightMotor>(GFX::TMyPoint{home.x, whole.height}, home,
                                                             std::make_unique<GFX::TEaseInOutTIF>(500, 2, 0, 0)));
        // Waits exactly as long as the rise takes. Only then is the body at its resting place, and
        // the button's hit area is copied from there; taken earlier, it would lie where he was on
        // the way up.
        RunFrames(500, false);
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(professor->FindByTag("professorbutton")))
            button->SetHitRect(body->GetCurrentRect());
    }
    ShowProfessorMessage(text, closeButtons, professorButton);
    // Comes last on purpose: DismissProfessor refuses a professor without this tag, so a click
    // cannot send him away while he is still rising.
    professor->SetTag("FullyAppeared");
}

void S41_Regular::ShowPlainBubble(const std::string& text)
{
    // Without the professor's screen his words still reach the player, in a plain caption.
    const float scale = GetScreenScale();
    try {
        auto* bubble = new GFX::TFontBlitter(
            GetScreen(), 6000, "mediumrio", text,
            std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{int32_t(880 * scale), int32_t(420 * scale)}),
            GFX::THotspot::BottomMiddle);
        bubble->SetMaxWidth(int32_t(260 * scale));
        // Carries the same tag as the full professor, so DismissProfessor accepts the caption too.
        // If the font fails, the pointer goes back to null and the level behaves as if nobody had
        // spoken.
        bubble->SetTag("FullyAppeared");
        m_professorBubble = bubble;
    } catch (const std::exception&) {
        m_professorBubble = nullptr;
    }
}

// The usual entrance for a message. With nobody on screen it calls ShowProfessor without focus,
// which calls back here once he is up; that second pass finds him present and goes on to the text,
// so the two do not circle.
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
    // The smallest bubble that holds the text is chosen, measured in each bubble's own message
    // element. Close buttons take room: at scale 1 the first bubble holds a height of 60 with them
    // and 90 without, and the second 61 more. A text 80 high in both thus gets the second bubble
    // with buttons and the first without. The third takes whatever is longer.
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
    // Leaves quietly when nobody is up, when he is still rising or when a dismissal is already
    // running. The last case is real, because the wait below runs frames that can lead here again.
    if (m_dismissing || m_professorBubble == nullptr || m_professorBubble->GetTag() != "FullyAppeared")
        return;
    m_dismissing = true;
    GFX::TBlitter* professor = m_professorBubble;
    // Cleared before the wait, so during his exit the professor no longer counts as present; the
    // local pointer carries on with the animation.
    m_professorBubble = nullptr;
    if (m_professorFocus)
        m_board->SetHintsVisible(false, nullptr, nullptr);
    if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(professor)) {
        for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"})
            if (GFX::TBlitter* bubble = composite->FindByTag(tag))
                bubble->Hide(0);
        if (GFX::TBlitter* body = composite->FindByTag("professorcomposite")) {
            const GFX::TMyPoint from = body->GetMotorPosition();
            // He slides down to the bottom edge in 500 ms while the picture fades, and the element
            // is disposed of after 700 ms. Both lie within the 1200 ms a waiting caller spends
            // here, so such a caller finds him gone.
            body->AddMotor(std::make_unique<GFX::TStraightMotor>(from, GFX::TMyPoint{from.x, Scaled(768)},
                                                                 std::make_unique<GFX::TEaseInOutTIF>(500, 1, 0, 0)));
        }
        PlaySound("professor-disappear.ogg");
        professor->FadeOutDelayed(100, 500);
        // Gone once faded: every appearance makes a new screen, and none may stay behind unseen.
        professor->DisposeAfter(700);
    } else {
        professor->MarkObsolete();
    }
    m_play->SetGuidedLine(nullptr);
    TExplanationHighlights::Remove(GetScreen());
    if (wait)
        RunFrames(1200, false);
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    // Play opens again only if the level is still going. After a loss or during the finish, this
    // would otherwise take back the game-over mark and let the player mark fields on an ended
    // board.
    if (m_play->GetLevelEnd() == TLevelEnd::Running && !m_finishing)
        m_play->SetGameOver(false);
    // The clock was stopped only for a professor with focus, so only then is it started here. The
    // exchange also clears the flag, which GlueUsed and TrapTriggered read to see whether the
    // board is still held for him.
    if (std::exchange(m_professorFocus, false))
        m_play->ResumeClock();
    m_dismissing = false;
}

// The professor guides the player through a line's fields and holds the rest of the board meanwhile; the
// automatic marks may finish those fields instead of a click, and then he leaves as after the last click.
void S41_Regular::ReleaseFinishedGuidance()
{
    if (!m_play->GetGuidedLine() || m_dismissing || !IsProfessorUp() || !m_play->IsGuidedLineDone())
        return;
    // Not inside the frames another handler runs: the guidance may be on its way in or out.
    if (GFX::TGameBase* host = GetScreenHost(); host != nullptr && host->GetNestingDepth() > 1)
        return;
    DismissProfessor(false);
}

bool S41_Regular::IsProfessorUp() const
{
    return m_professorBubble != nullptr;
}

void S41_Regular::ShowExplanation(int32_t, const std::string& text, TBoardField* field)
{
    // Asks for focus, so the clock stands still until the player closes the explanation; a null
    // field is allowed and means the middle of the board.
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
    // The situation is only gathered here and the decision is made elsewhere, with one of three
    // results: a line to explain, the tip about the owl, or nothing. The line wins if both are
    // offered. m_helpOffered goes up with the owl tip alone and is fed into the next decision.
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

// True means that an explanation was found for this line and tool and was passed on to the
// professor; false leaves the board as it was. He comes without focus and without close buttons,
// so the clock runs on and ReleaseFinishedGuidance can send him away once the guided fields are
// done.
bool S41_Regular::ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind)
{
    if (!line)
        return false;
    const std::optional<TLineExplanation> explanation = TLineExplainer::Explain(*line, kind, m_board->GetCurrentTool());
    if (!explanation)
        return false;
    // Guided first: the professor's bubble keeps clear of the line he is about to explain.
    TLineExplainer::ApplyGuidance(*line, *explanation);
    if (explanation->setsGuidedLine)
        m_play->SetGuidedLine(line);
    ShowProfessor(explanation->text, false, false, nullptr, false);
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
    if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(Find("scorelcd"))) {
        // The display counts up (or down) to the new score within a second.
        const GFX::TMyTime now = GFX::TMyTime::Now();
        // Counts towards the score held by the rules and does not add the amount itself, so
        // several changes within one second still end on the right number. The score is wider than
        // the display's value and is capped at the largest 32-bit number.
        lcd->AnimateTo(static_cast<int32_t>(std::min<int64_t>(m_play->GetProgress().score, INT32_MAX)),
                       std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 1000), 0, 0));
    }
    if (field == nullptr || amount == 0 || GetScreen() == nullptr || m_play->GetOptions().tutorialRunning)
        return;
    try {
        ShowRisingAmount(amount, *field);
    } catch (const std::exception&) {
        // A missing font costs the rising number, never the score.
    }
}

// The amount rises by one text height from just above the field and fades out near the top. On boards
// with small cells the numbers would pile up: there an amount given while the last one still shows
// joins it, and the old number goes at once.
void S41_Regular::ShowRisingAmount(int32_t amount, const TBoardField& field)
{
    GFX::TCompositeBlitter& screen = *GetScreen();
    const float boardScale = TBoard::SharedScales().board;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const int32_t dx = static_cast<int32_t>(std::lrint(boardScale * 15.0f));
    int64_t value = amount;
    // The old number gives its value to the new one: "50" followed by 20 becomes 70, and "50"
    // followed by -80 becomes -30, which also switches to the font for losses. The tag is cleared
    // first, so the old number can no longer be found as the last one even if it stays among the
    // children until it is removed.
    if (boardScale < 0.45f)
        if (auto* last = dynamic_cast<GFX::TFontBlitter*>(screen.FindByTag(kLastRisingAmountTag))) {
            value = std::clamp<int64_t>(ParseLeadingInteger(last->GetText()) + amount, INT32_MIN, INT32_MAX);
            last->SetTag("");
            last->MarkObsolete();
        }
    const GFX::TMyPoint centre = field.GetFieldPosition();
    const int32_t cell = m_board->GetCellSize();
    auto* number = new GFX::TFontBlitter(&screen, kRisingAmountDepth, value < 0 ? "punktabzug" : "bonusfont03",
                                         std::to_string(value),
                                         std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(
                                             centre.x + dx, centre.y + static_cast<int32_t>(std::lrint(-cell * 1.1f)))),
                                         GFX::THotspot::Centre);
    // Brought up to the present at once because its drawn size is needed below, before the next
    // frame would work it out.
    number->AdvanceTo(now, false);
    const GFX::TMyRect drawn = number->GetCurrentRect();
    const int32_t height = drawn.height;
    // Clear of the column hints, and of the numbers still rising: one that the new number's way
    // crosses goes at once (its points are counted on the score already).
    const TRisingPath path = RisingAmountPath(centre, dx, {drawn.width, height}, HintsInnerEdges(*m_board));
    const GFX::TMyRect way = RisingPathArea(path, {drawn.width, drawn.height});
    for (std::size_t i = 0; i < screen.GetChildCount(); ++i) {
        auto* other = dynamic_cast<GFX::TFontBlitter*>(screen.GetChild(i));
        if (other == nullptr || other == number || other->IsObsolete() || other->GetDepth() != kRisingAmountDepth ||
            (other->GetFontResourceName() != "bonusfont03" && other->GetFontResourceName() != "punktabzug"))
            continue;
        // The other number's rectangle is doubled upwards to include the way it still has to rise.
        // One at y 300 with a height of 20 is treated as covering 280 to 320, so a collision a
        // moment later is found now.
        GFX::TMyRect ahead = other->GetCurrentRect();
        ahead.origin.y -= ahead.height;
        ahead.height *= 2;
        if (GFX::RectsOverlap(way, ahead)) {
            if (other->GetTag() == kLastRisingAmountTag)
                other->SetTag("");
            other->MarkObsolete();
        }
    }
    // The number rests for 100 ms and then rises for a second. The fade runs from 650 to 1000 ms,
    // so it is invisible before the motion ends at 1100 ms, and the end of that motion is what
    // disposes of it.
    auto rise = std::make_unique<GFX::TStraightMotor>(
        path.from, path.to,
        std::make_unique<GFX::TEaseInOutTIF>(GFX::TMyTime::PlusMilliseconds(now, 100),
                                             GFX::TMyTime::PlusMilliseconds(now, 1100), GFX::TEaseInOutTIF::kEaseInOut,
                                             0, 0));
    GFX::TBlitMotor& riseDriver = *rise;
    number->AddMotor(std::move(rise));
    number->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(GFX::TMyTime::PlusMilliseconds(now, 650),
                                                               GFX::TMyTime::PlusMilliseconds(now, 1000),
                                                               GFX::TEaseInOutTIF::kEaseIn, 1, 0));
    number->SetTag(kLastRisingAmountTag);
    number->DisposeWhenFinished(riseDriver);
}

void S41_Regular::CountersChanged()
{
    TProfileState* profile = PlayerProfile();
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

// Above zero the coin picture is replaced; at zero or below, both the coins and the button
// disappear. Nothing here brings them back, so this method expects the count to fall within one
// level.
void S41_Regular::OwlsChanged(int32_t owlsLeft)
{
    if (owlsLeft > 0) {
        // The coin picture shows the owls left, one picture per count up to nine.
        if (GFX::TBlitter* coins = Find("hintsleft"))
            coins->AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>(OwlCoinImage(owlsLeft)));
        return;
    }
    for (const char* tag : {"hintsleft", "hintbutton"})
        if (GFX::TBlitter* element = Find(tag))
            element->Hide(300);
}

// Hides the pots from the index of the count upwards: with 2 left, glue0 and glue1 stay while
// glue2 and glue3 go. It only hides, so it suits the start of a level and not a refill.
void S41_Regular::UpdateGlueDisplay()
{
    const int32_t left = m_play->GetProgress().glueLeft;
    for (int32_t i = 0; i < 4; ++i)
        if (GFX::TBlitter* pot = Find("glue" + std::to_string(i)); pot != nullptr && i >= left)
            pot->Hide(0);
}

void S41_Regular::GlueUsed(int32_t glueLeft)
{
    // The count after use is also the index of the pot just emptied: going from 3 pots to 2 fades
    // glue2.
    if (GFX::TBlitter* pot = Find("glue" + std::to_string(glueLeft)))
        TGluePotFade::Start(*pot);
    // GemBroken raises this flag when it has started a stream of glue and is holding the board.
    // Reading and clearing it in one step means that the frames run below cannot wait a second
    // time for the same gem.
    if (!std::exchange(m_mending, false))
        return;
    // The glue flies to the gem while the board waits; clicks made meanwhile are dropped.
    RunFrames(kMendMs, false);
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    // Ends the hold that GemBroken began, unless the professor is explaining with focus: then the
    // board stays held until DismissProfessor releases it.
    if (!m_professorFocus)
        m_board->SetHintsVisible(false, nullptr, nullptr);
}

void S41_Regular::ToolChanged(int32_t tool, bool quiet)
{
    if (!quiet && tool != kToolOwl)
        PlaySound("slider1.ogg");
    SetGameCursor(tool == kToolHand ? "hand" : tool == kToolHammer ? "hammer" : "owl");
    // A pulse invites the player to press a button; once that tool is chosen its ring has done its
    // work and goes, while a ring on the other button stays.
    if (tool == kToolHand)
        ForgetButtonPulse(kHandPulseTag);
    else if (tool == kToolHammer)
        ForgetButtonPulse(kHammerPulseTag);
    if (m_visuals)
        m_visuals->SetTool(tool);
    if (GFX::TCompositeBlitter* screen = GetScreen()) {
        TToolSlider::Select(*screen, tool, quiet);
        // With the right button switching the tools the buttons play no part.
        if (const TProfileState* profile = PlayerProfile(); profile == nullptr || profile->rightMouseButtonOption == 0)
            TToolButtons::ShowSelected(*screen, tool);
    }
}

bool S41_Regular::IsToolSliderShown() const
{
    GFX::TBlitter* slider = Find("toolslider");
    // A screen without a slider counts as showing it, so its absence does not look like a hidden
    // slider to the caller.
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

void S41_Regular::StartTimeLapse(int32_t seconds)
{
    m_timeLapse->clear();
    if (GetScreen() == nullptr)
        return;
    // A level without time still gets a picture that runs, for one second.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime end = GFX::TMyTime::PlusParts(now, std::max(seconds, 1), 0);
    // Each element gets its own clock, but they share the start, the end and the list. That list
    // is what lets OnTimer pause them and TimeLapseMoved shift them together, so a clock made
    // without it would run on during a pause.
    auto clock = [&] { return std::make_unique<TTimeLapseClock>(now, end, m_timeLapse); };
    for (const char* layer :
         {"timelapse-hintergrund", "timelapse-vordergrund", "timelapse-fenstergluehen", "timelapse-wolken"})
        if (GFX::TBlitter* element = Find(layer))
            element->AddTIFUser(std::make_unique<GFX::TDynamicBlitAnimator>(layer, clock()));
    if (GFX::TBlitter* sun = Find("sun")) {
        auto path = std::make_unique<GFX::TPathMotor>(clock(), false);
        const GFX::TMyPoint points[] = {{Scaled(775), Scaled(689)},
                                        {Scaled(802), Scaled(631)},
                                        {Scaled(881), Scaled(607)},
                                        {Scaled(932), Scaled(649)},
                                        {Scaled(950), Scaled(703)}};
        path->SetPathPoints(points);
        sun->AddMotor(std::move(path));
        sun->AddTIFUser(std::make_unique<GFX::TDynamicBlitAnimator>("sun_anim", clock()));
    }
}

// A positive number moves the picture forward and a negative one back, spread over the given time.
// For 30 seconds given back, seconds is -30 and is negated for the subtraction. The clock's
// warning ends only when time is given back and the seconds left are above the limit again.
void S41_Regular::TimeLapseMoved(int32_t seconds, int32_t durationMs)
{
    if (seconds < 0 && m_play->GetProgress().secondsLeft > m_play->GetTimeWarningSeconds())
        TTimeWarning::End(Find("timelcd"));
    if (seconds == 0 || durationMs <= 0)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime length = GFX::TMyTime::FromMilliseconds(durationMs);
    for (GFX::TBoostableLinearTIF* clock : *m_timeLapse) {
        if (seconds > 0)
            clock->StartBoost(GFX::TMyTime::PlusParts(now, seconds, 0), length);
        else
            clock->StartSecondBoost(GFX::TMyTime::MinusParts(now, -seconds, 0), length);
    }
}

void S41_Regular::CloseTimeDoors()
{
    auto* doors = dynamic_cast<GFX::TCompositeBlitter*>(Find("doorcomposite"));
    if (doors == nullptr)
        return;
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->ScheduleSample("goldendoors.ogg", GFX::TMyTime::Now(), 100, 100, false);
    // The doors fade in as they slide, so nothing of them shows beside the time picture.
    const std::tuple<const char*, int32_t, int32_t> sides[] = {{"zeitanzeige-tor-links.bmp", 599, 759},
                                                               {"zeitanzeige-tor-rechts.bmp", 1041, 881}};
    // The two halves slide towards each other within 2500 ms and are opaque after 1500. Each is
    // built in its own try block, so a missing image for one side does not keep the other from
    // closing.
    for (const auto& [image, fromX, toX] : sides) {
        try {
            auto* door = new GFX::TDIBBlitter(
                doors, 90,
                std::make_unique<GFX::TStraightMotor>(GFX::TMyPoint{Scaled(fromX), Scaled(591)},
                                                      GFX::TMyPoint{Scaled(toX), Scaled(591)},
                                                      std::make_unique<GFX::TLinearTIF>(2500, 0, 0)),
                std::make_unique<GFX::TDummyBlitAnimator>(image), GFX::THotspot::TopLeft);
            door->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(1500, 0, 0));
        } catch (const std::exception&) {
        }
    }
}

void S41_Regular::TimeWarning(int32_t secondsLeft, int32_t warningSeconds)
{
    // The warning needs frames to show its effect, and the level goes on meanwhile. The callback
    // therefore returns the seconds left after those frames, since the number passed in may be out
    // of date by then.
    TTimeWarning::OnSecond(Find("timelcd"), secondsLeft, warningSeconds, [this](int32_t milliseconds) {
        RunFrames(milliseconds, true);
        return m_play->GetProgress().secondsLeft;
    });
}

void S41_Regular::ShowGameOver(const std::string& text)
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        sound->FadeOutSample("ticktock.ogg", 10);
        sound->ScheduleSample("gameover.ogg", sound->GetMusicSyncTime(), 100, 100, false);
    }
    // Comes before the game-over mark because a dismissal can clear that mark at its end. Waiting
    // for the professor's exit also keeps the banner from appearing over him.
    DismissProfessor(true);
    m_play->SetGameOver(true);
    if (GetScreen() == nullptr)
        return;
    const float scale = GetScreenScale();
    const GFX::TMyPoint at{int32_t(386 * scale), int32_t(275 * scale)};
    try {
        auto* banner = new GFX::TFontBlitter(GetScreen(), 14, "bigrio", text, std::make_unique<GFX::TStandingMotor>(at),
                                             GFX::THotspot::BottomMiddle);
        banner->SetTag("gameoverblitter");
        // Placed once its size is known, so that it covers none of the hints the player may still
        // want to read.
        if (m_board->GetWidth() > 0 && m_board->GetHeight() > 0) {
            const GFX::TMyRect drawn = banner->GetCurrentRect();
            // The banner's rectangle is expressed relative to its anchor, so that it can be tried
            // at other places. Drawn at (236, 215) with the anchor at (386, 275), a banner of 300
            // by 60 becomes (-150, -60, 300, 60).
            const GFX::TMyRect aroundAnchor{drawn.origin.x - at.x, drawn.origin.y - at.y, drawn.width, drawn.height};
            banner->AddMotor(
                std::make_unique<GFX::TStandingMotor>(PlaceGameOverBanner(GameOverBannerRoom(), aroundAnchor)));
        }
        banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(1200, 0, 0));
        ShowGameOverPlate(*banner);
    } catch (const std::exception&) {
    }
}

void S41_Regular::ShowGameOverPlate(GFX::TBlitter& banner)
{
    // A plate behind the words keeps them readable over the tiles of a large board.
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    if (resources == nullptr || !resources->HasResource(kGameOverPlate) || banner.GetParent() == nullptr)
        return;
    const GFX::TMyRect words = banner.GetCurrentRect();
    const GFX::TMyPoint centre{words.origin.x + words.width / 2, words.origin.y + words.height / 2};
    // The plate sits at depth 15 behind the banner at 14, under the same parent and with the same
    // 1200 ms fade, so words and plate appear as one. It is centred on the banner as drawn, and a
    // missing plate image leaves the words alone.
    auto* plate =
        new GFX::TDIBBlitter(banner.GetParent(), 15, std::make_unique<GFX::TStandingMotor>(centre),
                             std::make_unique<GFX::TDummyBlitAnimator>(kGameOverPlate), GFX::THotspot::Centre);
    plate->SetTag("gameoverplate");
    plate->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(1200, 0, 0));
}

// Needs a board with at least one column and one row, because it reads the middle field of the top
// row; ShowGameOver checks this before calling. Lines without a hint add no rectangle.
TGameOverBannerRoom S41_Regular::GameOverBannerRoom() const
{
    TGameOverBannerRoom room;
    room.area = GetBoardArea();
    room.topMiddleField = m_board->GetField(m_board->GetWidth() / 2, 0)->GetFieldPosition();
    room.cell = m_board->GetCellSize();
    room.scale = GetScreenScale();
    for (const auto& [lines, rects] :
         {std::pair{&m_board->GetColumnLines(), &room.columnHints}, std::pair{&m_board->GetRowLines(), &room.rowHints}})
        for (const auto& line : *lines)
            if (line->GetHint())
                rects->push_back(line->GetHint()->GetRect());
    return room;
}

void S41_Regular::CreateGemCounter(bool withFound)
{
    GFX::TCompositeBlitter* parent = m_jewels != nullptr ? m_jewels : GetScreen();
    if (parent == nullptr)
        return;
    // The dark panel right of the board holds the pile; the gems stand centred on their slots, so
    // the area keeps half a gem clear of the panel's rim.
    m_gemCounter = std::make_unique<TGemCounter>(GFX::TMyPoint{Scaled(802), Scaled(548)}, Scaled(186), Scaled(180));
    // The layout is planned for the gems of the whole board, not for those found so far, so a gem
    // found early keeps its slot as the pile grows.
    m_gemCounter->Layout(m_board->CountGems());
    if (withFound)
        RestoreFoundGems();
}

void S41_Regular::RestoreFoundGems()
{
    // A resumed level brings back the gems already uncovered. Their pictures come with the board's
    // scripts: before a level's board is first drawn in this run there is nothing to show them with,
    // and drawing the board fills the counter.
    GFX::TCompositeBlitter* parent = m_jewels != nullptr ? m_jewels : GetScreen();
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    if (!m_gemCounter || parent == nullptr || resources == nullptr ||
        !resources->HasResource(TGemCounter::GetImageName(TGemCounter::GetColourName(0))))
        return;
    // A gem counts as found when its field both holds a gem and carries the gem mark. A gem still
    // covered is left out, so the counter does not give away what remains.
    uint32_t found = 0;
    m_board->ForEachField([&found](const auto& field) {
        if (field->IsGem() && field->GetMark() == kMarkGem)
            ++found;
    });
    if (found > 0)
        m_gemCounter->Fill(found, *parent);
    StartGemGlows();
}

void S41_Regular::StartGemGlows()
{
    // An empty counter has nothing to glow: its timer would only wake a resting screen.
    if (m_gemCounter && m_gemCounter->GetCount() > 0 && GetScreen() != nullptr && !FindTimer(kGlowTimer))
        AddTimer(kGlowTimer, GFX::TMyTime::FromMilliseconds(TGemCounterGlows::kTickMs), false);
}

void S41_Regular::GemFound(TBoardField& field)
{
    PlayGemEffects(field);
}

void S41_Regular::PlayGemEffects(TBoardField& field)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TCompositeBlitter* board = m_jewels != nullptr ? m_jewels : screen;
    if (!m_gemCounter || screen == nullptr)
        return;
    GFX::TGameBase* host = GetScreenHost();
    TGemFlight::TSetup setup;
    setup.field = field.GetFieldPosition();
    // The slot is read before the gem is launched and added, as the flight needs its goal from the
    // start.
    setup.slot = m_gemCounter->GetNextPosition();
    setup.slotDepth = m_gemCounter->GetDepthNumber();
    setup.scale = GetScreenScale();
    setup.performance = host != nullptr ? host->GetPerformanceLevel() : GFX::TPerformanceLevel::Average;
    setup.smallBoard = std::min(m_board->GetWidth(), m_board->GetHeight()) == 5;
    setup.colour = TGemCounter::GetColourName(DrawRandomNumber());
    if (setup.performance == GFX::TPerformanceLevel::Fast)
        setup.glowChoice = DrawRandomNumber();
    TSoundPlayer* sounds = host != nullptr ? host->GetSoundPlayer() : TSoundPlayer::GetSingleton();
    try {
        const TGemFlight::TParts parts = TGemFlight::Launch(*screen, *board, setup, sounds);
        m_gemCounter->Add(parts.gem);
    } catch (const std::exception&) {
        // A gem image missing from the resources costs the flight, never the level.
    }
    // Raised outside the try block, so a gem whose flight failed is still counted. OnBoardSolved
    // passes this count on as the level's gems.
    m_gemCounter->RaiseFilledCount();
    StartGemGlows();
}

void S41_Regular::ForgetButtonPulse(const char* tag)
{
    // The search returns one element at a time, so the loop clears the tag of each hit before
    // looking again. Without that, an element that is obsolete but still present could be found
    // forever.
    if (GFX::TCompositeBlitter* screen = GetScreen())
        while (GFX::TBlitter* pulse = screen->FindByTag(tag)) {
            pulse->SetTag("");
            pulse->MarkObsolete();
        }
}

void S41_Regular::PulseButton(const char* button, const char* tag, const GFX::TMyPoint& fallback)
{
    // Both rings go before a new one appears, so at most one of the two buttons pulses, and asking
    // twice for the same button restarts its ring instead of stacking another.
    ForgetButtonPulse(kHandPulseTag);
    ForgetButtonPulse(kHammerPulseTag);
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return;
    // The ring sits on the middle of the button wherever the screen puts it.
    GFX::TMyPoint centre = fallback;
    if (GFX::TBlitter* element = Find(button)) {
        // A button at (740, 160) measuring 80 by 60 puts the ring at (780, 190). An empty
        // rectangle has no usable middle, so the fallback stays in force as it does for a missing
        // button.
        const GFX::TMyRect rect = element->GetCurrentRect();
        if (rect.width > 0 && rect.height > 0)
            centre = {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }
    TTutorialScreenEffects::HighlightButton(*screen, centre, tag);
    PlaySound("highlightbutton2.ogg");
}

void S41_Regular::PulseHandButton()
{
    PulseButton("hand", kHandPulseTag, {Scaled(780), Scaled(190)});
}

void S41_Regular::PulseHammerButton()
{
    PulseButton("hammer", kHammerPulseTag, {Scaled(876), Scaled(190)});
}

void S41_Regular::TrapBroken(TBoardField& field)
{
    if (m_visuals)
        m_visuals->BreakTile(field);
}

void S41_Regular::TrapTriggered(TBoardField& field, int32_t penaltySeconds)
{
    if (!m_visuals)
        return;
    // The tutorials answer a sprung trap in their own words; the board only shows the trap.
    if (m_visuals->IsTutorialRunning() || GetScreen() == nullptr) {
        m_visuals->RevealTrap(field);
        return;
    }
    // The trap's effect may wait for its own pictures through this callback, which runs frames
    // without pumping events. What the player clicked in that time is discarded below, so it does
    // not hit a field after the shock.
    TTrapEffects::Spring({*GetScreen(), *m_board, *m_visuals, GetScreenScale(),
                          [this](int32_t milliseconds) { RunFrames(milliseconds, false); }},
                         field, penaltySeconds);
    if (!m_professorFocus)
        m_board->SetHintsVisible(false, nullptr, nullptr);
    // Clicks made while the trap went off are dropped.
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
}

void S41_Regular::GemBroken(TBoardField& field, int32_t glueLeft)
{
    // With glue left the gem is mended at once; without, the level is lost and the board stays.
    if (glueLeft > 0)
        field.RefreshVisual();
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || !m_visuals)
        return;
    m_visuals->AnimateRotate360(field, GFX::TMyTime::Now(), true, GFX::TEaseInOutTIF::kEaseOut, kGemSpinMs);
    TSmashedGem::Break(*screen, field.GetFieldPosition(), field.GetState(), m_board->GetCellSize(), GetScreenScale());
    // Here the count still includes the pot being used: with 3, the glue flows from glue2, the
    // last pot still shown. With no glue or no such pot the method ends below, the board is not
    // held and GlueUsed does not wait.
    GFX::TBlitter* pot = glueLeft > 0 ? Find("glue" + std::to_string(glueLeft - 1)) : nullptr;
    if (pot == nullptr)
        return;
    TSmashedGem::StreamGlue(*screen, pot->GetHotspotPoint(GFX::THotspot::TopMiddle), field.GetFieldPosition(),
                            GetScreenScale());
    // The tutorials mend without holding the board.
    if (m_visuals->IsTutorialRunning())
        return;
    // Holds the board while the glue is in the air. The flag hands the rest to GlueUsed, which
    // must follow to wait out the mending and release the board; setting one of the two without
    // the other would break that pairing.
    m_board->SetHintsVisible(true, nullptr, &field);
    m_mending = true;
}

void S41_Regular::TrapGlow(TBoardField& field)
{
    if (m_visuals)
        m_visuals->AnimateTrapGlow(field);
}

void S41_Regular::OwlRevealed(TBoardField& field)
{
    if (GFX::TCompositeBlitter* screen = GetScreen())
        TOwlBurst::Start(*screen, field.GetFieldPosition(), m_board->GetCellSize(), GetScreenScale());
}

GFX::TBlitter* S41_Regular::PlaySwipeGlow(const GFX::TMyPoint& from, const GFX::TMyPoint& to, int32_t durationMs,
                                          int32_t lineLength, float rate)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return nullptr;
    return TSwipeGlowSweep::Play(*screen, from, to, durationMs, lineLength, rate);
}

void S41_Regular::WritePlayerLog(const std::string& line)
{
    if (m_testProfile)
        return;
    // The qualified name reaches the free function of the namespace. Unqualified, the call would
    // find this method first and recurse without end.
    NoNo::WritePlayerLog(line);
}

} // namespace NoNo
