#pragma once

#include <cstdint>
#include <memory>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoard;
class TBoardField;
class TGemCounter;
struct TGameScreenPlaces;

// The found gems piled in the niche beside the board: the counter laid out for the board's gems, the
// gems of a resumed level put back, and each found gem's flight from its field onto the pile.
class TGemPile
{
public:
    // The gems stand centred on their slots, so the niche keeps half a gem clear of its rim.
    static std::unique_ptr<TGemCounter> Make(const TGameScreenPlaces& places, int32_t gems);
    // Puts the gems already uncovered on the pile, once their pictures are loaded: before a level's
    // board is first drawn in this run there is nothing to show them with, and drawing the board fills
    // the pile. False while the pictures are not there; a board with none found asks for none.
    static bool Restore(TGemCounter& counter, TBoard& board, GFX::TCompositeBlitter& parent);
    // The gem's flight with its trail, sounds and glows onto the pile's next slot; the pile counts it
    // also when its picture is missing (written to the log).
    static void Fly(TGemCounter& counter, const TBoardField& field, const TBoard& board, GFX::TCompositeBlitter& screen,
                    GFX::TCompositeBlitter& boardLayer);
};

} // namespace NoNo
