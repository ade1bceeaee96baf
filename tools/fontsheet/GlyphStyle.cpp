#include "tools/fontsheet/GlyphStyle.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/Effects.h"

namespace FontSheet {

using ImageGen::Canvas;
using ImageGen::Mask;
using ImageGen::Rgb;

int GlyphStyle::Margin() const
{
    const float shadowReach =
        shadowOpacity > 0.0f ? float(std::max(std::abs(shadowX), std::abs(shadowY))) + shadowBlur * 2.0f : 0.0f;
    const float glowReach = glowOpacity > 0.0f ? glowRadius * 2.5f : 0.0f;
    return int(std::ceil(outlineWidth + std::max(shadowReach, glowReach))) + 1;
}

StyledGlyph RenderStyledGlyph(const ImageGen::FontFace& face, char32_t character, const GlyphStyle& style)
{
    const ImageGen::FontFace::Glyph glyph = face.Render(character);
    StyledGlyph result;
    // The outline widens every letter; the advance grows with it so outlines do not collide.
    result.xAdvance = glyph.advance + int(std::lround(style.outlineWidth));
    bool inked = false;
    for (const float v : glyph.coverage.Values())
        inked = inked || v > 0.0f;
    if (!inked) {
        result.blank = true;
        return result;
    }
    const int margin = style.Margin();
    const Mask fill = ImageGen::Pad(glyph.coverage, margin);
    const Mask outline = style.outlineWidth > 0.0f ? ImageGen::Dilate(fill, style.outlineWidth) : fill;
    Canvas image(fill.Width(), fill.Height());
    if (style.glowOpacity > 0.0f)
        image.Paint(ImageGen::Blur(ImageGen::Dilate(fill, style.glowRadius * 0.35f), style.glowRadius), style.glow,
                    style.glowOpacity);
    if (style.shadowOpacity > 0.0f)
        image.Paint(ImageGen::Blur(outline, style.shadowBlur), style.shadow, style.shadowOpacity, style.shadowX,
                    style.shadowY);
    if (style.outlineWidth > 0.0f)
        image.Paint(outline, style.outline);
    // The gradient spans the line from its top to the baseline, the same for every glyph, so that a
    // word reads as one piece of metal or paint.
    const int ascender = face.Ascender();
    const int imageTopInLine = ascender - glyph.top - margin;
    image.Paint(fill, [&](int, int y) {
        const float t = ImageGen::Clamp01(float(imageTopInLine + y) / float(std::max(1, ascender)));
        return ImageGen::Mix(style.top, style.bottom, t);
    });
    result.image = std::move(image);
    result.xOffset = glyph.left - margin;
    result.yOffset = imageTopInLine;
    return result;
}

} // namespace FontSheet
