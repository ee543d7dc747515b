// NR and NC ratings of octave-band sound pressure levels.
#include "velkora/NoiseRating.h"

#include <algorithm>
#include <cmath>

namespace {

// NR curves L = a + b * NR per octave band 63 Hz to 8 kHz: ISO/R 1996:1971,
// after C. W. Kosten and G. J. van Os (1962).
constexpr double kNrA[FLOW_BANDS] = {35.5, 22.0, 12.0, 4.8, 0.0, -3.5, -6.1, -8.0};
constexpr double kNrB[FLOW_BANDS] = {0.790, 0.870, 0.930, 0.974, 1.000, 1.015, 1.025, 1.030};

// NC curves NC 15 to NC 70 in steps of 5, octave bands 63 Hz to 8 kHz: the
// curves of L. L. Beranek (1957) as ANSI S12.2 and the ASHRAE Handbook
// tabulate them.
constexpr int kNcFirst = 15;
constexpr int kNcStep = 5;
constexpr int kNcCurves = 12;
constexpr double kNc[kNcCurves][FLOW_BANDS] = {
    {47, 36, 29, 22, 17, 14, 12, 11}, // NC 15
    {51, 40, 33, 26, 22, 19, 17, 16}, // NC 20
    {54, 44, 37, 31, 27, 24, 22, 21}, // NC 25
    {57, 48, 41, 35, 31, 29, 28, 27}, // NC 30
    {60, 52, 45, 40, 36, 34, 33, 32}, // NC 35
    {64, 56, 50, 45, 41, 39, 38, 37}, // NC 40
    {67, 60, 54, 49, 46, 44, 43, 42}, // NC 45
    {71, 64, 58, 54, 51, 49, 48, 47}, // NC 50
    {74, 67, 62, 58, 56, 54, 53, 52}, // NC 55
    {77, 71, 67, 63, 61, 59, 58, 57}, // NC 60
    {80, 75, 71, 68, 66, 64, 63, 62}, // NC 65
    {83, 79, 75, 72, 71, 70, 69, 68}, // NC 70
};

bool inRange(int band) {
    return band >= 0 && band < FLOW_BANDS;
}

// The pair of tabulated curves whose span holds `nc`, the nearest pair at
// either end of the table.
int ncSegment(double nc) {
    const int segment = static_cast<int>((nc - kNcFirst) / kNcStep);
    return std::clamp(segment, 0, kNcCurves - 2);
}

int ncOf(int curve) {
    return kNcFirst + curve * kNcStep;
}

// The NC value whose curve passes through `level` in `band`; each band's
// levels rise with NC, so the segment is the first whose upper curve reaches
// the level.
double ncThrough(int band, double level) {
    int segment = 0;
    while (segment < kNcCurves - 2 && kNc[segment + 1][band] < level)
        ++segment;
    const double low = kNc[segment][band];
    const double high = kNc[segment + 1][band];
    return ncOf(segment) + kNcStep * (level - low) / (high - low);
}

} // namespace

double NoiseRatingCurve(int band, double nr) {
    return inRange(band) ? kNrA[band] + kNrB[band] * nr : 0;
}

double NoiseRating(const float lp[FLOW_BANDS]) {
    double rating = (lp[0] - kNrA[0]) / kNrB[0];
    for (int band = 1; band < FLOW_BANDS; ++band)
        rating = std::max(rating, (lp[band] - kNrA[band]) / kNrB[band]);
    return rating;
}

double NoiseCriterionCurve(int band, double nc) {
    if (!inRange(band)) return 0;
    const int segment = ncSegment(nc);
    const double low = kNc[segment][band];
    const double high = kNc[segment + 1][band];
    return low + (high - low) * (nc - ncOf(segment)) / kNcStep;
}

double NoiseCriterion(const float lp[FLOW_BANDS]) {
    double rating = ncThrough(0, lp[0]);
    for (int band = 1; band < FLOW_BANDS; ++band)
        rating = std::max(rating, ncThrough(band, lp[band]));
    return rating;
}

void RoomPressureLevels(const float lw[FLOW_BANDS], float damp, float lp[FLOW_BANDS]) {
    for (int band = 0; band < FLOW_BANDS; ++band)
        lp[band] = lw[band] - damp;
}

double EnergySum(const float* levels, int count) {
    double power = 0;
    for (int i = 0; i < count; ++i)
        power += std::pow(10.0, levels[i] / 10.0);
    return 10 * std::log10(power);
}

double AWeightedLevel(const float levels[FLOW_BANDS]) {
    static constexpr float kAWeighting[FLOW_BANDS] = {-26.2f, -16.1f, -8.6f, -3.2f,
                                                      0.0f,   1.2f,   1.0f,  -1.1f};
    float weighted[FLOW_BANDS];
    for (int band = 0; band < FLOW_BANDS; ++band)
        weighted[band] = levels[band] + kAWeighting[band];
    return EnergySum(weighted, FLOW_BANDS);
}

double SabineAbsorptionArea(double volume, double reverberationTime) {
    return volume > 0 && reverberationTime > 0 ? 0.161 * volume / reverberationTime : 0;
}

double RoomAttenuation(double absorptionArea) {
    return absorptionArea > 0 ? 10 * std::log10(absorptionArea / 4) : 0;
}
