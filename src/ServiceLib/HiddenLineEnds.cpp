// The ends of an edge picture's pieces filed in a hashed grid.
#include "ServiceLib/HiddenLineEnds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkora::hidden {
namespace {

double cellSize(const std::vector<Cgm_edge>& edges, double tolerance) {
    double largest = 0;
    for (const Cgm_edge& e : edges)
        for (const Cgm_point* p : {&e.p1, &e.p2})
            for (double v : p->xyz)
                if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    const double cell =
        std::max({2 * tolerance, std::ldexp(largest, -50), std::numeric_limits<double>::min()});
    return std::isnan(cell) ? std::numeric_limits<double>::min() : cell;
}

} // namespace

EndIndex::EndIndex(const std::vector<Cgm_edge>& edges, double tolerance)
    : edges_(edges), cell_(cellSize(edges, tolerance)), tolerance_(tolerance) {
    for (size_t i = 0; i < edges.size(); ++i) {
        cells_[key(edges[i].p1)].push_back(i);
        cells_[key(edges[i].p2)].push_back(i);
    }
}

bool EndIndex::next(const Cgm_point& p, const Cgm_edge& like, const std::vector<bool>& used,
                    size_t& found, int& end) {
    const Key k = key(p);
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto cell = cells_.find({k[0] + dx, k[1] + dy, k[2] + dz});
                if (cell == cells_.end()) continue;
                std::vector<size_t>& items = cell->second;
                for (size_t at = 0; at < items.size();) {
                    ++looked_;
                    const size_t i = items[at];
                    if (used[i]) {
                        items[at] = items.back();
                        items.pop_back();
                        continue;
                    }
                    ++at;
                    const Cgm_edge& e = edges_[i];
                    if (e.pen != like.pen || e.linetype != like.linetype) continue;
                    for (int side = 0; side < 2; ++side)
                        if (gm_distance(side == 0 ? e.p1 : e.p2, p) <= tolerance_) {
                            found = i;
                            end = side;
                            return true;
                        }
                }
            }
    return false;
}

size_t EndIndex::KeyHash::operator()(const Key& k) const {
    // Unsigned arithmetic: the mixing wraps instead of overflowing.
    uint64_t h = 0;
    for (int64_t c : k)
        h = (h ^ static_cast<uint64_t>(c)) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(h ^ (h >> 29));
}

// Cell numbers: below 2^50 in size for finite coordinates (see cellSize);
// coordinates that are not finite go to cell 0, where no end lies within
// the tolerance of them.
EndIndex::Key EndIndex::key(const Cgm_point& p) const {
    Key k;
    for (int i = 0; i < 3; ++i) {
        const double c = std::floor(p.xyz[i] / cell_);
        k[i] = std::isfinite(c) ? static_cast<int64_t>(c) : 0;
    }
    return k;
}

} // namespace velkora::hidden
