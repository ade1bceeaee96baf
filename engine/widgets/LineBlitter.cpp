#include "engine/widgets/LineBlitter.h"

#include <agg_arrowhead.h>
#include <agg_basics.h>
#include <agg_bounding_rect.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_marker.h>
#include <agg_conv_smooth_poly1.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_vcgen_markers_term.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/render/BlitSurface.h"
#include "engine/render/MyFIPImage.h"

namespace GFX {

namespace {

// Coordinates farther out than this are not a line anyone can see; the stroke and arrowhead
// arithmetic would overflow on them, so such vertices are treated like non-numbers.
constexpr double kFarthestCoordinate = 1e12;
// A stroke or arrowhead wider than this covers any screen; larger sizes only risk overflow.
constexpr double kLargestSize = 1e6;
// The dash generator's time grows with the number of pieces it cuts. A pattern repeating more often
// than this along the path is drawn solid, and a solid line that long is cut into one piece.
constexpr double kMostDashRepeats = 1e5;
// Without a surface the line rectangle is kept within a range that any arithmetic on it survives.
constexpr double kUnclippedLimit = 1 << 28;

struct TStroke
{
    double width = 0.0;
    double dashLength = 0.0;
    double gapLength = 0.0;
    double smoothness = 0.0;
    double arrowFactor = 0.0;
    int32_t dashOffset = 0;
};

bool IsUsable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kFarthestCoordinate &&
           std::abs(y) <= kFarthestCoordinate;
}

// The path as the rasteriser takes it. Unusable vertices are left out and lift the pen: the next
// usable vertex starts a new sub-path. A curve with an unusable point is left out whole, and the
// vertices of an incomplete curve count as line vertices.
agg::path_storage ToRasterPath(const TLinePath& path)
{
    agg::path_storage result;
    const std::vector<TLineVertex>& vertices = path.GetVertices();
    bool penLifted = true;
    std::size_t i = 0;
    while (i < vertices.size()) {
        const TLineVertex& vertex = vertices[i];
        if (vertex.command == TLineCommand::Close) {
            if (!penLifted)
                result.close_polygon();
            ++i;
            continue;
        }
        if (vertex.command == TLineCommand::Curve3 || vertex.command == TLineCommand::Curve4) {
            const std::size_t wanted = vertex.command == TLineCommand::Curve3 ? 2 : 3;
            std::size_t found = 0;
            while (found < wanted && i + found < vertices.size() && vertices[i + found].command == vertex.command)
                ++found;
            if (found == wanted) {
                const bool usable =
                    std::all_of(vertices.begin() + std::ptrdiff_t(i), vertices.begin() + std::ptrdiff_t(i + wanted),
                                [](const TLineVertex& v) { return IsUsable(v.x, v.y); });
                const TLineVertex& end = vertices[i + wanted - 1];
                if (!usable)
                    penLifted = true;
                else if (penLifted) {
                    // A curve needs a point to start from; without one only its end remains.
                    result.move_to(end.x, end.y);
                    penLifted = false;
                } else if (wanted == 2)
                    result.curve3(vertex.x, vertex.y, end.x, end.y);
                else
                    result.curve4(vertex.x, vertex.y, vertices[i + 1].x, vertices[i + 1].y, end.x, end.y);
                i += wanted;
                continue;
            }
        }
        if (!IsUsable(vertex.x, vertex.y))
            penLifted = true;
        else if (penLifted || vertex.command == TLineCommand::MoveTo) {
            result.move_to(vertex.x, vertex.y);
            penLifted = false;
        } else
            result.line_to(vertex.x, vertex.y);
        ++i;
    }
    return result;
}

// The length of the path's control polygon, at least as long as the drawn line before smoothing.
double PolygonLength(agg::path_storage& path)
{
    double length = 0.0;
    double lastX = 0.0;
    double lastY = 0.0;
    double x = 0.0;
    double y = 0.0;
    path.rewind(0);
    for (unsigned command = path.vertex(&x, &y); !agg::is_stop(command); command = path.vertex(&x, &y)) {
        if (!agg::is_vertex(command))
            continue;
        if (!agg::is_move_to(command))
            length += std::hypot(x - lastX, y - lastY);
        lastX = x;
        lastY = y;
    }
    return length;
}

// Smoothing, dashes, stroke and arrowhead into the buffer, in one colour, inside the clip box
// (which lies within the buffer).
template <class PixelFormat>
void RenderLine(agg::rendering_buffer& buffer, agg::path_storage& path, const TStroke& stroke,
                const typename PixelFormat::color_type& colour, const TMyRect& clip)
{
    PixelFormat pixels(buffer);
    agg::renderer_base<PixelFormat> renderer(pixels);
    renderer.clip_box(clip.origin.x, clip.origin.y, clip.origin.x + clip.width - 1, clip.origin.y + clip.height - 1);
    // Clipping in floating point keeps far-away vertices from overflowing the fixed-point cells.
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> rasterizer;
    rasterizer.clip_box(clip.origin.x, clip.origin.y, clip.origin.x + clip.width, clip.origin.y + clip.height);

    using TCurves = agg::conv_curve<agg::path_storage>;
    using TSmooth = agg::conv_smooth_poly1_curve<TCurves>;
    using TDash = agg::conv_dash<TSmooth, agg::vcgen_markers_term>;
    TCurves curves(path);
    TSmooth smooth(curves);
    smooth.smooth_value(stroke.smoothness);
    TDash dash(smooth);
    const double repeat = stroke.dashLength + stroke.gapLength;
    const double length = PolygonLength(path);
    const bool dashed = stroke.dashLength > 0.0 && stroke.gapLength > 0.0 && length / repeat <= kMostDashRepeats;
    if (dashed) {
        dash.add_dash(stroke.dashLength, stroke.gapLength);
        dash.dash_start(stroke.dashOffset);
    } else if (length / 100.0 <= kMostDashRepeats)
        dash.add_dash(100.0, 0.0);
    else {
        // One piece for the whole of an absurdly long line (smoothing may lengthen it a little).
        dash.add_dash(2.0 * length + 100.0, 0.0);
    }
    agg::conv_stroke<TDash> outline(dash);
    const double width = std::clamp(stroke.width, -kLargestSize, kLargestSize);
    outline.width(width);
    rasterizer.add_path(outline);
    agg::scanline_p8 scanline;
    agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, colour);

    // The dash generator collected the end points of every sub-path while the stroke was read; the
    // head sits at each end. It is rendered on its own: in one pass with the stroke, its outline,
    // wound against the stroke's, would cut a hole where both overlap. The size uses the width's
    // magnitude: a negative width strokes the same line, and its power would not be a number.
    if (stroke.arrowFactor > 0.0) {
        agg::arrowhead head;
        const double size = std::min(std::pow(std::abs(width), 0.7) * stroke.arrowFactor, kLargestSize);
        head.head(size, size, size, size);
        agg::conv_marker<agg::vcgen_markers_term, agg::arrowhead> arrow(dash.markers(), head);
        rasterizer.reset();
        rasterizer.add_path(arrow);
        agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, colour);
    }
}

int32_t TruncateToInt(long double value)
{
    constexpr long double lowest = std::numeric_limits<int32_t>::min();
    constexpr long double highest = std::numeric_limits<int32_t>::max();
    if (!(value > lowest))
        return std::numeric_limits<int32_t>::min();
    if (!(value < highest))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The bounding box of the vertices, grown by the margin (x − n, y − n, w + 2n + 1, h + 2n + 1) and
// kept inside the limits, which are inclusive pixel bounds.
TMyRect GrownBoundingBox(agg::path_storage& path, int32_t margin, double minX, double minY, double maxX, double maxY)
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    if (path.total_vertices() == 0 || !agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2))
        return TMyRect();
    // Growing before clipping keeps a straight horizontal or vertical line (a box of no height or
    // width) and a line just off the surface, whose stroke still reaches onto it.
    const double left = std::max(std::floor(x1) - margin, minX);
    const double top = std::max(std::floor(y1) - margin, minY);
    const double right = std::min(std::ceil(x2) + margin, maxX);
    const double bottom = std::min(std::ceil(y2) + margin, maxY);
    if (left > right || top > bottom)
        return TMyRect();
    return TMyRect(int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1));
}

} // namespace

void TLinePath::Curve3To(double controlX, double controlY, double x, double y)
{
    m_vertices.push_back({controlX, controlY, TLineCommand::Curve3});
    m_vertices.push_back({x, y, TLineCommand::Curve3});
}

void TLinePath::Curve4To(double control1X, double control1Y, double control2X, double control2Y, double x, double y)
{
    m_vertices.push_back({control1X, control1Y, TLineCommand::Curve4});
    m_vertices.push_back({control2X, control2Y, TLineCommand::Curve4});
    m_vertices.push_back({x, y, TLineCommand::Curve4});
}

TLineBlitter::TLineBlitter(TCompositeBlitter* parent, int32_t depth) : TBlitter(parent, depth, nullptr) {}

TLineBlitter::~TLineBlitter() = default;

void TLineBlitter::UpdateState(bool /*fullRedraw*/)
{
    if (m_dashAnimation) {
        const long double repeat = static_cast<long double>(m_dashLength) + m_gapLength;
        const long double factor = m_dashAnimation->GetFactor(GetFrameTime());
        const int32_t offset = TruncateToInt(repeat - factor * repeat);
        if (offset != m_dashOffset) {
            m_dashOffset = offset;
            SetDirty();
        }
    }
    if (UpdateAlpha(GetFrameTime()))
        m_alphaChanged = true;
    if (m_alphaChanged)
        SetDirty();
}

void TLineBlitter::RecalcRect()
{
    SetCurrentRect(m_lineRect);
}

void TLineBlitter::Draw(const TMyRect& clip)
{
    TBlitSurface* surface = GetSurface();
    if (surface == nullptr || surface->GetBits() == nullptr || surface->GetDepth() != 32)
        return;
    const TMyRect area = IntersectRects(IntersectRects(m_lineRect, clip), surface->GetRect());
    if (IsRectEmpty(area))
        return;
    // Before the first update the alpha is still unset; the target alpha is what it will become.
    const float alpha = std::clamp(GetCurrentAlpha() < 0.0f ? GetTargetAlpha() : GetCurrentAlpha(), 0.0f, 1.0f);
    const auto opacity = static_cast<agg::int8u>(alpha * 255.0f);
    if (opacity == 0)
        return;

    agg::path_storage path = ToRasterPath(m_path);
    const TStroke stroke{m_width, m_dashLength, m_gapLength, m_smoothness, m_arrowFactor, m_dashOffset};
    agg::rendering_buffer buffer(surface->GetBits(), unsigned(surface->GetWidth()), unsigned(surface->GetHeight()),
                                 surface->GetPitch());
    RenderLine<agg::pixfmt_bgrx32>(buffer, path, stroke,
                                   agg::rgba8(m_colour.red, m_colour.green, m_colour.blue, opacity), area);
    surface->GetDirtyTileMap().MarkRect(area);
}

void TLineBlitter::ClearDirty()
{
    m_alphaChanged = false;
    TBlitter::ClearDirty();
}

bool TLineBlitter::IsInMotion() const
{
    return TBlitter::IsInMotion() || IsFading() ||
           (m_dashAnimation != nullptr && m_dashAnimation->IsRunning(TMyTime::Now()));
}

void TLineBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    InstallAlphaFader(std::move(fader));
}

void TLineBlitter::SetAlpha(float alpha)
{
    StoreTargetAlpha(alpha);
}

void TLineBlitter::SetStyle(double width, double dashLength, double gapLength, double smoothness, double arrowFactor,
                            const TLineColour& colour)
{
    for (const double value : {width, dashLength, gapLength, smoothness, arrowFactor}) {
        if (!std::isfinite(value))
            throw std::invalid_argument("TLineBlitter::SetStyle: every style value must be a finite number");
    }
    m_width = width;
    m_dashLength = dashLength;
    m_gapLength = gapLength;
    m_smoothness = smoothness;
    m_arrowFactor = arrowFactor;
    m_colour = colour;
    Rebuild();
    SetDirty();
}

void TLineBlitter::SetPath(const TLinePath& path)
{
    m_path = path;
    Rebuild();
    SetDirty();
}

void TLineBlitter::SetDashAnimation(std::unique_ptr<TTimeIntervalFactorizer> animation)
{
    m_dashAnimation = std::move(animation);
    SetDirty();
}

void TLineBlitter::Rebuild()
{
    agg::path_storage path = ToRasterPath(m_path);
    TBlitSurface* surface = GetSurface();
    if (surface == nullptr) {
        // Nothing to clip to or measure on yet; drawing clips to the surface it finally gets.
        m_lineRect = GrownBoundingBox(path, std::max(m_margin, 0), -kUnclippedLimit, -kUnclippedLimit, kUnclippedLimit,
                                      kUnclippedLimit);
    } else if (m_margin > 0) {
        m_lineRect = GrownBoundingBox(path, m_margin, 0.0, 0.0, surface->GetWidth() - 1.0, surface->GetHeight() - 1.0);
    } else {
        // The drawn line itself, measured on the surface's scratch image. It is rasterised there
        // solid and opaque, whatever the dash offset and alpha are now, so that travelling dashes
        // and a line fading in stay inside the area.
        const TStroke stroke{m_width, 0.0, 0.0, m_smoothness, m_arrowFactor, 0};
        const TMyRect whole = surface->GetRect();
        if (IsRectEmpty(whole)) {
            m_lineRect = TMyRect();
            SetStale();
            return;
        }
        TMyFIPImage& scratch = surface->GetImage();
        if (scratch.GetBits() != nullptr && scratch.GetBitsPerPixel() == 32 && scratch.GetWidth() >= whole.width &&
            scratch.GetHeight() >= whole.height) {
            std::memset(scratch.GetBits(), 0, std::size_t(scratch.GetHeight()) * std::size_t(scratch.GetPitch()));
            agg::rendering_buffer buffer(scratch.GetBits(), unsigned(whole.width), unsigned(whole.height),
                                         scratch.GetPitch());
            RenderLine<agg::pixfmt_bgrx32>(buffer, path, stroke, agg::rgba8(255, 255, 255, 255), whole);
            m_lineRect = scratch.GetContentRect();
        } else {
            // A surface without a full-size 32-bit scratch image measures on a grey image of its own.
            TMyFIPImage coverage;
            coverage.SetSize(whole.width, whole.height, 8);
            std::memset(coverage.GetBits(), 0, std::size_t(coverage.GetHeight()) * std::size_t(coverage.GetPitch()));
            agg::rendering_buffer buffer(coverage.GetBits(), unsigned(whole.width), unsigned(whole.height),
                                         coverage.GetPitch());
            RenderLine<agg::pixfmt_gray8>(buffer, path, stroke, agg::gray8(255, 255), whole);
            m_lineRect = coverage.GetContentRect();
        }
    }
    SetStale();
}

} // namespace GFX
