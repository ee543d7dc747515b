// velkora psychro: the state of moist air from its temperature and one of
// relative humidity, humidity ratio or enthalpy.
#include "Command.h"
#include "NumberFormat.h"

#include "velkora/Psychrometrics.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace velkora::cli {
namespace {

struct PsychroOptions {
    double temperature = 0;
    std::optional<double> rh;
    std::optional<double> x;
    std::optional<double> enthalpy;
};

// The functions hold from -30 degC up to where the vapour pressure nears
// the total pressure of 1000 hPa.
constexpr double MIN_TEMPERATURE = -30;
constexpr double MAX_TEMPERATURE = 99;

void printLine(const char* name, const std::string& value, const char* unit) {
    std::cout << name << ' ' << value << ' ' << unit << '\n';
}

void runPsychro(const PsychroOptions& o) {
    const double t = o.temperature;
    if (!std::isfinite(t) || t < MIN_TEMPERATURE || t > MAX_TEMPERATURE)
        failUsage("--temp must lie between -30 and 99 degC");
    const double saturation = ix_tfii_x(t, 100);
    double x = 0;
    if (o.rh) {
        if (!std::isfinite(*o.rh) || *o.rh < 0 || *o.rh > 100)
            failUsage("--rh must lie between 0 and 100 %");
        x = ix_tfii_x(t, *o.rh);
    } else if (o.x) {
        x = *o.x;
    } else {
        // Enthalpy is linear in the humidity ratio at a given temperature.
        const double dry = ix_tx_h(t, 0);
        x = (*o.enthalpy - dry) / (ix_tx_h(t, 1) - dry);
    }
    if (!std::isfinite(x) || x < 0)
        fail("the humidity ratio must not be negative: the air would be drier than dry air");
    if (x > saturation * (1 + 1e-9))
        fail("the air would hold more water than saturated air at " + fixed(t, 2) + " degC (" +
             fixed(saturation, 5) + " kg/kg)");

    const double dewPoint = ix_xfii100_t(x);
    printLine("temperature", fixed(t, 2), "degC");
    printLine("relative_humidity", fixed(ix_tx_fii(t, x), 1), "%");
    printLine("humidity_ratio", fixed(x, 5), "kg/kg");
    printLine("enthalpy", fixed(ix_tx_h(t, x), 2), "kJ/kg");
    printLine("saturation_humidity_ratio", fixed(saturation, 5), "kg/kg");
    // Below -30 degC (and for dry air) the dew point is out of reach.
    printLine("dew_point", dewPoint == IX_NO_TEMPERATURE ? "-" : fixed(dewPoint, 2), "degC");
}

const CommandRegistration psychroCommand([](CLI::App& app) {
    static PsychroOptions options;
    auto* cmd = app.add_subcommand(
        "psychro", "State of moist air at 1000 hPa: temperature, humidity, enthalpy, dew point");
    cmd->add_option("--temp", options.temperature, "Dry-bulb temperature, degC")->required();
    auto* state = cmd->add_option_group("state", "What is known besides the temperature");
    state->add_option("--rh", options.rh, "Relative humidity, %");
    state->add_option("--x", options.x, "Humidity ratio, kg water per kg dry air");
    state->add_option("--enthalpy", options.enthalpy, "Enthalpy, kJ per kg dry air");
    state->require_option(1);
    cmd->callback([] { runPsychro(options); });
});

} // namespace
} // namespace velkora::cli
