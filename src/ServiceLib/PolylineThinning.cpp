// Thinning of polylines by splitting each stretch at its farthest point.
#include "ServiceLib/PolylineThinning.h"

#include <cmath>
#include <limits>
#include <utility>

namespace velkora::geometry {
namespace {

// The distance of p from the segment from a to b; not a number when the
// coordinates are not finite.
double offSegment(const Cgm_point& a, const Cgm_point& b, const Cgm_point& p) {
    double ab[3], ap[3], abLength2 = 0, along = 0;
    for (int i = 0; i < 3; ++i) {
        ab[i] = b.xyz[i] - a.xyz[i];
        ap[i] = p.xyz[i] - a.xyz[i];
        abLength2 += ab[i] * ab[i];
        along += ab[i] * ap[i];
    }
    const double t = abLength2 > 0 ? std::fmin(std::fmax(along / abLength2, 0.0), 1.0) : 0.0;
    double off2 = 0;
    for (int i = 0; i < 3; ++i)
        off2 += (ap[i] - ab[i] * t) * (ap[i] - ab[i] * t);
    return std::sqrt(off2);
}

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
        for (size_t i = first + 1; i < last; ++i) {
            const double off = offSegment(points[first], points[last], points[i]);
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
