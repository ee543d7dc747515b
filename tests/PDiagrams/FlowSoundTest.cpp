#include "FlowFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velkora::test;

namespace {

constexpr float A_WEIGHTS[FLOW_BANDS] = {-26.2f, -16.1f, -8.6f, -3.2f, 0.0f, 1.2f, 1.0f, -1.1f};

SoundPoint bands(float flow, float dp, std::initializer_list<uint8_t> levels) {
    SoundPoint p{flow, dp, {}};
    std::copy(levels.begin(), levels.end(), p.lw);
    return p;
}

TEST(SoundPower, RefusesMissingInput) {
    PFlowData data = flowRecord(FLOW_FLOATING);
    setFloatingPoints(data, {{100, 50}, {200, 180}});
    setSoundPoints(data, {flatSound(100, 50, 40), flatSound(200, 180, 50)});
    float lw[FLOW_BANDS];
    std::fill(lw, lw + FLOW_BANDS, 7.0f);
    EXPECT_EQ(data.Lw(0.0005f, 50, lw, nullptr), FLOW_INVALID);
    for (float level : lw)
        EXPECT_EQ(level, 0);
    EXPECT_EQ(PFlowData().Lw(100, 50, lw, nullptr), FLOW_NO_DATA);
    PFlowData one = data;
    one.sound_count = 1;
    EXPECT_EQ(one.Lw(100, 50, lw, nullptr), FLOW_NO_SOUND_VALUE);
    PFlowData unknown = data;
    unknown.curve_type = 41;
    EXPECT_EQ(unknown.Lw(100, 50, lw, nullptr), FLOW_NO_DATA);
}

TEST(SoundPower, FloatingCurveInterpolatesOnLogFlow) {
    PFlowData data = flowRecord(FLOW_FLOATING);
    setFloatingPoints(data, {{100, 50}, {200, 180}});
    setSoundPoints(data, {bands(100, 50, {50, 45, 40, 36, 33, 30, 26, 20}),
                          bands(200, 180, {62, 58, 53, 50, 47, 44, 40, 33})});
    float lw[FLOW_BANDS];
    ASSERT_EQ(data.Lw(141.42136f, 0, lw, nullptr), 0);
    const float means[FLOW_BANDS] = {56, 51.5f, 46.5f, 43, 40, 37, 33, 26.5f};
    for (int band = 0; band < FLOW_BANDS; ++band)
        EXPECT_NEAR(lw[band], means[band], 0.01) << band;
}

TEST(SoundPower, ConstantKInterpolatesOnLogPressure) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    data.k_point = {100, 25};
    data.k_point_count = 1;
    setSoundPoints(data,
                   {flatSound(50, 6.25f, 20), flatSound(100, 25, 32), flatSound(200, 100, 50)});
    float lw[FLOW_BANDS];
    ASSERT_EQ(data.Lw(150, 999, lw, nullptr), 0); // the pressure follows from the k-value
    // 56.25 Pa lies between 25 and 100 Pa at log-fraction log(2.25)/log(4).
    EXPECT_NEAR(lw[3], 32 + 18 * std::log10(2.25) / std::log10(4.0), 1e-3);
    // The nearest points bracket the flow whatever the table order.
    setSoundPoints(data, {flatSound(200, 100, 50), flatSound(25, 1.5625f, 10),
                          flatSound(100, 25, 32), flatSound(50, 6.25f, 20)});
    ASSERT_EQ(data.Lw(150, 0, lw, nullptr), 0);
    EXPECT_NEAR(lw[3], 32 + 18 * std::log10(2.25) / std::log10(4.0), 1e-3);
    ASSERT_EQ(data.Lw(35, 0, lw, nullptr), 0);
    EXPECT_NEAR(lw[3], 10 + 10 * std::log10(35.0 * 35 / 625) / std::log10(4.0), 1e-3);
    ASSERT_EQ(data.Lw(400, 0, lw, nullptr), 0); // beyond the table: the two highest
    EXPECT_NEAR(lw[3], 50 + 18 * std::log10(4.0) / std::log10(4.0), 1e-3);
}

TEST(SoundPower, DamperInterpolatesBetweenPositionCurves) {
    PFlowData data = flowRecord(FLOW_DAMPER);
    setDamperPoints(data, {{0, 100, 200}, {45, 100, 80}, {90, 100, 20}});
    // Three curves: k = 0.02, 0.008 and 0.002, two measured flows each.
    setSoundPoints(data, {flatSound(50, 50, 45), flatSound(150, 450, 70), flatSound(50, 20, 30),
                          flatSound(150, 180, 48), flatSound(50, 5, 20), flatSound(150, 45, 35)});
    float lw[FLOW_BANDS];
    // On the middle curve at 100 l/s (80 Pa): that curve's levels at 80 Pa.
    ASSERT_EQ(data.Lw(100, 80, lw, nullptr), 0);
    EXPECT_NEAR(lw[0], 30 + 18 * std::log10(4.0) / std::log10(9.0), 1e-3);
    // Between the curves the level lies between both curves' levels.
    ASSERT_EQ(data.Lw(100, 40, lw, nullptr), 0);
    EXPECT_GT(lw[0], 20 + 15 * std::log10(8.0) / std::log10(9.0));
    EXPECT_LT(lw[0], 30 + 18 * std::log10(2.0) / std::log10(9.0));
    // A pressure above the most throttled curve is clamped to it.
    float clamped[FLOW_BANDS];
    ASSERT_EQ(data.Lw(100, 5000, clamped, nullptr), 0);
    ASSERT_EQ(data.Lw(100, 200, lw, nullptr), 0);
    EXPECT_FLOAT_EQ(clamped[0], lw[0]);

    setSoundPoints(data, {flatSound(50, 50, 45), flatSound(150, 450, 70)}); // one curve only
    EXPECT_EQ(data.Lw(100, 80, lw, nullptr), FLOW_NO_SOUND_VALUE);
}

TEST(SoundPower, ConstantFlowControllerOutsideItsRange) {
    PFlowData data = flowRecord(FLOW_CONST_FLOW, 50, 150, 50, 500);
    setSoundPoints(data, {flatSound(50, 50, 30), flatSound(50, 500, 45), flatSound(150, 50, 40),
                          flatSound(150, 500, 58)});
    float inside[FLOW_BANDS];
    float outside[FLOW_BANDS];
    ASSERT_EQ(data.Lw(150, 100, inside, nullptr), 0);
    EXPECT_NEAR(inside[0], 40 + 18 * std::log10(2.0), 1e-3);
    ASSERT_EQ(data.Lw(300, 100, outside, nullptr), 0);
    for (int band = 0; band < FLOW_BANDS; ++band)
        EXPECT_NEAR(outside[band] - inside[band], 30 * std::log10(2.0), 1e-3) << band;
    // Twice the highest pressure adds the same again.
    ASSERT_EQ(data.Lw(150, 1000, outside, nullptr), 0);
    EXPECT_NEAR(outside[0], 58 + 30 * std::log10(2.0), 1e-3);
    // Between the two flows the levels follow the log of the flow.
    ASSERT_EQ(data.Lw(std::sqrt(50.0f * 150), 50, outside, nullptr), 0);
    EXPECT_NEAR(outside[0], 35, 1e-3);
    EXPECT_EQ(data.Lw(100, 0, outside, nullptr), FLOW_NO_SOUND_VALUE);
}

TEST(SoundPower, DuctAndParameterCorrections) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    data.k_point = {100, 25};
    data.k_point_count = 1;
    setSoundPoints(data, {flatSound(50, 6.25f, 30), flatSound(200, 100, 30)});
    data.lw_area_coef = 3; // +10 log10(A)
    const ewaductsizetype duct{1, 1000, 100};
    float lw[FLOW_BANDS];
    ASSERT_EQ(data.Lw(100, 0, lw, &duct), 0);
    EXPECT_NEAR(lw[0], 30 - 10, 1e-4);

    setParameter(data, 0, "SIZE", {paramRow("1", 0, 3)});
    data.ParamSetvalue("SIZE", "1");
    ASSERT_EQ(data.Lw(100, 0, lw, &duct), 0);
    EXPECT_NEAR(lw[0], 30 - 10 + 3, 1e-4);
    // Without a duct area both corrections are left out.
    const ewaductsizetype none{0, 0, 0};
    ASSERT_EQ(data.Lw(100, 0, lw, &none), 0);
    EXPECT_NEAR(lw[0], 30, 1e-4);
}

TEST(Attenuation, FixedSinglePointOrDamperPosition) {
    PFlowData data = flowRecord(FLOW_DAMPER);
    setDamperPoints(data, {{0, 100, 200}, {90, 100, 20}});
    data.dlw_points[0] = {0, {20, 18, 16, 14, 12, 10, 8, 6}};
    data.dlw_points[1] = {90, {2, 2, 2, 2, 2, 2, 2, 2}};
    data.dlw_count = 2;
    float dlw[FLOW_BANDS];
    ASSERT_EQ(data.DLw(50, std::sqrt(50.0f * 5), dlw), 0); // position 45
    EXPECT_NEAR(dlw[0], 11, 1e-3);
    EXPECT_NEAR(dlw[7], 4, 1e-3);

    data.dlw_count = 1;
    data.DLw(50, 10, dlw);
    EXPECT_FLOAT_EQ(dlw[1], 18);
    std::memcpy(data.dlw_fixed, "\x05\x05\x05\x05\x05\x05\x05\x05", FLOW_BANDS);
    data.dlw_fixed_count = 1;
    data.DLw(50, 10, dlw);
    EXPECT_FLOAT_EQ(dlw[1], 5);
    EXPECT_EQ(PFlowData().DLw(50, 10, dlw), 0);
    EXPECT_EQ(dlw[1], 0);
}

TEST(RoomLevel, EnergeticSumOfAWeightedBands) {
    PFlowData data;
    const float zero[FLOW_BANDS] = {};
    double energy = 0;
    for (float a : A_WEIGHTS)
        energy += std::pow(10.0, a / 10);
    EXPECT_NEAR(data.LpA(zero), 10 * std::log10(energy) - 4, 1e-4);

    // One dominant band: the sum is that band's A-weighted level.
    const float single[FLOW_BANDS] = {0, 0, 0, 0, 60, 0, 0, 0};
    data.SetRoomDamp(0);
    EXPECT_NEAR(data.LpA(single), 60, 0.01);
    // Two equal A-weighted levels add 3 dB.
    const float pair[FLOW_BANDS] = {0, 0, 0, 0, 50, 48.8f, 0, 0};
    EXPECT_NEAR(data.LpA(pair), 50 + 10 * std::log10(2.0), 0.01);
}

TEST(EndReflection, FittedCurvesAndTheirRanges) {
    EXPECT_EQ(PFlowData::EndRefA(4, 0.05f), 0);
    EXPECT_GT(PFlowData::EndRefA(0, 2.0f), 0);
    EXPECT_EQ(PFlowData::EndRefA(1, 2.0f), 0);
    EXPECT_EQ(PFlowData::EndRefA(0, 0), 0);
    for (int band = 5; band < FLOW_BANDS; ++band)
        EXPECT_EQ(PFlowData::EndRefA(band, 0.01f), 0);
    // Smaller ducts and lower bands reflect more.
    const float areas[] = {0.0177f, 0.0314f, 0.0491f};
    for (int band = 0; band < 4; ++band) {
        EXPECT_GT(PFlowData::EndRefA(band, areas[0]), PFlowData::EndRefA(band, areas[1]));
        EXPECT_GT(PFlowData::EndRefA(band, areas[1]), PFlowData::EndRefA(band, areas[2]));
        EXPECT_GT(PFlowData::EndRefA(band, areas[0]), PFlowData::EndRefA(band + 1, areas[0]));
    }
}

TEST(EndReflection, LowersStoredLevelsOnceAndKeepsTheMeasured) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    data.duct_area = PFlowData::DuctAreaM2(160, 0);
    setSoundPoints(data, {flatSound(50, 10, 2), flatSound(100, 40, 40)});
    data.CheckEndReflection();
    for (int band = 0; band < FLOW_BANDS; ++band) {
        const int e = static_cast<int>(std::floor(PFlowData::EndRefA(band, data.duct_area) + 0.5));
        EXPECT_EQ(data.sound_points[1].lw[band], 40 - e) << band;
        EXPECT_EQ(data.sound_points[0].lw[band], e < 2 ? 2 - e : 0) << band;
        EXPECT_EQ(data.measured_lw[1][band], 40);
    }
    EXPECT_LT(data.sound_points[1].lw[0], 40);
    const SoundPoint once = data.sound_points[1];
    data.CheckEndReflection();
    EXPECT_EQ(std::memcmp(&once, &data.sound_points[1], sizeof once), 0);

    for (const char* exempt : {"ASD", "AEX", "CCB"}) {
        PFlowData device = flowRecord(FLOW_CONST_K);
        std::memcpy(device.record_class, exempt, 4);
        device.duct_area = data.duct_area;
        setSoundPoints(device, {flatSound(100, 40, 40)});
        device.CheckEndReflection();
        EXPECT_EQ(device.sound_points[0].lw[0], 40) << exempt;
    }
    PFlowData lower = flowRecord(FLOW_CONST_K);
    std::memcpy(lower.record_class, "asd", 4); // the class comparison is exact
    lower.duct_area = data.duct_area;
    setSoundPoints(lower, {flatSound(100, 40, 40)});
    lower.CheckEndReflection();
    EXPECT_LT(lower.sound_points[0].lw[0], 40);
}

} // namespace
