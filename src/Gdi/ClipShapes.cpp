#include "Gdi/ClipShapes.h"

#include <algorithm>
#include <cmath>

namespace velkora::gdi {
namespace {

struct Box {
    double left, top, right, bottom;
};

Box boxOf(const RECT& r) {
    return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
            static_cast<double>(r.bottom)};
}

Box boundsOf(const std::vector<DevicePoint>& points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const DevicePoint& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

bool contains(const Box& outer, const Box& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool meets(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

bool unclipped(const std::vector<DevicePoint>& points, const Region* clip) {
    if (!clip) return true;
    const Box bounds = boundsOf(points);
    return std::any_of(clip->rects().begin(), clip->rects().end(),
                       [&](const RECT& r) { return contains(boxOf(r), bounds); });
}

// The part of the segment a-b inside the box (Liang-Barsky); false when none.
bool clipSegment(DevicePoint& a, DevicePoint& b, const Box& box) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const DevicePoint from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

namespace {

// The runs of a polyline inside the box.
std::vector<std::vector<DevicePoint>> runsInside(const std::vector<DevicePoint>& points,
                                                 const Box& box) {
    std::vector<std::vector<DevicePoint>> runs;
    bool open = false; // the last run ends where the next visible piece starts
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        DevicePoint a = points[i], b = points[i + 1];
        if (!clipSegment(a, b, box)) {
            open = false;
            continue;
        }
        if (!open || runs.back().back().x != a.x || runs.back().back().y != a.y)
            runs.push_back({a});
        runs.back().push_back(b);
        open = b.x == points[i + 1].x && b.y == points[i + 1].y;
    }
    return runs;
}

// The polygon cut to the box (Sutherland-Hodgman).
std::vector<DevicePoint> pieceInside(std::vector<DevicePoint> points, const Box& box) {
    enum Edge { Left, Right, Top, Bottom };
    const auto inside = [&](const DevicePoint& p, Edge e) {
        switch (e) {
        case Left:
            return p.x >= box.left;
        case Right:
            return p.x <= box.right;
        case Top:
            return p.y >= box.top;
        default:
            return p.y <= box.bottom;
        }
    };
    const auto cross = [&](const DevicePoint& a, const DevicePoint& b, Edge e) {
        const double t = e == Left    ? (box.left - a.x) / (b.x - a.x)
                         : e == Right ? (box.right - a.x) / (b.x - a.x)
                         : e == Top   ? (box.top - a.y) / (b.y - a.y)
                                      : (box.bottom - a.y) / (b.y - a.y);
        return DevicePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    for (Edge e : {Left, Right, Top, Bottom}) {
        std::vector<DevicePoint> out;
        for (size_t i = 0; i < points.size(); ++i) {
            const DevicePoint& a = points[(i + points.size() - 1) % points.size()];
            const DevicePoint& b = points[i];
            if (inside(b, e)) {
                if (!inside(a, e)) out.push_back(cross(a, b, e));
                out.push_back(b);
            } else if (inside(a, e)) {
                out.push_back(cross(a, b, e));
            }
        }
        points = std::move(out);
        if (points.empty()) break;
    }
    return points;
}

} // namespace

std::vector<std::vector<DevicePoint>> clipPolyline(const std::vector<DevicePoint>& points,
                                                   const Region* clip) {
    if (unclipped(points, clip)) return {points};
    std::vector<std::vector<DevicePoint>> runs;
    for (const RECT& r : clip->rects())
        for (auto& run : runsInside(points, boxOf(r)))
            runs.push_back(std::move(run));
    return runs;
}

std::vector<std::vector<DevicePoint>> clipPolygon(const std::vector<DevicePoint>& points,
                                                  const Region* clip) {
    if (unclipped(points, clip)) return {points};
    std::vector<std::vector<DevicePoint>> pieces;
    for (const RECT& r : clip->rects())
        if (auto piece = pieceInside(points, boxOf(r)); piece.size() >= 3)
            pieces.push_back(std::move(piece));
    return pieces;
}

bool meetsClip(const std::vector<DevicePoint>& points, const Region* clip) {
    if (!clip) return true;
    const Box bounds = boundsOf(points);
    return std::any_of(clip->rects().begin(), clip->rects().end(),
                       [&](const RECT& r) { return meets(boxOf(r), bounds); });
}

bool circleOnDevice(const DeviceContext& dc, const GdiRecord& ellipse, DevicePoint& centre,
                    double& radius) {
    if (ellipse.args.size() < 4) return false;
    POINT corners[2] = {{ellipse.args[0], ellipse.args[1]}, {ellipse.args[2], ellipse.args[3]}};
    dc.LPtoDP(corners, 2);
    // As the context draws it: right and bottom edges one pixel in.
    const double w = std::abs(corners[1].x - corners[0].x) - 1.0;
    const double h = std::abs(corners[1].y - corners[0].y) - 1.0;
    if (std::fabs(w - h) >= 1) return false;
    centre = {std::min(corners[0].x, corners[1].x) + w / 2,
              std::min(corners[0].y, corners[1].y) + h / 2};
    radius = (w + h) / 4;
    return true;
}

std::vector<DevicePoint> thinned(const std::vector<DevicePoint>& points, size_t limit) {
    if (points.size() <= limit) return points;
    std::vector<DevicePoint> out;
    const size_t step = (points.size() + limit - 1) / limit;
    for (size_t i = 0; i < points.size(); i += step)
        out.push_back(points[i]);
    return out;
}

} // namespace velkora::gdi
