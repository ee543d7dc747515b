// NR and NC against the tables they are published in.
#include "velkora/NoiseRating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

struct CurveRow {
    int rating;
    float levels[FLOW_BANDS]; // 63 Hz ... 8 kHz, dB
};

// The NR curves as ISO/R 1996 tables them, rounded to whole decibels.
constexpr CurveRow kNrTable[] = {
    {20, {51, 39, 31, 24, 20, 17, 14, 13}}, {30, {59, 48, 40, 34, 30, 27, 25, 23}},
    {40, {67, 57, 49, 44, 40, 37, 35, 33}}, {50, {75, 66, 59, 54, 50, 47, 45, 44}},
    {70, {91, 83, 77, 73, 70, 68, 66, 64}},
};

// The NC curves of ANSI S12.2's octave-band table.
constexpr CurveRow kNcTable[] = {
    {15, {47, 36, 29, 22, 17, 14, 12, 11}},
    {30, {57, 48, 41, 35, 31, 29, 28, 27}},
    {45, {67, 60, 54, 49, 46, 44, 43, 42}},
    {70, {83, 79, 75, 72, 71, 70, 69, 68}},
};

TEST(NoiseRating, CurvesRoundToThePublishedTable) {
    for (const CurveRow& row : kNrTable)
        for (int band = 0; band < FLOW_BANDS; ++band)
            EXPECT_NEAR(NoiseRatingCurve(band, row.rating), row.levels[band], 0.501)
                << "NR " << row.rating << ", band " << band;
    EXPECT_EQ(NoiseRatingCurve(FLOW_BANDS, 30), 0);
}

TEST(NoiseRating, SpectrumRatesByItsHighestBand) {
    // A table curve rates as its NR within the rounding of the table.
    for (const CurveRow& row : kNrTable)
        EXPECT_NEAR(NoiseRating(row.levels), row.rating, 0.7) << row.rating;
    // The square ceiling diffuser at 100 l/s in a room of 4 dB: 1 kHz decides,
    // (28 - 4 - 0) / 1.0 = 24.
    const float lp[FLOW_BANDS] = {36, 34, 30, 27, 24, 20, 14, 8};
    EXPECT_NEAR(NoiseRating(lp), 24.0, 1e-9);
}

TEST(NoiseCriterion, TabulatedCurvesAndTheirInterpolation) {
    for (const CurveRow& row : kNcTable) {
        EXPECT_NEAR(NoiseCriterion(row.levels), row.rating, 1e-9) << row.rating;
        for (int band = 0; band < FLOW_BANDS; ++band)
            EXPECT_EQ(NoiseCriterionCurve(band, row.rating), row.levels[band]);
    }
    // Half way between NC 25 (2 kHz: 24 dB) and NC 30 (29 dB).
    EXPECT_NEAR(NoiseCriterionCurve(5, 27.5), 26.5, 1e-9);
    // The highest band decides: 500 Hz at 38 dB lies 3/5 of the way from
    // NC 30 (35 dB) to NC 35 (40 dB); the other bands lie lower.
    const float lp[FLOW_BANDS] = {40, 35, 30, 38, 25, 20, 15, 10};
    EXPECT_NEAR(NoiseCriterion(lp), 33.0, 1e-9);
    // Beyond the table the nearest two curves go on: 8 kHz 5 dB below NC 15.
    const float quiet[FLOW_BANDS] = {0, 0, 0, 0, 0, 0, 0, 6};
    EXPECT_NEAR(NoiseCriterion(quiet), 10.0, 1e-9);
}

TEST(RoomPressure, SoundPowerLessTheRoomAttenuation) {
    const float lw[FLOW_BANDS] = {40, 38, 34, 31, 28, 24, 18, 12};
    float lp[FLOW_BANDS];
    RoomPressureLevels(lw, 4, lp);
    for (int band = 0; band < FLOW_BANDS; ++band)
        EXPECT_EQ(lp[band], lw[band] - 4);
}

// Levels add by energy: two alike sources are 3 dB above one, ten are 10
// dB above; a 60 dB source beside one of 70 dB adds 0.4 dB.
TEST(RoomLevels, LevelsAddByEnergy) {
    const float two[] = {40, 40}, unequal[] = {60, 70};
    EXPECT_NEAR(EnergySum(two, 2), 43.01, 0.005);
    EXPECT_NEAR(EnergySum(unequal, 2), 70.41, 0.005);
    const float ten[10] = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    EXPECT_NEAR(EnergySum(ten, 10), 60.0, 1e-9);
}

// A-weighting per IEC 61672-1 at the octave bands: a spectrum of 60 dB in
// each band is 67.0 dB(A) (the weighted powers 0.0024 + 0.0245 + 0.138 +
// 0.479 + 1 + 1.318 + 1.259 + 0.776 summed by hand); one of 1 kHz alone
// keeps its level.
TEST(RoomLevels, AWeightingOfOctaveBands) {
    const float flat[FLOW_BANDS] = {60, 60, 60, 60, 60, 60, 60, 60};
    EXPECT_NEAR(AWeightedLevel(flat), 66.99, 0.01);
    const float tone[FLOW_BANDS] = {-100, -100, -100, -100, 50, -100, -100, -100};
    EXPECT_NEAR(AWeightedLevel(tone), 50.0, 1e-6);
}

// Sabine's A = 0.161 V / T, and D = 10 lg(A / 4): 10 m2 give the 4 dB of the
// flow data; a 75 m3 office with 0.6 s of reverberation has 20.1 m2 and
// 7.0 dB.
TEST(RoomLevels, AbsorptionAndRoomAttenuation) {
    EXPECT_NEAR(SabineAbsorptionArea(75, 0.6), 20.125, 1e-9);
    EXPECT_NEAR(RoomAttenuation(10), 3.98, 0.005);
    EXPECT_NEAR(RoomAttenuation(SabineAbsorptionArea(75, 0.6)), 7.02, 0.005);
    EXPECT_EQ(RoomAttenuation(4), 0);
    for (const auto& [volume, time] : {std::pair{0.0, 1.0}, {75.0, 0.0}, {-1.0, 1.0}})
        EXPECT_EQ(SabineAbsorptionArea(volume, time), 0) << volume << " " << time;
    EXPECT_EQ(RoomAttenuation(0), 0);
}

} // namespace
