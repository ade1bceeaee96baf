#pragma once

// Anti-aliased shape masks from signed distances: a pixel's coverage is its distance to the edge,
// clamped to one pixel of blend.

#include <vector>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

struct Point
{
    float x = 0, y = 0;
};

// Each adds its shape into the mask (maximum with what is there).
void AddRoundedRect(Mask& mask, float left, float top, float right, float bottom, float radius);
void AddEllipse(Mask& mask, float cx, float cy, float rx, float ry);
// A convex or concave polygon, even-odd filled, with anti-aliased edges.
void AddPolygon(Mask& mask, const std::vector<Point>& points);
// A stroke along a polyline with a width that may taper from the first to the last point.
void AddStroke(Mask& mask, const std::vector<Point>& points, float startWidth, float endWidth);
// A leaf: a pointed ellipse from the base along the angle (radians) with the given length and width.
void AddLeaf(Mask& mask, Point base, float angle, float length, float width);

// Distance from a point to a segment.
float SegmentDistance(Point p, Point a, Point b, float* along = nullptr);

} // namespace ImageGen
