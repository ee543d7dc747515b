#pragma once
// The hidden-line service's working form of a model seen from one eye:
// convex faces and straight edges in eye coordinates (x right, y up, z
// towards the viewer).
#include "ServiceLib/HiddenLine.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace velkora::hidden {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

// A convex plane polygon, its corners kept with those of every other face
// of its scene (Scene::cornersOf). Faces of solids are ordered
// counter-clockwise seen from outside, with the normal pointing out.
struct SceneFace {
    uint32_t firstCorner = 0;
    uint32_t cornerCount = 0;
    Vec3 normal;       // unit
    double offset = 0; // normal · p for every point p of the plane
    int node = -1;
    int16_t pen = 0;
    bool solid = false;
};

struct SceneEdge {
    Vec3 a;
    Vec3 b;
    int16_t pen = 0;
    int16_t linetype = GM_LTYPE_NORMAL;
    int node = -1;
    bool hidden = false;      // between two faces of its solid turned away from the viewer
    bool ofPlaneFace = false; // an edge of a plane face
    // On a face of its solid turned to the viewer: the way from any point of
    // it to the viewer leaves the (convex) solid at once, so none of the
    // solid's faces hides it.
    bool onFrontFace = false;
};

struct Scene {
    std::vector<Vec3> corners; // of the faces, face after face
    std::vector<SceneFace> faces;
    std::vector<SceneEdge> edges;
    std::vector<Cgm_node> texts;

    std::span<const Vec3> cornersOf(const SceneFace& face) const {
        return {corners.data() + face.firstCorner, face.cornerCount};
    }
};

struct SceneParts {
    bool edges = true;
    // Edges between two faces of their solid turned away from the viewer,
    // which nothing can show: wanted only where hidden lines are kept.
    bool backEdges = true;
    bool faces = true;
    bool solidsOnly = false; // plane faces cast no shadow
};

// True when every point, vector and value of the node is a finite number.
bool finiteNode(const Cgm_node& node);

// The model in the coordinates of the eye, nodes that are not finite left
// out and duplicates kept once (dropDuplicates); false when the eye's
// system has no inverse.
bool buildScene(const Cgm_model& model, const Cgm_eyeinfo& eye, SceneParts parts, Scene& scene);

// Keeps one of faces that are the same polygon hiding alike, and one of
// edges with the same ends, pen and line type (the first given of each).
void dropDuplicates(Scene& scene);

// The lines along which faces of different nodes pass through each other,
// in the order of the faces (the first face, then the second).
std::vector<SceneEdge> intersectionEdges(const Scene& scene, double pointTolerance,
                                         double angleTolerance);

} // namespace velkora::hidden
