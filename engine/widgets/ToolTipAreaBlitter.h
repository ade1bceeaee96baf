#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/ToolTipDIBBlitter.h"

namespace GFX {

// A tooltip: a popup image with a text on it, both invisible until the pointer has rested on the
// popup's hover area. The popup child drives the timing and fades this area, so that image and
// text fade together.
class TToolTipAreaBlitter : public TCompositeBlitter
{
public:
    // A null image throws std::invalid_argument; an unknown font is fatal (as for every text). The
    // text is centred on the popup and wrapped at the maximum line width (0: not wrapped).
    TToolTipAreaBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                        std::unique_ptr<TBlitAnimator> popupImage, THotspot popupHotspot,
                        const std::string& fontResourceName, const std::string& text, int32_t maxLineWidth);
    ~TToolTipAreaBlitter() override;

    // Tags the popup as well, so that its signals report this tag.
    void SetTag(const std::string& tag) override;
    const char* GetClassName() const override { return "TToolTipAreaBlitter"; }

    // Moves the text to the popup's centre plus the offset (area coordinates).
    void SetTextOffset(int32_t xOffset, int32_t yOffset);

    TToolTipDIBBlitter& GetPopup() const { return *m_popup; }
    TFontBlitter& GetTextBlitter() const { return *m_text; }

private:
    // The popup's centre in this area's coordinates.
    TMyPoint GetPopupCentre() const;

    // Children, owned by the composite.
    TToolTipDIBBlitter* m_popup = nullptr;
    TFontBlitter* m_text = nullptr;
};

} // namespace GFX
