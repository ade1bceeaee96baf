#pragma once

// How a font's glyphs are dressed before they go on the sheet: a vertical fill gradient over the
// line, an optional outline, a drop shadow and a glow, all baked into the colour and alpha.

#include <string>

#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Raster.h"

namespace FontSheet {

struct GlyphStyle
{
    std::string face;
    int size = 16;          // pixels per em
    int widthPercent = 100; // the em's width against its height: below 100 the glyphs come narrower
    bool hinting = true;
    ImageGen::Rgb top{1, 1, 1};
    ImageGen::Rgb bottom{1, 1, 1};
    ImageGen::Rgb outline{0, 0, 0};
    float outlineWidth = 0.0f;
    ImageGen::Rgb shadow{0, 0, 0};
    int shadowX = 0, shadowY = 0;
    float shadowBlur = 0.0f;
    float shadowOpacity = 0.0f;
    ImageGen::Rgb glow{1, 1, 1};
    float glowRadius = 0.0f;
    float glowOpacity = 0.0f;

    // Pixels the effects may reach beyond the ink on any side.
    int Margin() const;
};

struct StyledGlyph
{
    ImageGen::Canvas image{1, 1};
    int xOffset = 0; // pen to the image's left edge
    int yOffset = 0; // line top to the image's top edge
    int xAdvance = 0;
    bool blank = false; // nothing to draw (a space): a one-pixel transparent image
};

// The face must already be set to the style's size. The line top lies the face's ascender above
// the baseline.
StyledGlyph RenderStyledGlyph(const ImageGen::FontFace& face, char32_t character, const GlyphStyle& style);

} // namespace FontSheet
