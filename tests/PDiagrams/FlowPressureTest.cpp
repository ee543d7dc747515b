#include "FlowFixtures.h"
#include "velkora/FlowOperatingPoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velkora::test;

namespace {

TEST(FlowFormulas, DynamicPressureAndDuctArea) {
    EXPECT_FLOAT_EQ(PFlowData::PDyn(5, 0, 1), 15);       // 0.6 v^2, velocity-based
    EXPECT_FLOAT_EQ(PFlowData::PDyn(100, 0.01f, 0), 60); // 100 l/s through 0.01 m^2: 10 m/s
    EXPECT_EQ(PFlowData::PDyn(100, 1e-9f, 0), 0);
    EXPECT_FLOAT_EQ(PFlowData::DuctAreaM2(200, 0), 0.031415928f);
    EXPECT_FLOAT_EQ(PFlowData::DuctAreaM2(600, 300), 0.18f);
}

TEST(FlowFormulas, Interpolation) {
    struct Case {
        float x1, x2, x, y1, y2, expected;
    };
    const Case linLog[] = {
        {1, 3, 2, 10, 1000, 100}, {10, 1000, 100, 20, 40, 20 * std::pow(2.0f, 90.0f / 990)},
        {0, 10, 5, 20, 80, 40},   {5, 5, 7, 20, 40, 20}, // equal abscissas: the first value
        {0, 0, 1, 20, 40, 20},                           // also at zero
        {0, 10, 5, 0, 40, 20}, // a zero value has no logarithm: straight line
    };
    for (const auto& c : linLog)
        EXPECT_NEAR(PFlowData::LinLogInterp(c.x1, c.x2, c.x, c.y1, c.y2), c.expected,
                    1e-5 * c.expected)
            << c.x1 << " " << c.x2 << " " << c.y1;
    const Case logLin[] = {
        {1, 3, 2, 10, 1000, 10 + 990 * std::log10(2.0f) / std::log10(3.0f)},
        {10, 1000, 100, 20, 40, 30},
        {5, 5, 7, 20, 40, 20},
        {0, 10, 5, 20, 40, 20}, // no logarithm of x1: the first value
        {-1, 10, 5, 20, 40, 20},
        {10, 100, 0, 20, 40, 20},
    };
    for (const auto& c : logLin)
        EXPECT_NEAR(PFlowData::LogLinInterp(c.x1, c.x2, c.x, c.y1, c.y2), c.expected,
                    1e-5 * c.expected)
            << c.x1 << " " << c.x2 << " " << c.x;
}

TEST(FloatingCurve, PowerLawThroughThePoints) {
    PFlowData data = flowRecord(FLOW_FLOATING);
    setFloatingPoints(data, {{100, 50}, {200, 180}});
    const double e = std::log10(180.0 / 50) / std::log10(2.0);
    struct Case {
        float q;
        double dp;
    };
    const Case cases[] = {
        {50, 12.5}, {150, 50 * std::pow(1.5, e)}, {200, 180}, {300, 405}, {100, 50}};
    for (const auto& c : cases)
        EXPECT_NEAR(data.FloatingDp(c.q), c.dp, 1e-4 * c.dp) << c.q;

    setFloatingPoints(data, {{100, 50}, {0, 180}}); // unusable end
    EXPECT_EQ(data.FloatingDp(300), 0);
    EXPECT_EQ(data.FloatingDp(150), 0);
    setFloatingPoints(data, {{100, 50}});
    EXPECT_FLOAT_EQ(data.FloatingDp(100), 50);
}

TEST(PressureRange, ByCurveType) {
    PFlowData k = flowRecord(FLOW_CONST_K);
    k.k_point = {100, 40};
    k.k_point_count = 1;
    float min = -1;
    float max = -1;
    EXPECT_EQ(k.MinMaxDptot(50, min, max), 0);
    EXPECT_FLOAT_EQ(min, 10);
    EXPECT_FLOAT_EQ(max, 10);

    PFlowData damper = flowRecord(FLOW_DAMPER);
    setDamperPoints(damper, {{0, 100, 200}, {90, 100, 20}});
    EXPECT_EQ(damper.MinMaxDptot(50, min, max), 0);
    EXPECT_FLOAT_EQ(min, 5);
    EXPECT_FLOAT_EQ(max, 50);
    EXPECT_FLOAT_EQ(damper.DptotMin(50), 5);
    EXPECT_FLOAT_EQ(damper.DptotMax(50), 50);

    PFlowData range = flowRecord(FLOW_CONST_FLOW, 20, 80, 50, 300);
    EXPECT_EQ(range.MinMaxDptot(30, min, max), 0);
    EXPECT_FLOAT_EQ(min, 50);
    EXPECT_FLOAT_EQ(max, 300);
    float qmin = 0;
    float qmax = 0;
    EXPECT_EQ(range.QminQmax(qmin, qmax), 0);
    EXPECT_FLOAT_EQ(qmin, 20);
    EXPECT_FLOAT_EQ(qmax, 80);

    PFlowData unknown = flowRecord(41);
    EXPECT_EQ(unknown.MinMaxDptot(30, min, max), FLOW_NO_DATA);
    PFlowData empty;
    EXPECT_EQ(empty.MinMaxDptot(30, min, max), FLOW_INVALID);
    EXPECT_EQ(empty.QminQmax(qmin, qmax), FLOW_NO_DATA);
    PFlowData noPoint = flowRecord(FLOW_CONST_K);
    EXPECT_EQ(noPoint.MinMaxDptot(30, min, max), FLOW_INVALID);
    EXPECT_EQ(min, 0);
}

TEST(DamperPosition, InterpolatedBetweenPositions) {
    PFlowData data = flowRecord(FLOW_DAMPER);
    setDamperPoints(data, {{0, 100, 200}, {90, 100, 20}});
    struct Case {
        float q, dp;
        short result;
        float position;
    };
    const Case cases[] = {
        {50, 50, 0, 0},            // exactly the most throttled curve
        {50, 60, 1, 0},            // more than the damper can throttle
        {50, 4, FLOW_INVALID, 90}, // less than the open damper gives
        {50, 5, 0, 90},
        {50, std::sqrt(50.0f * 5), 0, 45}, // log midpoint of the two curves
        {0, 50, FLOW_INVALID, 0},
        {50, 0, FLOW_INVALID, 0},
    };
    for (const auto& c : cases) {
        float position = -1;
        EXPECT_EQ(data.DamperPos(c.q, c.dp, position), c.result) << c.dp;
        EXPECT_NEAR(position, c.position, 1e-3) << c.dp;
    }
    float position = -1;
    EXPECT_EQ(flowRecord(FLOW_CONST_K).DamperPos(50, 50, position), 2);
    setDamperPoints(data, {{0, 100, 200}, {45, 100, 0}, {90, 100, 20}});
    EXPECT_EQ(data.DamperPos(50, 20, position), FLOW_INVALID); // no pressure at 45
}

TEST(DamperPosition, NearestTabulatedPosition) {
    PFlowData data = flowRecord(FLOW_DAMPER);
    setDamperPoints(data, {{0, 100, 400}, {30, 100, 100}, {60, 100, 40}, {90, 100, 10}});
    struct Case {
        float dp;
        short result;
        float position;
    };
    // At q = 50 the curves give 100, 25, 10 and 2.5 Pa.
    const Case cases[] = {{120, 1, 0},    {100, 1, 0},    {30, 0, 30}, {12, 0, 60},
                          {15.8f, 0, 60}, {15.9f, 0, 30}, {4, 0, 90},  {2.5f, FLOW_INVALID, 90}};
    for (const auto& c : cases) {
        float position = -1;
        EXPECT_EQ(data.DamperPosFixed(50, c.dp, position), c.result) << c.dp;
        EXPECT_FLOAT_EQ(position, c.position) << c.dp;
    }
}

TEST(DamperPosition, PressureAtAPositionClampsToTheTable) {
    PFlowData data = flowRecord(FLOW_DAMPER);
    setDamperPoints(data, {{0, 100, 200}, {45, 100, 80}, {90, 100, 20}});
    struct Case {
        float position, dp;
    };
    // At q = 50 the curves give 50, 20 and 5 Pa, interpolated on a log scale.
    const Case cases[] = {{-30, 50}, {0, 50}, {22.5f, std::sqrt(50.0f * 20)}, {45, 20}, {67.5f, 10},
                          {90, 5},   {200, 5}};
    for (const auto& c : cases)
        EXPECT_NEAR(data.DptotDamperPos(50, c.position), c.dp, 1e-4 * c.dp) << c.position;

    setDamperPoints(data, {{90, 100, 20}, {45, 100, 80}, {0, 100, 200}}); // descending order
    EXPECT_NEAR(data.DptotDamperPos(50, 22.5f), std::sqrt(50.0f * 20), 1e-3);
    EXPECT_NEAR(data.DptotDamperPos(50, -5), 50, 1e-3);

    EXPECT_EQ(PFlowData().DptotDamperPos(50, 10), FLOW_NO_DATA);
    PFlowData k = flowRecord(FLOW_CONST_K);
    k.k_point = {100, 40};
    k.k_point_count = 1;
    EXPECT_FLOAT_EQ(k.DptotDamperPos(50, 10), 10);
}

TEST(ParameterPressure, CorrectionAddedAndRemoved) {
    PFlowData data = flowRecord(FLOW_FLOATING);
    setFloatingPoints(data, {{100, 50}, {200, 180}});
    setParameter(data, 0, "SIZE", {paramRow("100", 0.001f), paramRow("200", 0.003f)});
    ASSERT_EQ(data.ParamSetvalue("size", "150"), 0);
    const float correction = 0.002f * 100 * 100; // 20 Pa at 100 l/s
    EXPECT_NEAR(data.FloatingDp(100), 50 + correction, 1e-3);
    // The range adds the correction once, not on top of the curve's own.
    EXPECT_NEAR(data.DptotMin(100), 50 + correction, 1e-3);

    float dp = 70;
    data.ParamRemoveDpCorr(100, dp);
    EXPECT_NEAR(dp, 50, 1e-3);
    dp = 5; // removing 20 Pa from 5 Pa stops at the floor
    data.ParamRemoveDpCorr(100, dp);
    EXPECT_FLOAT_EQ(dp, 1e-5f);

    // The damper position is found on the uncorrected curves.
    PFlowData damper = flowRecord(FLOW_DAMPER);
    setDamperPoints(damper, {{0, 100, 200}, {90, 100, 20}});
    damper.params[0] = data.params[0];
    damper.param_count = 1;
    float position = -1;
    EXPECT_EQ(damper.DamperPos(50, 5 + 0.002f * 2500, position), 0);
    EXPECT_NEAR(position, 90, 1e-3);
}

} // namespace

TEST(OperatingPoint, FlowsOutsideTheMeasuredRangeAreFlagged) {
    const PFlowData data = flowRecord(FLOW_CONST_K, 10, 200);
    const struct {
        float q;
        bool outside;
    } cases[] = {{10, false}, {100, false}, {200, false}, {9.9f, true}, {5000, true}, {0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(FlowOperatingPointAt(data, c.q, 0, nullptr).outside_data, c.outside) << c.q;
    EXPECT_TRUE(FlowOperatingPointAt(PFlowData{}, 100, 0, nullptr).outside_data); // no data
}
