#include "FlowFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velkora::test;

namespace {

KeyedThrowPoint keyed(const char* key, float flow, float length) {
    KeyedThrowPoint row{};
    std::memset(row.key, ' ', FLOW_KEY_CHARS);
    std::memcpy(row.key, key, std::strlen(key));
    row.flow = flow;
    row.length = length;
    return row;
}

void setKeyedPoints(PFlowData& data, std::initializer_list<KeyedThrowPoint> rows) {
    std::copy(rows.begin(), rows.end(), data.l2_keyed_points);
    data.l2_keyed_count = static_cast<int16_t>(rows.size());
}

TEST(ThrowFactors, PowerLawOrItsFailure) {
    struct Case {
        qvl02pointstype points[2];
        int count, result;
        float exponent, factor;
    };
    const Case cases[] = {
        {{{100, 5}, {0, 0}}, 1, 0, 1, 0.05f},
        {{{100, 5}, {400, 10}}, 2, 0, 0.5f, 0.5f},
        {{{0, 5}, {400, 10}}, 2, FLOW_NO_THROW_CURVE, 0, 0},
        {{{100, 5}, {0, 10}}, 2, FLOW_NO_THROW_CURVE, 0, 0},
        {{{100, 5}, {100, 10}}, 2, FLOW_NO_THROW_CURVE, 0, 0}, // equal flows
        {{{100, 0}, {400, 10}}, 2, FLOW_NO_THROW_CURVE, 0, 0}, // no length
        {{{100, 5}, {400, -1}}, 2, FLOW_NO_THROW_CURVE, 0, 0},
        {{{100, -5}, {0, 0}}, 1, FLOW_NO_THROW_CURVE, 0, 0},
        {{{100, 5}, {400, 10}}, 0, FLOW_NO_THROW_CURVE, 0, 0},
    };
    for (const auto& c : cases) {
        float exponent = -1;
        float factor = -1;
        EXPECT_EQ(PFlowData::L2Factors(c.points, c.count, exponent, factor), c.result)
            << c.points[0].flow << " " << c.points[1].flow;
        EXPECT_NEAR(exponent, c.exponent, 1e-6);
        EXPECT_NEAR(factor, c.factor, 1e-6);
    }
}

TEST(Throw, FromThrowPoints) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    data.l2_points[0] = {100, 5};
    data.l2_count = 1;
    EXPECT_FLOAT_EQ(data.L2Isothermal(150, nullptr), 7.5f);
    data.l2_points[1] = {400, 10};
    data.l2_count = 2;
    EXPECT_FLOAT_EQ(data.L2Isothermal(225, ""), 7.5f);
    data.l2_points[1] = {100, 10};
    EXPECT_EQ(data.L2Isothermal(225, ""), 0);
    EXPECT_EQ(PFlowData().L2Isothermal(225, ""), 0);

    data.l2_points[1] = {400, 10};
    setParameter(data, 0, "SIZE", {paramRow("1", 0, 0, 0, 1.2f)});
    data.ParamSetvalue("SIZE", "1");
    EXPECT_FLOAT_EQ(data.L2Isothermal(225, ""), 9);
}

TEST(ThrowCurve, NumericKeysInterpolateBetweenCurves) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    // Two curves of a swirl diffuser, blade angle 0 and 40 degrees.
    setKeyedPoints(
        data, {keyed("0", 100, 4), keyed("0", 400, 8), keyed("40", 100, 2), keyed("40", 400, 4)});
    qvl02pointstype points[2];
    ASSERT_EQ(data.L2FindCurve(points, "0"), 2);
    EXPECT_FLOAT_EQ(points[1].length, 8);
    ASSERT_EQ(data.L2FindCurve(points, "40"), 2);
    EXPECT_FLOAT_EQ(points[0].length, 2);
    ASSERT_EQ(data.L2FindCurve(points, "20"), 2);
    EXPECT_FLOAT_EQ(points[0].flow, 100);
    EXPECT_FLOAT_EQ(points[0].length, 3);
    EXPECT_FLOAT_EQ(points[1].length, 6);
    EXPECT_NEAR(data.L2Isothermal(200, "20"), 3 * std::sqrt(2.0f), 1e-5);
    ASSERT_EQ(data.L2FindCurve(points, "90"), 2); // above the last curve: the last
    EXPECT_FLOAT_EQ(points[0].length, 2);
    EXPECT_EQ(data.L2FindCurve(points, "-5"), FLOW_NO_THROW_CURVE); // not numeric, no match
    ASSERT_EQ(data.L2FindCurve(points, ""), 2);                     // empty key: the first rows
    EXPECT_FLOAT_EQ(points[1].length, 8);

    // Curves of one row each interpolate the scaled upper length.
    setKeyedPoints(data, {keyed("0", 100, 4), keyed("40", 200, 4)});
    ASSERT_EQ(data.L2FindCurve(points, "20"), 1);
    EXPECT_FLOAT_EQ(points[0].flow, 100);
    EXPECT_FLOAT_EQ(points[0].length, 4 + (2 - 4) * 0.5f);
    EXPECT_EQ(data.L2FindCurve(points, "-1"), FLOW_NO_THROW_CURVE);
    data.l2_keyed_count = 0;
    EXPECT_EQ(data.L2FindCurve(points, "0"), FLOW_NO_THROW_CURVE);
}

TEST(ThrowCurve, TextKeysMatchTheirRows) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    setKeyedPoints(data, {keyed("H", 100, 4), keyed("H", 400, 8), keyed("\"V\"", 100, 2),
                          keyed("V", 200, 3), keyed("V", 400, 5)});
    qvl02pointstype points[2];
    ASSERT_EQ(data.L2FindCurve(points, "v"), 2);
    EXPECT_FLOAT_EQ(points[0].length, 2);
    EXPECT_FLOAT_EQ(points[1].length, 5); // the last further match
    EXPECT_EQ(data.L2FindCurve(points, "X"), FLOW_NO_THROW_CURVE);
    EXPECT_FLOAT_EQ(data.L2Isothermal(400, "H"), 8);
}

} // namespace
