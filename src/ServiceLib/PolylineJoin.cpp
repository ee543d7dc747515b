// Joining the pieces of an edge picture end to end.
#include "ServiceLib/PolylineJoin.h"
#include "ServiceLib/HiddenLineEnds.h"
#include "ServiceLib/PolylineThinning.h"

#include <vector>

namespace velkora::hidden {

void joinPieces(const std::vector<Cgm_edge>& edges, double tolerance,
                const PolylineVisitor& visit) {
    double tolerances[3];
    gm_tolerances_get(tolerances);
    const double within = (tolerance >= 1.0 ? tolerance : 1.0) * tolerances[0];
    EndIndex ends(edges, within);
    std::vector<bool> used(edges.size(), false);
    std::vector<Cgm_point> polyline, kept;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        const Cgm_edge& e = edges[first];
        polyline = {e.p1, e.p2};
        size_t last = first, next = 0;
        int standing = 1, end = 0; // at p2 of the last piece
        while (ends.nextFrom(last, standing, e, used, next, end)) {
            used[next] = true;
            last = next;
            standing = 1 - end;
            polyline.push_back(end == 0 ? edges[next].p2 : edges[next].p1);
        }
        kept.clear();
        for (size_t i : geometry::keptPoints(polyline, within))
            kept.push_back(polyline[i]);
        visit(e.pen, e.linetype == GM_LTYPE_THICK, kept);
    }
}

} // namespace velkora::hidden
