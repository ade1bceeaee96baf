#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/play/rules/CollapseQueue.h"
#include "game/play/rules/CollapseRules.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {

// The rules of a collapse run (the arcade's ten stages or the bonus level's one) without a screen:
// completed lines collapse, a full stage goal ends the stage with extra time and a larger, newly
// generated board, and the run ends in its tallies: won after the last stage, lost by time or glue.
// A run never counts as a failed or solved quest level.
class TCollapsePlay : public TLevelPlay
{
public:
    // How the run ended, for the tallies.
    struct TRunEnd
    {
        bool won = false;
        std::string text;
        int32_t stage = 1;
        int32_t levelScore = 0;
    };

    // The run never plays the level file's own picture: the board is generated at the file's size
    // with its settings, theme 0.
    TCollapsePlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                  TLevelPlayOptions options, bool bonus);

    // Whether the stage's board could be generated. Without one the run stops where it is (the clock
    // stands, the board takes no input) and the game leaves it, telling the player why.
    bool HasBoard() const { return m_hasBoard; }
    // What the player is told then.
    static std::string NoBoardText();

    bool IsBonus() const { return m_bonus; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetStageCount() const { return TCollapseRules::StageCount(m_bonus); }
    // The gems uncovered in this stage.
    int32_t GetGemsCollected() const { return m_gemsCollected; }
    bool IsStageGoalFull() const { return m_gemsCollected >= GetGemGoal(); }
    bool IsRunOver() const { return m_runEnd.has_value(); }
    const std::optional<TRunEnd>& GetRunEnd() const { return m_runEnd; }
    const TCollapseQueue& GetQueue() const { return m_queue; }
    // The developer's stage skip.
    void RaiseStage() { ++m_stage; }

    int32_t GetTimeWarningSeconds() const override { return TCollapseRules::kTimeWarningSeconds; }
    int32_t GetGemGoal() const override;
    void OnGemUncovered(TBoardField& field) override;
    void OnTrapTriggered(TBoardField& field) override;
    void OnGemSmashed(TBoardField& field) override;
    void OnTrapSmashed(TBoardField& field) override;
    void OnTimeUp() override;
    void OnGlueDepleted() override;

    // Queues the field's completed row, then column, and collapses them; the number queued.
    int32_t QueueCompletedLines(const TBoardField* field);
    // The same once the mishap under way (a sprung trap, a mended gem) has played.
    int32_t QueueCompletedLinesAfterMishap(const TBoardField* field);
    // Queues one line by hand (the collapse keys).
    void QueueLine(bool horizontal, int32_t index) { m_queue.Push(horizontal, index); }
    // Collapses every queued line, oldest first, then rebuilds the board's lines once the view has
    // played the collapse (IBoardEvents); false when nothing was queued. The clock stands and the
    // board takes no input meanwhile.
    bool ProcessCollapseQueue();
    // The end of a stage whose goal is full: after the last stage the run is won; otherwise the
    // clock gains its extra time and the board grows by a row and a column with a new puzzle.
    // randomValue: the engine's next random number (the board style of the change).
    TCollapseRules::TStageEnd EndStage(uint32_t randomValue);

private:
    void EndRun(bool won, const std::string& text);
    void RefillAfterCollapse(bool wasPaused);
    // Generates the stage's board; a failure stops the run (HasBoard).
    bool GenerateBoard(int32_t theme);

    bool m_bonus;
    bool m_hasBoard = true;
    int32_t m_stage = 1;
    int32_t m_gemsCollected = 0;
    TCollapseQueue m_queue;
    std::optional<TRunEnd> m_runEnd;
    // What runs later (after a mishap, after the board has played a collapse) asks for this before it
    // touches the rules.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace NoNo
