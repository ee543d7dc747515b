#include "velkora/PGW_Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<gwpoint2Dtype> smooth(const std::vector<gwpoint2Dtype>& points, bool xLog, bool yLog,
                                  int level) {
    std::unique_ptr<PGW_Curve> curve(
        PGW_Curve::Create(static_cast<int>(points.size()), points.data(), xLog, yLog, level));
    std::vector<gwpoint2Dtype> out;
    gwpoint2Dtype p{};
    for (int more = curve->First(&p.x, &p.y); more; more = curve->Next(&p.x, &p.y))
        out.push_back(p);
    return out;
}

} // namespace

TEST(CurveTest, PointsPerIntervalFollowTheLevel) {
    const std::vector<gwpoint2Dtype> line = {{0, 0}, {1, 2}, {3, 6}};
    struct Case {
        int level;
        size_t perInterval; // m - 1
    };
    for (const Case& c :
         {Case{-3, 2}, Case{0, 2}, Case{1, 2}, Case{2, 4}, Case{4, 16}, Case{6, 64}, Case{9, 64}}) {
        const auto points = smooth(line, false, false, c.level);
        ASSERT_EQ(points.size(), 1 + 2 * c.perInterval) << c.level;
        for (const auto& p : points)
            EXPECT_NEAR(p.y, 2 * p.x, 1e-5) << c.level; // collinear stays on the line
        EXPECT_EQ(points.back().x, 3);
        EXPECT_EQ(points.back().y, 6);
    }
}

TEST(CurveTest, SinglePointAndRefusedInput) {
    const std::vector<gwpoint2Dtype> one = {{4, 5}};
    const auto points = smooth(one, true, true, 3);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 4);
    EXPECT_EQ(PGW_Curve::Create(0, one.data(), false, false, 3), nullptr);
    EXPECT_EQ(PGW_Curve::Create(2, nullptr, false, false, 3), nullptr);
}

TEST(CurveTest, LogLogStraightLineStaysOnYEqualsX) {
    const auto points = smooth({{10, 10}, {100, 100}, {1000, 1000}}, true, true, 4);
    ASSERT_EQ(points.size(), 33u);
    for (const auto& p : points)
        EXPECT_NEAR(p.y / p.x, 1.0f, 1e-4) << p.x;
    EXPECT_GT(points[8].x, 25); // spaced evenly in the log space: 10^1.5 is near 31.6
    EXPECT_LT(points[8].x, 40);
}

TEST(CurveTest, APeakBulgesAboveItsChordsAndStaysSymmetric) {
    const auto points = smooth({{0, 0}, {1, 1}, {2, 0}}, false, false, 3);
    ASSERT_EQ(points.size(), 17u);
    for (size_t i = 1; i < 8; ++i) {
        EXPECT_GT(points[i].y, points[i].x) << i;
        EXPECT_LE(points[i].y, 1.0f + 1e-6f);
        const auto& mirror = points[16 - i];
        EXPECT_NEAR(mirror.x, 2 - points[i].x, 1e-5);
        EXPECT_NEAR(mirror.y, points[i].y, 1e-5);
    }
}

TEST(CurveTest, CoincidentPointsGiveNoNaN) {
    const std::vector<std::vector<gwpoint2Dtype>> inputs = {{{0, 0}, {0, 0}, {1, 1}},
                                                            {{5, 5}, {5, 5}, {6, 7}},
                                                            {{1, 2}, {3, 4}, {3, 4}},
                                                            {{2, 2}, {2, 2}}};
    for (const auto& input : inputs)
        for (bool log : {false, true})
            for (const auto& p : smooth(input, log, log, 5)) {
                EXPECT_TRUE(std::isfinite(p.x)) << input[0].x;
                EXPECT_TRUE(std::isfinite(p.y)) << input[0].x;
            }
}

TEST(CurveTest, LogFlagIgnoredForAnAxisWithNonPositiveValues) {
    const auto points = smooth({{0, 1}, {1, 10}, {2, 100}}, true, true, 2);
    for (const auto& p : points) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 2);
    }
    // y stays logarithmic: y = 10^x is a straight line there.
    for (const auto& p : points)
        EXPECT_NEAR(std::log10(p.y), p.x, 1e-4);
}
