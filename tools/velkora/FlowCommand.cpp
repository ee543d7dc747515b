// velkora flow: the operating point of an air device of a catalogue at a
// flow rate: pressure drop, damper position, sound power per octave band,
// A-weighted levels and throw.
#include "Catalogue.h"
#include "DeviceFlowData.h"
#include "NumberFormat.h"

#include "velkora/FlowOperatingPoint.h"
#include "velkora/PTech.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace velkora::cli {
namespace {

struct FlowOptions {
    std::string catalogue;
    std::string code;
    double flow = 0;
    std::string unit = "l/s";
    double dp = 0;
    std::string classId;
    std::vector<std::string> params;
    std::string throwKey;
    std::string dictionary;
    bool dpGiven = false;
};

const char* curveName(int16_t type) {
    switch (type) {
    case FLOW_CONST_K:
        return "constant k-value";
    case FLOW_CONST_K_VELOCITY:
        return "constant k-value, velocity based";
    case FLOW_FLOATING:
        return "floating curve";
    case FLOW_CONST_RANGE:
        return "constant pressure range";
    case FLOW_DAMPER:
        return "damper";
    case FLOW_DAMPER_VELOCITY:
        return "damper, velocity based";
    case FLOW_CONST_FLOW:
        return "constant flow controller";
    default:
        return "unknown";
    }
}

// Loads the device's flow data as a diagram does (end reflection applied)
// and refuses what does not apply to it.
PFlowData loadDevice(const FlowOptions& o) {
    OpenCatalogue catalogue(o.catalogue, o.dictionary, false);
    PFlowData data;
    std::string error;
    if (!loadDeviceFlowData(catalogue.handle(), o.classId, o.code, data, error))
        fail(error + " (" + o.catalogue + ")");
    for (const std::string& param : o.params) {
        if (param.find('=') == std::string::npos)
            failUsage("--param takes NAME=VALUE, not '" + param + "'");
        if (const std::string problem = setProductParameter(data, param); !problem.empty())
            fail(problem);
    }
    if (!o.throwKey.empty())
        if (const std::string problem = checkThrowKey(data, o.throwKey); !problem.empty())
            fail(problem);
    if (o.dpGiven && !takesUpPressure(data))
        fail("--dp applies to dampers, flow controllers and devices of a constant pressure "
             "range; " +
             o.code + " is a device with a " + curveName(data.curve_type));
    return data;
}

void printBands(const char* name, const float* values) {
    std::cout << name;
    for (int band = 0; band < FLOW_BANDS; ++band)
        std::cout << ' ' << fixed(values[band], 1);
    std::cout << '\n';
}

void runFlow(const FlowOptions& o) {
    if (!std::isfinite(o.flow) || o.flow <= 0) failUsage("--flow must be a positive number");
    if (!std::isfinite(o.dp) || o.dp < 0) failUsage("--dp must be a pressure of 0 Pa or more");
    PFlowData data = loadDevice(o);

    // Records store flows in l/s, or velocities in m/s.
    std::string unit = data.velocity_based ? "m/s" : o.unit;
    if (data.velocity_based && o.unit != "l/s")
        failUsage(o.code + " is rated by velocity: give --flow in m/s without --unit");
    const double toRecord = unit == "m3/h" ? 1 / 3.6 : 1.0;
    const double q = o.flow * toRecord;
    const FlowOperatingPoint p =
        FlowOperatingPointAt(data, static_cast<float>(q), static_cast<float>(o.dp),
                             o.throwKey.empty() ? nullptr : o.throwKey.c_str());

    auto line = [](const std::string& name, const std::string& value, const std::string& unit) {
        std::cout << name << ' ' << value << (unit.empty() ? "" : " " + unit) << '\n';
    };
    std::cout << "device " << data.record_class << ' ' << data.key_text << '\n';
    line("curve", curveName(data.curve_type), "");
    line("flow", fixed(o.flow, 1), unit);
    line("working_range",
         fixed(data.header.qmin / toRecord, 1) + " " + fixed(data.header.qmax / toRecord, 1), unit);
    if (const std::string outside = outsideData(data, q, unit, 1 / toRecord); !outside.empty()) {
        std::cerr << "velkora: " << outside << ": the figures are extrapolated\n";
        std::cout << "note the flow lies outside the data: the figures are extrapolated\n";
    }
    line("pressure_drop", fixed(p.dp, 1), "Pa");
    if (p.dp_max > p.dp_min)
        line("pressure_range", fixed(p.dp_min, 1) + " " + fixed(p.dp_max, 1), "Pa");
    if (p.has_position) {
        line("damper_position", fixed(p.position, 1), "");
        if (p.position_result == 1)
            std::cout << "note the damper cannot take up " << fixed(o.dp, 1)
                      << " Pa: fully throttled it gives " << fixed(p.dp_max, 1) << " Pa\n";
    }
    const float bands[FLOW_BANDS] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
    std::cout << "band_Hz";
    for (float band : bands)
        std::cout << ' ' << fixed(band, 0);
    std::cout << '\n';
    if (p.lw_result == 0) {
        printBands("Lw_dB", p.lw);
        printBands("attenuation_dB", p.dlw);
        line("LwA", fixed(p.lwa, 1), "dB(A)");
        line("LpA", fixed(p.lpa, 1), "dB(A)");
        line("room_attenuation", fixed(data.GetRoomDamp(), 1), "dB");
    } else {
        line("Lw_dB", "-",
             "(no sound data for this operating point, code " + std::to_string(p.lw_result) + ")");
    }
    if (p.throw_length > 0) line("throw_L0.2", fixed(p.throw_length, 2), "m");
}

const CommandRegistration flowCommand([](CLI::App& app) {
    auto options = std::make_shared<FlowOptions>();
    auto* cmd = app.add_subcommand(
        "flow", "Operating point of an air device: pressure drop, damper position, sound, throw");
    cmd->add_option("CATALOGUE", options->catalogue, "Catalogue file")->required();
    cmd->add_option("CODE", options->code, "Product code of the device")->required();
    cmd->add_option("--flow", options->flow, "Flow rate (m/s for velocity-rated devices)")
        ->required();
    cmd->add_option("--unit", options->unit, "Unit of --flow: l/s (default) or m3/h")
        ->check(CLI::IsMember({"l/s", "m3/h"}));
    auto* dp = cmd->add_option("--dp", options->dp,
                               "Pressure available across a damper or flow controller, Pa "
                               "(default: the least it needs)");
    cmd->add_option("--class", options->classId, "Class of the device (default: any)");
    cmd->add_option("--param", options->params, "Product parameter NAME=VALUE (repeatable)");
    cmd->add_option("--throw-key", options->throwKey,
                    "Key of the throw curve (default: the first)");
    cmd->add_option("--dictionary", options->dictionary,
                    "Data dictionary (default: the one stored in the catalogue)");
    cmd->callback([options, dp] {
        options->dpGiven = dp->count() > 0;
        runFlow(*options);
    });
});

} // namespace
} // namespace velkora::cli
