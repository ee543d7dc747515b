#include "velkora/Psychrometrics.h"

#include <cmath>

namespace {

constexpr double TOTAL_PRESSURE_HPA = 1000.0;
constexpr double KELVIN_OFFSET = 273.16;

// Saturation vapour pressure over water, hPa, at absolute temperature T.
double saturationPressure(double T) {
    return std::exp(77.345 + 0.0057 * T - 7235.0 / T) / (std::pow(T, 8.2) * 100.0);
}

// Humidity ratio of saturated air at absolute temperature T.
double saturationRatio(double T) {
    const double ps = saturationPressure(T);
    return 0.622 * ps / (TOTAL_PRESSURE_HPA - ps);
}

// Enthalpy (kJ/kg) and temperature (degC) of saturated air, -30 to 95 kJ/kg.
constexpr double SATURATION_TEMPERATURE[26] = {
    -30.55, -25.97, -21.54, -17.31, -13.29, -9.52, -6.0,  -2.74, 0.29,  3.08,  5.66,  8.04,  10.24,
    12.29,  14.2,   15.97,  17.64,  19.2,   20.66, 22.05, 23.35, 24.59, 25.77, 26.89, 27.96, 28.97};
constexpr double SATURATION_FIRST_H = -30.0;
constexpr double SATURATION_H_STEP = 5.0;

// The dew-point search runs from -30 degC in 0.5 K steps up to where the
// vapour pressure nears the total pressure and the ratio loses its meaning.
constexpr double DEW_SEARCH_FIRST_T = 243.16;
constexpr double DEW_SEARCH_LAST_T = 372.66;
constexpr double DEW_SEARCH_STEP = 0.5;

} // namespace

double ix_tfii_x(double t, double fii) {
    const double ps = saturationPressure(t + KELVIN_OFFSET);
    return fii / 100.0 * 0.622 * ps / (TOTAL_PRESSURE_HPA - ps);
}

double ix_tx_fii(double t, double x) {
    const double ps = saturationPressure(t + KELVIN_OFFSET);
    return x * 100.0 * (TOTAL_PRESSURE_HPA - ps) / (0.622 * ps);
}

double ix_tx_h(double t, double x) {
    return 1.006 * t + (1.85 * t + 2501.0) * x;
}

double ix_hx_t(double h, double x) {
    return (h - 2501.0 * x) / (1.85 * x + 1.006);
}

double ix_xfii100_t(double x) {
    double previousT = DEW_SEARCH_FIRST_T;
    double previousX = saturationRatio(previousT);
    if (!(x >= previousX)) // below -30 degC, or not a number
        return IX_NO_TEMPERATURE;
    for (double T = previousT + DEW_SEARCH_STEP; T <= DEW_SEARCH_LAST_T; T += DEW_SEARCH_STEP) {
        const double xs = saturationRatio(T);
        if (xs > x)
            return (x - previousX) / (xs - previousX) * (T - previousT) + previousT - KELVIN_OFFSET;
        previousT = T;
        previousX = xs;
    }
    return IX_NO_TEMPERATURE;
}

double ix_hfii100_t(double h) {
    const int rows = sizeof SATURATION_TEMPERATURE / sizeof SATURATION_TEMPERATURE[0];
    if (!(h < SATURATION_FIRST_H + (rows - 1) * SATURATION_H_STEP)) return IX_NO_TEMPERATURE;
    int i = 1;
    while (i < rows - 1 && SATURATION_FIRST_H + i * SATURATION_H_STEP <= h)
        ++i;
    const double h0 = SATURATION_FIRST_H + (i - 1) * SATURATION_H_STEP;
    const double t0 = SATURATION_TEMPERATURE[i - 1];
    const double t1 = SATURATION_TEMPERATURE[i];
    return t0 + (t1 - t0) * (h - h0) / SATURATION_H_STEP;
}
