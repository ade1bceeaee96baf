/*
 * Looks up the temple map's tagged elements by name in a built screen and hands them back as
 * structs, so that later code reaches them without searching. TTempleScreenElements::From gathers
 * three sets of temple pictures through TemplePictures and the statue through
 * TStatueElements::From, all from the same screen. The structs hold only references and pointers
 * into that screen, so they must not be used after it is gone.
 */
#include "game/screens/TempleScreenElements.h"

#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "game/screens/ScreenElements.h"

namespace NoNo {
namespace {

// The pictures "<stem><temple>" of every temple.
std::array<GFX::TDIBBlitter*, kTempleCount> TemplePictures(GFX::TCompositeBlitter& screen,
                                                           const std::string& screenName, const std::string& stem)
{
    std::array<GFX::TDIBBlitter*, kTempleCount> pictures{};
    // The index is the temple's number, counted from 0 without padding: the stem "tempel" gives
    // "tempel0" to "tempel14".
    for (std::size_t temple = 0; temple < pictures.size(); ++temple)
        pictures[temple] = &RequireElement<GFX::TDIBBlitter>(screen, screenName, stem + std::to_string(temple));
    return pictures;
}

} // namespace

TStatueElements TStatueElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    // The members are references, bound here for good: such a struct cannot be assigned over, so a
    // new screen needs a newly constructed one.
    return TStatueElements{
        .bubble = RequireElement<GFX::TCompositeBlitter>(screen, screenName, "statuebubble"),
        .text = RequireElement<GFX::TFontBlitter>(screen, screenName, "statuetext"),
        .leftEye = RequireElement<GFX::TDIBBlitter>(screen, screenName, "lefteye"),
        .rightEye = RequireElement<GFX::TDIBBlitter>(screen, screenName, "righteye"),
        .leftPupil = RequireElement<GFX::TDIBBlitter>(screen, screenName, "pupil-left"),
        .rightPupil = RequireElement<GFX::TDIBBlitter>(screen, screenName, "pupil-right"),
        .mouth = RequireElement<GFX::TDIBBlitter>(screen, screenName, "mouth"),
        .nose = RequireElement<GFX::TIconButtonBlitter>(screen, screenName, "nose-button"),
    };
}

TTempleScreenElements TTempleScreenElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    // Designated initialisers must follow the order of the members in the header. The two panel
    // labels are pointers because they change parts; templeClick and fern are pointers because a
    // screen may lack them, so they need a null check before use.
    return TTempleScreenElements{
        .cursor = RequireElement<GFX::TFontBlitter>(screen, screenName, "templecursor"),
        .shownPanelLabel = &RequireElement<GFX::TFontBlitter>(screen, screenName, "bigheadsockel1"),
        .waitingPanelLabel = &RequireElement<GFX::TFontBlitter>(screen, screenName, "bigheadsockel2"),
        .ruins = TemplePictures(screen, screenName, "tempel"),
        .renovated = TemplePictures(screen, screenName, "tempel-renoviert-"),
        .glows = TemplePictures(screen, screenName, "tempel-selection-"),
        .templeClick = OptionalElement<GFX::TIconButtonBlitter>(screen, screenName, "tempel-selection-click"),
        .plane = RequireElement<GFX::TCompositeBlitter>(screen, screenName, "plane"),
        .banner = RequireElement<GFX::TDIBBlitter>(screen, screenName, "banner"),
        .bannerCaption = RequireElement<GFX::TDIBBlitter>(screen, screenName, "banner-caption-0"),
        .balloon = RequireElement<GFX::TDIBBlitter>(screen, screenName, "balloon"),
        .fern = OptionalElement<GFX::TDIBBlitter>(screen, screenName, "fern"),
        .statue = TStatueElements::From(screen, screenName),
    };
}

} // namespace NoNo
