#pragma once
// The faces that hide things from an eye, filed in a screen grid nearest
// first, and the search for the stretches of a segment they hide.
#include "ServiceLib/HiddenLineGrid.h"
#include "ServiceLib/HiddenLineScene.h"

#include <utility>
#include <vector>

namespace velkora::hidden {

// Stretches of a segment as parameters from 0 (its start) to 1 (its end),
// in order and apart.
using Intervals = std::vector<std::pair<double, double>>;

class Occluders {
public:
    // Tolerances of one search, when they differ from the ones the faces
    // were filed with.
    struct Settings {
        double pointTolerance = 0;
        double minimumPiece = 0;
    };

    Occluders(double pointTolerance, double angleTolerance, double minimumPiece);

    // Room for as many faces and their sides as add() may keep.
    void reserve(size_t faces, size_t sides);
    // Faces of solids turned away from the viewer and faces seen edge-on
    // hide nothing and are left out.
    void add(const SceneFace& face, std::span<const Vec3> corners);
    // Files the faces; needed before hide().
    void index();
    bool indexed() const { return indexed_; }

    // The stretches of the segment a-b that faces lie in front of, except
    // faces of `ownFace`: the node of a plane face whose edge this is (a
    // plane face never hides its edges, even when it is not quite plane), or
    // of a solid with a face turned to the viewer that the edge lies on.
    // Stretches closer than the minimum piece are joined, and shorter ones
    // dropped.
    void hide(const Vec3& a, const Vec3& b, int ownFace, Intervals& hidden,
              const Settings* settings = nullptr) const;

private:
    // A face's plane and sides; its screen box, nearest depth and node are
    // kept apart (screens_), as most faces a search meets go on those.
    struct Face {
        Vec3 normal;
        double offset = 0;
        uint32_t firstSide = 0; // into sides_
        uint32_t sideCount = 0;
    };
    // A side of a face on the screen: n · p >= c inside, n a unit vector.
    struct Side {
        double nx = 0;
        double ny = 0;
        double c = 0;
    };

    // A face's box on the screen, its largest z and its node: all that most
    // faces a search meets are turned away on.
    struct Screen {
        Box2 box;
        double zMax = 0;
        int node = -1;
    };

    bool clip(const Face& face, const Vec3& a, const Vec3& b, double tolerance, double& from,
              double& to) const;

    double pointTolerance_;
    double angleTolerance_;
    double minimumPiece_;
    std::vector<Face> faces_;
    std::vector<Screen> screens_;
    std::vector<Side> sides_;
    ScreenGrid grid_;
    bool indexed_ = false;
    // Scratch of hide(): the faces to look at, and a mark on those looked at.
    mutable std::vector<uint32_t> candidates_;
    mutable std::vector<uint32_t> marks_;
    mutable uint32_t mark_ = 0;
};

// Joins stretches closer than `gap`, drops shorter ones and stretches the
// first and last to the ends when they come that close.
void tidyIntervals(Intervals& intervals, double gap);

} // namespace velkora::hidden
