#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"

#include <exception>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/LevelLoadError.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/ExplanationHighlights.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tutorial/S13_Tutorial.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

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
    TTutorialRules(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                   S13_Tutorial_2_Interactive& tutorial, TLevelPlayOptions options)
        : TLevelPlay(std::move(board), profile, view, std::move(options)), m_tutorial(tutorial)
    {
    }
    void OnGemUncovered(TBoardField& field) override { GetView().GemFound(field); }
    void OnGemSmashed(TBoardField& field) override { GetView().GemBroken(field, GetProgress().glueLeft); }
    void OnTrapTriggered(TBoardField& field) override { GetView().TrapTriggered(field, 0); }
    void OnSolvedFieldClicked(TBoardField& field) override { m_tutorial.SolvedFieldClicked(field); }
    bool OnFieldMouseEvent(const TPointerEvent& event) override
    {
        // Answered as the click it was once the screen stands, the press released with it.
        if (m_tutorial.IsShowing()) {
            m_tutorial.HoldInput([this, event] {
                OnMouseDown(event);
                OnMouseUp();
            });
            return false;
        }
        // A note lies over the board: a click on it (its OK) is no move on the field below.
        if (m_tutorial.IsUnderNote(event.x, event.y))
            return false;
        if (IsGameOver()) {
            if (FieldAt(GetBoard(), event.x, event.y))
                m_tutorial.LockedBoardClicked();
            return false;
        }
        return TLevelPlay::OnFieldMouseEvent(event);
    }

private:
    S13_Tutorial_2_Interactive& m_tutorial;
};

// The rules of play of the tutorial, told which tutorial they answer to.
S41_Regular::TPlayMaker TutorialRules(S13_Tutorial_2_Interactive& tutorial)
{
    return [&tutorial](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                       TLevelPlayOptions options) {
        options.tutorialRunning = true;
        options.levelIndex = -1;
        return std::make_unique<TTutorialRules>(std::move(board), profile, view, tutorial, std::move(options));
    };
}

} // namespace

S13_Tutorial_2_Interactive::S13_Tutorial_2_Interactive(TTutorialKind kind, int32_t firstStep, bool replay,
                                                       std::shared_ptr<TBoard> board,
                                                       std::optional<uint8_t> takenOverRightButton)
    : S41_Regular(nullptr, TutorialBoard(std::move(board), kind), false, TutorialRules(*this), kTutorialScreen),
      m_rightButton([] { return GetCurrentProfileState(); }, takenOverRightButton)
{
    GetPlay().SetExplanationsSuppressed(true);
    GetBoard().SetCurrentTool(kToolHand);
    m_startMs = GFX::TMyTime::Now().ToMilliseconds();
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
    if (screen == nullptr)
        return;
    m_elements = TTutorialScreenElements::From(*screen, GetScreenName());
    // The developers' skip and the step label stay out of the player's sight.
    TTutorialPageOperations::ShowElement(m_elements.skip, false);
    TTutorialPageOperations::ShowElement(m_elements.step, false);
    m_boardOperations.CreateLayer(*screen);
    TTutorialPageOperations::ShowElement(m_elements.tools, false);
    GetPlay().SelectTool(kToolHand, true);
    StartTutorialMusic(Music());
    m_menu.Forget();
    m_notes.Forget();
}

void S13_Tutorial_2_Interactive::ConnectCallbacks()
{
    S41_Regular::ConnectCallbacks();
    AddTimer(kStepTimer, GFX::TMyTime::FromMilliseconds(300), false);
    AddTimer(kDemonstrationTimer, GFX::TMyTime::FromMilliseconds(900), false);
}

void S13_Tutorial_2_Interactive::OnEntered()
{
    CreateBoard();
    // The pages begin once the board has come in.
    AfterBoardPlayed([this] {
        m_machine->Start();
        m_machine->Entered();
    });
}

void S13_Tutorial_2_Interactive::OnLeave(bool& keepScreen)
{
    S41_Regular::OnLeave(keepScreen);
    if (keepScreen)
        return;
    m_showing.Stop();
    m_afterBoard.clear();
    m_lookingAtBoard = false;
}

void S13_Tutorial_2_Interactive::CreateBoard()
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return;
    // The demonstrations write plain gems into lines of any colour.
    TBoardView(GetBoard()).SetExtraColourStates({TBoardRow::kMaskGemState});
    // The first board comes in with the tutorial's own entry, a new board with the entry its page asks for.
    CreateBoardWithEntry(m_entryAnimation);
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
    if (timerId == kStepTimer)
        m_notes.DropClosed();
    if ((timerId == kStepTimer || timerId == kDemonstrationTimer) && !m_machine->OnTimer(timerId))
        return;
    S41_Regular::OnTimer(time, timerId);
}

void S13_Tutorial_2_Interactive::Perform(const TTutorialOp& op)
{
    // The step script keeps the rest (the task, the second line) for itself.
    if (!m_page.Perform(op) && !m_boardOperations.Perform(op))
        return;
    // What the operation set the board playing (a focus, a closing sweep, a board coming in) plays to
    // its end before the script goes on.
    if (TBoardView(GetBoard()).IsPlaying())
        AfterBoardPlayed({});
}

void S13_Tutorial_2_Interactive::OnShown()
{
    m_machine->Resume();
    // In turn, each once the screen stands again: a "next" among them puts up its page first.
    while (!m_heldInput.empty() && !IsShowing()) {
        const std::function<void()> input = std::move(m_heldInput.front());
        m_heldInput.pop_front();
        input();
    }
}

void S13_Tutorial_2_Interactive::OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag)
{
    if (IsShowing()) {
        // A "next" turns the page it was clicked on, once that page stands; another click held with it,
        // or one that reached the button as it faded from a task's page, would turn a page the player
        // never read or skip a task the player never did.
        const bool next = std::string(tag) == "next" || std::string(tag) == "nextbutton";
        HoldInput([this, held = GFX::TUserInteractionEvent(event), tag, next, step = m_machine->GetStep()] {
            if (next && (m_machine->GetStep() != step || !IsNextOffered()))
                return;
            OnCommand(held, tag);
        });
        return;
    }
    const std::string command = tag;
    if (m_menu.Answer(command))
        return;
    if (command == "menu") {
        if (m_menu.Open())
            return;
    } else if (command == "next" || command == "nextbutton") {
        if (m_machine->OnNext())
            return;
    } else if (command == "skip") {
        m_machine->OnSkip();
        return;
    } else if (command.rfind("hintclose", 0) == 0 && m_notes.GetOpen() != nullptr) {
        m_machine->OnHintClose();
        return;
    }
    S41_Regular::OnCommand(event, tag);
}

bool S13_Tutorial_2_Interactive::IsNextOffered() const
{
    const GFX::TBlitter* next = m_elements.next;
    return next != nullptr && next->IsVisible() && !next->IsObsolete();
}

void S13_Tutorial_2_Interactive::LockedBoardClicked()
{
    if (m_menu.IsOpen())
        return;
    GFX::TBlitter* next = m_elements.next;
    const bool nextFullyShown = next != nullptr && next->IsVisible() && !next->IsObsolete() && next->GetAlpha() == 1.0f;
    if (m_machine->ShouldHighlightNext(GFX::TMyTime::Now().ToMilliseconds() - m_startMs, nextFullyShown))
        m_page.HighlightNextButton();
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

void S13_Tutorial_2_Interactive::ReadBoard(const std::string& file)
{
    TBoard& board = GetBoard();
    try {
        // Read into a board of its own first: a file that fails leaves the shown board untouched.
        TBoard fresh;
        fresh.LoadLevelText(GetLevelsDirectory() + file, false);
        TBoardView(board).RemoveAllVisuals();
        board.LoadLevelText(GetLevelsDirectory() + file, false);
        GFX::WriteMainLogLine("Tutorial board: " + GetLevelsDirectory() + file);
    } catch (const TLevelLoadError& error) {
        // A tutorial board that does not read keeps the board there is: the page still teaches.
        GFX::WriteMainLogLine("Tutorial board not read: " + GetLevelsDirectory() + file + ": " + error.GetMessage());
        return;
    } catch (const std::exception& error) {
        GFX::WriteMainLogLine("Tutorial board not read: " + GetLevelsDirectory() + file + ": " + error.what());
        return;
    }
    if (GetScreen() != nullptr && TBoardView(board).GetParentBlitter() != nullptr)
        CreateBoard();
}

void S13_Tutorial_2_Interactive::NewBoard(const std::string& file, int32_t closing, int32_t entry)
{
    TBoard& board = GetBoard();
    auto read = [this, file, entry] {
        m_entryAnimation = entry;
        ReadBoard(file);
        m_entryAnimation = 0;
    };
    if (GetScreen() == nullptr || TBoardView(board).GetParentBlitter() == nullptr) {
        read();
        return;
    }
    // The old board sweeps away before the new one comes in (and the script goes on once that has too).
    TBoardView(board).PlayChangeSequence(closing, false, true);
    AfterBoardPlayed(read);
}

void S13_Tutorial_2_Interactive::AfterBoardPlayed(std::function<void()> then)
{
    m_afterBoard.push_back(std::move(then));
    if (!std::exchange(m_lookingAtBoard, true))
        LookAtBoard(0);
}

void S13_Tutorial_2_Interactive::LookAtBoard(int32_t waitMs)
{
    m_showing.After(waitMs, [this] {
        while (!m_afterBoard.empty() && !TBoardView(GetBoard()).IsPlaying()) {
            const std::function<void()> then = std::move(m_afterBoard.front());
            m_afterBoard.pop_front();
            if (then)
                then();
        }
        if (m_afterBoard.empty())
            m_lookingAtBoard = false;
        else
            LookAtBoard(kBoardLookMs);
    });
}

void S13_Tutorial_2_Interactive::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    TTutorialMenu::OnSliderChanged(tag, value);
}

void S13_Tutorial_2_Interactive::ConnectWidgetsUnder(GFX::TCompositeBlitter& composite)
{
    // Only the new part of the screen: a button connected twice would run its command twice.
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index) {
        GFX::TBlitter* child = composite.GetChild(index);
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(child))
            button->ConnectClicked(this, [this](const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) {
                OnCommand(event, tag);
            });
        else if (auto* slider = dynamic_cast<GFX::TSliderBlitter*>(child))
            slider->ConnectValueChanged(this,
                                        [this](const TMyAnsiString& tag, int value) { OnSliderChanged(tag, value); });
        if (auto* nested = dynamic_cast<GFX::TCompositeBlitter*>(child))
            ConnectWidgetsUnder(*nested);
    }
}

void S13_Tutorial_2_Interactive::LeaveTutorial(bool restart)
{
    if (std::exchange(m_finishing, true))
        return;
    // Whatever way the player leaves, the right-button option is theirs again; a restarted tutorial
    // switches it off anew for itself.
    m_rightButton.Restore();
    std::shared_ptr<TAbstractState> next;
    if (!restart) {
        next = std::make_shared<S3_MainMenu>();
        m_nextScreen = "s3_mainmenu";
    } else if (m_machine->GetKind() == TTutorialKind::Full) {
        next = std::make_shared<S13_Tutorial>();
        m_nextScreen = "s13_tutorial";
    } else {
        next = std::make_shared<S14_RealTutorial>(0);
        m_nextScreen = "s14_realtutorial";
    }
    if (GetOwner() != nullptr)
        GetOwner()->ChangeState(next);
}

void S13_Tutorial_2_Interactive::FinishTutorial(TTutorialFinish::TWhich which)
{
    if (std::exchange(m_finishing, true))
        return;
    m_rightButton.Restore();
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    const TTutorialFinish::TResult result = TTutorialFinish::Apply(*profile, which);
    WritePlayerLog(result.logLine);
    if (TGameProgress* progress = GetProgress())
        progress->SaveProfiles();
    // Made here with the entry mode the finish chose (the factory's key would jump a developer ahead).
    std::shared_ptr<TAbstractState> next;
    if (result.next == TTutorialFinish::TNext::StoryPage) {
        m_nextScreen = result.storyPage;
        next = MakePages(result.storyPage);
    } else {
        m_nextScreen = "s5_templeselection";
        next = MakeTempleSelection(uint32_t(result.templeMode));
    }
    if (GetOwner() != nullptr && next)
        GetOwner()->ChangeState(next);
}

} // namespace NoNo
