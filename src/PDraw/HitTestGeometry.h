#pragma once
// Plane geometry of hit testing in device pixels: rectangles against
// segments and polygons (x and y of the points; z is ignored), and the
// outline of a set of points.
#include "velkora/GdiBasicTypes.h"
#include "velkora/GeometryTypes.h"

#include <vector>

namespace velkora::draw {

// The rectangle a hit test of `mode` looks at, corners in order: `r` for
// the window modes, the pixel at (left, top) for the point modes.
gdi::RECT hitRectangle(const gdi::RECT& r, int mode);

// True when the segment meets the border of the rectangle (bounds
// included). A segment along an axis meets it when it lies within the
// rectangle's range across and reaches into its range along; a point (a
// segment of no length) never does.
bool segmentCrossesRect(const double a[3], const double b[3], const gdi::RECT& r);
// True when a corner of the rectangle lies in the polygon (or on its border).
bool rectCornerInPolygon(const gdi::RECT& r, int n, const double (*points)[3]);
// True when a point of the polygon lies in the rectangle (bounds included).
bool polygonPointInRect(int n, const double (*points)[3], const gdi::RECT& r);
// True when an edge of the closed polygon meets the border of the rectangle.
bool polygonCrossesRect(int n, const double (*points)[3], const gdi::RECT& r);
// The rectangle and the polygon (two points: a segment, one: a point)
// meet: one lies partly or wholly in the other, or their borders cross.
inline bool rectMeetsPolygon(const gdi::RECT& r, int n, const double (*points)[3]) {
    return polygonPointInRect(n, points, r) || rectCornerInPolygon(r, n, points) ||
           polygonCrossesRect(n, points, r);
}
// The convex outline of the points in the xy plane, counter-clockwise
// (y up), without repeated or collinear points.
std::vector<Cgm_point> convexHullXY(std::vector<Cgm_point> points);

} // namespace velkora::draw
