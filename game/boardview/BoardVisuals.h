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
#include "game/boardview/HintNumberBlitters.h"
#include "game/boardview/TrapLooks.h"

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
    // The screen's surface scale and the glow of a revealed trap (TrapLooks.h).
    void SetSurfaceScale(float scale) { m_traps.SetSurfaceScale(scale); }
    void SetTrapGlowDuration(int32_t milliseconds) { m_traps.SetTrapGlowDuration(milliseconds); }
    void SetTutorialRunning(bool running) { m_tutorial = running; }
    // A slow machine (the lowest performance level) gets no glitter over uncovered gems.
    void SetSlowMachine(bool slow) { m_slowMachine = slow; }
    // Looks of a board measured ahead, never shown, leave its hints out of the developer log.
    void SetHintsLogged(bool logged) { m_hintNumbers.SetHintsLogged(logged); }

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
    // themselves (TrapLooks.h).
    void BreakTile(TBoardField& field) override;
    // The tile shatters in its turn; what comes after waits 50 ms.
    void CollapsingGemBroke(TBoardField& field) override;

    void PlaySound(const std::string& name) override;
    void TileIn(TBoardField& field, int32_t variant, const GFX::TMyTime& start, bool notify, uint32_t context) override;
    // The still the field shows when no animation runs on it (the covered tile for a hovered one).
    std::string StillLookName(const TBoardField& field) const;
    void TileOut(TBoardField& field, int32_t variant, const GFX::TMyTime& start, uint32_t context) override;
    void FallIn(TBoardField& field, const GFX::TMyTime& start, bool notify, uint32_t context) override;
    void FallOut(TBoardField& field, const GFX::TMyTime& start, uint32_t context) override;
    void Glitter(TBoardField& field, const GFX::TMyTime& start, int32_t durationMs, float alpha) override;
    void FadeOutAt(TBoardField& field, const GFX::TMyTime& start) override;

    // The hint's numbers and one block's number (HintNumberBlitters.h).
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

    // A trap's glow, its reveal and the shock of one going off (TrapLooks.h).
    bool AnimateTrapGlow(TBoardField& field) { return m_traps.AnimateTrapGlow(field); }
    void RevealTrap(TBoardField& field) { m_traps.RevealTrap(field); }
    int32_t PlayTrapRipple(TBoard& board, int32_t x, int32_t y) { return m_traps.PlayTrapRipple(board, x, y); }

protected:
    // The image blitter of a field; tests record what is queued on it.
    virtual GFX::TDIBBlitter* MakeFieldBlitter(GFX::TCompositeBlitter* parent, int32_t depth,
                                               const GFX::TMyPoint& position, std::unique_ptr<GFX::TBlitAnimator> look);

private:
    // Shows the report about the field now, or in its turn while the playback plays, holding on to
    // the field until then.
    void PlayForField(TBoardField& field, std::function<void(TBoardField&)> show);
    std::unique_ptr<GFX::TBlitAnimator> StillLook(const std::string& resource, const GFX::TMyTime& until) const;

    TSoundCallback m_sound;
    TTrapLooks m_traps;
    THintNumberBlitters m_hintNumbers;
    TBoardHost m_host;
    int32_t m_screenHeight;
    int32_t m_tool = 1;
    bool m_tutorial = false;
    bool m_slowMachine = false;
};

} // namespace NoNo
