/*
 * Puts two centred text lines into one composite, so that the caller can fade and remove them
 * together through the single pointer returned.
 */
#include "game/play/effects/CollapseBanner.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"

namespace NoNo {

GFX::TBlitter* TCollapseBanner::Show(GFX::TCompositeBlitter& screen, float scale, const std::string& templeName,
                                     const std::string& words)
{
    auto* banner = new GFX::TCompositeBlitter(&screen, 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    banner->SetTag("stagebanner");
    try {
        const std::pair<std::string, int32_t> lines[] = {{templeName, 200}, {words, 300}};
        // Positions are design points times the scale, cut to whole pixels: at scale 0.5 the lines
        // stand at x 191, y 100 and 150.
        for (const auto& [text, y] : lines) {
            new GFX::TFontBlitter(
                banner, 1, "bigrio", text,
                std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{int32_t(383 * scale), int32_t(y * scale)}),
                GFX::THotspot::TopMiddle);
        }
    } catch (const std::exception&) {
        // The banner already hangs in the screen, perhaps with one line in it, so it is marked
        // obsolete instead of deleted here.
        banner->MarkObsolete();
        return nullptr;
    }
    banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 0, 0));
    return banner;
}

} // namespace NoNo
