/*
 * Runs the interactive tutorial on top of the regular play screen. The rules report field events
 * to this state, which passes them to the step machine along with timers and buttons; the
 * machine's ops come back through Perform, which carries them out on board, text and notes. The
 * play's game-over flag serves as the board lock, for the script as well as for the tutorial menu.
 * OnEntered builds the board before it starts the machine. LeaveTutorial and FinishTutorial share
 * one flag, so the first of them to run decides where the player goes.
 */
#include "game/play/S13_Tutorial_2_Interactive.h"

#include <algorithm>
#include <exception>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/ExplanationHighlights.h"
#include "game/play/GameMusic.h"
#include "game/play/S13_Tutorial.h"
#include "game/play/S14_RealTutorial.h"
#include "game/play/S40_GameMain.h"
#include "game/play/TutorialScreenEffects.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/InGameMenuWidgets.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// A board handed in is used as it is; otherwise the first board of this kind is loaded. The call
// is an argument of the base constructor, so it runs before the tutorial object exists and must
// not depend on its members.
std::shared_ptr<TBoard> TutorialBoard(std::shared_ptr<TBoard> board, TTutorialKind kind)
{
    if (board)
        return board;
    board = std::make_shared<TBoard>();
    const std::string file = GetLevelsDirectory() + S13_Tutorial_2_Interactive::FirstBoardFile(kind);
    board->LoadLevelText(file, false);
    GFX::WriteMainLogLine("Tutorial board: " + file);
    return board;
}

// In a tutorial a wrong move costs nothing: the step script explains it and takes the mark back.
// A found gem scores nothing either; a click on the locked board may point out the next button.
class TTutorialRules : public TLevelPlay
{
public:
    using TLevelPlay::TLevelPlay;
    void OnGemUncovered(TBoardField& field) override { GetView().GemFound(field); }
    void OnGemSmashed(TBoardField& field) override { GetView().GemBroken(field, GetProgress().glueLeft); }
    // The view is told of a penalty of 0 seconds, so the trap is shown without costing time.
    void OnTrapTriggered(TBoardField& field) override { GetView().TrapTriggered(field, 0); }
    void OnSolvedFieldClicked(TBoardField& field) override
    {
        // The rules know their view only through its interface; if it is not the tutorial screen,
        // the click is dropped.
        if (auto* tutorial = dynamic_cast<S13_Tutorial_2_Interactive*>(&GetView()))
            tutorial->SolvedFieldClicked(field);
    }
    bool OnFieldMouseEvent(const TPointerEvent& event) override
    {
        // A note lies over the board: a click on it (its OK) is no move on the field below.
        if (auto* tutorial = dynamic_cast<S13_Tutorial_2_Interactive*>(&GetView());
            tutorial != nullptr && tutorial->IsUnderNote(event.x, event.y))
            return false;
        // The game-over flag is the board lock here. An event on a field of the locked board is
        // passed on as a hint that the player is stuck, one beside the fields is ignored, and
        // neither reaches the regular rules.
        if (IsGameOver()) {
            if (GetBoard().GetFieldAt(event.x, event.y))
                if (auto* tutorial = dynamic_cast<S13_Tutorial_2_Interactive*>(&GetView()))
                    tutorial->LockedBoardClicked();
            return false;
        }
        return TLevelPlay::OnFieldMouseEvent(event);
    }
};

GFX::TLineColour LineColour(const TExplainColour& colour)
{
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

// The task line's outline.
constexpr GFX::TLineColour kTaskLineColour{151, 100, 0, 255};

// The last sample of the effect slider of the tutorial menu, program-wide.
GFX::TMyTime& LastVolumePreview()
{
    // Returned by reference, so the slider code can update the time where it is stored.
    return CurrentGameRun().volumePreviews.tutorialMenu;
}

S41_Regular::TPlayMaker TutorialRules()
{
    // The two options are set here whatever the base screen filled in, so the play runs as a
    // tutorial and belongs to no numbered level.
    return [](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options) {
        options.tutorialRunning = true;
        options.levelIndex = -1;
        return std::make_unique<TTutorialRules>(std::move(board), profile, view, std::move(options));
    };
}

} // namespace

S13_Tutorial_2_Interactive::S13_Tutorial_2_Interactive(TTutorialKind kind, int32_t firstStep, bool replay,
                                                       std::shared_ptr<TBoard> board,
                                                       std::optional<uint8_t> takenOverRightButton)
    : S41_Regular(nullptr, TutorialBoard(std::move(board), kind), false, TutorialRules(), kTutorialScreen),
      m_rightButton([] { return GetCurrentProfileState(); }, takenOverRightButton)
{
    // The base constructor has made the play by now, so its settings can be changed from here on.
    GetPlay().SetExplanationsSuppressed(true);
    GetBoard().SetCurrentTool(kToolHand);
    // Start of the running time that LockedBoardClicked hands to the machine.
    m_startMs = GFX::TMyTime::Now().ToMilliseconds();
    // Made last, because it takes the board shared with the play, and the play comes from the base
    // constructor. Sharing the object means that a new level file must be loaded into the same
    // board.
    m_machine = std::make_unique<TTutorialStepMachine>(kind, *this, GetPlay().GetSharedBoard(), firstStep, replay);
}

// The guard gives the player's option back whatever way the tutorial ends.
S13_Tutorial_2_Interactive::~S13_Tutorial_2_Interactive() = default;

std::string S13_Tutorial_2_Interactive::FirstBoardFile(TTutorialKind kind)
{
    return kind == TTutorialKind::Full ? "tutorial1.lv" : "tutorial3.lv";
}

GFX::TMyRect S13_Tutorial_2_Interactive::BoardArea()
{
    return GFX::TMyRect(Scaled(60), Scaled(109), Scaled(420), Scaled(374));
}

GFX::TMyRect S13_Tutorial_2_Interactive::GetBoardArea() const
{
    return BoardArea();
}

void S13_Tutorial_2_Interactive::BuildScreen()
{
    S41_Regular::BuildScreen();
    GFX::TCompositeBlitter* screen = GetScreen();
    // Without a screen the rest is skipped, including the music and the reset of the menu state.
    if (screen == nullptr)
        return;
    // The developers' skip and the step label stay out of the player's sight.
    ShowElement("skip", false);
    ShowElement("step", false);
    TTutorialScreenEffects::CreateLayer(*screen);
    // The tools stay hidden until the script sends ShowTools; meanwhile the hand is the selected
    // tool.
    ShowElement("tools", false);
    GetPlay().SelectTool(kToolHand, true);
    StartTutorialMusic(GameMusicOutput());
    m_menuOpen = false;
    // A note is a child of the screen it was made on, so a newly built screen starts without one.
    m_mistakeHint = nullptr;
}

void S13_Tutorial_2_Interactive::ConnectCallbacks()
{
    S41_Regular::ConnectCallbacks();
    // The step timer runs at 300 ms and also clears away faded notes in OnTimer; the
    // demonstrations have a slower timer of their own at 900 ms.
    AddTimer(kStepTimer, GFX::TMyTime::FromMilliseconds(300), false);
    AddTimer(kDemonstrationTimer, GFX::TMyTime::FromMilliseconds(900), false);
}

void S13_Tutorial_2_Interactive::OnEntered()
{
    CreateBoard();
    // The board has its visuals by now, so the first ops of the script find fields and hints to
    // work on.
    m_machine->Start();
    m_machine->Entered();
}

// Runs on entry and again after ReadBoard has loaded a file, because loading takes the old visuals
// away.
void S13_Tutorial_2_Interactive::CreateBoard()
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return;
    // The demonstrations write plain gems into lines of any colour.
    TBoardView(GetBoard()).SetExtraColourStates({TBoardRow::kMaskGemState});
    // The extra colour state has to be set before this call makes the visuals, while the settings
    // below need the visuals to exist.
    S41_Regular::CreateBoard();
    // The demonstrations write plain gems into a line: the tutorial shows them with their own tile.
    if (auto* visuals = dynamic_cast<TBoardVisuals*>(GetBoard().GetLooks())) {
        visuals->SetTrapGlowDuration(1300);
        visuals->SetTutorialRunning(true);
    }
    // Every field shows what the player has found so far, nothing of the picture.
    GetBoard().SetFieldsDisplayMode(kDisplayPlay);
}

void S13_Tutorial_2_Interactive::OnTimer(const GFX::TMyTime& time, int timerId)
{
    // Done before the machine gets the event, so faded notes go away even when the machine keeps
    // the timer to itself.
    if (timerId == kStepTimer)
        DropClosedHints();
    // The machine sees its two timers first, and its false ends the event here. Other timers go
    // straight to the base screen.
    if ((timerId == kStepTimer || timerId == kDemonstrationTimer) && !m_machine->OnTimer(timerId))
        return;
    S41_Regular::OnTimer(time, timerId);
}

// Without a host the depth counts as 1, the value that OpenTutorialMenu takes for a plain frame
// with nothing nested in it.
int32_t S13_Tutorial_2_Interactive::NestingDepth() const
{
    const GFX::TGameBase* host = GetScreenHost();
    return host != nullptr ? host->GetNestingDepth() : 1;
}

// Commands pass through in stages: first the buttons of the menu, then the open menu, which
// swallows the rest, then the tutorial's own buttons. A "menu" or "next" that is not taken here
// falls through to the base screen.
void S13_Tutorial_2_Interactive::OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag)
{
    const std::string command = tag;
    if (command == "mr_resume" || command == "mr_abort" || command == "mr_restart") {
        if (!m_menuOpen)
            return;
        // A restart passes no next state, which tells LeaveTutorial to make a fresh tutorial of
        // the same kind.
        if (command == "mr_resume")
            ResumeFromMenu();
        else if (command == "mr_abort")
            LeaveTutorial(std::make_shared<S3_MainMenu>());
        else
            LeaveTutorial(nullptr);
        return;
    }
    if (m_menuOpen) {
        // Under its menu the tutorial stands still; only a note may still be closed.
        if (command.rfind("hintclose", 0) == 0 && m_mistakeHint != nullptr) {
            // Closing the note lets the script react, and its ops may unlock the board while the
            // menu is still up. So the machine is put back into its menu state and the board is
            // locked again. The saved lock becomes false, since the note that held the player up
            // is gone, and resuming then unlocks the board.
            CloseMistakeHint();
            m_machine->OnHintClose();
            m_machine->OpenMenu();
            GetPlay().SetGameOver(true);
            m_savedInputLock = false;
        }
        return;
    }
    if (command == "menu") {
        if (OpenTutorialMenu())
            return;
    } else if (command == "next" || command == "nextbutton") {
        // The machine decides whether the current step may be left; when it declines, the command
        // goes on to the base screen.
        if (m_machine->OnNext())
            return;
    } else if (command == "skip") {
        m_machine->OnSkip();
        return;
    } else if (command.rfind("hintclose", 0) == 0 && m_mistakeHint != nullptr) {
        // A tag that merely begins with "hintclose" lands here too, since rfind at position 0 is a
        // prefix test. The note itself is left to the machine, which has the CloseMistakeHint op
        // for it; under the menu it is closed directly.
        m_machine->OnHintClose();
        return;
    }
    S41_Regular::OnCommand(event, tag);
}

void S13_Tutorial_2_Interactive::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    // The time of the last sample lives in the game run, not in this state, so it outlasts a
    // restart of the tutorial.
    TInGameMenuWidgets::ApplySlider(tag, value, LastVolumePreview());
}

// True means the menu is up. On false OnCommand lets the "menu" command fall through to the base
// screen.
bool S13_Tutorial_2_Interactive::OpenTutorialMenu()
{
    // Not inside a text animation or any other nested run of frames.
    if (NestingDepth() != 1 || m_finishing)
        return false;
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    // The layout is looked up before anything is changed, so a missing one leaves lock and machine
    // as they were.
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kMenuScreen) == nullptr)
        return false;
    // Saved before the menu sets its own lock. The other way round the saved value would be true
    // each time, and the board would stay locked after resuming.
    m_savedInputLock = GetPlay().IsGameOver();
    GetPlay().SetGameOver(true);
    m_machine->OpenMenu();
    GFX::TCompositeBlitter* menu = screens->CreateScreen(kMenuScreen, *screen, 1);
    if (menu == nullptr) {
        // No menu came up, so the lock and the machine's menu state are taken back and the
        // tutorial goes on.
        GetPlay().SetGameOver(m_savedInputLock);
        m_machine->ResumeFromMenu();
        return false;
    }
    menu->SetTag(kMenuTag);
    menu->FadeInDelayed(kMenuFadeMs, 0);
    m_menuOpen = true;
    ConnectWidgetsUnder(*menu);
    // The menu button keeps its hover look as long as the menu is open; ResumeFromMenu gives it
    // the normal one back.
    if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(Find("menu")))
        button->ShowHoverState();
    // The sliders start at the current volumes; without a sound player they stay as the layout
    // made them.
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        if (auto* sfx = dynamic_cast<GFX::TSliderBlitter*>(menu->FindByTag("sfx")))
            sfx->SetValue(TInGameMenuWidgets::SliderValue(sound->GetSfxVolume()), false);
        if (auto* music = dynamic_cast<GFX::TSliderBlitter*>(menu->FindByTag("music")))
            music->SetValue(TInGameMenuWidgets::SliderValue(sound->GetMusicVolume()), false);
    }
    return true;
}

// Undoes OpenTutorialMenu. A menu that cannot be found is no obstacle: the flag, the machine and
// the lock are still put back.
void S13_Tutorial_2_Interactive::ResumeFromMenu()
{
    GFX::TBlitter* menu = Find(kMenuTag);
    if (menu != nullptr) {
        menu->Hide(kMenuFadeMs);
        // The fade runs frames while the menu still counts as open and the board is still locked;
        // both are released below, after the menu is gone.
        RunFrames(kMenuFadeMs, false);
        menu->MarkObsolete();
    }
    m_menuOpen = false;
    if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(Find("menu")))
        button->ShowNormalState();
    m_machine->ResumeFromMenu();
    // Comes after the machine has resumed, so the lock saved on opening has the last word over
    // whatever the machine does on resuming.
    GetPlay().SetGameOver(m_savedInputLock);
}

// Takes the state to go to, or null for a restart. The kind decides what a restart makes:
// S13_Tutorial for the full tutorial, S14_RealTutorial with 0 for the other.
void S13_Tutorial_2_Interactive::LeaveTutorial(std::shared_ptr<TAbstractState> next)
{
    // The exchange sets the flag and returns its old value, so a second call, or one after
    // FinishTutorial, ends here.
    if (std::exchange(m_finishing, true))
        return;
    // Whatever way the player leaves, the right-button option is theirs again; a restarted tutorial
    // switches it off anew for itself.
    m_rightButton.Restore();
    if (!next) {
        if (m_machine->GetKind() == TTutorialKind::Full)
            next = std::make_shared<S13_Tutorial>();
        else
            next = std::make_shared<S14_RealTutorial>(0);
    }
    // Assumes a restart first, then corrects the name for the main menu, the other target that
    // OnCommand asks for.
    m_nextScreen = m_machine->GetKind() == TTutorialKind::Full ? "s13_tutorial" : "s14_realtutorial";
    if (std::dynamic_pointer_cast<S3_MainMenu>(next))
        m_nextScreen = "s3_mainmenu";
    // Without an owner no state changes, and the choice is left in m_nextScreen alone.
    if (GetOwner() != nullptr)
        GetOwner()->ChangeState(next);
}

void S13_Tutorial_2_Interactive::ConnectWidgetsUnder(GFX::TCompositeBlitter& composite)
{
    // Only the new part of the screen: a button connected twice would run its command twice.
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index) {
        // Buttons and sliders are connected with this state as the receiver; their events end up
        // in OnCommand and OnSliderChanged like those of the rest of the screen.
        GFX::TBlitter* child = composite.GetChild(index);
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(child))
            button->ConnectClicked(this, [this](const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) {
                OnCommand(event, tag);
            });
        else if (auto* slider = dynamic_cast<GFX::TSliderBlitter*>(child))
            slider->ConnectValueChanged(this,
                                        [this](const TMyAnsiString& tag, int value) { OnSliderChanged(tag, value); });
        // Tested apart from the casts above and not as their else, so a widget that is itself a
        // composite still has its children connected.
        if (auto* nested = dynamic_cast<GFX::TCompositeBlitter*>(child))
            ConnectWidgetsUnder(*nested);
    }
}

void S13_Tutorial_2_Interactive::DropClosedHints()
{
    // The time is read once, so the whole list is judged by the same moment.
    const int64_t now = GFX::TMyTime::Now().ToMilliseconds();
    std::erase_if(m_closingHints, [now](const std::pair<GFX::TBlitter*, int64_t>& closing) {
        if (closing.second > now)
            return false;
        // The blitter is marked and its entry erased in the same pass. An entry that stayed would
        // keep a pointer to a blitter that may be deleted from now on.
        closing.first->MarkObsolete();
        return true;
    });
}

void S13_Tutorial_2_Interactive::LockedBoardClicked()
{
    if (m_menuOpen)
        return;
    GFX::TBlitter* next = Find("next");
    // Alpha must be exactly 1, so a next button that is still fading in does not count as shown
    // yet.
    const bool nextFullyShown = next != nullptr && next->IsVisible() && !next->IsObsolete() && next->GetAlpha() == 1.0f;
    if (m_machine->ShouldHighlightNext(GFX::TMyTime::Now().ToMilliseconds() - m_startMs, nextFullyShown))
        HighlightNextButton();
}

bool S13_Tutorial_2_Interactive::IsUnderNote(int32_t x, int32_t y) const
{
    if (m_mistakeHint == nullptr)
        return false;
    // The static cast relies on ShowMistakeHint storing nothing but the composites it gets from
    // CreateScreen; another kind of blitter in m_mistakeHint would break it.
    auto* note = static_cast<GFX::TCompositeBlitter*>(m_mistakeHint);
    // The panel is tested, not the whole note, so clicks on parts of the note outside the panel
    // still reach the board.
    GFX::TBlitter* panel = note->FindByTag("hintpanel");
    if (panel == nullptr)
        return false;
    const GFX::TMyRect rect = panel->GetCurrentRect();
    // Left and top edges belong to the panel, right and bottom do not: at x 100 with a width of 50
    // it covers 100 … 149.
    return x >= rect.origin.x && y >= rect.origin.y && x < rect.origin.x + rect.width &&
           y < rect.origin.y + rect.height;
}

void S13_Tutorial_2_Interactive::SolvedFieldClicked(TBoardField& field)
{
    m_machine->OnSolvedFieldClicked(field);
}

void S13_Tutorial_2_Interactive::GemFound(TBoardField& field)
{
    // No gem flies to a counter: the tutorial counts nothing.
    m_machine->OnGemUncovered(field);
}

void S13_Tutorial_2_Interactive::TrapBroken(TBoardField& field)
{
    // The base screen shows the event first and the machine hears of it second, so the script's
    // answer comes on top of what the player has just seen. TrapTriggered and GemBroken keep the
    // same order.
    S41_Regular::TrapBroken(field);
    m_machine->OnTrapSmashed(field);
}

void S13_Tutorial_2_Interactive::TrapTriggered(TBoardField& field, int32_t penaltySeconds)
{
    S41_Regular::TrapTriggered(field, penaltySeconds);
    m_machine->OnTrapTriggered(field);
}

void S13_Tutorial_2_Interactive::GemBroken(TBoardField& field, int32_t glueLeft)
{
    S41_Regular::GemBroken(field, glueLeft);
    m_machine->OnGemSmashed(field);
}

// Replaces the content of the shown board, or keeps it if the file cannot be read. NewBoard goes
// through here too, after the old board has swept away.
void S13_Tutorial_2_Interactive::ReadBoard(const std::string& file)
{
    TBoard& board = GetBoard();
    try {
        // Read into a board of its own first: a file that fails leaves the shown board untouched.
        TBoard fresh;
        fresh.LoadLevelText(GetLevelsDirectory() + file, false);
        // The visuals belong to the old fields, so they go before the load replaces those fields.
        TBoardView(board).RemoveAllVisuals();
        // The file is read a second time into the board itself instead of swapping objects,
        // because the play and the step machine share this very board.
        board.LoadLevelText(GetLevelsDirectory() + file, false);
        GFX::WriteMainLogLine("Tutorial board: " + GetLevelsDirectory() + file);
    } catch (const std::exception&) {
        // A tutorial board that does not read keeps the board there is: the page still teaches.
        return;
    }
    // Visuals are made anew only for a board that has a place on the screen; without one just the
    // model changes.
    if (GetScreen() != nullptr && TBoardView(board).GetParentBlitter() != nullptr)
        CreateBoard();
}

void S13_Tutorial_2_Interactive::NewBoard(const std::string& file, int32_t closing, int32_t entry)
{
    TBoard& board = GetBoard();
    if (GetScreen() != nullptr && TBoardView(board).GetParentBlitter() != nullptr) {
        // The old board sweeps away before the new one comes in.
        TBoardView(board).PlayChangeSequence(closing, false, true);
    }
    // Holds the entry animation just for the rebuild inside ReadBoard. Back at 0 afterwards, it
    // does not carry over to a later plain ReadBoard op.
    m_entryAnimation = entry;
    ReadBoard(file);
    m_entryAnimation = 0;
}

void S13_Tutorial_2_Interactive::SetManualText(const std::string& text)
{
    // A screen without a text field of this tag keeps quiet; the text is then dropped.
    if (auto* manual = dynamic_cast<GFX::TFontBlitter*>(Find("manual")))
        manual->SetText(text);
}

void S13_Tutorial_2_Interactive::ShowPage(const TTutorialOp& op)
{
    GFX::TBlitter* manual = Find("manual");
    // An op that wants its text at once, or a screen without the text field, gets neither sound
    // nor wait.
    if (manual == nullptr || op.animation == TTutorialOp::AtOnce) {
        SetManualText(op.text);
        return;
    }
    PlaySound("appear2.ogg");
    // The text is exchanged while the page is hidden, between the fade out and the fade in, so the
    // player does not see it jump.
    if (op.animation == TTutorialOp::Replace) {
        // A new subject: the old page fades away before the new one is written.
        RunFrames(kTextSweepMs, false);
        manual->Hide(kTextFadeMs);
        RunFrames(kTextFadeMs, false);
        SetManualText(op.text);
        manual->Show(kTextFadeMs);
        return;
    }
    // The page goes on: the text grows below what is written, the time the sweep takes to get down.
    const GFX::TMyRect box = manual->GetCurrentRect();
    const int32_t bottom = box.origin.y + box.height;
    const int32_t top = Scaled(150);
    // At least 1, because the wait below divides by it.
    const int32_t span = std::max(1, Scaled(620));
    // The lower the page reaches, the longer the wait, between 0 and 500 ms. Where Scaled leaves
    // numbers unchanged, a bottom at 460 gives (460 - 150) × 500 / 620 = 250 ms, and a page that
    // ends above 150 does not wait.
    RunFrames(std::clamp((bottom - top) * 500 / span, 0, 500), false);
    SetManualText(op.text);
}

void S13_Tutorial_2_Interactive::ShowElement(const char* tag, bool shown, int32_t milliseconds)
{
    // A tag that the screen lacks is passed over, so the script can address elements without
    // checking for them.
    if (GFX::TBlitter* element = Find(tag)) {
        if (shown)
            element->Show(milliseconds);
        else
            element->Hide(milliseconds);
    }
}

GFX::TCompositeBlitter* S13_Tutorial_2_Interactive::Layer() const
{
    return TTutorialScreenEffects::FindLayer(GetScreen());
}

// Draws a ring around the middle of an element under the given tag. An element that is missing,
// hidden, obsolete or fully transparent gets none, since the ring would point at nothing the
// player can see.
void S13_Tutorial_2_Interactive::HighlightElement(GFX::TBlitter* element, const std::string& tag)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || element == nullptr || !element->IsVisible() || element->IsObsolete() ||
        element->GetAlpha() == 0.0f)
        return;
    // Never two rings on one button.
    if (GFX::TBlitter* old = screen->FindByTag(tag))
        old->MarkObsolete();
    // Brings the element up to the present before its rectangle is read; one that is still moving
    // would otherwise put the ring at an outdated place.
    element->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect rect = element->GetCurrentRect();
    TTutorialScreenEffects::HighlightButton(*screen, {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2},
                                            tag);
}

void S13_Tutorial_2_Interactive::HighlightNextButton()
{
    GFX::TBlitter* next = Find("next");
    // HighlightElement makes the same checks but does not report the outcome. They are repeated
    // here so the sound does not play without a ring.
    if (next == nullptr || !next->IsVisible() || next->IsObsolete() || next->GetAlpha() == 0.0f)
        return;
    HighlightElement(next, "nexthighlight");
    PlaySound("highlightbutton2.ogg");
}

void S13_Tutorial_2_Interactive::RemoveNextHighlight()
{
    if (GFX::TCompositeBlitter* screen = GetScreen())
        if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight")) {
            ring->Hide(kNextFadeMs);
            // Without its tag the fading ring is no longer found, so a new highlight can start
            // meanwhile without cutting this fade short.
            ring->SetTag("");
        }
}

void S13_Tutorial_2_Interactive::PulseHandButton()
{
    // Hand and hammer use the same tag, so a ring on one tool replaces the ring on the other.
    HighlightElement(Find("hand"), "toolhighlight");
}

void S13_Tutorial_2_Interactive::PulseHammerButton()
{
    HighlightElement(Find("hammer"), "toolhighlight");
}

void S13_Tutorial_2_Interactive::ShowMistakeHint(const TTutorialOp& op)
{
    // The text, the sound and the end of a drag come before the checks, so they take effect even
    // when no note can be made.
    m_mistakeText = op.text;
    PlaySound("tutorial-error.ogg");
    GetPlay().StopDrag();
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kHintScreen) == nullptr)
        return;
    // A note that is open makes room for the new one at once.
    if (m_mistakeHint != nullptr) {
        // DeleteObsoleteBlitters below deletes the marked notes at once. So the open note has to
        // leave m_mistakeHint and the fading ones m_closingHints first; a pointer left in either
        // would dangle.
        std::exchange(m_mistakeHint, nullptr)->MarkObsolete();
        for (const auto& closing : m_closingHints)
            closing.first->MarkObsolete();
        m_closingHints.clear();
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
    // Below the field, its tail pointing up at it; where the note would leave the screen, above it.
    GFX::TMyRect field;
    // Without a field, or with one that has no blitter, the note stays where its layout puts it.
    const bool placed = op.field != nullptr && Sprite(*op.field).GetBlitter() != nullptr;
    if (placed)
        field = Sprite(*op.field).GetRect();
    const int32_t screenHeight = Scaled(768);
    // The tail reaches into the field, never up to its middle.
    const int32_t overlap = std::min(Scaled(20), field.height / 4);
    // The note goes above the field when its lower edge would pass the bottom of the screen and a
    // layout for that side exists. Without that layout it stays below, even where it runs over the
    // edge.
    const bool above = placed && field.origin.y + field.height - overlap + Scaled(kHintHeight) > screenHeight &&
                       screens->FindIndexedElement(kHintAboveScreen) != nullptr;
    GFX::TCompositeBlitter* hint = screens->CreateScreen(above ? kHintAboveScreen : kHintScreen, *screen, 10);
    if (hint == nullptr)
        return;
    if (auto* text = dynamic_cast<GFX::TFontBlitter*>(hint->FindByTag("hint")))
        text->SetText(op.text);
    if (placed) {
        // Lines the note up with the middle of the field and keeps it on the screen: at scale 1 a
        // middle at 100 gives 100 - 193 = -93, which becomes 0. The inner max keeps the upper
        // limit from dropping below 0, as std::clamp requires ordered limits.
        const int32_t left = std::clamp(field.origin.x + field.width / 2 - Scaled(193), 0,
                                        std::max(0, Scaled(1024) - Scaled(kHintWidth)));
        // A field 40 high overlaps by 10 at scale 1, so a note below it starts 30 under the
        // field's top, and a note above it ends 10 under that top.
        const int32_t top =
            above ? field.origin.y + overlap - Scaled(kHintHeight) : field.origin.y + field.height - overlap;
        hint->SetPosition({left, top});
    }
    hint->FadeInDelayed(kHintFadeMs, 0);
    m_mistakeHint = hint;
    // The screen's other widgets are connected already, so just the note's own are added.
    ConnectWidgetsUnder(*hint);
}

void S13_Tutorial_2_Interactive::CloseMistakeHint()
{
    m_mistakeText.clear();
    if (m_mistakeHint == nullptr)
        return;
    // Cleared at once, though the note is still fading: from here on IsUnderNote lets clicks
    // through to the board and a further "hintclose" no longer counts as closing an open note.
    GFX::TBlitter* hint = std::exchange(m_mistakeHint, nullptr);
    hint->SetTag("closinghint");
    // It fades, and the step timer drops it once the fade is over.
    hint->FadeOutDelayed(kHintFadeMs, 0);
    m_closingHints.emplace_back(hint, GFX::TMyTime::Now().ToMilliseconds() + kHintFadeMs);
}

// Carries out one op of the step script. Several cases run frames of their own, so a call can last
// as long as an animation, and the board can change while it runs.
void S13_Tutorial_2_Interactive::Perform(const TTutorialOp& op)
{
    // Resolved on demand, so ops without a line do not look one up, and those with one get the
    // line as it stands when they run.
    const auto line = [this, &op] { return m_machine->ResolveLine(op.line); };
    switch (op.kind) {
    case TTutorialOp::Lock:
        GetPlay().SetGameOver(true);
        break;
    case TTutorialOp::Unlock:
        GetPlay().SetGameOver(false);
        break;
    case TTutorialOp::SetText:
        ShowPage(op);
        break;
    case TTutorialOp::EmptyText:
        ShowElement("manual", false);
        SetManualText("");
        break;
    case TTutorialOp::ShowManual:
        ShowElement("manual", true);
        break;
    case TTutorialOp::ShowNext:
        ShowElement("next", true, kNextFadeMs);
        break;
    case TTutorialOp::HideNext:
        ShowElement("next", false, kNextFadeMs);
        // The ring is dropped at once together with the button; fading it out is the job of
        // FadeNextHighlight.
        if (GFX::TCompositeBlitter* screen = GetScreen())
            if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight"))
                ring->MarkObsolete();
        break;
    case TTutorialOp::ShowTools:
        ShowElement("tools", true);
        break;
    case TTutorialOp::HideTools:
        ShowElement("tools", false);
        break;
    case TTutorialOp::NewBoard:
        // The op's general fields are put to use here: tag is the level file, value the closing
        // animation and depth the entry animation.
        NewBoard(op.tag, int32_t(op.value), op.depth);
        break;
    case TTutorialOp::ReadBoard:
        ReadBoard(op.tag);
        break;
    case TTutorialOp::SetTaskLine:
        // Only remembers the line; MoveTaskTo needs it later to know which line to grey out.
        m_shownTaskLine = line();
        break;
    case TTutorialOp::MoveTaskTo: {
        // The player works on the new task line only: the old line greys out field by field, the
        // new one lights up the same way.
        const std::shared_ptr<TBoardRow> next = line();
        const auto ripple = [this](const std::shared_ptr<TBoardRow>& row, bool disabled) {
            for (const std::shared_ptr<TBoardField>& field : row->GetFields()) {
                field->SetDisabled(disabled);
                // At 41 ms a field a line of 10 takes about 410 ms, and a move from one such line
                // to another about twice that.
                RunFrames(41, false);
            }
            // The line's hint goes and comes with its fields.
            row->SetFieldsDisabled(nullptr, disabled);
        };
        // If the task stays on its line, the line is not greyed out first, just enabled again
        // field by field.
        if (m_shownTaskLine && m_shownTaskLine != next)
            ripple(m_shownTaskLine, true);
        if (next)
            ripple(next, false);
        m_shownTaskLine = next;
        break;
    }
    case TTutorialOp::SelectHandSilently:
        GetPlay().SelectTool(kToolHand, true);
        break;
    case TTutorialOp::Focus:
        if (auto focused = line())
            TBoardView(GetBoard()).SetHintsVisible(true, focused.get(), nullptr);
        break;
    case TTutorialOp::Unfocus:
        TBoardView(GetBoard()).SetHintsVisible(false, nullptr, nullptr);
        break;
    case TTutorialOp::Outline:
        if (auto outlined = line())
            TTutorialScreenEffects::OutlineLine(Layer(), *outlined, kTaskLineColour, 1.0f);
        break;
    case TTutorialOp::OutlineBlock:
        // A negative block number becomes a huge one through the cast to size_t, so the single
        // comparison rejects it along with numbers that are too large.
        if (auto outlined = line();
            outlined && outlined->GetHint() && std::size_t(op.block) < outlined->GetHint()->GetBlockCount())
            if (GFX::TCompositeBlitter* layer = Layer())
                AnimateRowHighlight(*outlined->GetHint()->GetBlock(std::size_t(op.block)), layer, op.depth,
                                    op.options[0], op.options[1], LineColour(op.colour), op.tag, op.options[2],
                                    op.options[3]);
        break;
    case TTutorialOp::ClearHighlights:
        TTutorialScreenEffects::ClearLayer(Layer());
        break;
    case TTutorialOp::MarkLineTraps:
        if (auto marked = line())
            TTutorialScreenEffects::ShowLineContent(*marked, false);
        break;
    case TTutorialOp::RevealLine:
        if (auto revealed = line())
            TTutorialScreenEffects::ShowLineContent(*revealed, true);
        break;
    case TTutorialOp::SetLineMask:
        // The hint's blocks were made anew: its numbers are shown anew with them.
        if (auto changed = line(); changed && changed->GetHint() &&
                                   Sprite(*changed->GetHint()).GetBlitter() != nullptr &&
                                   TBoardView(GetBoard()).GetParentBlitter() != nullptr)
            RecreateHintVisual(*changed, TBoardView(GetBoard()).GetParentBlitter());
        break;
    case TTutorialOp::AllDisplayMode2:
        GetBoard().SetFieldsDisplayMode(kDisplayPlay);
        break;
    case TTutorialOp::LineDisplayMode2:
        if (auto shown = line())
            shown->SetFieldsDisplayMode2();
        break;
    case TTutorialOp::EnableLineFields:
        if (auto enabled = line())
            enabled->SetFieldsDisabled(nullptr, false);
        break;
    case TTutorialOp::Closing:
        // Plays a change sequence without loading another board, unlike NewBoard; value picks the
        // animation and a depth other than 0 sets the flag that NewBoard leaves false.
        if (GetScreen() != nullptr && TBoardView(GetBoard()).GetParentBlitter() != nullptr)
            TBoardView(GetBoard()).PlayChangeSequence(int32_t(op.value), op.depth != 0, true);
        break;
    case TTutorialOp::RetagMenuAsNext:
        // From now on the menu button takes the player on, like the next button.
        if (GFX::TBlitter* menu = Find("menu"))
            menu->SetTag("next");
        break;
    case TTutorialOp::DragStop:
        GetPlay().StopDrag();
        break;
    case TTutorialOp::FlashHintBlock:
        // The block is drawn on through its sprite, straight on the screen and not in the effects
        // layer, so ClearHighlights does not address it.
        if (op.hintBlock != nullptr && GetScreen() != nullptr)
            ShowTutorialHighlight(Sprite(*op.hintBlock), GetScreen(), int32_t(op.value));
        break;
    case TTutorialOp::ShowMistakeHint:
        ShowMistakeHint(op);
        break;
    case TTutorialOp::CloseMistakeHint:
        CloseMistakeHint();
        break;
    case TTutorialOp::SetStepLabel:
        // The label is hidden in BuildScreen, but its text is still kept up to date.
        if (auto* label = dynamic_cast<GFX::TFontBlitter*>(Find("step")))
            label->SetText(op.text);
        break;
    case TTutorialOp::FadeNextHighlight:
        RemoveNextHighlight();
        break;
    case TTutorialOp::HighlightHandButton:
        PulseHandButton();
        break;
    case TTutorialOp::HighlightHammerButton:
        PulseHammerButton();
        break;
    case TTutorialOp::Finish:
        FinishTutorial(TTutorialFinish::TWhich(op.value));
        break;
    default:
        // The step script keeps the rest (the task, the second line) for itself.
        break;
    }
}

// The regular end of the tutorial: books the result in the profile, saves it and moves on to a
// story page or the temple selection. LeaveTutorial is the way out through the menu and books
// nothing.
void S13_Tutorial_2_Interactive::FinishTutorial(TTutorialFinish::TWhich which)
{
    if (std::exchange(m_finishing, true))
        return;
    // Restored before the profiles are saved below, so the player's own setting is in place by
    // then.
    m_rightButton.Restore();
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    // Works on the current profile itself and returns the log line and the next screen. Saving has
    // to come after it, or the result would be missing from the saved profiles.
    const TTutorialFinish::TResult result = TTutorialFinish::Apply(*profile, which);
    WritePlayerLog(result.logLine);
    if (TGameProgress* progress = GetProgress())
        progress->SaveProfiles();
    // Made here with the entry mode the finish chose (the factory's key would jump a developer ahead).
    std::shared_ptr<TAbstractState> next;
    // A story page goes by its name, which also becomes m_nextScreen; the temple selection has a
    // fixed name and gets its entry mode from the result.
    if (result.next == TTutorialFinish::TNext::StoryPage) {
        m_nextScreen = result.storyPage;
        next = MakePages(result.storyPage);
    } else {
        m_nextScreen = "s5_templeselection";
        next = MakeTempleSelection(uint32_t(result.templeMode));
    }
    // Needs both an owner and a made state; m_nextScreen is set in either case.
    if (GetOwner() != nullptr && next)
        GetOwner()->ChangeState(next);
}

} // namespace NoNo
