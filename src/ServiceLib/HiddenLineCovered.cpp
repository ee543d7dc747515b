// Hidden pieces that a visible piece lies over, as seen, taken out.
#include "ServiceLib/HiddenLine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Stretch = std::pair<double, double>; // from and to along a piece, 0 to 1

// Where `over` lies on the seen line of `piece` (within `tolerance`), as a
// stretch of `piece`; empty when it runs elsewhere.
Stretch coveredBy(const Cgm_edge& piece, const Cgm_edge& over, double tolerance) {
    const double dx = piece.p2[0] - piece.p1[0], dy = piece.p2[1] - piece.p1[1];
    const double length2 = dx * dx + dy * dy;
    const double length = std::sqrt(length2);
    auto offLine = [&](const Cgm_point& p) {
        return std::fabs((p[0] - piece.p1[0]) * dy - (p[1] - piece.p1[1]) * dx) / length;
    };
    auto along = [&](const Cgm_point& p) {
        return ((p[0] - piece.p1[0]) * dx + (p[1] - piece.p1[1]) * dy) / length2;
    };
    if (offLine(over.p1) > tolerance || offLine(over.p2) > tolerance) return {0, 0};
    const double slack = tolerance / length;
    const double a = along(over.p1), b = along(over.p2);
    return {std::max(0.0, std::min(a, b) - slack), std::min(1.0, std::max(a, b) + slack)};
}

Cgm_edge part(const Cgm_edge& piece, double from, double to) {
    Cgm_edge result = piece;
    for (int i = 0; i < 3; ++i) {
        const double d = piece.p2[i] - piece.p1[i];
        result.p1[i] = piece.p1[i] + d * from;
        result.p2[i] = piece.p1[i] + d * to;
    }
    return result;
}

} // namespace

int gm_edgepic_remove_covered_lines(Cgm_edgepic* picture, int linetype) {
    if (!picture) return GM_E_NULLARGUMENT;
    const double tolerance = std::max(picture->pointTolerance, 1e-9);
    // The pieces of other types first; each stretch of the type that is kept
    // joins them, so that pieces of the type lying over each other are kept
    // once.
    std::vector<Cgm_edge> kept;
    for (const Cgm_edge& e : picture->edges)
        if (e.linetype != linetype) kept.push_back(e);
    for (const Cgm_edge& piece : picture->edges) {
        const double length = std::hypot(piece.p2[0] - piece.p1[0], piece.p2[1] - piece.p1[1]);
        if (piece.linetype != linetype || length <= tolerance) continue; // seen end-on: a point
        std::vector<Stretch> covered;
        for (const Cgm_edge& over : kept)
            if (const Stretch s = coveredBy(piece, over, tolerance); s.second > s.first)
                covered.push_back(s);
        std::sort(covered.begin(), covered.end());
        double free = 0; // the piece is left uncovered from here on
        const double shortest = tolerance / length;
        for (const Stretch& s : covered) {
            if (s.first - free > shortest) kept.push_back(part(piece, free, s.first));
            free = std::max(free, s.second);
        }
        if (1 - free > shortest) kept.push_back(part(piece, free, 1));
    }
    picture->edges = std::move(kept);
    return GM_OK;
}
