#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace NoNo {

class IRegularBoardScreen;
class TBoardField;
class TBoardVisuals;
class TGemCounter;
class TScreenDecorations;

// The board on the game screen's board layer with its looks, and the gem counter beside it: the board
// comes in and is placed anew, the gems found fly onto the counter or come back onto it.
class TRegularBoardLayer
{
public:
    TRegularBoardLayer(IRegularBoardScreen& screen, TScreenDecorations& decorations);
    ~TRegularBoardLayer();

    // The board's looks on this screen, made once.
    void EnsureBoardLooks();
    // Null until they are made.
    TBoardVisuals* GetLooks() const { return m_visuals.get(); }
    // Places the board on the screen, in its area, coming in with the fields' entry animation of the
    // kind (without one, a kind drawn at random from the first six).
    void CreateBoard(std::optional<int32_t> entry = std::nullopt);
    // The board on the screen built anew, at the scale it had, with its hints and the gems found; the
    // sweep (a state-change animation) brings it in, none (-1) shows it as it stood.
    void PlaceBoardAgain(int32_t sweep);
    // The counter beside the board, laid out for the board's gems and filled with those found
    // (withFound false: filled only once the board is drawn, whose scale may paint the gems anew).
    void CreateGemCounter(bool withFound);
    // Fills the counter with the gems already found, once their pictures are loaded.
    void RestoreFoundGems();
    TGemCounter* GetGemCounter() const { return m_gemCounter.get(); }
    // Empties the board's layer at once, before its pictures are painted anew at another scale: the
    // board's pieces and the pile go with it, so that no glow lights the pile again before the old
    // pictures are released.
    void ClearBoardLayer();
    // The gem's flight with its trail, sounds and glows, onto the counter's next slot.
    void PlayGemEffects(TBoardField& field);

private:
    IRegularBoardScreen& m_screen;
    TScreenDecorations& m_decorations;
    std::unique_ptr<TGemCounter> m_gemCounter;
    std::shared_ptr<TBoardVisuals> m_visuals;
    // What the board plays after the opening asks for this before it touches the screen.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace NoNo
