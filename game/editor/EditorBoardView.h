#pragma once

#include <cstdint>
#include <map>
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
// fixed sizes, so growing a board by a line does not rebuild the pictures every time. The hints take
// the room their longest lines need, in a lettering that suits the tiles' size.
class TEditorBoardView
{
public:
    TEditorBoardView();
    ~TEditorBoardView();

    // The picture scale the tiles are loaded at for the board in the area (screen pixels) at the
    // screen scale: the largest fixed step at which tiles and hints fit. Needs the screen's fonts.
    float ChooseTileScale(const TBoard& board, const GFX::TMyRect& area, float screenScale);
    // Puts the board's fields and hint numbers into the area under the parent, replacing what the
    // view showed before. The tile pictures are loaded through the game host when one runs; without
    // one the caller has loaded them at ChooseTileScale's scale.
    void Place(TBoard& board, GFX::TCompositeBlitter& parent, const GFX::TMyRect& area, float screenScale);
    // Takes every field and hint number off the screen.
    void Remove(TBoard& board);
    // Writes the hint numbers anew from the board's lines.
    void RefreshHints(TBoard& board);
    bool IsPlaced() const { return m_parent != nullptr; }

    // The hint numbers of a line as shown: row numbers side by side, column numbers one a line.
    static std::string HintText(const TBoard& board, int32_t index, bool row);

private:
    struct TLettering
    {
        int32_t numberWidth = 0; // one number and its blank in a row hint
        int32_t lineHeight = 0;  // one number in a column hint
    };
    struct TFit
    {
        float scale = 0.0f;
        std::string font;
        GFX::TMyPoint margins;
    };

    TFit ChooseFit(const TBoard& board, const GFX::TMyRect& area, float screenScale);
    const TLettering& Measure(const std::string& font);
    void LoadTiles(float scale);
    void RemoveHints();

    std::shared_ptr<TBoardVisuals> m_visuals;
    GFX::TCompositeBlitter* m_parent = nullptr;
    // Owned by the blitter tree; dropped with the screen.
    std::vector<GFX::TFontBlitter*> m_hints;
    std::string m_hintFont;
    // Where the board was placed, and how many numbers its hints had room for.
    GFX::TMyRect m_area;
    float m_screenScale = 1.0f;
    int32_t m_roomRowNumbers = 0;
    int32_t m_roomColumnNumbers = 0;
    std::map<std::string, TLettering> m_lettering;
};

} // namespace NoNo
