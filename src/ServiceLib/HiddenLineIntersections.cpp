// Lines of intersection: where a face of one node passes through a face of
// another, the stretch of their common line that lies inside both becomes
// an edge. Faces that only touch (one lies wholly on one side of the
// other's plane) draw nothing: their meeting line is an edge already.
#include "ServiceLib/HiddenLineCells.h"
#include "ServiceLib/HiddenLineScene.h"

#include <algorithm>
#include <limits>
#include <span>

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
    auto distance = [&](size_t k) { return dot(other.normal, face.corners[k]) - other.offset; };
    bool above = false, below = false;
    for (size_t k = 0; k < n && !(above && below); ++k) {
        const double d = distance(k);
        above = above || d > tol;
        below = below || d < -tol;
    }
    if (!above || !below) return false;
    double dc = distance(0);
    for (size_t k = 0; k < n; ++k) {
        const double dn = distance((k + 1) % n);
        const Vec3& c = face.corners[k];
        if (std::fabs(dc) <= tol) stretch.take(c, dir);
        if ((dc > tol && dn < -tol) || (dc < -tol && dn > tol))
            stretch.take(c + (face.corners[(k + 1) % n] - c) * (dc / (dc - dn)), dir);
        dc = dn;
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

// A uniform grid over space that files faces by their bounding boxes:
// faces that meet share a cell.
class SpaceGrid {
public:
    explicit SpaceGrid(const std::vector<Bounds3>& boxes) {
        if (boxes.empty()) return;
        Bounds3 all = boxes[0];
        Vec3 sizes;
        for (const Bounds3& b : boxes) {
            all.low = {std::min(all.low.x, b.low.x), std::min(all.low.y, b.low.y),
                       std::min(all.low.z, b.low.z)};
            all.high = {std::max(all.high.x, b.high.x), std::max(all.high.y, b.high.y),
                        std::max(all.high.z, b.high.z)};
            sizes = sizes + (b.high - b.low);
        }
        origin_ = all.low;
        const double n = static_cast<double>(boxes.size());
        const Vec3 extent = all.high - all.low;
        // Cells about as large as the mean face, and not many more than faces.
        double cell = std::max({sizes.x, sizes.y, sizes.z}) / n;
        const double volume =
            std::max(extent.x, cell) * std::max(extent.y, cell) * std::max(extent.z, cell);
        cell = std::max({cell, std::cbrt(volume / (4 * n)), 1e-300});
        cell_ = cell;
        for (int a = 0; a < 3; ++a)
            count_[a] =
                std::clamp(static_cast<int>(std::ceil(coordinate(extent, a) / cell)), 1, 1024);
        const size_t cells = static_cast<size_t>(count_[0]) * count_[1] * count_[2];
        cells_.build(cells, boxes.size(),
                     [&](size_t item, auto action) { span(boxes[item], action); });
    }

    template <class Visit> void forEachCell(const Bounds3& b, Visit visit) const {
        if (cells_.empty()) return;
        span(b, [&](size_t i) { visit(cells_.items(i)); });
    }

private:
    static double coordinate(const Vec3& v, int axis) {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    }

    int index(double value, int axis) const {
        const double i = std::floor((value - coordinate(origin_, axis)) / cell_);
        if (std::isnan(i)) return 0;
        return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(count_[axis] - 1)));
    }

    template <class Action> void span(const Bounds3& b, Action action) const {
        int low[3], high[3];
        for (int a = 0; a < 3; ++a) {
            low[a] = index(coordinate(b.low, a), a);
            high[a] = index(coordinate(b.high, a), a);
        }
        for (int z = low[2]; z <= high[2]; ++z)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int x = low[0]; x <= high[0]; ++x)
                    action((static_cast<size_t>(z) * count_[1] + y) * count_[0] + x);
    }

    Vec3 origin_;
    double cell_ = 1;
    int count_[3] = {1, 1, 1};
    CellLists cells_;
};

} // namespace

void addIntersectionEdges(Scene& scene, double pointTolerance, double angleTolerance) {
    const std::vector<SceneFace>& faces = scene.faces;
    std::vector<Bounds3> boxes(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        boxes[i] = bounds(faces[i]);
        boxes[i].low = boxes[i].low - Vec3{pointTolerance, pointTolerance, pointTolerance};
        boxes[i].high = boxes[i].high + Vec3{pointTolerance, pointTolerance, pointTolerance};
    }
    const SpaceGrid grid(boxes);
    std::vector<SceneEdge> found;
    std::vector<size_t> lastLooked(faces.size(), faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const SceneFace& a = faces[i];
        grid.forEachCell(boxes[i], [&](std::span<const uint32_t> items) {
            for (uint32_t j : items) {
                if (j <= i || lastLooked[j] == i) continue;
                lastLooked[j] = i;
                const SceneFace& b = faces[j];
                if (a.node == b.node || !boxes[i].overlaps(boxes[j], 0)) continue;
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
                found.push_back({start, end, pen, GM_LTYPE_NORMAL, -1, false, false});
            }
        });
    }
    scene.edges.insert(scene.edges.end(), found.begin(), found.end());
}

} // namespace velkora::hidden
