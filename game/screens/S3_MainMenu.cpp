/*
 * Runs the main menu: it greets the player, turns each command into the next state and prepares
 * boards while the player is choosing. Boxes open over the menu, whose screen is kept, and
 * building runs again when they close; a real departure marks the screen obsolete, and leaving
 * tells the two cases apart by that mark. An answer given in the resume box is stored and acted on
 * at the next build. Factories may return null, and the player then sees a message box instead of
 * a new screen.
 */
#include "game/screens/S3_MainMenu.h"

#include <filesystem>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/GameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameRun.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S110_ShutDownScreen.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/S6_PlayerSelection.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {
namespace {

constexpr int32_t kMediumStartLevel = 28;
constexpr int32_t kHardStartLevel = 49;
// Places in unscaled screen units; each use passes them through Scaled. He slides 433 units
// between the two heights, up when he appears and down when he goes.
constexpr int kProfessorX = 750;
constexpr int kProfessorUpY = 335;
constexpr int kProfessorDownY = 768;

void FadeOutMusic(GFX::TGameBase& host)
{
    TSoundPlayer* sound = host.GetSoundPlayer();
    if (sound == nullptr)
        return;
    sound->SlideChannel(sound->GetMusicChannel(), 0, -1, 3000);
}

} // namespace

S3_MainMenu::S3_MainMenu() : TJungleScreenBase("s3_mainmenu") {}

// The flag stays set until a build finds a profile, so adding the first player does not use up the
// first visit.
bool S3_MainMenu::IsFirstMenuVisitThisRun()
{
    return CurrentGameRun().firstMainMenuVisit;
}

std::string S3_MainMenu::ArcadeLockedMessage()
{
    const std::string text =
        ScreenText("Du kannst den Schnellspielmodus erst spielen, wenn du die ersten <NUMLEVEL> R\xE4tsel der normalen "
                   "Schatzsuche gel\xF6st hast.");
    const std::string placeholder = "<NUMLEVEL>";
    std::string result = text;
    // The number is put in after translation, since the placeholder is part of the text that is
    // looked up. A translation without the placeholder is shown as it stands.
    const std::size_t at = result.find(placeholder);
    if (at != std::string::npos)
        result.replace(at, placeholder.size(), std::to_string(kArcadeGateLevels));
    return result;
}

// Runs on the first showing and again on the return from a box. Only the first run creates the
// screen and looks up its elements; later ones reuse those pointers, which is valid because
// OnLeave kept the screen.
void S3_MainMenu::BuildScreen()
{
    SetGameCursor("gem");
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr)
        FadeOutMusic(*host);

    const bool anyProfile = HasAnyProfile();
    if (GetScreen() == nullptr) {
        TJungleScreenBase::BuildScreen();
        if (GetScreen() == nullptr)
            return;
        m_elements = TMainMenuElements::From(*GetScreen());
        m_elements.startLogo->MarkObsolete();
        KeepLanguageElement(*this, "logo");
        m_elements.version->SetText(ScreenText("Version ") + GetVersionString());
        if (!anyProfile)
            m_elements.menu->Hide(0);
    } else {
        m_elements.menu->Show(150);
        // The flag is separate from the stored state because that state may be null when it could
        // not be made, and the player must then be told. Both are reset before leaving, so the
        // choice is acted on once.
        if (m_afterModalChosen) {
            m_afterModalChosen = false;
            LeaveForGoodOrTell(std::exchange(m_afterModal, nullptr));
            return;
        }
    }

    // Without a profile there is nobody to greet, so the menu and the professor are made
    // transparent and the box for a new player opens. Its result comes back through
    // OnPlayerChosen.
    if (!anyProfile) {
        m_elements.menu->SetAlpha(0.0f);
        m_elements.professor->SetAlpha(0.0f);
        OpenModal(std::make_shared<S4_AddNewPlayer>(false), true);
        return;
    }
    UpdateGreeting();
    if (CurrentGameRun().firstMainMenuVisit) {
        CurrentGameRun().firstMainMenuVisit = false;
        GFX::TFontBlitter* message = m_elements.professorMessage;
        // A blank or single-space text means that nothing has been said yet. If OnPlayerChosen has
        // already set a welcome, that one stays.
        if (message->GetText().empty() || message->GetText() == " ")
            ShowProfessorMessage(ScreenText("Glad to have you back on our expedition, <PLAYERNAME>!"));
        return;
    }
    // Spares the professor for one build, so that the welcome started by OnPlayerChosen is not
    // wiped out when the menu comes back.
    if (m_keepProfessor) {
        m_keepProfessor = false;
        return;
    }
    m_elements.professor->SetAlpha(0.0f);
}

void S3_MainMenu::UpdateGreeting()
{
    m_elements.greeting->SetText(ScreenText("Welcome to Marrowdale, <PLAYERNAME>!"));
    m_elements.choosePlayer->SetText(ScreenText("Click here if you are not <PLAYERNAME>"));
}

void S3_MainMenu::ConnectCallbacks()
{
    // Only the sky and the volcano's smoke move here until the player does.
    if (GFX::TGameBase* host = GFX::GetMenuHost())
        host->SetAmbiencePace(true);
    m_elements.choosePlayer->ConnectInteraction(
        this, 0, [this](GFX::TUserInteractionEvent&) { OnChoosePlayerClicked(); }, 15000);
    // The tutorial entry starts the full tutorial at once, and the quest leads to a board mostly: their
    // boards are made ready while the player chooses.
    if (GetCurrentProfileState() != nullptr)
        AddTimer(kBoardAheadTimer, GFX::TMyTime::FromMilliseconds(kBoardAheadPeriodMs), false);
}

bool S3_MainMenu::OffersFullTutorial()
{
    const TProfileState* profile = GetCurrentProfileState();
    return profile != nullptr && profile->firstTutorialDone != 0;
}

// Each tick stops at the first call that returns true, so the work is spread over several ticks
// and the tutorial's board has precedence. When neither call has anything left to do, the timer is
// disconnected.
void S3_MainMenu::OnTimer(const GFX::TMyTime& /*time*/, int timerId)
{
    if (timerId != kBoardAheadTimer)
        return;
    // The tutorial entry's board first, then the one the quest leads to.
    if (OffersFullTutorial() && PrepareUpcomingBoard(TUpcomingBoard::FullTutorial, GetScreen(), false))
        return;
    if (PrepareUpcomingBoard(UpcomingBoardOfNextMenuState(), GetScreen(), false))
        return;
    // All is ready: the menu rests.
    if (const std::shared_ptr<GFX::TTimer> timer = FindTimer(kBoardAheadTimer))
        timer->DisconnectAll(false);
}

void S3_MainMenu::OnChoosePlayerClicked()
{
    OpenModal(std::make_shared<S6_PlayerSelection>(), true);
}

// The greeting and the link below it carry the player's name, so both are set again for the new
// player before the professor speaks.
void S3_MainMenu::OnPlayerChosen()
{
    UpdateGreeting();
    ShowProfessorMessage(ScreenText("Welcome to our expedition, <PLAYERNAME>!"));
    m_keepProfessor = true;
}

// BuildScreen may have left the professor at alpha 0, so his alpha is restored before he is shown.
// He then rises from y 768 to 335 within 500 ms, while his bubble fades in separately.
void S3_MainMenu::ShowProfessorMessage(const std::string& text)
{
    m_elements.professorMessage->SetText(text);
    GFX::TBlitter* professor = m_elements.professor;
    professor->SetAlpha(1.0f);
    professor->Show(0);
    m_elements.professorBubble->FadeInDelayed(300, 1500);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    professor->AddMotor(std::make_unique<GFX::TStraightMotor>(
        GFX::TMyPoint(Scaled(kProfessorX), Scaled(kProfessorDownY)),
        GFX::TMyPoint(Scaled(kProfessorX), Scaled(kProfessorUpY)),
        std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 500), 2, 0, 0)));
    PlayScreenSample("professor-appear.ogg");
}

void S3_MainMenu::OpenModal(const std::shared_ptr<TAbstractState>& state, bool withPlayerListener)
{
    ChangeState(state);
    if (!withPlayerListener)
        return;
    // The listener ignores the result and treats every answer as a chosen player. A state that is
    // not a modal one is opened without a listener.
    if (auto* modal = dynamic_cast<GFX::TModalMenuStateBase*>(state.get()))
        modal->ConnectResultListener(this, [this](const TMyAnsiString&, bool&) { OnPlayerChosen(); });
}

// The obsolete mark makes the departure final: OnLeave finds it and lets the ambience end instead
// of keeping the screen for a return.
void S3_MainMenu::LeaveForGood(const std::shared_ptr<TAbstractState>& next)
{
    ChangeState(next);
    if (GFX::TCompositeBlitter* screen = GetScreen())
        screen->MarkObsolete();
}

void S3_MainMenu::ShowNotYetOpen()
{
    ChangeState(std::make_shared<GFX::S500_MessageBox>(
        ScreenText("The expedition is not ready yet"),
        ScreenText("The temples are still being uncovered. Come back soon, <PLAYERNAME>!"), GFX::S500_MessageBox::kOk,
        true));
}

// A null state means that the next screen could not be made. The damaged-level box comes first if
// there is one to show, otherwise the general message. Neither path marks the screen obsolete, so
// the menu is still there when the box closes.
void S3_MainMenu::LeaveForGoodOrTell(const std::shared_ptr<TAbstractState>& next)
{
    if (next)
        LeaveForGood(next);
    else if (std::shared_ptr<TAbstractState> box = MakeDamagedLevelBox())
        ChangeState(box);
    else
        ShowNotYetOpen();
}

void S3_MainMenu::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    // Cleared for every command, so that OnLeave cuts the ambience short only if the credits were
    // the latest choice.
    m_creditsChosen = false;
    const std::string command = tag;
    if (command == "play_easy")
        PlayFromStory();
    if (command == "play_medium")
        PlayFromLevel(kMediumStartLevel);
    if (command == "play_hard")
        PlayFromLevel(kHardStartLevel);
    if (command == "profile")
        OpenModal(std::make_shared<S6_PlayerSelection>(), false);
    if (command == "quest")
        StartQuest();
    if (command == "tutorial")
        StartTutorial();
    if (command == "arcade")
        OpenArcade();
    if (command == "options")
        OpenModal(std::make_shared<S2_Options>(), false);
    if (command == "quit") {
        RequestGameQuit();
        // Marked as for any final departure, so that OnLeave does not keep the menu or walk the
        // professor off.
        if (GFX::TCompositeBlitter* screen = GetScreen())
            screen->MarkObsolete();
    }
    if (command == "credits") {
        m_creditsChosen = true;
        LeaveForGoodOrTell(MakeCredits());
    }
}

void S3_MainMenu::PlayFromStory()
{
    // The menu stays under the story, as under a box.
    if (std::shared_ptr<TAbstractState> pages = MakePages("s150_comic_a"))
        ChangeState(pages);
    else
        ShowNotYetOpen();
}

void S3_MainMenu::PlayFromLevel(int32_t levelIndex)
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    // The tutorial parts and the intro are recorded as done before the next state is asked for,
    // since a new player who picks a higher level has not been through them.
    profile->firstTutorialDone = 1;
    profile->secondTutorialPartDone = 1;
    profile->introSeen = 1;
    profile->currentLevel = levelIndex;
    ++profile->templeReached;
    LeaveForGoodOrTell(GetNextMenuState());
}

void S3_MainMenu::StartTutorial()
{
    const TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    // A player who has not finished the first tutorial is sent along the quest, which begins with
    // the story or the tutorial. Later the full tutorial comes from the launcher, and a missing
    // launcher ends in the message box.
    if (profile->firstTutorialDone == 0) {
        StartQuest();
        return;
    }
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    LeaveForGoodOrTell(launcher != nullptr ? launcher->CreateTutorial() : nullptr);
}

bool S3_MainMenu::HasSuspendedGame(const TProfileState& profile)
{
    TGameProgress* progress = GetProgress();
    // Only a file can be resumed: a folder or a device of its name asks nothing (the level says so when
    // it starts).
    std::error_code error;
    // The error code version does not throw: a missing file or an unreadable path simply counts as
    // no suspended game. A suspendedLevel of -1 settles the matter before the disk is touched.
    return profile.suspendedLevel != -1 && progress != nullptr &&
           std::filesystem::is_regular_file(progress->GetSuspendedGamePath(), error);
}

std::string S3_MainMenu::ResumeQuestion()
{
    // A puzzle put aside for this menu in this run was not left by closing the game.
    TGameProgress* progress = GetProgress();
    if (progress != nullptr && CurrentGameRun().puzzlesPutAside.count(progress->GetPlayerName()) != 0)
        return "You left a puzzle unfinished. Would you like to resume that puzzle or start fresh?";
    return "The game was closed while you were solving a puzzle. Would you like to resume that puzzle or start "
           "fresh?";
}

// The profile decides among three stages. With the first tutorial done, the player is asked about
// a suspended game or goes to the temples; with only the intro seen, the tutorial or the temples
// follow; otherwise the story comes first.
void S3_MainMenu::StartQuest()
{
    const TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    if (profile->firstTutorialDone != 0) {
        if (!HasSuspendedGame(*profile)) {
            GoToTempleSelection();
            return;
        }
        auto box =
            std::make_shared<GFX::S503_ChoiceBox>(ScreenText("Resume Latest Puzzle?"), ScreenText(ResumeQuestion()),
                                                  ScreenText("Resume"), ScreenText("Restart"), false);
        ChangeState(box);
        box->ConnectResultListener(this, [this](const TMyAnsiString& result, bool&) { OnResumeChoice(result); });
        return;
    }
    if (profile->introSeen != 0) {
        LeaveForGoodOrTell(MakeTutorialOrTempleSelection());
        return;
    }
    LeaveForGoodOrTell(MakePages("s150_comic_a"));
}

void S3_MainMenu::OnResumeChoice(const std::string& result)
{
    // Resuming reads the suspended game while the level is made; only then is the file taken away,
    // whichever the answer. The menu leaves once the box has closed and the menu is back.
    if (result == "mr_choice1")
        m_afterModal = MakeQuestLevel();
    else if (result == "mr_choice2")
        m_afterModal = MakeTempleSelection(TempleModeForQuest());
    // Set even if the level or the temple selection came back null, so that BuildScreen reports
    // the failure instead of silently showing the menu again.
    if (result == "mr_choice1" || result == "mr_choice2")
        m_afterModalChosen = true;
    if (TGameProgress* progress = GetProgress()) {
        std::error_code ignored;
        // Errors are dropped on purpose, and a file that is already gone is not an error for
        // remove.
        std::filesystem::remove(progress->GetSuspendedGamePath(), ignored);
    }
}

uint32_t S3_MainMenu::TempleModeForQuest()
{
    const TProfileState* profile = GetCurrentProfileState();
    // Gives 1 only for a profile without a solved level; one solved level, or no profile at all,
    // gives 0.
    return profile != nullptr && profile->levelsSolved <= 0 ? 1u : 0u;
}

void S3_MainMenu::GoToTempleSelection()
{
    LeaveForGoodOrTell(MakeTempleSelection(TempleModeForQuest()));
}

void S3_MainMenu::OpenArcade()
{
    TProfileState* profile = GetCurrentProfileState();
    GFX::TGameBase* host = GetScreenHost();
    const bool developer = host != nullptr && host->GetInput().GetHiddenWord().WasFound();
    // Reaching exactly kArcadeGateLevels solved levels is enough. The found hidden word lifts the
    // limit, and it is not applied without a profile.
    if (profile != nullptr && profile->levelsSolved < kArcadeGateLevels && !developer) {
        // The literal is split after \xFC because a hex escape takes in every hex digit that
        // follows, and the b of the next word would become part of it.
        auto box = std::make_shared<GFX::S500_MessageBox>(ScreenText("Nur f\xFCr ge\xFC"
                                                                     "bte Schatzj\xE4ger!"),
                                                          ArcadeLockedMessage(), GFX::S500_MessageBox::kOk, false);
        ChangeState(box);
        return;
    }
    LeaveForGoodOrTell(MakePages("s86_endlosmodus"));
}

void S3_MainMenu::OnLeave(bool& keepScreen)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    // A screen that is not obsolete means a box or the story is opening above the menu, so it is
    // kept and only the menu entries fade out. BuildScreen shows them again on return.
    if (screen != nullptr && !screen->IsObsolete()) {
        keepScreen = true;
        m_elements.menu->FadeOutDelayed(150, 0);
        GFX::TBlitter* picture = m_elements.professorPicture;
        // He walks off only if he can be seen; otherwise his sound would play with nobody on the
        // screen.
        if (picture->IsVisible() && !picture->IsObsolete() && picture->GetAlpha() != 0.0f) {
            // The words go with their bubble, or they would float alone while he walks off.
            m_elements.professorBubble->FadeOutDelayed(300, 0);
            m_elements.professorMessage->FadeOutDelayed(300, 0);
            const GFX::TMyTime now = GFX::TMyTime::Now();
            m_elements.professor->AddMotor(std::make_unique<GFX::TStraightMotor>(
                GFX::TMyPoint(Scaled(kProfessorX), Scaled(kProfessorUpY)),
                GFX::TMyPoint(Scaled(kProfessorX), Scaled(kProfessorDownY)),
                std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 500), 1, 0, 0)));
            // The frames walk him off: the box that comes next opens at once, in front of him.
            PlayScreenSample("professor-disappear.ogg");
        }
        return;
    }
    GFX::TGameBase* host = GetScreenHost();
    TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr;
    if (sound == nullptr)
        return;
    // The credits cut the ambience at once, while every other final departure lets it fade.
    if (m_creditsChosen)
        sound->StopSample(kAmbience);
    else
        sound->FadeOutSample(kAmbience, kAmbienceFadeMilliseconds);
}

} // namespace NoNo
