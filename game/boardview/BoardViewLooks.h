#pragma once

#include <optional>
#include <string>

#include "game/boardview/BoardPlayback.h"
#include "game/model/BoardLooks.h"

namespace NoNo {

// The looks as the board view knows them: beyond what the rules report, the board's resource
// scripts, the screen's scale and the board's playback on the host's frames. Looks without
// resources or frames (tools, tests) take a scale as given and play every step at once.
class TBoardViewLooks : public TBoardLooks
{
public:
    // Loads one of the board's resource scripts at the scale, unloading what it loaded before; the
    // scale at which its images are available, 0 when none are.
    virtual float LoadBoardScript(const std::string& script, float scale);
    // The scale the script's images are loaded at now; nothing when unknown.
    virtual std::optional<float> GetLoadedScale(const std::string& script) const;
    // Around a load of the board's scripts: the busy cursor while loading, then the loading display
    // hidden and the cursor given back.
    virtual void BeginBoardLoading();
    virtual void EndBoardLoading();
    // The surface scale of the screen (1.0, 0.78125 or 0.625); 1.0 for looks that know no screen.
    virtual float GetSurfaceScale() const;
    // One frame tick after the board's pictures were loaded, so the screen shows the loading end.
    virtual void RunFrameTick();

    // A line collapsed: the field's place moves by the cells at once, and its tile slides after it.
    void FieldShifted(TBoardField& field, int32_t columns, int32_t rows) override;
    // Moves the field's tile by the offset over the time (its centre has moved already).
    virtual void AnimateMoveBy(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds);

    // What the board shows, in order, on the host's frames.
    TBoardPlayback& Playback() { return m_playback; }

private:
    TBoardPlayback m_playback;
};

} // namespace NoNo
