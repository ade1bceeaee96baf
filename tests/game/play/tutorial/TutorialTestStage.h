/*
 * Connects a TTutorialStepMachine to a test, with calls running both ways. Start builds the
 * machine with this object as its stage, and the machine sends operations back to Perform, which
 * logs them and applies those that change the board or the tool. Uncover, Smash and SolveTaskLine
 * change the shared board first and then report the move to the machine. They use the machine
 * pointer, so Start or a direct assignment must come first.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/play/tutorial/TutorialStepMachine.h"
#include "tests/game/play/rules/ModeBoards.h"

// A tutorial screen for the tests: records every operation, loads the boards the script asks for
// from the level set's pictures and plays the player's moves as the game-play base would.
namespace modetest {

class TutorialStage : public NoNo::ITutorialStage
{
public:
    explicit TutorialStage(const std::string& firstBoard) : board(std::make_shared<NoNo::TBoard>())
    {
        FillBoard(*board, LevelPicture(firstBoard));
        board->SetCurrentTool(1);
    }

    void Perform(const NoNo::TTutorialOp& op) override
    {
        ops.push_back(op);
        // The picture's name is the tag without its last three characters. The same TBoard object
        // is refilled, so the machine's pointer to it stays good.
        if (op.kind == NoNo::TTutorialOp::NewBoard || op.kind == NoNo::TTutorialOp::ReadBoard)
            FillBoard(*board, LevelPicture(op.tag.substr(0, op.tag.size() - 3)));
        if (op.kind == NoNo::TTutorialOp::SelectHandSilently)
            board->SetCurrentTool(1);
        // One entry per label operation, so a page shown twice is listed twice.
        if (op.kind == NoNo::TTutorialOp::SetStepLabel)
            steps.push_back(machine->GetStep());
        if (op.kind == NoNo::TTutorialOp::Finish)
            finished.push_back(int(op.value));
        // Runs last, so a hook sees the board and the lists already updated, and it may call the
        // machine again from here.
        if (onPerform)
            onPerform(op);
    }

    NoNo::TTutorialStepMachine& Start(NoNo::TTutorialKind kind, int32_t firstStep, bool replay = false)
    {
        // The pointer must be set before the machine starts, because Perform reads the step
        // through it.
        machine = std::make_unique<NoNo::TTutorialStepMachine>(kind, *this, board, firstStep, replay, counters);
        machine->Start();
        machine->Entered();
        return *machine;
    }

    // The player's moves, through the game-play base's rules: the mark goes on, then the outcome.
    void Uncover(int32_t x, int32_t y)
    {
        board->SetCurrentTool(1);
        NoNo::TBoardField& field = *board->GetField(x, y);
        if (field.GetMark() != NoNo::TFieldMark::Covered)
            return machine->OnSolvedFieldClicked(field);
        // The mark goes on for a trap too; only the report to the machine differs.
        field.SetMark(NoNo::TFieldMark::Gem);
        field.IsGem() ? machine->OnGemUncovered(field) : machine->OnTrapTriggered(field);
    }
    void Smash(int32_t x, int32_t y)
    {
        board->SetCurrentTool(0);
        NoNo::TBoardField& field = *board->GetField(x, y);
        if (field.GetMark() != NoNo::TFieldMark::Covered)
            return machine->OnSolvedFieldClicked(field);
        field.SetMark(NoNo::TFieldMark::Empty);
        field.IsGem() ? machine->OnGemSmashed(field) : machine->OnTrapSmashed(field);
    }
    // Solves every open field of the current task line the right way.
    void SolveTaskLine()
    {
        // Line and index are taken once, as a move may advance the step and change the task line
        // under the loop.
        const auto line = machine->ResolveLine(machine->GetTaskLine());
        const bool rows = line->GetOrientation() == NoNo::kRowLine;
        const int32_t index = machine->GetTaskLine().index;
        for (int32_t i = 0; i < int32_t(line->GetFieldCount()); ++i) {
            const int32_t x = rows ? i : index;
            const int32_t y = rows ? index : i;
            if (board->GetField(x, y)->GetMark() != NoNo::TFieldMark::Covered)
                continue;
            board->GetField(x, y)->IsGem() ? Uncover(x, y) : Smash(x, y);
        }
    }

    // The pointers lead into ops and go stale when the next operation is recorded.
    std::vector<const NoNo::TTutorialOp*> OpsOf(NoNo::TTutorialOp::TKind kind) const
    {
        std::vector<const NoNo::TTutorialOp*> found;
        for (const auto& op : ops)
            if (op.kind == kind)
                found.push_back(&op);
        return found;
    }

    std::shared_ptr<NoNo::TBoard> board;
    std::unique_ptr<NoNo::TTutorialStepMachine> machine;
    NoNo::TDemonstrationCounters counters;
    std::vector<NoNo::TTutorialOp> ops;
    std::vector<int32_t> steps;
    std::vector<int> finished;
    std::function<void(const NoNo::TTutorialOp&)> onPerform;
};

} // namespace modetest
