#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"

namespace GFX {
class TCompositeBlitter;
class TFontBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardVisuals;

// The edited board on the editor's screen: its tiles fitted into an area, and beside every line
// the numbers of its hint. The tiles are the game's own; their pictures are loaded at one of a few
// fixed sizes, so growing a board by a line does not rebuild the pictures every time.
class TEditorBoardView
{
public:
    TEditorBoardView();
    ~TEditorBoardView();

    // Puts the board's fields and hint numbers into the area (screen pixels) under the parent,
    // replacing what the view showed before. The tile pictures are loaded through the game host when
    // one runs; without one the caller has loaded them at ChooseTileScale's scale.
    void Place(TBoard& board, GFX::TCompositeBlitter& parent, const GFX::TMyRect& area, float screenScale);
    // Takes every field and hint number off the screen.
    void Remove(TBoard& board);
    // Writes the hint numbers anew from the board's lines.
    void RefreshHints(TBoard& board);
    bool IsPlaced() const { return m_parent != nullptr; }

    // The picture scale the tiles are loaded at for a board of that larger side in an area of that
    // height (screen pixels) at the screen scale: the largest fixed step that fits.
    static float ChooseTileScale(int32_t largerSide, int32_t areaHeight, float screenScale);
    // The hint numbers of a line as shown: row numbers side by side, column numbers one a line.
    static std::string HintText(const TBoard& board, int32_t index, bool row);

private:
    void LoadTiles(float scale);
    void RemoveHints();

    std::shared_ptr<TBoardVisuals> m_visuals;
    GFX::TCompositeBlitter* m_parent = nullptr;
    // Owned by the blitter tree; dropped with the screen.
    std::vector<GFX::TFontBlitter*> m_hints;
    float m_loadedScale = 0.0f;
};

} // namespace NoNo
