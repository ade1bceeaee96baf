#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/render/Blitter.h"
#include "engine/render/TransparentObject.h"

namespace GFX {

class TTimeIntervalFactorizer;

// A stroke colour: red, green, blue and a fourth byte that drawing ignores (the blitter's alpha
// decides the opacity).
struct TLineColour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    friend constexpr bool operator==(const TLineColour& a, const TLineColour& b) = default;
};

// The numbers are the rasteriser's own command codes, so a path converts vertex by vertex.
enum class TLineCommand : uint8_t
{
    MoveTo = 1,
    LineTo = 2,
    // A quadratic curve is two vertices (control point, end), a cubic one three (two control
    // points, end), every one of them carrying the curve's command.
    Curve3 = 3,
    Curve4 = 4,
    // Joins the sub-path's last vertex to its first; its coordinates mean nothing.
    Close = 0x4F,
};

struct TLineVertex
{
    double x = 0.0;
    double y = 0.0;
    TLineCommand command = TLineCommand::MoveTo;
};

// Vertices in screen coordinates.
class TLinePath
{
public:
    void MoveTo(double x, double y) { m_vertices.push_back({x, y, TLineCommand::MoveTo}); }
    void LineTo(double x, double y) { m_vertices.push_back({x, y, TLineCommand::LineTo}); }
    void Curve3To(double controlX, double controlY, double x, double y);
    void Curve4To(double control1X, double control1Y, double control2X, double control2Y, double x, double y);
    void Close() { m_vertices.push_back({0.0, 0.0, TLineCommand::Close}); }
    void Clear() { m_vertices.clear(); }

    bool IsEmpty() const { return m_vertices.empty(); }
    const std::vector<TLineVertex>& GetVertices() const { return m_vertices; }

private:
    std::vector<TLineVertex> m_vertices;
};

// Draws an anti-aliased line straight into the target surface: optionally smoothed into curves,
// dashed (the dashes can travel along the line), with an optional arrowhead at its end. The
// vertices are screen coordinates; the blitter's own position plays no part. It covers the line
// rectangle: the path's bounding box grown by the margin, which must be wide enough for the stroke,
// the smoothing's bulges and the arrowhead.
class TLineBlitter : public TBlitter, public TTransparentObject
{
public:
    TLineBlitter(TCompositeBlitter* parent, int32_t depth);
    ~TLineBlitter() override;

    // Moves the dash pattern with the dash animation and the alpha with the fader.
    void UpdateState(bool fullRedraw) override;
    // The current rect is the line rectangle.
    void RecalcRect() override;
    void Draw(const TMyRect& clip) override;
    void ClearDirty() override;
    bool IsAlphaFixed() const override { return !HasAlphaFader(); }
    bool IsTransparent() const override { return true; }
    // The line draws on whatever surface the parent has.
    void SetSurface(TBlitSurface* /*surface*/) override {}
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return GetCurrentAlpha(); }
    const char* GetClassName() const override { return "TLineBlitter"; }
    // Marching dashes move without input too: the screen must keep drawing frames while they run.
    bool IsInMotion() const override;

    // A width may be negative (it strokes as its magnitude). A dash or gap length not above 0 gives
    // a solid line; arrowheads only for an arrow factor above 0. A value that is not a finite number
    // throws std::invalid_argument and leaves the style as it was.
    void SetStyle(double width, double dashLength, double gapLength, double smoothness, double arrowFactor,
                  const TLineColour& colour);
    // Vertices that are not finite numbers are left out when the line is drawn and measured; the
    // line lifts the pen over them.
    void SetPath(const TLinePath& path);
    // The owned animation's factor f moves the dash pattern to start (dash + gap) × (1 − f) into it;
    // null stops the movement where it is.
    void SetDashAnimation(std::unique_ptr<TTimeIntervalFactorizer> animation);
    // Recomputes the line rectangle. Call it after changing the path in place or the margin.
    void Rebuild();

    // Pixels by which the path's bounding box grows; not above 0 measures the drawn line instead.
    void SetMargin(int32_t margin) { m_margin = margin; }
    int32_t GetMargin() const { return m_margin; }
    // For building the path in place; Rebuild afterwards.
    TLinePath& GetPath() { return m_path; }
    const TLinePath& GetPath() const { return m_path; }
    const TMyRect& GetLineRect() const { return m_lineRect; }
    int32_t GetDashOffset() const { return m_dashOffset; }
    double GetWidth() const { return m_width; }
    double GetDashLength() const { return m_dashLength; }
    double GetGapLength() const { return m_gapLength; }
    double GetSmoothness() const { return m_smoothness; }
    double GetArrowFactor() const { return m_arrowFactor; }
    const TLineColour& GetColour() const { return m_colour; }
    bool HasAlphaChanged() const { return m_alphaChanged; }
    const TTimeIntervalFactorizer* GetDashAnimation() const { return m_dashAnimation.get(); }

private:
    bool m_alphaChanged = false;
    // Screen coordinates.
    TMyRect m_lineRect;
    std::unique_ptr<TTimeIntervalFactorizer> m_dashAnimation;
    TLinePath m_path;
    TLineColour m_colour{0, 0, 255, 255};
    double m_width = 5.0;
    double m_arrowFactor = 0.0;
    double m_smoothness = 1.0;
    double m_dashLength = 10.0;
    double m_gapLength = 5.0;
    int32_t m_dashOffset = 0;
    int32_t m_margin = 0;
};

} // namespace GFX
