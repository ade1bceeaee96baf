#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/State.h"
#include "game/play/rules/RightButtonOptionGuard.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tutorial/TutorialBoardOperations.h"
#include "game/play/tutorial/TutorialFinish.h"
#include "game/play/tutorial/TutorialMenu.h"
#include "game/play/tutorial/TutorialNotes.h"
#include "game/play/tutorial/TutorialPageOperations.h"
#include "game/play/tutorial/TutorialScreenElements.h"
#include "game/play/tutorial/TutorialShowing.h"
#include "game/play/tutorial/TutorialStepMachine.h"

namespace NoNo {

// The interactive tutorial on the tutorial screen: the ordinary board rules under the step script,
// which locks and unlocks the board, shows the pages and answers each mistake with its explanation.
// The player's right-button option is off while it runs and is theirs again however it is left.
class S13_Tutorial_2_Interactive : public S41_Regular,
                                   public ITutorialStage,
                                   private ITutorialPageScreen,
                                   private ITutorialBoardScreen,
                                   private ITutorialNoteScreen,
                                   private ITutorialMenuScreen
{
public:
    static constexpr const char* kTutorialScreen = "s13_tutorial";
    static constexpr const char* kMenuTag = TTutorialMenu::kMenuTag;
    static constexpr int32_t kStepTimer = 1;
    static constexpr int32_t kDemonstrationTimer = 2;

    // board: the first tutorial board (null: read from the level file the kind starts with).
    S13_Tutorial_2_Interactive(TTutorialKind kind, int32_t firstStep, bool replay, std::shared_ptr<TBoard> board,
                               std::optional<uint8_t> takenOverRightButton = std::nullopt);
    ~S13_Tutorial_2_Interactive() override;

    TTutorialStepMachine& GetMachine() override { return *m_machine; }
    // The open mistake explanation, empty without one.
    const std::string& GetMistakeText() const { return m_notes.GetText(); }
    // Where the finished tutorial leads: the factory key of the next screen, empty while it runs.
    const std::string& GetNextScreen() const { return m_nextScreen; }
    // Whether the tutorial's own menu lies over the board.
    bool IsMenuOpen() const { return m_menu.IsOpen(); }
    // The open explanation note, null without one.
    GFX::TBlitter* GetMistakeHint() const { return m_notes.GetOpen(); }
    // A click on the locked board: after a while the next button is pointed out.
    void LockedBoardClicked();
    // Whether the open explanation note covers the screen point.
    bool IsUnderNote(int32_t x, int32_t y) const { return m_notes.IsUnder(x, y); }
    // The board's answer to a click on a field that is already solved.
    void SolvedFieldClicked(TBoardField& field);
    // The level file the kind starts with.
    static std::string FirstBoardFile(TTutorialKind kind);

    // ITutorialStage.
    void Perform(const TTutorialOp& op) override;
    // While the screen shows something over time (a page's text, a line greying out, the menu fading
    // away), the player's clicks wait and are answered in turn once it stands, as if they came then.
    // What waits for the board to play out counts as shown, even while the showing is yet to look.
    bool IsShowing() const override { return m_showing.IsRunning() || !m_afterBoard.empty(); }
    void HoldInput(std::function<void()> input) { m_heldInput.push_back(std::move(input)); }
    // The page shows its next button (not hidden, nor fading away).
    bool IsNextOffered() const;

    void BuildScreen() override;
    void ConnectCallbacks() override;
    void OnEntered() override;
    // Left for good: nothing of the pages goes on over a screen that is gone.
    void OnLeave(bool& keepScreen) override;
    void OnSliderChanged(const TMyAnsiString& tag, int value) override;
    void CreateBoard() override;
    void PulseHandButton() override { m_page.PulseHandButton(); }
    void PulseHammerButton() override { m_page.PulseHammerButton(); }
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    // Losing the window focus does not pause a tutorial; a finished board ends nothing by itself.
    void Pause() override {}
    void OnBoardSolved() override {}
    void SaveSuspendedGame() override {}
    // The tutorial's board sits in its frame left of the text panel.
    GFX::TMyRect GetBoardArea() const override;
    // The colours on the board; the demonstrations' gems come as extra colour states (CreateBoard).
    int32_t GetBoardKind() const override { return kBoardColourSet; }
    static constexpr int32_t kBoardColourSet = 2;
    // The tutorial's board area at the screen's scale.
    static GFX::TMyRect BoardArea();

    // The board's outcomes go to the step script.
    void GemFound(TBoardField& field) override;
    void TrapBroken(TBoardField& field) override;
    void TrapTriggered(TBoardField& field, int32_t penaltySeconds) override;
    void GemBroken(TBoardField& field, int32_t glueLeft) override;

private:
    // ITutorialPageScreen and ITutorialBoardScreen: what the page's and the board's operations see of the screen.
    GFX::TCompositeBlitter* PageStage() const override { return GetScreen(); }
    void PlayPageSound(const std::string& name) override { PlaySound(name); }
    void ShowMistakeNote(const TTutorialOp& op) override { m_notes.Show(op); }
    void CloseMistakeNote() override { m_notes.Close(); }
    void FinishTutorial(TTutorialFinish::TWhich which) override;
    GFX::TCompositeBlitter* BoardStage() const override { return GetScreen(); }
    std::shared_ptr<TBoardRow> ResolveLine(const TTutorialLine& line) const override
    {
        return m_machine->ResolveLine(line);
    }
    void NewBoard(const std::string& file, int32_t closing, int32_t entry) override;
    void ReadBoard(const std::string& file) override;
    // ITutorialNoteScreen and ITutorialMenuScreen: what the notes and the menu see of the screen.
    GFX::TCompositeBlitter* NoteStage() const override { return GetScreen(); }
    void PlayNoteSound(const std::string& name) override { PlaySound(name); }
    void ConnectNote(GFX::TCompositeBlitter& note) override { ConnectWidgetsUnder(note); }
    GFX::TCompositeBlitter* MenuStage() const override { return GetScreen(); }
    bool IsLeaving() const override { return m_finishing; }
    void ConnectMenu(GFX::TCompositeBlitter& menu) override { ConnectWidgetsUnder(menu); }
    // To the main menu, or into the same tutorial from its start.
    void LeaveTutorial(bool restart) override;

    // The screen shows until the board has played what it plays, then runs then (a step of the
    // showing, so the step script and the player's clicks wait for it). In the order asked for: what
    // one of them sets the board playing plays out before the next runs.
    void AfterBoardPlayed(std::function<void()> then);
    void LookAtBoard(int32_t waitMs);
    // How often the showing looks whether the board has played out.
    static constexpr int32_t kBoardLookMs = 10;
    // The buttons and sliders of a part added to the screen (a note, the menu) reach the handlers.
    void ConnectWidgetsUnder(GFX::TCompositeBlitter& composite);
    // The screen has shown what it began: the step script goes on, then the held clicks are answered.
    void OnShown();

    TRightButtonOptionGuard m_rightButton;
    std::unique_ptr<TTutorialStepMachine> m_machine;
    // The screen's elements, filled when it is built.
    TTutorialScreenElements m_elements;
    std::string m_nextScreen;
    int64_t m_startMs = 0;
    // The kind of the fields' entry animation the board comes in with: the tutorial's own, or while a
    // new board is read the one its page asks for.
    int32_t m_entryAnimation = 0;
    bool m_finishing = false;
    std::deque<std::function<void()>> m_heldInput;
    // What waits for the board to play out, and whether the showing looks at the board for it.
    std::deque<std::function<void()>> m_afterBoard;
    bool m_lookingAtBoard = false;
    // What the step script's operations do on the page and on the board; they show over time through
    // the showing below.
    TTutorialPageOperations m_page{*this, m_elements, m_showing, GetPlay()};
    TTutorialBoardOperations m_boardOperations{*this, GetBoard(), m_showing};
    TTutorialNotes m_notes{*this, GetPlay()};
    TTutorialMenu m_menu{*this, m_elements, m_showing, m_notes, GetPlay()};
    // Last, so that it goes first: none of its steps outlives what they show.
    TTutorialShowing m_showing{[this] { OnShown(); }};
};

} // namespace NoNo
