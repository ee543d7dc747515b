// Thinning of polylines: every point left out lies within the tolerance of
// the line drawn past it, corners stay, and points that are not numbers are
// kept.
#include "ServiceLib/PolylineThinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using velkora::geometry::keptPoints;

Cgm_point point2(double x, double y) {
    return Cgm_point{{x, y, 0}};
}

// The distance of p from the segment a-b, worked out in long double.
double offSegment(const Cgm_point& p, const Cgm_point& a, const Cgm_point& b) {
    long double ab[3], ap[3], along = 0, length2 = 0;
    for (int i = 0; i < 3; ++i) {
        ab[i] = static_cast<long double>(b.xyz[i]) - a.xyz[i];
        ap[i] = static_cast<long double>(p.xyz[i]) - a.xyz[i];
        along += ab[i] * ap[i];
        length2 += ab[i] * ab[i];
    }
    const long double t = length2 > 0 ? std::clamp(along / length2, 0.0L, 1.0L) : 0.0L;
    long double off2 = 0;
    for (int i = 0; i < 3; ++i)
        off2 += (ap[i] - ab[i] * t) * (ap[i] - ab[i] * t);
    return static_cast<double>(std::sqrt(off2));
}

// The farthest that a point left out lies from the segment between the
// kept points around it; fails the test when the kept indices do not start
// at the first point, end at the last and rise.
double farthestLeftOut(const std::vector<Cgm_point>& points, const std::vector<size_t>& kept) {
    EXPECT_FALSE(kept.empty());
    if (kept.empty()) return 0;
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), points.size() - 1);
    double farthest = 0;
    for (size_t k = 1; k < kept.size(); ++k) {
        EXPECT_LT(kept[k - 1], kept[k]);
        for (size_t i = kept[k - 1] + 1; i < kept[k]; ++i)
            farthest =
                std::max(farthest, offSegment(points[i], points[kept[k - 1]], points[kept[k]]));
    }
    return farthest;
}

// A staircase as joined hidden-line pieces of a floor of unit squares come:
// one step up, then steps of one right and two down, each riser in two
// pieces, and a last step right. Its corners all lie about as far from the
// line between its ends, and they all stay; the points halfway down the
// risers go.
TEST(PolylineThinning, StaircasesKeepEveryCornerAndNothingElse) {
    for (int steps : {1, 2, 7, 1000}) {
        SCOPED_TRACE(steps);
        std::vector<Cgm_point> points = {point2(0, 2 * steps), point2(0, 2 * steps + 1)};
        std::vector<size_t> corners = {0, 1};
        double x = 0, y = 2 * steps + 1;
        for (int k = 0; k < steps; ++k) {
            points.push_back(point2(++x, y));
            corners.push_back(points.size() - 1);
            points.push_back(point2(x, --y));
            points.push_back(point2(x, --y));
            corners.push_back(points.size() - 1);
        }
        points.push_back(point2(x + 1, y));
        corners.push_back(points.size() - 1);
        const std::vector<size_t> kept = keptPoints(points, 5e-6);
        EXPECT_EQ(kept, corners);
        EXPECT_EQ(farthestLeftOut(points, kept), 0.0);
    }
}

// Polylines of many points bent less than the tolerance and more, in the
// plane and in space: what is left out lies within the tolerance, and few
// more points stay than the fewest segments within it need (36 for the half
// circle).
TEST(PolylineThinning, PointsLeftOutLieWithinTheTolerance) {
    constexpr int kPoints = 20001;
    constexpr double kTolerance = 1e-3;
    struct Case {
        std::string name;
        Cgm_point (*at)(double t); // t from 0 to 1
        size_t atMost;             // points kept
    };
    const Case cases[] = {
        {"a line with a zigzag below the tolerance",
         [](double t) { return point2(t, std::fmod(t * 1e5, 2) < 1 ? 0.0 : 0.9e-3); }, 2},
        {"a half circle",
         [](double t) {
             return point2(std::cos(std::numbers::pi * t), std::sin(std::numbers::pi * t));
         },
         48},
        {"a spiral that closes in",
         [](double t) {
             const double r = 1 - 0.9 * t, a = 12 * std::numbers::pi * t;
             return point2(r * std::cos(a), r * std::sin(a));
         },
         400},
        {"a helix",
         [](double t) {
             const double a = 8 * std::numbers::pi * t;
             return Cgm_point{{std::cos(a), std::sin(a), t}};
         },
         370},
        {"a wave of many periods",
         [](double t) { return point2(t, 0.01 * std::sin(400 * std::numbers::pi * t)); }, 520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cgm_point> points;
        for (int i = 0; i < kPoints; ++i)
            points.push_back(c.at(static_cast<double>(i) / (kPoints - 1)));
        const std::vector<size_t> kept = keptPoints(points, kTolerance);
        EXPECT_LE(farthestLeftOut(points, kept), kTolerance);
        EXPECT_LE(kept.size(), c.atMost);
    }
}

// Short polylines, the tolerance zero, and points that are not numbers:
// those are kept with the points next to them, and the rest of the line is
// thinned as before.
TEST(PolylineThinning, EdgeCasesKeepWhatTheyMust) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(keptPoints({}, 1).empty());
    const std::vector<Cgm_point> one = {point2(1, 1)};
    EXPECT_EQ(keptPoints(one, 1), std::vector<size_t>{0});
    const std::vector<Cgm_point> same = {point2(1, 1), point2(1, 1), point2(1, 1)};
    EXPECT_EQ(keptPoints(same, 0), (std::vector<size_t>{0, 2}));
    // A closed square with a point in line on its first side.
    const std::vector<Cgm_point> square = {point2(0, 0), point2(1, 0), point2(2, 0),
                                           point2(2, 2), point2(0, 2), point2(0, 0)};
    EXPECT_EQ(keptPoints(square, 5e-6), (std::vector<size_t>{0, 2, 3, 4, 5}));
    for (double bad : {nan, inf}) {
        SCOPED_TRACE(bad);
        const std::vector<Cgm_point> line = {point2(0, 0),   point2(1, 0), point2(2, 0),
                                             point2(bad, 0), point2(4, 0), point2(5, 0),
                                             point2(6, 0)};
        EXPECT_EQ(keptPoints(line, 0.1), (std::vector<size_t>{0, 2, 3, 4, 6}));
    }
}

} // namespace
