// Lines of intersection: where a face of one node passes through a face of
// another, the stretch of their common line that lies inside both becomes
// an edge. Faces that only touch (one lies wholly on one side of the
// other's plane) draw nothing: their meeting line is an edge already.
#include "ServiceLib/HiddenLineGrid.h"
#include "ServiceLib/HiddenLineScene.h"

#include <limits>

namespace velkora::hidden {
namespace {

// The ends of the stretch of a convex face that lies in `other`'s plane,
// as positions along `dir` and as points; false when the face does not
// pass through the plane.
struct Stretch {
    double from = std::numeric_limits<double>::infinity();
    double to = -std::numeric_limits<double>::infinity();
    Vec3 start;
    Vec3 end;

    void take(const Vec3& p, const Vec3& dir) {
        const double t = dot(p, dir);
        if (t < from) {
            from = t;
            start = p;
        }
        if (t > to) {
            to = t;
            end = p;
        }
    }
};

bool stretchThrough(const SceneFace& face, const SceneFace& other, const Vec3& dir, double tol,
                    Stretch& stretch) {
    const size_t n = face.corners.size();
    std::vector<double> distance(n);
    bool above = false, below = false;
    for (size_t k = 0; k < n; ++k) {
        distance[k] = dot(other.normal, face.corners[k]) - other.offset;
        above = above || distance[k] > tol;
        below = below || distance[k] < -tol;
    }
    if (!above || !below) return false;
    for (size_t k = 0; k < n; ++k) {
        const double dc = distance[k], dn = distance[(k + 1) % n];
        const Vec3& c = face.corners[k];
        if (std::fabs(dc) <= tol) stretch.take(c, dir);
        if ((dc > tol && dn < -tol) || (dc < -tol && dn > tol))
            stretch.take(c + (face.corners[(k + 1) % n] - c) * (dc / (dc - dn)), dir);
    }
    return stretch.from < stretch.to;
}

struct Bounds3 {
    Vec3 low;
    Vec3 high;

    bool overlaps(const Bounds3& o, double tol) const {
        return low.x <= o.high.x + tol && o.low.x <= high.x + tol && low.y <= o.high.y + tol &&
               o.low.y <= high.y + tol && low.z <= o.high.z + tol && o.low.z <= high.z + tol;
    }
};

Bounds3 bounds(const SceneFace& face) {
    Bounds3 b{face.corners[0], face.corners[0]};
    for (const Vec3& p : face.corners) {
        b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
        b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
    }
    return b;
}

} // namespace

void addIntersectionEdges(Scene& scene, double pointTolerance, double angleTolerance) {
    const std::vector<SceneFace>& faces = scene.faces;
    std::vector<Bounds3> solids(faces.size());
    std::vector<Box2> boxes(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        solids[i] = bounds(faces[i]);
        boxes[i] = {solids[i].low.x, solids[i].low.y, solids[i].high.x, solids[i].high.y};
    }
    ScreenGrid grid;
    grid.build(boxes);
    std::vector<SceneEdge> found;
    std::vector<size_t> lastLooked(faces.size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const SceneFace& a = faces[i];
        grid.forEachCell(boxes[i], [&](std::span<const uint32_t> items) {
            for (uint32_t j : items) {
                if (j <= i || lastLooked[j] == i) continue;
                lastLooked[j] = i;
                const SceneFace& b = faces[j];
                if (a.node == b.node || !solids[i].overlaps(solids[j], pointTolerance)) continue;
                Vec3 dir = cross(a.normal, b.normal);
                const double sine = length(dir);
                if (sine <= angleTolerance) continue; // parallel planes
                dir = dir * (1 / sine);
                Stretch inA, inB;
                if (!stretchThrough(a, b, dir, pointTolerance, inA) ||
                    !stretchThrough(b, a, dir, pointTolerance, inB))
                    continue;
                const Vec3& start = inA.from > inB.from ? inA.start : inB.start;
                const Vec3& end = inA.to < inB.to ? inA.end : inB.end;
                if (std::min(inA.to, inB.to) - std::max(inA.from, inB.from) <= pointTolerance)
                    continue;
                const int16_t pen = a.node < b.node ? a.pen : b.pen;
                found.push_back({start, end, pen, GM_LTYPE_NORMAL, -1, false});
            }
        });
    }
    scene.edges.insert(scene.edges.end(), found.begin(), found.end());
}

} // namespace velkora::hidden
