// Polygon and plane-face builders of the geometry kernel, and the
// point-in-polygon test in the xy plane.
#include "ServiceLib/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

Cgm_point pointOf(const double p[3]) {
    return Cgm_point{{p[0], p[1], p[2]}};
}

// True when p lies on the segment a-b (in x and y) within a tolerance
// relative to the segment's size.
bool onSegmentXY(const double p[3], const double a[3], const double b[3]) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double tol = 1e-12 * std::max({1.0, std::fabs(dx), std::fabs(dy)});
    // The box around the segment first: most points of a polygon test lie
    // outside it, and it costs no square root.
    if (!(p[0] >= std::min(a[0], b[0]) - tol && p[0] <= std::max(a[0], b[0]) + tol &&
          p[1] >= std::min(a[1], b[1]) - tol && p[1] <= std::max(a[1], b[1]) + tol))
        return false;
    const double cross = dx * (p[1] - a[1]) - dy * (p[0] - a[0]);
    return !(std::fabs(cross) > tol * std::max(1.0, std::hypot(dx, dy)));
}

template <typename Shape> int start(Shape* shape, const double p[3]) {
    if (!shape || !p) return GM_E_NULLARGUMENT;
    *shape = Shape{};
    shape->points.push_back(pointOf(p));
    shape->started = true;
    return GM_OK;
}

template <typename Shape> int add(Shape* shape, const double p[3]) {
    if (!shape || !p) return GM_E_NULLARGUMENT;
    if (!shape->started || shape->complete) return GM_E_NOTSTARTED;
    shape->points.push_back(pointOf(p));
    return GM_OK;
}

} // namespace

int gm_poly_point_inside_xy(const double p[3], int n, const double (*points)[3]) {
    if (!p || !points || n < 3) return 0;
    // Crossing number with half-open edges, after a border check so that
    // points on an edge or corner count as inside.
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double* a = points[j];
        const double* b = points[i];
        if (onSegmentXY(p, a, b)) return 1;
        if ((b[1] > p[1]) != (a[1] > p[1])) {
            const double x = b[0] + (p[1] - b[1]) * (a[0] - b[0]) / (a[1] - b[1]);
            if (p[0] < x) inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

int gm_poly_startpoint(Cgm_poly* poly, const double p[3]) {
    return start(poly, p);
}

int gm_poly_midpoint(Cgm_poly* poly, const double p[3]) {
    return add(poly, p);
}

int gm_poly_endpoint(Cgm_poly* poly, const double p[3]) {
    if (!poly || !p) return GM_E_NULLARGUMENT;
    if (!poly->started || poly->complete) return GM_E_NOTSTARTED;
    const Cgm_point& first = poly->points.front();
    const bool closed = poly->points.size() > 1 && p[0] == first.xyz[0] && p[1] == first.xyz[1] &&
                        p[2] == first.xyz[2];
    poly->points.push_back(pointOf(p));
    poly->closed = closed;
    poly->complete = true;
    return GM_OK;
}

int gm_pface_startpoint(Cgm_pface* face, const double p[3]) {
    return start(face, p);
}

int gm_pface_midpoint(Cgm_pface* face, const double p[3]) {
    return add(face, p);
}

int gm_pface_endpoint(Cgm_pface* face, const double p[3]) {
    const int added = add(face, p);
    if (added != GM_OK) return added;
    const auto& pts = face->points;
    const size_t n = pts.size();
    if (n < 3) {
        face->points.pop_back();
        return GM_E_FEWPOINTS;
    }
    // Newell's rule: twice the projected areas of the outline give the
    // normal of its best-fitting plane, with the winding's orientation.
    double normal[3] = {0, 0, 0};
    double centre[3] = {0, 0, 0};
    double extent = 0;
    for (size_t i = 0; i < n; ++i) {
        const double* a = pts[i].xyz;
        const double* b = pts[(i + 1) % n].xyz;
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k)
            centre[k] += a[k] / static_cast<double>(n);
        extent = std::max(extent, gm_distance(a, pts[0].xyz));
    }
    // The normal's length is twice the area: against the outline's size it
    // tells a face from a line or a point.
    if (!(gm_vector_get_len(normal) > 1e-12 * extent * extent) ||
        gm_vector_normalize(normal) != GM_OK) {
        face->points.pop_back();
        return GM_E_DEGENERATE;
    }
    gm_vector_copy(face->normal, normal);
    face->d = gm_vector_dotproduct(normal, centre);
    face->complete = true;
    return GM_OK;
}
