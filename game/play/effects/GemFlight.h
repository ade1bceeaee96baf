#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TCompositeTIF;
class TPreserveColorParticleBlitter;
enum class TPerformanceLevel : int32_t;
} // namespace GFX

class TSoundPlayer;

namespace NoNo {

// The flight of an uncovered gem from its field onto the gem counter: a chime and a pling on the
// music's beat, a glittering trail that swings out and then leads the way, the gem itself
// (turning on fast machines) and two slowly turning glows around it on fast machines.
class TGemFlight
{
public:
    // The trail swings out alone first; the gem starts when the trail turns onto the path.
    static constexpr int32_t kSwingOutMs = 600;
    static constexpr int32_t kCruiseEndMs = 2100;
    static constexpr int32_t kLandingMs = 2600;
    static constexpr int32_t kTrailRiseMs = 1100;
    static constexpr int32_t kGlowFadeDelayMs = 600;
    static constexpr int32_t kGlowFadeMs = 700;
    // Without a playing module the beat is this long.
    static constexpr int32_t kQuietBeatMs = 480;
    // The path's middle point never rises above this line (design units are not applied: it is
    // the screen's own top margin).
    static constexpr int32_t kHighestMiddleY = 100;
    static constexpr int32_t kOrangeGlowPeriodMs = 35000;
    static constexpr int32_t kBlueGlowPeriodMs = 23000;
    static constexpr int32_t kTurquoiseGlowPeriodMs = 15000;
    // Drawn over the gem of the slot, the glows one step further.
    static constexpr int32_t kGemDepthOffset = 101;
    static constexpr int32_t kGlowDepthOffset = 102;

    // What one flight needs to know of the screen and the machine.
    struct TSetup
    {
        GFX::TMyPoint field;
        GFX::TMyPoint slot;
        // The drawing-order number of the slot the gem settles on.
        int32_t slotDepth = 0;
        float scale = 1.0f;
        GFX::TPerformanceLevel performance{};
        // A 5-wide (or 5-high) board keeps the gem still: it is too small for the turning one.
        bool smallBoard = false;
        std::string colour;
        // The shared random number that picks the second glow (odd: blue, even: turquoise).
        int32_t glowChoice = 0;
    };

    // What a flight put on the screen; the blitters belong to their parents.
    struct TParts
    {
        GFX::TPreserveColorParticleBlitter* trail = nullptr;
        GFX::TBlitter* gem = nullptr;
        GFX::TBlitter* orangeGlow = nullptr;
        GFX::TBlitter* secondGlow = nullptr;
    };

    // "gemparticles21.ogg", "…22", "…23" in turn, counted over the whole program; each call
    // counts one.
    static std::string NextChimeName();
    static uint32_t GetChimeCount();
    // The pling's time: on the beat after the next one, or one later when the next beat is less
    // than half a beat away. A beat of 0 or less is the quiet beat.
    static GFX::TMyTime PlingTime(const GFX::TMyTime& now, const GFX::TMyTime& nextBeat, int32_t beatMs);
    // Field, a middle point lifted by half the horizontal distance (but not above the top margin),
    // slot.
    static std::array<GFX::TMyPoint, 3> FlightPath(const GFX::TMyPoint& field, const GFX::TMyPoint& slot);
    // Steady from the swing-out to the cruise end, then easing out until the landing.
    static std::unique_ptr<GFX::TCompositeTIF> FlightTiming(const GFX::TMyTime& now);
    // The trail's size from the gem's width in design units.
    static float TrailFactor(int32_t gemWidth, float scale);
    // Slow machines draw a third of the trail.
    static float EmissionFactor(float trailFactor, GFX::TPerformanceLevel performance);
    static std::string StillImageName(const std::string& colour) { return "gem-" + colour + "-noglow.bmp"; }
    static std::string TurningImageName(const std::string& colour) { return "gem-" + colour + "-rotating-noglow.bmp"; }

    // Sounds (when there is a player), trail under the screen, gem and glows under the board's
    // layer. A picture it needs that the resources lack: std::runtime_error before any of it starts.
    static TParts Launch(GFX::TCompositeBlitter& screen, GFX::TCompositeBlitter& board, const TSetup& setup,
                         TSoundPlayer* sounds);
};

} // namespace NoNo
