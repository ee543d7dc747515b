// Ellipses and arcs broken into points, against the exact curve.
#include "PDraw/Curves.h"
#include "PDraw/RecordingFixture.h"
#include "support/LogCapture.h"
#include "velkora/NullValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using velkora::draw::EllipseAngle;
using velkora::test::LogCapture;

constexpr double kPi = 3.14159265358979323846;

TEST(Curves, EllipseAngleTurnsPolarIntoParameterAngles) {
    struct Case {
        double radx, rady, angle, parameter;
    };
    const Case cases[] = {
        {10, 5, 0, 0},
        {10, 5, 90, 90},
        {10, 10, 45, 45},
        {10, 10, 200, 200},
        {10, 5, 180, 180},
        {10, 5, -90, 270},
        {10, 5, 360, 0},
        {10, 5, 720, 0},
        // tan(p) = (radx / rady) tan(angle)
        {10, 5, 45, std::atan(2.0) * 180 / kPi},
        {10, 5, 135, 180 - std::atan(2.0) * 180 / kPi},
        {10, 5, 225, 180 + std::atan(2.0) * 180 / kPi},
        {10, 5, 315, 360 - std::atan(2.0) * 180 / kPi},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EllipseAngle(c.radx, c.rady, c.angle), c.parameter, 1e-9)
            << c.radx << " " << c.rady << " " << c.angle;
    LogCapture log;
    EXPECT_EQ(EllipseAngle(0.00001, 5, 10), NULLDOUBLE);
    EXPECT_TRUE(log.contains("EllipseAngle radx < 0.0001 || rady < 0.001"));
}

TEST(Curves, ArcPointsLieOnTheCurveWithinTheStatedChordError) {
    // Every point lies on the ellipse (relative error below 1e-12) and the
    // ends lie on the rays of the angles given. Whole ellipses take steps of
    // 18 degrees, arcs steps of at most twice 360/19 degrees (an arc gets a
    // point for every 360/19 degrees it spans, at least its two ends), so
    // the curve strays from its chords by at most 1.3 % of the larger
    // radius for whole ellipses and 5.5 % for arcs.
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> radius(0.01, 5000), angle(-720, 720);
    const double centre[3] = {3, -4, 7};
    const double kStep = 2 * kPi / 19;
    const double fullBound = 0.013, arcBound = 0.055;
    for (int trial = 0; trial < 2000; ++trial) {
        const double rx = radius(rng), ry = radius(rng);
        const double a = angle(rng), b = trial % 10 == 0 ? a : angle(rng);
        int n = 0;
        DR_POINTLIST points = draw.ellipseArcPoints(centre, rx, ry, &n, a, b);
        ASSERT_NE(points, nullptr);
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 20);
        for (int k = 0; k < n; ++k) {
            const double u = (points[k][0] - centre[0]) / rx, v = (points[k][1] - centre[1]) / ry;
            ASSERT_TRUE(std::isfinite(u) && std::isfinite(v));
            EXPECT_NEAR(u * u + v * v, 1, 1e-12);
            EXPECT_EQ(points[k][2], 7);
        }
        const velkora::draw::ArcRange range = velkora::draw::arcRange(rx, ry, a, b);
        if (!range.full) {
            for (const auto& [k, polar] : {std::pair{0, a}, std::pair{n - 1, b}}) {
                const double dx = points[k][0] - centre[0], dy = points[k][1] - centre[1];
                const double off =
                    std::fabs(std::sin(polar * kPi / 180) * dx - std::cos(polar * kPi / 180) * dy);
                EXPECT_LT(off, 1e-9 * std::max(rx, ry)) << a << " " << b;
            }
        }
        // The curve halfway between neighbours, against their chord.
        const int segments = range.full ? n : n - 1;
        for (int k = 0; k < segments; ++k) {
            const double t0 = velkora::draw::arcParameter(range, k, n) * kPi / 180;
            const double t1 = range.full ? t0 + 2 * kPi / n
                                         : velkora::draw::arcParameter(range, k + 1, n) * kPi / 180;
            EXPECT_LE(t1 - t0, (range.full ? 1 : 2) * kStep * (1 + 1e-12));
            const double tm = (t0 + t1) / 2;
            const double mx = centre[0] + rx * std::cos(tm), my = centre[1] + ry * std::sin(tm);
            const double* p = points[k];
            const double* q = points[(k + 1) % n];
            const double cx = q[0] - p[0], cy = q[1] - p[1];
            const double dist = std::fabs(cx * (my - p[1]) - cy * (mx - p[0])) / std::hypot(cx, cy);
            EXPECT_LE(dist, (1 - std::cos((t1 - t0) / 2)) * std::max(rx, ry) * (1 + 1e-9));
            EXPECT_LE(dist, (range.full ? fullBound : arcBound) * std::max(rx, ry));
        }
    }
}

TEST(Curves, WholeEllipsesAndArcsThroughZero) {
    velkora::test::Recording r;
    const double centre[3] = {0, 0, 0};
    // 0 to 360 is the whole ellipse: 20 points and the first again.
    r.draw.DrawEllipse(centre, 10, 10, 0, 360);
    const std::string whole = r.journal();
    EXPECT_EQ(std::count(whole.begin(), whole.end(), ' ') + 1, 21);
    EXPECT_EQ(whole.rfind("120,50)"), whole.size() - 8);
    // 350 to 10 runs through 0, not the long way round.
    int n = 0;
    DR_POINTLIST points = r.draw.ellipseArcPoints(centre, 10, 10, &n, 350, 10);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(points[0][1], 10 * std::sin(-10 * kPi / 180), 1e-12);
    EXPECT_NEAR(points[1][1], 10 * std::sin(10 * kPi / 180), 1e-12);
    // A short arc keeps both its ends.
    points = r.draw.ellipseArcPoints(centre, 10, 10, &n, 0, 5);
    EXPECT_EQ(n, 2);
    // Radii below the limits give the whole ellipse of points at the
    // centre, never points that are no numbers.
    LogCapture log;
    points = r.draw.ellipseArcPoints(centre, 0, 0, &n, 10, 80);
    ASSERT_NE(points, nullptr);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(points[k][0], 0);
    EXPECT_EQ(r.draw.ellipseArcPoints(nullptr, 1, 1, &n, 0, 1), nullptr);
}

} // namespace
