// States of moist air at a total pressure of 1000 hPa; velkora.psychrometrics
// builds the whole state of a sample of air from them.
#include "Bindings.h"
#include "Library.h"

#include "velkora/Psychrometrics.h"

#include <pybind11/stl.h>

#include <optional>

namespace velkora::python {
namespace {

// A saturation temperature, None where the functions have no answer.
std::optional<double> temperatureOrNone(double t) {
    // The sentinel is compared exactly, so any other value, however far out of range, is passed
    // through as a temperature.
    return t == IX_NO_TEMPERATURE ? std::nullopt : std::optional<double>(t);
}

// Runs a two-argument library function with a LibraryCall held for the duration of the call. The
// function is a template parameter, so each binding gets its own stateless wrapper with a plain
// (double, double) signature.
template <double (*Function)(double, double)> double pure(double a, double b) {
    LibraryCall call;
    return Function(a, b);
}

} // namespace

// Registers six functions. The four direct conversions share `pure`, and the two
// inverse-to-saturation look-ups turn the library's no-answer sentinel into None.
void bindPsychrometrics(py::module_& m) {
    using py::arg;
    m.def("humidity_ratio", &pure<ix_tfii_x>, arg("temperature"), arg("relative_humidity"),
          "Humidity ratio, kg water per kg dry air, at a temperature (degC) and relative "
          "humidity (%).");
    m.def("relative_humidity", &pure<ix_tx_fii>, arg("temperature"), arg("humidity_ratio"),
          "Relative humidity (%) at a temperature (degC) and humidity ratio (kg/kg).");
    m.def("enthalpy", &pure<ix_tx_h>, arg("temperature"), arg("humidity_ratio"),
          "Enthalpy, kJ per kg dry air, at a temperature (degC) and humidity ratio (kg/kg).");
    m.def("temperature", &pure<ix_hx_t>, arg("enthalpy"), arg("humidity_ratio"),
          "Temperature (degC) at an enthalpy (kJ/kg) and humidity ratio (kg/kg).");
    m.def(
        "dew_point",
        [](double x) {
            // The same guard that `pure` holds, taken here because the result must pass through
            // temperatureOrNone before it returns.
            LibraryCall call;
            return temperatureOrNone(ix_xfii100_t(x));
        },
        arg("humidity_ratio"),
        "Dew point (degC) of a humidity ratio; None outside -30 ... 99.5 degC.");
    m.def(
        "saturation_temperature",
        [](double h) {
            LibraryCall call;
            return temperatureOrNone(ix_hfii100_t(h));
        },
        arg("enthalpy"),
        "Temperature (degC) of saturated air of an enthalpy (kJ/kg); None from 95 kJ/kg up.");
}

} // namespace velkora::python
