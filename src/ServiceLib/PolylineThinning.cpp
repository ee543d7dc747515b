// Thinning of polylines by reaching from each kept point as far along as
// the segment drawn covers the points it passes.
#include "ServiceLib/PolylineThinning.h"

#include <algorithm>
#include <cmath>

namespace velkora::geometry {
namespace {

// Distances from the segment from a to b, its vector and squared length
// worked out once for all the points of a stretch.
class Segment {
public:
    Segment(const Cgm_point& a, const Cgm_point& b) : a_(a) {
        for (int i = 0; i < 3; ++i) {
            ab_[i] = b.xyz[i] - a.xyz[i];
            length2_ += ab_[i] * ab_[i];
        }
    }

    // The distance of p from the segment; not a number when the
    // coordinates are not finite.
    double distance(const Cgm_point& p) const {
        double ap[3], along = 0;
        for (int i = 0; i < 3; ++i) {
            ap[i] = p.xyz[i] - a_.xyz[i];
            along += ab_[i] * ap[i];
        }
        // Clamped to [0, 1] as fmax(t, 0) then fmin(t, 1) would: a ratio
        // that is not a number counts as 0.
        double t = 0;
        if (length2_ > 0) {
            t = along / length2_;
            t = !(t > 0) ? 0.0 : t > 1 ? 1.0 : t;
        }
        double off2 = 0;
        for (int i = 0; i < 3; ++i)
            off2 += (ap[i] - ab_[i] * t) * (ap[i] - ab_[i] * t);
        return std::sqrt(off2);
    }

private:
    const Cgm_point& a_;
    double ab_[3];
    double length2_ = 0;
};

// True when every point between `from` and `to` lies within the tolerance
// of the segment between them.
bool chordCovers(std::span<const Cgm_point> points, size_t from, size_t to, double tolerance) {
    const Segment chord(points[from], points[to]);
    for (size_t i = from + 1; i < to; ++i)
        if (!(chord.distance(points[i]) <= tolerance)) return false;
    return true;
}

// The point after `from` to keep: the reach doubles while the segment to it
// covers the points it passes, then is halved between the farthest point so
// reached and the nearest one missed. A stretch of k points left out costs
// k log k distances at most, a point kept next to the last one only one.
size_t reach(std::span<const Cgm_point> points, size_t from, double tolerance) {
    const size_t last = points.size() - 1;
    size_t covered = from + 1, missed = last + 1;
    for (size_t step = 2; covered < last; step *= 2) {
        const size_t to = std::min(from + step, last);
        if (!chordCovers(points, from, to, tolerance)) {
            missed = to;
            break;
        }
        covered = to;
    }
    while (missed - covered > 1) {
        const size_t to = covered + (missed - covered) / 2;
        (chordCovers(points, from, to, tolerance) ? covered : missed) = to;
    }
    return covered;
}

} // namespace

std::vector<size_t> keptPoints(std::span<const Cgm_point> points, double tolerance) {
    std::vector<size_t> kept;
    if (points.empty()) return kept;
    kept.push_back(0);
    while (kept.back() + 1 < points.size())
        kept.push_back(reach(points, kept.back(), tolerance));
    return kept;
}

} // namespace velkora::geometry
