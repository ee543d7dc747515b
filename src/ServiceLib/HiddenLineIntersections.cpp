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

bool stretchThrough(std::span<const Vec3> corners, const SceneFace& other, const Vec3& dir,
                    double tol, Stretch& stretch) {
    const size_t n = corners.size();
    auto distance = [&](size_t k) { return dot(other.normal, corners[k]) - other.offset; };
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
        const Vec3& c = corners[k];
        if (std::fabs(dc) <= tol) stretch.take(c, dir);
        if ((dc > tol && dn < -tol) || (dc < -tol && dn > tol))
            stretch.take(c + (corners[(k + 1) % n] - c) * (dc / (dc - dn)), dir);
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

// The box that holds both.
Bounds3 unite(const Bounds3& a, const Bounds3& b) {
    return {
        {std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y), std::min(a.low.z, b.low.z)},
        {std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y), std::max(a.high.z, b.high.z)}};
}

Bounds3 bounds(std::span<const Vec3> corners) {
    Bounds3 b{corners[0], corners[0]};
    for (const Vec3& p : corners) {
        b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
        b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
    }
    return b;
}

// A uniform grid over space that files boxes: boxes that overlap share a
// cell.
class SpaceGrid {
public:
    explicit SpaceGrid(const std::vector<Bounds3>& boxes) {
        if (boxes.empty()) return;
        Bounds3 all = boxes[0];
        Vec3 sizes;
        for (const Bounds3& b : boxes) {
            all = unite(all, b);
            sizes = sizes + (b.high - b.low);
        }
        origin_ = all.low;
        const double n = static_cast<double>(boxes.size());
        const Vec3 extent = all.high - all.low;
        // Cells about as large as the mean box, and not many more than boxes.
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

    // Calls visit(cell, items) for every cell that lists items.
    template <class Visit> void forEachFilledCell(Visit visit) const {
        if (cells_.empty()) return;
        const size_t cells = static_cast<size_t>(count_[0]) * count_[1] * count_[2];
        for (size_t cell = 0; cell < cells; ++cell)
            if (const std::span<const uint32_t> items = cells_.items(cell); !items.empty())
                visit(cell, items);
    }

    // The cell that holds the point (the nearest one when it lies outside).
    size_t cellAt(const Vec3& p) const {
        return (static_cast<size_t>(index(p.z, 2)) * count_[1] + index(p.y, 1)) * count_[0] +
               index(p.x, 0);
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

// Faces of one node come one after another; they never pass through each
// other, and a solid's faces are best looked for together.
struct NodeFaces {
    uint32_t first = 0;
    uint32_t end = 0;
    Bounds3 box;
};

// The box of a face's corners, widened by the tolerance.
Bounds3 paddedBounds(std::span<const Vec3> corners, double tolerance) {
    Bounds3 b = bounds(corners);
    b.low = b.low - Vec3{tolerance, tolerance, tolerance};
    b.high = b.high + Vec3{tolerance, tolerance, tolerance};
    return b;
}

std::vector<NodeFaces> nodeFacesOf(const Scene& scene, double tolerance) {
    const std::vector<SceneFace>& faces = scene.faces;
    std::vector<NodeFaces> runs;
    for (uint32_t i = 0; i < faces.size(); ++i) {
        const Bounds3 box = paddedBounds(scene.cornersOf(faces[i]), tolerance);
        if (runs.empty() || faces[runs.back().first].node != faces[i].node) {
            runs.push_back({i, i + 1, box});
            continue;
        }
        runs.back().box = unite(runs.back().box, box);
        runs.back().end = i + 1;
    }
    return runs;
}

// A line of intersection of faces i and j.
struct Found {
    uint32_t i = 0;
    uint32_t j = 0;
    SceneEdge edge;
};

class Intersector {
public:
    Intersector(const Scene& scene, double pointTolerance, double angleTolerance)
        : scene_(scene), pointTolerance_(pointTolerance), angleTolerance_(angleTolerance) {}

    // The lines where faces of `a` meet faces of `b` (which comes later). The
    // faces' boxes are worked out as pairs of nodes need them rather than
    // kept for all faces.
    void between(const NodeFaces& a, const NodeFaces& b, std::vector<Found>& found) {
        boxesB_.clear();
        for (uint32_t j = b.first; j < b.end; ++j)
            boxesB_.push_back(boxOf(b, j));
        for (uint32_t i = a.first; i < a.end; ++i) {
            const Bounds3 boxA = boxOf(a, i);
            if (!boxA.overlaps(b.box, 0)) continue;
            for (uint32_t j = b.first; j < b.end; ++j)
                if (boxA.overlaps(boxesB_[j - b.first], 0)) meet(i, j, found);
        }
    }

private:
    // The box of face i of the node: the node's own when it has one face.
    Bounds3 boxOf(const NodeFaces& node, uint32_t i) const {
        if (node.end - node.first == 1) return node.box;
        return paddedBounds(scene_.cornersOf(scene_.faces[i]), pointTolerance_);
    }

    void meet(uint32_t i, uint32_t j, std::vector<Found>& found) const {
        const SceneFace& a = scene_.faces[i];
        const SceneFace& b = scene_.faces[j];
        if (a.node == b.node) return;
        Vec3 dir = cross(a.normal, b.normal);
        const double sine = length(dir);
        if (sine <= angleTolerance_) return; // parallel planes
        dir = dir * (1 / sine);
        Stretch inA, inB;
        if (!stretchThrough(scene_.cornersOf(a), b, dir, pointTolerance_, inA) ||
            !stretchThrough(scene_.cornersOf(b), a, dir, pointTolerance_, inB))
            return;
        const Vec3& start = inA.from > inB.from ? inA.start : inB.start;
        const Vec3& end = inA.to < inB.to ? inA.end : inB.end;
        if (std::min(inA.to, inB.to) - std::max(inA.from, inB.from) <= pointTolerance_) return;
        const int16_t pen = a.node < b.node ? a.pen : b.pen;
        found.push_back({i, j, {start, end, pen, GM_LTYPE_NORMAL, -1, false, false, false}});
    }

    const Scene& scene_;
    double pointTolerance_;
    double angleTolerance_;
    std::vector<Bounds3> boxesB_; // of the faces of the second node
};

} // namespace

std::vector<SceneEdge> intersectionEdges(const Scene& scene, double pointTolerance,
                                         double angleTolerance) {
    // Nodes whose boxes overlap are found through the grid, then their faces.
    const std::vector<NodeFaces> nodes = nodeFacesOf(scene, pointTolerance);
    std::vector<Bounds3> nodeBoxes(nodes.size());
    std::transform(nodes.begin(), nodes.end(), nodeBoxes.begin(),
                   [](const NodeFaces& n) { return n.box; });
    const SpaceGrid grid(nodeBoxes);
    Intersector intersector(scene, pointTolerance, angleTolerance);
    // Cell by cell, so that the nodes of a cell are fetched once for all the
    // pairs in it; a pair is looked at in the cell that holds the low corner
    // of its overlap, which both list.
    std::vector<Found> found;
    grid.forEachFilledCell([&](size_t cell, std::span<const uint32_t> items) {
        for (uint32_t n : items)
            __builtin_prefetch(&nodeBoxes[n]);
        for (size_t p = 0; p < items.size(); ++p) {
            const Bounds3& a = nodeBoxes[items[p]];
            for (size_t q = p + 1; q < items.size(); ++q) {
                const Bounds3& b = nodeBoxes[items[q]];
                if (!a.overlaps(b, 0)) continue;
                const Vec3 low{std::max(a.low.x, b.low.x), std::max(a.low.y, b.low.y),
                               std::max(a.low.z, b.low.z)};
                if (grid.cellAt(low) == cell)
                    intersector.between(nodes[items[p]], nodes[items[q]], found);
            }
        }
    });
    // In the order of their faces, whatever order the grid gave them in.
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.i != y.i ? x.i < y.i : x.j < y.j; });
    std::vector<SceneEdge> edges(found.size());
    std::transform(found.begin(), found.end(), edges.begin(),
                   [](const Found& f) { return f.edge; });
    return edges;
}

} // namespace velkora::hidden
