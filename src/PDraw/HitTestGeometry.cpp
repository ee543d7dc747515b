#include "PDraw/HitTestGeometry.h"

#include "ServiceLib/Geometry.h"
#include "velkora/PDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace velkora::draw {

namespace {

bool within(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

gdi::RECT hitRectangle(const gdi::RECT& r, int mode) {
    gdi::RECT out = r;
    if (mode == DR_HIT_POINT || mode == DR_HIT_POINT_INTERSECTIONS) {
        out.right = r.left == INT32_MAX ? r.left : r.left + 1;
        out.bottom = r.top == INT32_MAX ? r.top : r.top + 1;
    }
    if (out.left > out.right) std::swap(out.left, out.right);
    if (out.top > out.bottom) std::swap(out.top, out.bottom);
    return out;
}

bool segmentCrossesRect(const double a[3], const double b[3], const gdi::RECT& r) {
    const double x0 = a[0], y0 = a[1], x1 = b[0], y1 = b[1];
    const double dx = x1 - x0, dy = y1 - y0;
    const double left = r.left, right = r.right, top = r.top, bottom = r.bottom;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) return false;
    if (std::fabs(dx) < 1e-6) {
        if (!within(x0, left, right)) return false;
        return !((y0 < top && y1 < top) || (y0 > bottom && y1 > bottom));
    }
    if (std::fabs(dy) < 1e-6) {
        if (!within(y0, top, bottom)) return false;
        return !((x0 < left && x1 < left) || (x0 > right && x1 > right));
    }
    // Where the segment's line meets each border: on the segment and on
    // the border's stretch.
    const double m = dy / dx;
    for (double x : {left, right})
        if (within(x, x0, x1) && within(y0 + (x - x0) * m, top, bottom)) return true;
    for (double y : {top, bottom})
        if (within(y, y0, y1) && within(x0 + (y - y0) / m, left, right)) return true;
    return false;
}

bool rectCornerInPolygon(const gdi::RECT& r, int n, const double (*points)[3]) {
    const double corners[4][3] = {{double(r.left), double(r.top), 0},
                                  {double(r.left), double(r.bottom), 0},
                                  {double(r.right), double(r.top), 0},
                                  {double(r.right), double(r.bottom), 0}};
    for (const auto& corner : corners)
        if (gm_poly_point_inside_xy(corner, n, points)) return true;
    return false;
}

bool polygonPointInRect(int n, const double (*points)[3], const gdi::RECT& r) {
    for (int i = 0; i < n; ++i)
        if (within(points[i][0], r.left, r.right) && within(points[i][1], r.top, r.bottom))
            return true;
    return false;
}

bool polygonCrossesRect(int n, const double (*points)[3], const gdi::RECT& r) {
    for (int i = 0; i < n; ++i)
        if (segmentCrossesRect(points[i], points[(i + 1) % n], r)) return true;
    return false;
}

std::vector<Cgm_point> convexHullXY(std::vector<Cgm_point> points) {
    std::sort(points.begin(), points.end(), [](const Cgm_point& a, const Cgm_point& b) {
        return a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]);
    });
    const auto turn = [](const Cgm_point& o, const Cgm_point& a, const Cgm_point& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    // Andrew's monotone chain: the lower hull, then the upper one.
    std::vector<Cgm_point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size(), lower = k + 1; i-- > 1;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace velkora::draw
