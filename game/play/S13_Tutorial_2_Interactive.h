#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/play/RightButtonOptionGuard.h"
#include "game/play/S41_Regular.h"
#include "game/play/TutorialFinish.h"
#include "game/play/TutorialStepMachine.h"

namespace NoNo {

// The interactive tutorial on the tutorial screen: the ordinary board rules under the step script,
// which locks and unlocks the board, shows the pages and answers each mistake with its explanation.
// The player's right-button option is off while it runs and is theirs again however it is left.
class S13_Tutorial_2_Interactive : public S41_Regular, public ITutorialStage
{
public:
    static constexpr const char* kTutorialScreen = "s13_tutorial";
    static constexpr int32_t kStepTimer = 1;
    static constexpr int32_t kDemonstrationTimer = 2;

    // board: the first tutorial board (null: read from the level file the kind starts with).
    S13_Tutorial_2_Interactive(TTutorialKind kind, int32_t firstStep, bool replay, std::shared_ptr<TBoard> board,
                               std::optional<uint8_t> takenOverRightButton = std::nullopt);
    ~S13_Tutorial_2_Interactive() override;

    TTutorialStepMachine& GetMachine() { return *m_machine; }
    // The open mistake explanation, empty without one.
    const std::string& GetMistakeText() const { return m_mistakeText; }
    // Where the finished tutorial leads: the factory key of the next screen, empty while it runs.
    const std::string& GetNextScreen() const { return m_nextScreen; }
    // The level file the kind starts with.
    static std::string FirstBoardFile(TTutorialKind kind);

    // ITutorialStage.
    void Perform(const TTutorialOp& op) override;

    void ConnectCallbacks() override;
    void OnEntered() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    // Losing the window focus does not pause a tutorial; a finished board ends nothing by itself.
    void Pause() override {}
    void OnBoardSolved() override {}
    void SaveSuspendedGame() override {}
    // The tutorial's board sits in its frame left of the text panel.
    GFX::TMyRect GetBoardArea() const override;

    // The board's outcomes go to the step script.
    void GemFound(TBoardField& field) override;
    void TrapBroken(TBoardField& field) override;
    void TrapTriggered(TBoardField& field, int32_t penaltySeconds) override;
    void GemBroken(TBoardField& field, int32_t glueLeft) override;

private:
    void ReadBoard(const std::string& file);
    void SetManualText(const std::string& text);
    void ShowElement(const char* tag, bool shown);
    void FinishTutorial(TTutorialFinish::TWhich which);

    TRightButtonOptionGuard m_rightButton;
    std::unique_ptr<TTutorialStepMachine> m_machine;
    std::shared_ptr<TBoardRow> m_shownTaskLine;
    GFX::TBlitter* m_mistakeHint = nullptr;
    std::string m_mistakeText;
    std::string m_nextScreen;
    bool m_finishing = false;
};

} // namespace NoNo
