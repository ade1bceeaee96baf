#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/TIFUser.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardSweep.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/boardview/FieldLooks.h"

namespace NoNo {

// What the board's looks need of the screen they are drawn on; each part may be empty. Without a
// script loader the looks use the engine's resource builder directly; without frames the board's
// playback runs every step at once (tools, tests).
struct TBoardHost
{
    // Loads a resource script at a scale; the scale its images came at, 0 when none.
    std::function<float(const std::string& script, float scale)> loadScript;
    std::function<void()> frameTick;
    // The host's frame signal and its wake-up, which advance the board's playback (a tool's own frame
    // loop may stand in for the host's).
    std::function<void(GFX::TTrackableListener& listener, std::function<void()> advance)> connectFrames;
    std::function<void(const GFX::TMyTime& due)> requestFrameBy;
    // true: loading starts (the busy cursor), false: loading ended (loading display hidden).
    std::function<void(bool loading)> loading;
    // Shows on the field's tile that the player's warning mark sits on a gem.
    std::function<void(TBoardField& field)> warningMark;
};

// The board's looks on blitters: each field an image blitter showing its look, the board's sweeps
// as queued tile animations and motors, gems turning over with a whoosh, traps glowing. Sounds go
// through the callback the game gives (name, speed in percent); without one the board is silent.
//
// A report that comes while the playback still plays earlier ones (a collapsing line's gems break
// one after another) waits its turn; the field it is about is held until then.
class TBoardVisuals : public TBoardViewLooks, public TSweepPlayer
{
public:
    using TSoundCallback = std::function<void(const std::string& name, int32_t speedPercent)>;

    // The gems of a collapsing line break this far apart.
    static constexpr int32_t kCollapsingGemMs = 50;

    explicit TBoardVisuals(TSoundCallback sound = {}, int32_t screenHeight = 768);

    void SetHost(TBoardHost host);
    void SetTool(int32_t tool) { m_tool = tool; }
    // The screen's surface scale (1.0, 0.78125 or 0.625): particle spacing follows it.
    void SetSurfaceScale(float scale) { m_surfaceScale = scale; }
    // How long a revealed trap glows down: 2200 ms in play, 1300 in the tutorials.
    void SetTrapGlowDuration(int32_t milliseconds) { m_trapGlowMs = milliseconds; }
    void SetTutorialRunning(bool running) { m_tutorial = running; }
    // A slow machine (the lowest performance level) gets no glitter over uncovered gems.
    void SetSlowMachine(bool slow) { m_slowMachine = slow; }
    // Looks of a board measured ahead, never shown, leave its hints out of the developer log.
    void SetHintsLogged(bool logged) { m_hintsLogged = logged; }

    // A field's image blitter under the parent, and the animator of its current look (null keeps the
    // one it shows); the field's sprite asks for them.
    virtual GFX::TBlitter* CreateFieldBlitter(TBoardField& field, GFX::TCompositeBlitter* parent, int32_t depth,
                                              GFX::THotspot anchor);
    virtual std::unique_ptr<GFX::TTIFUser> CreateFieldAnimator(TBoardField& field);
    // A shown field takes its new look at once, or (disabled or enabled) after the running one.
    void FieldLookChanged(TBoardField& field) override;
    void FieldDisabledChanged(TBoardField& field) override;
    // A shown hint or block is built again; a shown hint fades out over 350 ms.
    void HintChanged(TRowHint& hint) override;
    void HintBlockChanged(THintBlockBase& block) override;
    void HintFading(TRowHint& hint) override;
    // The screen's factory's scale, 1.0 without one.
    float GetSurfaceScale() const override;
    void AnimateUncoverGem(TBoardField& field, const GFX::TMyTime& start,
                           std::unique_ptr<GFX::TTIFEventListenerStruct> binding, uint32_t context) override;
    void AnimateUncoverEmpty(TBoardField& field) override;
    bool IsTutorialRunning() const override { return m_tutorial; }
    // The tile shatters: the trap shows, a rock sound, a burst of fragments and dust that go by
    // themselves.
    void BreakTile(TBoardField& field) override;
    // The tile shatters in its turn; what comes after waits 50 ms.
    void CollapsingGemBroke(TBoardField& field) override;
    // Shows the trap, its glow fading from bright.
    void RevealTrap(TBoardField& field);

    void PlaySound(const std::string& name) override;
    void TileIn(TBoardField& field, int32_t variant, const GFX::TMyTime& start, bool notify, uint32_t context) override;
    // The still the field shows when no animation runs on it (the covered tile for a hovered one).
    std::string StillLookName(const TBoardField& field) const;
    void TileOut(TBoardField& field, int32_t variant, const GFX::TMyTime& start, uint32_t context) override;
    void FallIn(TBoardField& field, const GFX::TMyTime& start, bool notify, uint32_t context) override;
    void FallOut(TBoardField& field, const GFX::TMyTime& start, uint32_t context) override;
    void Glitter(TBoardField& field, const GFX::TMyTime& start, int32_t durationMs, float alpha) override;
    void FadeOutAt(TBoardField& field, const GFX::TMyTime& start) override;

    // The hint's numbers, laid out from the line's hint anchor, and one block's number in the
    // hint font of the board scale.
    virtual GFX::TBlitter* CreateHintBlitter(TRowHint& hint, GFX::TCompositeBlitter* parent, int32_t depth,
                                             GFX::THotspot anchor);
    virtual GFX::TBlitter* CreateBlockBlitter(THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth,
                                              GFX::THotspot anchor);
    // Spins the tile twice about one axis (horizontal: the "-h" spin) from start over the duration;
    // the time the spin ends.
    GFX::TMyTime AnimateRotate360(TBoardField& field, const GFX::TMyTime& start, bool horizontal, int32_t easing,
                                  int32_t durationMs);
    // The tile slides from where it stood to its new place over the time.
    void AnimateMoveBy(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds) override;
    // A broken-off tile drops off the bottom of the screen.
    void AnimateFall(TBoardField& field) override;
    // The fields and hints leave the screen (a new grid, a collapse) or come back for a new grid.
    void GridReplacing(TBoard& board) override;
    void GridReshaped(TBoard& board) override;
    void LineCollapsing(TBoard& board) override;
    void FieldRemoved(TBoardField& field) override;
    // The rumble goes to the sound player at once, whatever sound callback the looks have.
    void LineCollapsed(int32_t soundVariant) override;
    // The tile drops 800 pixels over 2 seconds, slowly at first.
    void FieldBrokeOff(TBoardField& field) override;
    // The screen's mark when the host gives one, else the tile shakes its head: a quick spin.
    void ShowWarningMarkOnGem(TBoardField& field) override;
    // A script already loaded at the scale (by any board's looks) is not loaded again.
    float LoadBoardScript(const std::string& script, float scale) override;
    std::optional<float> GetLoadedScale(const std::string& script) const override;
    void BeginBoardLoading() override;
    void EndBoardLoading() override;
    void RunFrameTick() override;

    // The shock of a trap going off at (x, y): the tiles along its row and column are pushed away
    // and swing back (TrapRipple.h). When the last tile rests, in ms from now (0: none moves).
    int32_t PlayTrapRipple(TBoard& board, int32_t x, int32_t y);

    // A revealed trap's glow: up over 300 ms, down over 1800 ms. False for a field that shows none: one
    // still covered (a warning mark too), a whole gem, a field out of play.
    bool AnimateTrapGlow(TBoardField& field);

protected:
    // The image blitter of a field; tests record what is queued on it.
    virtual GFX::TDIBBlitter* MakeFieldBlitter(GFX::TCompositeBlitter* parent, int32_t depth,
                                               const GFX::TMyPoint& position, std::unique_ptr<GFX::TBlitAnimator> look);

private:
    // Shows the report about the field now, or in its turn while the playback plays, holding on to
    // the field until then.
    void PlayForField(TBoardField& field, std::function<void(TBoardField&)> show);
    // The shatter's sound, drawn when the break is reported (the draw keeps its place among the
    // rules' own); empty without a tile or a sound callback.
    std::string ShatterSound(TBoardField& field);
    void ShatterTile(TBoardField& field, const std::string& sound);

    std::unique_ptr<GFX::TBlitAnimator> StillLook(const std::string& resource, const GFX::TMyTime& until) const;

    // A number in the hint font; tests count them.
    virtual GFX::TBlitter* MakeNumberBlitter(GFX::TCompositeBlitter* parent, int32_t depth, bool enabled,
                                             const std::string& text, const GFX::TMyPoint& position, bool row);

    TSoundCallback m_sound;
    TBoardHost m_host;
    int32_t m_screenHeight;
    int32_t m_tool = 1;
    float m_surfaceScale = 1.0f;
    int32_t m_trapGlowMs = 2200;
    bool m_tutorial = false;
    bool m_slowMachine = false;
    bool m_hintsLogged = true;
};

} // namespace NoNo
