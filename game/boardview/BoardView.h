#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "game/model/Board.h"
#include "game/model/BoardScales.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoardPlayback;
class TBoardViewLooks;
class TSweepPlayer;

// How a board is laid out under its parent.
struct TBoardDrawOptions
{
    // The colour of the tiles.
    int32_t colourSet = 0;
    // Hint margins as if the first row and column held the longest hint they can.
    bool sample = false;
    // Gaps between the fields' blocks of five.
    bool gaps = true;
    // The scale the boards were last built at stays, unless the board has outgrown its area.
    bool keepScale = false;
};

// One resource script of the board's looks at the scale it is wanted at. Colour tiles are taken
// as they are when they came at a scale near enough (tolerance); every other script only at the scale.
struct TBoardScriptLoad
{
    std::string script;
    float scale = 0.0f;
    float tolerance = 0.0f;

    friend bool operator==(const TBoardScriptLoad&, const TBoardScriptLoad&) = default;
};

// The board on the screen: its resources built at a scale fitted to its area, its fields and hints
// placed under a parent blitter, the sweeps that bring them in and the waits for them. Made over a
// board for as long as a call needs it; what lasts (the parent, the sweep's bindings) the board keeps
// in its screen slot. The rules stay with the board; the looks it is given draw each field and hint.
class TBoardView
{
public:
    explicit TBoardView(TBoard& board) : m_board(board) {}

    // The scales every board shares (kept by the game run).
    static TBoardScales& SharedScales();

    // Loads the board's resource scripts at the scale (-1: as cached) and fixes cell size and gap
    // width. Colour set: 0 or 1 every colour's tiles, 2 the colours on the board, anything else
    // none. The board scale the resources came at.
    float CreateVisuals(float scale, int32_t colourSet);
    // The scripts CreateVisuals loads at the board scale, in its order.
    std::vector<TBoardScriptLoad> VisualScripts(float boardScale, int32_t colourSet) const;
    // Whether the board's looks hold the script at its scale already.
    bool HasLoaded(const TBoardScriptLoad& load) const;
    // Loads one script through the board's looks (-1: as cached); the scale its images came at.
    float LoadBoardScript(const std::string& script, float scale);
    // Ahead of Draw (same area, sample switch and colour set, scale not kept): fits the scale as Draw
    // will, loading what measuring needs, and tells the scripts still to load for that scale. Once
    // they are loaded, Draw of a board of these sides loads nothing.
    std::vector<TBoardScriptLoad> PlanVisuals(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample,
                                              int32_t colourSet);
    // Ahead of Draw (same area and sample switch, scale not kept), while another board may be on the
    // screen: the scale Draw will fit this board to, measured with the pictures loaded now, so
    // nothing is loaded or replaced (the fit's check at the new scale is left to Draw). Nothing
    // while no board scale is loaded, unless loadIfNone: then what measuring needs is loaded first,
    // as Draw would (for a screen that shows no board).
    std::optional<float> PredictScale(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample,
                                      bool loadIfNone);
    // The scale a board measures at first when no board of the game run has a scale yet. Always the
    // same one, never what the graphics cache or the resources hold from before: the fit goes on from
    // it, and the hint fonts' pixels at the scale it lands on would otherwise depend on that history.
    static float StartingScale();
    // Board and hints as Draw measures them at the scale, with the hint fonts registered now.
    GFX::TMyPoint MeasureAtScale(float scale, GFX::TCompositeBlitter* parent, bool sample);
    // The same measured from the hint fonts' metrics at the scale, whose pictures are not built for it
    // (GFX::TFontMetricsScript); the board keeps its cell, gap and scale. Nothing where no hint font is
    // registered now (a tool or test that loads none) or the fonts' script cannot be read so: then
    // the fonts are built at the scale to measure it.
    std::optional<GFX::TMyPoint> MeasureFromFontMetrics(float scale, GFX::TCompositeBlitter* parent, bool sample);
    void UpdateGapWidth();
    // The room the row hints need left of the board (x) and the column hints above it (y); with
    // sample, as if the first row and column held the longest hint they can.
    GFX::TMyPoint MeasureHintMargins(GFX::TCompositeBlitter* parent, bool sample);
    // Board and hints together.
    GFX::TMyPoint GetBoardSize(GFX::TCompositeBlitter* parent, bool sample);

    // Chooses the scale (unless kept), centres board and hints in the area and shows every field
    // under the parent. The hints appear as the first sweep reaches their line's end.
    void Draw(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, const TBoardDrawOptions& options);
    // Draw from scratch, then the sweep of the animation type, played to its end on the board's playback.
    void ShowOnScreen(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, int32_t animationType,
                      const TBoardDrawOptions& options);
    // The blitter the fields and hints draw under (null: none, the board is not on a screen).
    GFX::TCompositeBlitter* GetParentBlitter() const;
    void SetParentBlitter(GFX::TCompositeBlitter* parent);
    // Colour states whose tiles come with every colour set (a line the game writes gems of its own into).
    void SetExtraColourStates(std::vector<TFieldState> states);

    // Shows every field that has no blitter yet under the parent at depth 1000, centred, and every
    // hint again (nothing without a parent).
    void CreateFieldBlitters();
    void RemoveHintVisuals();
    void RemoveAllVisuals();
    // Every line's hint again under the parent, column i then row i for i = 0, 1, ...
    void RecreateHintVisuals();

    // The sweep played by the board's own looks (when they can play one).
    void ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step);
    // Sweeps an animation over the fields (BoardSweep.h); step -1 is the default step.
    void ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step, TSweepPlayer& player);
    // Optionally hides the tiles first (type 18), then the sweep of the type and the hints going, and
    // optionally the fields' animations played to their end.
    void PlayChangeSequence(int32_t type, bool hideFirst, bool waitAtEnd);
    // Clears the hover, then whether any field still animates or moves.
    bool HasRunningFieldAnimations();

    // The board's playback: the steps below and the rules' reports that must wait their turn play
    // on the host's frames, one after another. The Play... calls add their steps and return; what is
    // to follow them goes in AfterPlayback.
    TBoardPlayback& Playback() const;
    bool IsPlaying() const;
    // then runs once everything added so far has played (at once when nothing plays).
    void AfterPlayback(std::function<void()> then);
    // What the board shows next waits the time (the next collapsing line, until the last is seen going).
    void HoldFor(int32_t milliseconds);
    // Until no field is busy, at most about 2 seconds.
    void PlayFieldAnimationsEnd();
    // The hints go line by line, one reveal delay apart.
    void PlayHintsGoing();
    // The steps of the hints going, for a caller that waits between them on the frame clock: step i
    // takes the hints of column i and row i away.
    int32_t CountHintSteps() const;
    void HideHintsOfStep(int32_t step);
    // Focuses play on one line (the others disabled line by line over half a second, the other
    // orientation's hints hidden) or ends the focus; line may be null.
    void PlayHintsVisible(bool focus, const TBoardRow* line, const TBoardField* field);
    // Replays the uncovering of the marked fields row by row.
    void PlayMarkedFieldsUncovering();

private:
    TBoardViewLooks& Looks() const;
    // What measuring a board at a scale needs, no more: the hint numbers (board fonts); the cell
    // follows from the scale alone. Fitting a new board size tries scales that are never drawn; the
    // board script, the tiles, gems and particles are loaded once, for the one chosen (CreateVisuals).
    void LoadMeasuringVisuals(float scale);
    // Draw's first measure: what measuring needs when the board has no cell yet; the scale it was
    // loaded at then.
    std::optional<float> LoadUnmeasuredVisuals();
    struct TScaleChoice
    {
        float scale = 0.0f;
        bool load = false;
    };
    // The scale Draw fits the board to in the area, and whether its visuals must be created at it.
    TScaleChoice ChooseScale(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample);

    TBoard& m_board;
};

} // namespace NoNo
