/*
 * Places the solved picture's title over the board and starts its fade-in and light sweep. The
 * caption is first put at a wished anchor, then measured, shifted if it breaks a screen limit, and
 * measured again for the sweep, so each measurement relies on the AdvanceTo() before it.
 */
#include "game/play/tally/LevelSolutionCaption.h"

#include <algorithm>
#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/widgets/FontBlitter.h"
#include "game/play/effects/SwipeGlowSweep.h"

namespace NoNo {

GFX::TBlitter* TLevelSolutionCaption::Show(GFX::TCompositeBlitter& screen, const std::string& title,
                                           const GFX::TMyPoint& top, int32_t hintsTop, int32_t cellSize, float scale,
                                           int32_t sweepMs)
{
    if (title.empty())
        return nullptr;
    const int32_t clear = hintsTop - int32_t(8.0f * scale);
    // Since y grows downward, the minimum picks the higher place. With scale 1, top.y 200, a cell
    // of 30 and hintsTop 150, the choice is between 160 and 142, and 142 wins.
    const GFX::TMyPoint anchor{top.x, std::min(top.y - std::max(cellSize, int32_t(40.0f * scale)), clear)};
    GFX::TFontBlitter* caption = nullptr;
    try {
        caption = new GFX::TFontBlitter(&screen, kDepth, "bigrio", title, std::make_unique<GFX::TStandingMotor>(anchor),
                                        GFX::THotspot::BottomMiddle);
    } catch (const std::exception&) {
        return nullptr;
    }
    caption->SetMaxWidth(int32_t(670.0f * scale));
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Brings the new caption to its motor's position, without which the hotspots below would not
    // reflect the anchor.
    caption->AdvanceTo(now, false);
    GFX::TMyPoint at = anchor;
    const int32_t topBand = int32_t(80.0f * scale);
    // A caption top at 60 with a band of 80 moves the text down by 20, even if that brings it
    // closer to the hints.
    if (const int32_t captionTop = caption->GetHotspotPoint(GFX::THotspot::TopMiddle).y; captionTop <= topBand)
        at.y += topBand - captionTop;
    if (float(caption->GetHotspotPoint(GFX::THotspot::RightMiddle).x) > 720.0f * scale)
        at.x = int32_t(386.0f * scale);
    if (at != anchor) {
        caption->AddMotor(std::make_unique<GFX::TStandingMotor>(at));
        caption->AdvanceTo(now, false);
    }
    caption->SetTag(kTag);
    caption->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(kFadeInMilliseconds, 0, 0));
    const GFX::TMyPoint upper = caption->GetHotspotPoint(GFX::THotspot::TopLeft);
    const GFX::TMyPoint lower = caption->GetHotspotPoint(GFX::THotspot::BottomLeft);
    const int32_t width = caption->GetHotspotPoint(GFX::THotspot::BottomRight).x - lower.x;
    TSwipeGlowSweep::Play(screen, upper, lower, sweepMs, width, TSwipeGlowSweep::kRowRate);
    return caption;
}

} // namespace NoNo
