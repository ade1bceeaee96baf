#pragma once

#include <memory>

#include "game/play/states/GrowingBoardState.h"

namespace NoNo {

class TBoardChangeSequence;

// The growing board (game mode 2): every solved board is covered and followed at once by a new
// generated board one row and one column larger; score, time, glue and owls carry on until time
// or glue runs out.
class S43_UnterlevelMania : public TGrowingBoardState
{
    friend class TBoardChangeSequence;

public:
    S43_UnterlevelMania(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);
    ~S43_UnterlevelMania() override;

    void ConnectCallbacks() override;
    void OnLeave(bool& keepScreen) override;
    // The finished board is covered and the next one comes in, one change at a time.
    void OnBoardSolved() override;
    // Whether a board change is under way.
    bool IsBoardChanging() const;
    // The menu covers a board that stands, not one on its way in or out.
    void OpenGameMenu() override
    {
        if (!IsBoardChanging())
            TGrowingBoardState::OpenGameMenu();
    }

private:
    std::unique_ptr<TBoardChangeSequence> m_boardChange;
};

} // namespace NoNo
