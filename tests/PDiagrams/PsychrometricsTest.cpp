#include "velkora/Psychrometrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Saturation pressure over water from the humidity ratio at 100 %, hPa.
double saturationPressure(double t) {
    const double x = ix_tfii_x(t, 100);
    return 1000 * x / (0.622 + x);
}

TEST(Psychrometrics, SaturationPressureFollowsTheAshraeTable) {
    // ASHRAE Handbook Fundamentals, saturation pressure of water vapour (kPa).
    struct Case {
        double t, kPa;
    };
    const Case table[] = {{0, 0.6112},  {10, 1.2282}, {20, 2.3392}, {25, 3.1697},
                          {30, 4.2467}, {40, 7.3844}, {50, 12.352}};
    for (const auto& c : table)
        EXPECT_NEAR(saturationPressure(c.t) / 10, c.kPa, 0.005 * c.kPa) << c.t;
}

TEST(Psychrometrics, EnthalpyAndTemperature) {
    EXPECT_NEAR(ix_tx_h(20, 0.01), 45.5, 1e-9);
    EXPECT_NEAR(ix_hx_t(45.5, 0.01), 20, 1e-9);
    EXPECT_NEAR(ix_tx_h(0, 0), 0, 1e-12);
    for (double t : {-10.0, 0.0, 22.0, 35.0})
        EXPECT_NEAR(ix_hx_t(ix_tx_h(t, 0.008), 0.008), t, 1e-9);
}

TEST(Psychrometrics, RelativeHumidityRoundTrip) {
    for (double t : {-20.0, 0.0, 10.0, 20.0, 30.0, 45.0})
        for (double fii : {10.0, 50.0, 100.0})
            EXPECT_NEAR(ix_tx_fii(t, ix_tfii_x(t, fii)), fii, 1e-9) << t;
    // 20 degC, 50 %: about 7.3 g/kg at 1000 hPa.
    EXPECT_NEAR(ix_tfii_x(20, 50), 0.622 * 11.66 / (1000 - 11.66), 1e-4);
}

TEST(Psychrometrics, SaturationTemperatureOfEnthalpy) {
    struct Case {
        double h, t;
    };
    const Case cases[] = {{0, -6.0},     {2.5, -4.37},   {-30, -30.55},
                          {45, 15.97},   {92.5, 28.465}, {94.9, 28.9498},
                          {-35, -35.13}, {95, -100},     {120, -100}};
    for (const auto& c : cases)
        EXPECT_NEAR(ix_hfii100_t(c.h), c.t, 1e-9) << c.h;
    EXPECT_EQ(ix_hfii100_t(std::numeric_limits<double>::quiet_NaN()), IX_NO_TEMPERATURE);
}

TEST(Psychrometrics, DewPointSearch) {
    for (double t : {-25.0, 0.0, 10.0, 20.0, 60.0, 95.0})
        EXPECT_NEAR(ix_xfii100_t(ix_tfii_x(t, 100)), t, 0.01) << t;
    // 20 degC at 50 %: dew point about 9.3 degC.
    EXPECT_NEAR(ix_xfii100_t(ix_tfii_x(20, 50)), 9.3, 0.2);
    // No answer outside -30 ... 99.5 degC, nor for a ratio that is not a number.
    EXPECT_EQ(ix_xfii100_t(ix_tfii_x(-35, 100)), IX_NO_TEMPERATURE);
    EXPECT_EQ(ix_xfii100_t(0), IX_NO_TEMPERATURE);
    EXPECT_EQ(ix_xfii100_t(1000), IX_NO_TEMPERATURE);
    EXPECT_EQ(ix_xfii100_t(std::numeric_limits<double>::infinity()), IX_NO_TEMPERATURE);
    EXPECT_EQ(ix_xfii100_t(std::numeric_limits<double>::quiet_NaN()), IX_NO_TEMPERATURE);
}

} // namespace
