#pragma once

#include <memory>

#include "game/play/rules/GrowingPlay.h"
#include "game/play/states/PlayerRest.h"
#include "game/play/states/S41_Regular.h"

namespace NoNo {

class TBoardAhead;

// What the two growing-board modes share on the game screen: the level file's picture replaced by
// a generated board, and the next board started once a board is done. A run left in the middle is
// stored like a regular level, grown board and marks included, and comes back as it was left. A
// run ends only by time or glue, and then as a regular level lost that way.
//
// While a board is played and the player rests, the next board is made ahead, and its pictures at
// the scale it will be drawn at are built a piece a tick; the board that grows in takes both, so
// the change between boards builds nothing. What is made ahead is never stored.
class TGrowingBoardState : public S41_Regular
{
public:
    static constexpr int kNextBoardTimer = 6;

    ~TGrowingBoardState() override;

    TGrowingPlay& GetGrowingPlay() { return static_cast<TGrowingPlay&>(GetPlay()); }

    void ConnectCallbacks() override;
    // The clock tick also notices a finished board; the next board's tick makes a piece of it ahead.
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnKey(GFX::TKeyEvent& event) override;
    // The gem's flight is an animation the player watches: nothing is made ahead until it has landed.
    void GemFound(TBoardField& field) override;

    // A piece of the next board made ahead: first its puzzle, then its pictures a script at a time;
    // true while more is left. Nothing while no board stands in play (done, changing, over).
    bool PrepareNextBoard();
    // Whether the next board and what can be built of its pictures ahead are ready.
    bool IsNextBoardPrepared();
    // Whether the player has left the board alone long enough for a piece (no input, no field animation).
    bool HasPlayerRested() const { return m_playerRest.HasRested(GFX::TMyTime::Now()); }

protected:
    TGrowingBoardState(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, bool breaksBoard);

    // Shows the grown board in the board's area at the scale that fits it, with an empty gem
    // counter for its gems and its size on the panel; false without a screen.
    bool PlaceGrownBoard();

private:
    // The board draws on a layer of its own, and so is fitted to its area anew at every growth.
    bool HasBoardOwnLayer();
    // The builder of the next board's pictures, or null where none can be built ahead.
    std::unique_ptr<TBoardAhead> MakePicturesAhead(const TBoard& next);

    TPlayerRest m_playerRest;
    std::unique_ptr<TBoardAhead> m_nextPictures;
    // The next board's pictures are as ready as they can be made ahead.
    bool m_nextPicturesDone = false;
};

} // namespace NoNo
