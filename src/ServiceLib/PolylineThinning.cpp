// Thinning of polylines by splitting each stretch at its farthest point.
#include "ServiceLib/PolylineThinning.h"

#include <cmath>
#include <limits>
#include <utility>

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

} // namespace

std::vector<size_t> keptPoints(std::span<const Cgm_point> points, double tolerance) {
    std::vector<size_t> kept;
    if (points.empty()) return kept;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> stretches{{0, points.size() - 1}};
    while (!stretches.empty()) {
        const auto [first, last] = stretches.back();
        stretches.pop_back();
        size_t farthest = first;
        double worst = tolerance;
        const Segment chord(points[first], points[last]);
        for (size_t i = first + 1; i < last; ++i) {
            const double off = chord.distance(points[i]);
            if (!(off <= worst)) {
                worst = std::isnan(off) ? std::numeric_limits<double>::infinity() : off;
                farthest = i;
            }
        }
        if (farthest == first) continue;
        keep[farthest] = true;
        stretches.push_back({first, farthest});
        stretches.push_back({farthest, last});
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(i);
    return kept;
}

} // namespace velkora::geometry
