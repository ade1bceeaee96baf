#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/DIBBlitter.h"

namespace GFX {
class TBlitSource;
class TVisResource;
} // namespace GFX

namespace NoNo {

// The box of the weights above 0 in an 8-bit mask, in the mask's own pixels; empty when every
// weight is 0. Outside it a masked blend leaves every pixel as it was.
GFX::TMyRect ShownBoxOfMask(GFX::TBlitSource& mask);

// The largest rectangle of weights 255 in an 8-bit mask, in the mask's own pixels (the upper one
// of equal ones); empty when no weight is 255.
GFX::TMyRect OpaqueCoreOfMask(GFX::TBlitSource& mask);

// A picture in front of the sky that hides it: the sky need not be drawn under the opaque core of
// the picture while the picture stands there whole, at full strength, with the frame measured.
struct TSkyCover
{
    std::string tag;
    const GFX::TVisResource* frame = nullptr;
    // In the picture's own pixels.
    GFX::TMyRect core;
};

// The pictures among the composite's children from the first one to `sky` (those in front of
// it) that hide a part of the sky: plain tagged images with an opaque core. `complete`, when
// given, tells whether every such picture held a frame to measure; the cores of `known` covers are
// taken as they are for the same frames, not measured again.
std::vector<TSkyCover> FindSkyCovers(GFX::TCompositeBlitter& screen, const GFX::TBlitter& sky, bool* complete = nullptr,
                                     const std::vector<TSkyCover>& known = {});

// The covers of one sky, shared by its cloud bands: found at the first drawing, looked up by tag
// on every drawing, so a cover removed meanwhile hides nothing.
class TSkyCovers
{
public:
    // The screen holds the sky; both outlive the cloud bands, which are the sky's children.
    TSkyCovers(GFX::TCompositeBlitter& screen, const GFX::TBlitter& sky) : m_screen(screen), m_sky(sky) {}

    const std::vector<TSkyCover>& Get();
    // The screen rectangle the cover hides now; empty when it hides nothing.
    GFX::TMyRect HiddenBy(const TSkyCover& cover) const;

private:
    GFX::TCompositeBlitter& m_screen;
    const GFX::TBlitter& m_sky;
    bool m_found = false;
    std::vector<TSkyCover> m_covers;
};

// A band of the jungle sky's clouds: an image blitter whose rectangle is the part of its picture
// that shows anything. The band pictures are a screen wide with empty rows above and below the
// clouds; a step of the band then redraws only the rows that its clouds can touch.
class TCloudLayerBlitter : public GFX::TDIBBlitter
{
public:
    using TDIBBlitter::TDIBBlitter;

    void RecalcRect() override;
    // Leaves out what the covers hide this frame; they are drawn over it right after.
    void Draw(const GFX::TMyRect& clip) override;
    const char* GetClassName() const override { return "TCloudLayerBlitter"; }

    void SetCovers(std::shared_ptr<TSkyCovers> covers);

private:
    // The shown box of the frame's picture, measured once per picture.
    GFX::TMyRect ShownBox(int32_t width, int32_t height);

    std::shared_ptr<TSkyCovers> m_covers;
    const GFX::TVisResource* m_measured = nullptr;
    GFX::TMyRect m_shownBox;
};

} // namespace NoNo
