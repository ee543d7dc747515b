// Joining the pieces of edge pictures into polylines: far from the origin as
// near it, with the ends filed so that each search looks at few of them,
// and with edges given more than once painted once.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/HiddenLineEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

Cgm_point at(double x, double y) {
    return Cgm_point{{x, y, 0}};
}

// The pieces of the unit squares of a grid of `side` by `side` squares,
// with its lower left corner at (origin, origin) and squares `size` wide.
std::vector<Cgm_edge> gridOfSquares(int side, double origin, double size) {
    std::vector<Cgm_edge> edges;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const double x0 = origin + i * size, y0 = origin + j * size;
            const double x1 = origin + (i + 1) * size, y1 = origin + (j + 1) * size;
            edges.push_back({at(x0, y0), at(x1, y0)});
            edges.push_back({at(x1, y0), at(x1, y1)});
            edges.push_back({at(x1, y1), at(x0, y1)});
            edges.push_back({at(x0, y1), at(x0, y0)});
        }
    return edges;
}

// A square's four pieces, given out of order and two of them reversed,
// become one closed polyline wherever it lies: cell numbers of the ends
// neither overflow (the sanitizers stop the program where they would) nor
// all fall together.
TEST(HiddenLineJoin, SquaresCloseAtAnyDistanceFromTheOrigin) {
    const double max = std::numeric_limits<double>::max();
    for (double origin : {0.0, -3.5, 1e6, 4.6e13, -1e18, 1e200, max / 4, -max / 4}) {
        SCOPED_TRACE(origin);
        const double size = std::max(1.0, std::fabs(origin) * 1e-6);
        const std::vector<Cgm_edge> square = gridOfSquares(1, origin, size);
        Cgm_edgepic picture;
        picture.edges = {square[2], square[0], square[3], square[1]};
        std::swap(picture.edges[0].p1, picture.edges[0].p2);
        std::swap(picture.edges[3].p1, picture.edges[3].p2);
        Cgm_model poly;
        ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
        ASSERT_EQ(poly.nodes.size(), 5u);
        EXPECT_EQ(poly.nodes[0].nodetype, GMNODE_MOVETO);
        EXPECT_EQ(gm_distance(poly.nodes[0].points[0], poly.nodes[4].points[0]), 0.0);
        for (size_t i = 1; i < 5; ++i) {
            EXPECT_EQ(poly.nodes[i].nodetype, GMNODE_LINETO);
            EXPECT_NEAR(gm_distance(poly.nodes[i - 1].points[0], poly.nodes[i].points[0]), size,
                        size * 1e-9);
        }
    }
}

// Ends that are not finite numbers are filed without harm and joined to
// nothing: three pieces, three polylines.
TEST(HiddenLineJoin, EndsThatAreNotNumbersJoinNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    Cgm_edgepic picture;
    picture.edges = {
        {at(0, 0), at(inf, 1)}, {at(inf, 1), at(std::nan(""), 2)}, {at(0, 0), at(1, 0)}};
    Cgm_model poly;
    ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
    size_t moves = 0;
    for (const Cgm_node& n : poly.nodes)
        moves += n.nodetype == GMNODE_MOVETO;
    EXPECT_EQ(moves, 3u);
}

// A grid of 4,096 squares: walking from every piece to one that goes on
// where it ends looks at a bounded number of ends per piece, near the
// origin and far from it.
TEST(HiddenLineJoin, SearchesLookAtFewEndsAtAnyDistanceFromTheOrigin) {
    for (double origin : {0.0, 4.6e13, 1e100}) {
        SCOPED_TRACE(origin);
        const double size = std::max(1.0, origin * 1e-12);
        const std::vector<Cgm_edge> edges = gridOfSquares(64, origin, size);
        double tolerances[3];
        gm_tolerances_get(tolerances);
        velkora::hidden::EndIndex ends(edges, 5 * tolerances[0]);
        std::vector<bool> used(edges.size(), false);
        size_t joined = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            used[i] = true;
            size_t found = 0;
            int end = 0;
            if (!ends.next(edges[i].p2, edges[i], used, found, end)) continue;
            ++joined;
            EXPECT_EQ(gm_distance(end == 0 ? edges[found].p1 : edges[found].p2, edges[i].p2), 0);
        }
        EXPECT_GT(joined, edges.size() / 2);
        EXPECT_LT(ends.looked(), 40 * edges.size());
    }
}

// A zigzag whose pieces meet in pairs of ends less than the tolerance
// apart, one on each side of the borders of the index's cells (five point
// tolerances in all, ten wide) along one, two or three axes: the ends are
// found in the cells next to theirs and the zigzag is one polyline.
TEST(HiddenLineJoin, EndsInNeighbouringCellsJoin) {
    constexpr int kPieces = 200;
    constexpr double kStep = 3e-5, kJitter = 1.4e-6;
    for (int axes = 1; axes <= 3; ++axes) {
        SCOPED_TRACE(axes);
        const auto corner = [&](int k, double side) {
            Cgm_point p{{k * kStep, (k % 2) * kStep, ((k / 2) % 2) * kStep}};
            for (int a = 0; a < axes; ++a)
                p.xyz[a] += (a % 2 == 0 ? side : -side) * kJitter;
            return p;
        };
        Cgm_edgepic picture;
        for (int k = 0; k < kPieces; ++k)
            picture.edges.push_back({corner(k, 1), corner(k + 1, -1)});
        Cgm_model poly;
        ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
        EXPECT_EQ(poly.nodes.size(), kPieces + 1u);
        EXPECT_EQ(std::count_if(poly.nodes.begin(), poly.nodes.end(),
                                [](const Cgm_node& n) { return n.nodetype == GMNODE_MOVETO; }),
                  1);
    }
}

// Faces given many times over (a quad drawn 2,000 times) hide and are
// painted as one: four pieces, one closed polyline.
TEST(HiddenLineJoin, FacesGivenManyTimesArePaintedOnce) {
    Cgm_model model;
    Cgm_node quad;
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 3, 0}, d[3] = {0, 3, 0};
    ASSERT_EQ(gm_pface_4(&quad, a, b, c, d), GM_OK);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(gm_model_append_node(&model, &quad), GM_OK);
    Cgm_eyeinfo eye;
    const double dir[3] = {1, 2, -3}, up[3] = {0, 0, 1};
    gm_eyeinfo_init(&eye, dir, up);
    Cgm_edgepic picture;
    ASSERT_EQ(gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN), GM_OK);
    ASSERT_EQ(picture.edges.size(), 4u);
    for (const Cgm_edge& e : picture.edges)
        EXPECT_EQ(e.linetype, GM_LTYPE_NORMAL);
    Cgm_model poly;
    ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
    EXPECT_EQ(poly.nodes.size(), 5u);
}

} // namespace
