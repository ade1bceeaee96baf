/*
 * Runs one story or help page, chosen by name, and moves on when "next" is pressed. The name picks
 * the screen, its ambience and what happens on entering; together with m_presses it also decides,
 * through DecidePageStep, what a press does. OnCommand carries that step out, mostly through
 * LeaveFor, which switches the state and marks the screen obsolete. One page leaves by the timed
 * LeaveWithoutBubbleFor, and while its m_leaving runs, further presses are ignored.
 */
#include "game/screens/S80_StoryAndHelpScreens.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/host/PlayTransition.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/PageSequence.h"
#include "game/screens/PagesResources.h"
#include "game/screens/S95_EndScreen.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

TSoundPlayer* Sound()
{
    GFX::TGameBase* host = GetScreenHost();
    return host != nullptr ? host->GetSoundPlayer() : nullptr;
}

// Changes the default transition itself, so mode and duration outlast the page that set them.
void SetSharedTransition(int32_t mode, int32_t milliseconds)
{
    if (const std::shared_ptr<GFX::TAbstractTransition> transition = GFX::GetDefaultTransition()) {
        transition->SetMode(mode);
        transition->SetDurationMilliseconds(milliseconds);
    }
}

void FadeOutAmbience(int32_t milliseconds)
{
    if (TSoundPlayer* sound = Sound())
        sound->FadeOutSample(S80_StoryAndHelpScreens::kAmbience, milliseconds);
}

} // namespace

// The base is initialised before m_page, so it gets its copy of the name before the name is moved
// away.
S80_StoryAndHelpScreens::S80_StoryAndHelpScreens(std::string page) : TSimpleMenuState(page), m_page(std::move(page)) {}

// The placeholder stays in the text, so one translation serves every player; ShowTreasureMap puts
// the name in afterwards.
std::string S80_StoryAndHelpScreens::StatueThanks()
{
    return GFX::TranslateText("<PLAYERNAME>, I thank so much for all your help! Follow the map to the place it marks: "
                              "one last reward waits there for the one who brought my city back to life.");
}

void S80_StoryAndHelpScreens::BuildScreen()
{
    EnsurePagesResources();
    TSimpleMenuState::BuildScreen();
    if (GetScreen() != nullptr)
        m_elements = TStoryPageElements::From(*GetScreen(), m_page);
}

void S80_StoryAndHelpScreens::OnScreenBuilt()
{
    TSimpleMenuState::OnScreenBuilt();
    if (!PagePlaysAmbience(m_page))
        return;
    TSoundPlayer* sound = Sound();
    if (sound == nullptr)
        return;
    const TSoundPlayer::Channel ambience = sound->StartSample(kAmbience, 100, 0, true);
    sound->SlideChannel(ambience, 45, -1, 3000);
    // A stopped tune is started again; a playing one only grows quieter under the ambience.
    if (!sound->SlideChannel(sound->GetMusicChannel(), 50, -1, 3000)) {
        sound->PlayMusic();
        // The channel is asked for again, as the music has just been started anew. The duration of
        // 0 brings it to its level at once, where a playing tune takes 3000.
        sound->SlideChannel(sound->GetMusicChannel(), 50, -1, 0);
    }
}

void S80_StoryAndHelpScreens::OnEntered()
{
    TSimpleMenuState::OnEntered();
    if (GetScreen() == nullptr)
        return;
    if (m_page == "s150_comic_a") {
        if (TSoundPlayer* sound = Sound())
            if (sound->LoadMusic("story.mo3", 4, true))
                sound->PlayMusic();
    } else if (m_page == "s160_comic_a") {
        SetSharedTransition(0, 2600);
    } else if (m_page == "s160_comic_b") {
        SetSharedTransition(3, 800);
        m_elements.speechBubble->FadeInDelayed(300, 0);
    } else if (m_page == "s170_comic") {
        // With m_presses at 1 the page has already changed to the treasure map, so on entering
        // again the score is faded out instead of written.
        if (m_presses == 1) {
            m_elements.scoreText->FadeOutDelayed(200, 0);
        } else if (const TProfileState* profile = GetCurrentProfileState()) {
            m_elements.scoreText->SetText(GFX::TranslateText("Total Score:") + "\n" +
                                          std::to_string(uint32_t(profile->totalScore)));
        }
    }
}

void S80_StoryAndHelpScreens::ConnectCallbacks()
{
    TSimpleMenuState::ConnectCallbacks();
    // One piece a tick while the page is read; the tutorial's board then comes without a wait.
    if (PageLeadsToSecondTutorial(m_page))
        AddTimer(kPreparationTimer, GFX::TMyTime::FromMilliseconds(kPreparationPeriodMs), false);
}

void S80_StoryAndHelpScreens::OnTimer(const GFX::TMyTime& /*time*/, int timerId)
{
    if (timerId != kPreparationTimer)
        return;
    // PrepareRealTutorial returns true while pieces remain, which keeps the timer going for the
    // next one. False ends the timer, and so does a missing launcher or screen, since there is
    // then nothing to prepare with.
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    GFX::TCompositeBlitter* screen = GetScreen();
    if (launcher != nullptr && screen != nullptr && launcher->PrepareRealTutorial(*screen))
        return;
    // All is ready: the page rests.
    if (const std::shared_ptr<GFX::TTimer> timer = FindTimer(kPreparationTimer))
        timer->DisconnectAll(false);
}

void S80_StoryAndHelpScreens::OnLeave(bool& keepScreen)
{
    TSimpleMenuState::OnLeave(keepScreen);
    // A step still waiting would switch states from a page that is no longer shown.
    m_leaving.Stop();
}

void S80_StoryAndHelpScreens::ShowTreasureMap()
{
    m_elements.treasureMap->FadeInDelayed(500, 0);
    m_elements.scoreText->FadeOutDelayed(200, 0);
    const TGameProgress* progress = GetProgress();
    // The name goes in after the translation; without progress it is an empty one.
    m_elements.statueText->SetText(
        InsertPlayerName(StatueThanks(), progress != nullptr ? progress->GetPlayerName() : std::string()));
}

// An empty state means there is nowhere to go: a box is shown if there is something to report, and
// the page stays in use. The screen is marked obsolete only once a switch has been asked for, so a
// failed step leaves the page able to take another press.
void S80_StoryAndHelpScreens::LeaveFor(const std::shared_ptr<TAbstractState>& next)
{
    if (!next) {
        if (std::shared_ptr<TAbstractState> box = MakeDamagedLevelBox())
            ChangeState(box);
        return;
    }
    ChangeState(next);
    if (GFX::TCompositeBlitter* screen = GetScreen())
        screen->MarkObsolete();
}

// Answers the press at once with the sound and the hidden bubble, and makes the switch itself
// wait. Until then m_leaving is running, which keeps OnCommand from starting a second way out.
void S80_StoryAndHelpScreens::LeaveWithoutBubbleFor(const std::shared_ptr<TAbstractState>& next)
{
    PlayScreenSample("stageup.ogg");
    m_elements.speechBubble->Hide(0);
    // The next page's transition starts from the picture on display: a frame without the bubble
    // comes first.
    m_leaving.Clear();
    m_leaving.Wait(kBubbleGoneMilliseconds);
    // Capturing the shared pointer by value keeps the next page alive through the wait, after the
    // caller's own pointer is gone.
    m_leaving.Do([this, next] {
        LeaveFor(next);
        // The switch comes from a timed step and not from an input, so a frame is asked for at
        // once.
        if (GFX::TGameBase* host = GetScreenHost())
            host->RequestFrameBy(GFX::TMyTime::Now());
    });
    // Whatever else came meanwhile (the game's end) goes first.
    m_leaving.StopWhen([this] {
        const GFX::TMenuStateManager* manager = GetMenuStateManager();
        return GetScreen() == nullptr || GetScreen()->IsObsolete() ||
               (manager != nullptr && manager->HasPendingSwitch());
    });
    m_leaving.Start();
}

void S80_StoryAndHelpScreens::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    // A press while the page is on its way out goes nowhere.
    if (tag != "next" || GetScreen() == nullptr || m_leaving.IsRunning())
        return;
    // The same page can give different steps: StayOnPage sets m_presses to 1, and the next press
    // is decided with that value.
    const TPageStep step = DecidePageStep(m_page, m_presses);
    switch (step.kind) {
    case TPageStepKind::NextPage:
        if (m_page == "s160_comic_a") {
            LeaveWithoutBubbleFor(std::make_shared<S80_StoryAndHelpScreens>(step.page));
            break;
        }
        LeaveFor(std::make_shared<S80_StoryAndHelpScreens>(step.page));
        break;
    case TPageStepKind::ArcadeGame:
        LeaveFor(MakeLevelFile("arcade.lv"));
        break;
    case TPageStepKind::BonusLevel: {
        const TProfileState* profile = GetCurrentProfileState();
        // The level's file name comes from the profile, so without one the press does nothing.
        if (profile != nullptr)
            LeaveFor(MakeLevelFile(BonusLevelFileName(profile->GetTempleOfLevel())));
        break;
    }
    case TPageStepKind::SecondTutorial:
        if (TProfileState* profile = GetCurrentProfileState()) {
            // Marked and saved before leaving, so the intro counts as seen even when the next
            // state cannot be made.
            profile->introSeen = 1;
            if (TGameProgress* progress = GetProgress())
                progress->SaveProfiles();
        }
        LeaveFor(MakeTutorialOrTempleSelection());
        break;
    case TPageStepKind::TempleSelection:
        // The ambience may have been started by an earlier page and OnLeave does not end it, so
        // the ways out that should be without it fade it here. Going on to a next page leaves it
        // playing.
        FadeOutAmbience(3000);
        LeaveFor(MakeTempleSelection(step.templeMode));
        break;
    case TPageStepKind::NextMenuState:
        FadeOutAmbience(3000);
        LeaveFor(GetNextMenuState());
        break;
    case TPageStepKind::StayOnPage:
        // Set before the page changes, so that the next press and a new entry both find the map
        // already shown.
        m_presses = 1;
        ShowTreasureMap();
        break;
    case TPageStepKind::EndScreen:
        FadeOutAmbience(500);
        LeaveFor(std::make_shared<S95_EndScreen>());
        break;
    case TPageStepKind::ProfileLevel:
        LeaveFor(MakeQuestLevel());
        break;
    }
}

} // namespace NoNo
