// A hidden-line model turned into convex faces and straight edges in the
// coordinates of an eye.
#include "ServiceLib/HiddenLineScene.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>

namespace velkora::hidden {
namespace {

// Maps model points and vectors into eye coordinates.
class ToEye {
public:
    // The eye matrix is copied, so the caller's system may change afterwards without effect here.
    explicit ToEye(const Cgm_coordsystem toEye) { gm_cs_copy(m_, toEye); }
    Vec3 point(const Cgm_point& p) const { return apply(p, 1); }
    Vec3 vector(const Cgm_vector& v) const { return apply(v, 0); }

private:
    // The matrix is read as three rows of four affine entries. w = 1 adds the fourth column (the
    // shift) for points; w = 0 leaves it out for vectors.
    Vec3 apply(const Cgm_point& p, double w) const {
        const double* q = p.xyz;
        return {m_[0][0] * q[0] + m_[0][1] * q[1] + m_[0][2] * q[2] + m_[0][3] * w,
                m_[1][0] * q[0] + m_[1][1] * q[1] + m_[1][2] * q[2] + m_[1][3] * w,
                m_[2][0] * q[0] + m_[2][1] * q[1] + m_[2][2] * q[2] + m_[2][3] * w};
    }
    Cgm_coordsystem m_;
};

// The normal of a polygon by Newell's rule (not normalised; its length is
// twice the area).
Vec3 newellNormal(std::span<const Vec3> corners) {
    // Newell's sums over each edge. For the unit square (0,0),(1,0),(1,1),(0,1) at z = 0, the z
    // terms are 0, 0, 2 and 0, giving n = (0,0,2), twice its area of 1. The normal points to +z
    // when the corners run counter-clockwise seen from +z.
    Vec3 n;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3& a = corners[i];
        const Vec3& b = corners[(i + 1) % corners.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

Vec3 centroid(std::span<const Vec3> corners) {
    // This is the mean of the corners, not the area centroid. It lies on the face's plane when the
    // corners do.
    Vec3 c;
    for (const Vec3& p : corners)
        c = c + p;
    return c * (1.0 / static_cast<double>(corners.size()));
}

// The segments a circle or ellipse is drawn with.
int curveSegments(const Cgm_node& node) {
    const double from = node.values[0], to = node.values[1];
    // The segment count is in proportion to the sweep: a full turn gives GM_CURVE_SEGMENTS and a
    // half turn half of that, rounded up. The -1e-9 keeps an exact count from rounding up by one,
    // and there is never less than one segment.
    return std::max(1, static_cast<int>(std::ceil(
                           (to - from) / (2 * std::numbers::pi) * GM_CURVE_SEGMENTS - 1e-9)));
}

// What a node adds to a scene at most.
struct SceneSize {
    size_t faces = 0;
    size_t corners = 0;
    size_t edges = 0;
};

SceneSize sizeOf(const Cgm_node& node) {
    // A plane face that is cut up becomes points - 2 triangles. Corners allow for the larger of
    // the whole outline and all triangles: 5 points give 3 triangles and room for 9 corners.
    const size_t points = node.points.size(), triangles = points > 2 ? points - 2 : 1;
    switch (node.nodetype) {
    case GMNODE_POLYLINE:
        // One more than the segment count, to leave room for the closing edge of a closed
        // polyline.
        return {0, 0, points + 1};
    case GMNODE_PFACE: // convex, or cut into triangles
        return {triangles, std::max(points, 3 * triangles), points};
    case GMNODE_BOX:
        return {6, 24, 12};
    case GMNODE_CIRCLE:
        return {0, 0, static_cast<size_t>(curveSegments(node))};
    case GMNODE_CDUCT:
        // A duct has one side facet per segment plus two caps: 4 corners per facet and
        // GM_CURVE_SEGMENTS per cap. Its edges are at most one seam and two rim edges per segment.
        return {GM_CURVE_SEGMENTS + 2, 6 * GM_CURVE_SEGMENTS, 3 * GM_CURVE_SEGMENTS};
    default:
        return {};
    }
}

class SceneBuilder {
public:
    SceneBuilder(const Cgm_coordsystem toEye, SceneParts parts, Scene& scene)
        : eye_(toEye), parts_(parts), scene_(scene) {
        double tolerances[3];
        gm_tolerances_get(tolerances);
        // Only the angle tolerance is used: it decides whether a face counts as turned to the
        // viewer, turned away, or neither.
        angleTolerance_ = tolerances[1];
    }

    // index is the node's place in the model. It is stored on faces and edges so they can be
    // traced back to their node. Node types not listed add nothing.
    void add(const Cgm_node& node, int index) {
        switch (node.nodetype) {
        case GMNODE_POLYLINE:
            addPolyline(node, index);
            break;
        case GMNODE_PFACE:
            addPlaneFace(node, index);
            break;
        case GMNODE_BOX:
            addBox(node, index);
            break;
        case GMNODE_CIRCLE:
            addCurve(node, index);
            break;
        case GMNODE_CDUCT:
            addDuct(node, index);
            break;
        case GMNODE_TEXTLINE:
            addText(node);
            break;
        default:
            break;
        }
    }

private:
    void edge(const Vec3& a, const Vec3& b, const Cgm_node& node, int index, int16_t linetype,
              bool hidden = false, bool onFrontFace = false) {
        // An edge is kept only when edges are asked for. One hidden behind its own solid also
        // needs backEdges.
        if (parts_.edges && (parts_.backEdges || !hidden))
            scene_.edges.push_back({a, b, node.pen, linetype, index, hidden,
                                    node.nodetype == GMNODE_PFACE, onFrontFace});
    }

    // The plane of a face's corners: its unit normal, and whether the
    // corners are to be kept in reverse order (for a solid, turned to face
    // away from `inside`). Nothing for corners that enclose no area.
    struct Plane {
        Vec3 normal;
        bool reversed = false;
    };

    static std::optional<Plane> plane(std::span<const Vec3> corners, const Vec3* inside) {
        const Vec3 n = newellNormal(corners);
        const double area2 = length(n);
        // The test is written negated so that a NaN area fails too.
        if (!(area2 > 0)) return std::nullopt;
        const Vec3 unit = n * (1 / area2);
        // With an inside point, a normal that points toward it is flipped so every face of a solid
        // faces outward. reversed then makes keep() store the corners the other way round, to
        // match the flipped normal.
        if (inside && dot(unit, centroid(corners) - *inside) < 0) return Plane{unit * -1, true};
        return Plane{unit, false};
    }

    bool turnedAway(const std::optional<Plane>& p) const {
        // Faces within the angle tolerance of edge-on, and corners without a plane, count as
        // neither turned away nor turned to the viewer.
        return p && p->normal.z < -angleTolerance_;
    }

    bool turnedToViewer(const std::optional<Plane>& p) const {
        return p && p->normal.z > angleTolerance_;
    }

    // The face of the corners on their plane, when they have one.
    void keep(const std::optional<Plane>& plane, std::span<const Vec3> corners,
              const Cgm_node& node, int index, bool solid) {
        // No face is made for corners that enclose no area, or when faces are not asked for.
        if (!plane || !parts_.faces) return;
        SceneFace f;
        f.firstCorner = static_cast<uint32_t>(scene_.corners.size());
        f.cornerCount = static_cast<uint32_t>(corners.size());
        if (plane->reversed)
            scene_.corners.insert(scene_.corners.end(), corners.rbegin(), corners.rend());
        else
            scene_.corners.insert(scene_.corners.end(), corners.begin(), corners.end());
        f.normal = plane->normal;
        // The offset is chosen so that points p on the plane satisfy normal · p = offset. It is
        // taken from the corners as stored.
        f.offset = dot(f.normal, centroid(scene_.cornersOf(f)));
        f.node = index;
        f.pen = node.pen;
        f.solid = solid;
        scene_.faces.push_back(f);
    }

    void addPolyline(const Cgm_node& node, int index) {
        std::vector<Vec3> points;
        for (const Cgm_point& p : node.points)
            points.push_back(eye_.point(p));
        // Each edge joins one point to the next. Only a closed polyline of more than two points
        // also gets an edge back to its first point.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            edge(points[i], points[i + 1], node, index, node.linetype);
        if (node.closed && points.size() > 2)
            edge(points.back(), points[0], node, index, node.linetype);
    }

    void addPlaneFace(const Cgm_node& node, int index) {
        // The scratch vector is reused from face to face, so each plane face does not allocate its
        // own list.
        std::vector<Vec3>& corners = scratch_;
        corners.clear();
        for (const Cgm_point& p : node.points)
            corners.push_back(eye_.point(p));
        for (size_t i = 0; i < corners.size(); ++i) {
            // Edge i runs from corner i to corner i + 1, and the last one back to corner 0. It
            // takes its own type from edgeTypes when one is given, else the node's line type.
            const int16_t type = i < node.edgeTypes.size() ? node.edgeTypes[i] : node.linetype;
            edge(corners[i], corners[(i + 1) % corners.size()], node, index, type);
        }
        if (parts_.solidsOnly) return;
        forConvexPieces(corners, [&](std::span<const Vec3> piece) {
            // No inside point is given, so a plane face's normal follows its corner order and the
            // face is kept as not solid.
            keep(plane(piece, nullptr), piece, node, index, false);
        });
    }

    // Half-extents a, b, c about the centre: corner (i, j, k) is centre ±
    // a ± b ± c with bit 0 of the index for a, bit 1 for b, bit 2 for c.
    void addBox(const Cgm_node& node, int index) {
        const Vec3 centre = eye_.point(node.points[0]);
        const Vec3 half[3] = {eye_.vector(node.vectors[0]), eye_.vector(node.vectors[1]),
                              eye_.vector(node.vectors[2])};
        Vec3 corner[8];
        for (int i = 0; i < 8; ++i) {
            // For example, corner 5 (binary 101) is centre + a - b + c.
            corner[i] = centre;
            for (int axis = 0; axis < 3; ++axis)
                corner[i] = corner[i] + half[axis] * ((i >> axis & 1) ? 1.0 : -1.0);
        }
        // Face (axis, side) holds the corners whose bit `axis` is `side`.
        std::array<Vec3, 4> quads[3][2];
        std::optional<Plane> planes[3][2];
        for (int axis = 0; axis < 3; ++axis) {
            // u and v are the bit masks of the other two axes, so the four corners go round the
            // face. Axis 0, side 1 gives corners 1, 3, 7, 5.
            const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
            for (int side = 0; side < 2; ++side) {
                const int base = side << axis;
                quads[axis][side] = {corner[base], corner[base | u], corner[base | u | v],
                                     corner[base | v]};
                // Each face's plane is taken against the box centre, so its normal points out of
                // the box.
                planes[axis][side] = plane(quads[axis][side], &centre);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int su = 0; su < 2; ++su) {
                for (int sv = 0; sv < 2; ++sv) {
                    const int from = su << u | sv << v;
                    // Each of the 12 edges (3 axes × 4) lies between the two faces (u, su) and (v,
                    // sv). It is hidden when both of them turn away, and lies on a front face when
                    // either turns to the viewer.
                    edge(corner[from], corner[from | 1 << axis], node, index, node.linetype,
                         turnedAway(planes[u][su]) && turnedAway(planes[v][sv]),
                         turnedToViewer(planes[u][su]) || turnedToViewer(planes[v][sv]));
                }
            }
        }
        // All six faces are kept as solid, even those turned away; Occluders::add drops solid
        // faces whose normal points away.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                keep(planes[axis][side], quads[axis][side], node, index, true);
    }

    void addCurve(const Cgm_node& node, int index) {
        const Vec3 centre = eye_.point(node.points[0]);
        const Vec3 a = eye_.vector(node.vectors[0]), b = eye_.vector(node.vectors[1]);
        const double from = node.values[0], to = node.values[1];
        const int segments = curveSegments(node);
        // The curve is sampled at segments + 1 evenly spaced angles from `from` to `to`, at centre
        // + a cos t + b sin t. Consecutive samples are joined by straight chords.
        auto at = [&](int k) {
            const double t = from + (to - from) * k / segments;
            return centre + a * std::cos(t) + b * std::sin(t);
        };
        Vec3 previous = at(0);
        for (int k = 1; k <= segments; ++k) {
            const Vec3 next = at(k);
            edge(previous, next, node, index, node.linetype);
            previous = next;
        }
    }

    // Side facets k between rim points k and k + 1 of both ends, and two
    // end caps. Seams between facets are edges only where the duct turns
    // away from the viewer (its outline).
    void addDuct(const Cgm_node& node, int index) {
        constexpr int n = GM_CURVE_SEGMENTS;
        const Vec3 start = eye_.point(node.points[0]);
        const Vec3 axis = eye_.vector(node.vectors[0]);
        const Vec3 u = eye_.vector(node.vectors[1]), v = eye_.vector(node.vectors[2]);
        // The midpoint of the axis lies inside the duct, so every side facet and both caps are
        // oriented outward against it.
        const Vec3 middle = start + axis * 0.5;
        std::array<Vec3, n> near, far;
        for (int k = 0; k < n; ++k) {
            const double t = 2 * std::numbers::pi * k / n;
            near[k] = start + u * std::cos(t) + v * std::sin(t);
            far[k] = near[k] + axis;
        }
        std::array<std::array<Vec3, 4>, n> quads;
        std::array<std::optional<Plane>, n> sides;
        for (int k = 0; k < n; ++k) {
            const int next = (k + 1) % n;
            quads[k] = {near[k], near[next], far[next], far[k]};
            sides[k] = plane(quads[k], &middle);
        }
        // Each cap is the whole rim polygon of GM_CURVE_SEGMENTS corners.
        const std::optional<Plane> caps[2] = {plane(near, &middle), plane(far, &middle)};
        const bool endEdges = !(node.flags & GM_CDUCT_NO_END_EDGES);
        for (int k = 0; k < n; ++k) {
            const int previous = (k + n - 1) % n, next = (k + 1) % n;
            // This uses a plain sign test, without the tolerance. A seam is drawn only where a
            // facet and the one before it differ in facing, which leaves the outline seen from the
            // eye.
            const bool front = sides[k] && sides[k]->normal.z > 0;
            const bool frontBefore = sides[previous] && sides[previous]->normal.z > 0;
            if (front != frontBefore)
                edge(near[k], far[k], node, index, node.linetype, false,
                     turnedToViewer(sides[k]) || turnedToViewer(sides[previous]));
            // With the no-end-edges flag set, only outline seams are drawn and both rims are
            // skipped.
            if (!endEdges) continue;
            edge(near[k], near[next], node, index, node.linetype,
                 turnedAway(sides[k]) && turnedAway(caps[0]),
                 turnedToViewer(sides[k]) || turnedToViewer(caps[0]));
            edge(far[k], far[next], node, index, node.linetype,
                 turnedAway(sides[k]) && turnedAway(caps[1]),
                 turnedToViewer(sides[k]) || turnedToViewer(caps[1]));
        }
        // Every facet and both caps are kept, as solid faces.
        for (int k = 0; k < n; ++k)
            keep(sides[k], quads[k], node, index, true);
        keep(caps[0], near, node, index, true);
        keep(caps[1], far, node, index, true);
    }

    void addText(const Cgm_node& node) {
        // The text node is copied whole. Only its position and vectors are mapped into eye
        // coordinates; height and width in values stay as they were. Text is kept whether or not
        // edges or faces are asked for.
        Cgm_node text = node;
        const Vec3 p = eye_.point(node.points[0]);
        text.points[0] = Cgm_point{{p.x, p.y, p.z}};
        for (Cgm_vector& v : text.vectors) {
            const Vec3 w = eye_.vector(v);
            v = Cgm_vector{{w.x, w.y, w.z}};
        }
        scene_.texts.push_back(std::move(text));
    }

    // Calls keep(piece) for the polygon when it is convex, else for the
    // triangles that ear clipping in its own plane cuts it into.
    template <class Keep> static void forConvexPieces(const std::vector<Vec3>& corners, Keep keep) {
        // The polygon is flattened by dropping the coordinate along which its normal is largest.
        // sign makes turn() positive for corners that turn the same way as the whole outline.
        const Vec3 n = newellNormal(corners);
        // Drop the coordinate the plane is steepest against.
        const double nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
        const int drop = nx >= ny && nx >= nz ? 0 : (ny >= nz ? 1 : 2);
        const double sign = (drop == 0 ? n.x : drop == 1 ? n.y : n.z) < 0 ? -1 : 1;
        auto flat = [&](const Vec3& p) {
            const double u = drop == 0 ? p.y : (drop == 1 ? p.z : p.x);
            const double v = drop == 0 ? p.z : (drop == 1 ? p.x : p.y);
            return std::pair{u, v};
        };
        auto turn = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
            const auto [px, py] = flat(a);
            const auto [qx, qy] = flat(b);
            const auto [rx, ry] = flat(c);
            return sign * ((qx - px) * (ry - py) - (qy - py) * (rx - px));
        };
        const size_t count = corners.size();
        bool convex = true;
        for (size_t i = 0; i < count && convex; ++i)
            convex = turn(corners[i], corners[(i + 1) % count], corners[(i + 2) % count]) >= 0;
        if (convex) {
            keep(corners);
            return;
        }
        std::vector<Vec3> rest = corners;
        while (rest.size() > 3) {
            const size_t m = rest.size();
            size_t ear = m;
            // An ear is a corner that turns the outline's way and whose triangle with its two
            // neighbours holds no other corner.
            for (size_t i = 0; i < m && ear == m; ++i) {
                const Vec3 &a = rest[(i + m - 1) % m], &b = rest[i], &c = rest[(i + 1) % m];
                if (turn(a, b, c) <= 0) continue;
                bool empty = true;
                for (size_t j = 0; j < m && empty; ++j) {
                    if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
                    empty = !(turn(a, b, rest[j]) >= 0 && turn(b, c, rest[j]) >= 0 &&
                              turn(c, a, rest[j]) >= 0);
                }
                if (empty) ear = i;
            }
            if (ear == m) ear = 0; // self-crossing outline: cut it anyway
            const std::array<Vec3, 3> triangle = {rest[(ear + m - 1) % m], rest[ear],
                                                  rest[(ear + 1) % m]};
            keep(triangle);
            // The ear's corner is removed and the loop goes on. The last three corners are kept as
            // the final triangle, so an L-shaped hexagon gives four triangles.
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(ear));
        }
        keep(rest);
    }

    ToEye eye_;
    SceneParts parts_;
    Scene& scene_;
    double angleTolerance_ = 0;
    std::vector<Vec3> scratch_; // a plane face's corners
};

} // namespace

bool buildScene(const Cgm_model& model, const Cgm_eyeinfo& eye, SceneParts parts, Scene& scene) {
    Cgm_coordsystem toEye;
    // The eye's system is inverted to get the model-to-eye map. A system that cannot be inverted
    // builds nothing and returns false.
    if (gm_cs_inverse(eye.cs, toEye) != GM_OK) return false;
    std::vector<bool> taken(model.nodes.size());
    SceneSize room;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Cgm_node& node = model.nodes[i];
        const bool solid = node.nodetype == GMNODE_BOX || node.nodetype == GMNODE_CDUCT;
        // With solidsOnly set, only boxes and ducts are taken, and in every case only nodes whose
        // numbers are all finite. The same choice decides both the room counted and the nodes
        // built.
        taken[i] = (solid || !parts.solidsOnly) && finiteNode(node);
        if (!taken[i]) continue;
        const SceneSize size = sizeOf(node);
        room = {room.faces + size.faces, room.corners + size.corners, room.edges + size.edges};
    }
    // Room taken once: the scene's vectors are its largest part.
    if (parts.faces) {
        // Room is reserved only for the parts asked for, using the per-node upper bounds summed
        // above.
        scene.faces.reserve(room.faces);
        scene.corners.reserve(room.corners);
    }
    if (parts.edges) scene.edges.reserve(room.edges);
    SceneBuilder builder(toEye, parts, scene);
    for (size_t i = 0; i < model.nodes.size(); ++i)
        if (taken[i]) builder.add(model.nodes[i], static_cast<int>(i));
    // Duplicates are dropped only after every node has been added, so they are found across nodes
    // as well.
    dropDuplicates(scene);
    return true;
}

} // namespace velkora::hidden
