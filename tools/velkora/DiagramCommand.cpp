// velkora diagram: the pressure-drop and sound diagram (or the throw
// diagram) of catalogue devices with the operating point, as PNG and SVG.
#include "Catalogue.h"
#include "DeviceFlowData.h"
#include "NumberFormat.h"
#include "OptionChecks.h"
#include "OutputFile.h"

#include "velkora/DeviceContexts.h"
#include "velkora/DeviceDiagrams.h"
#include "velkora/FlowOperatingPoint.h"
#include "velkora/PDiagramCommon.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

// Units of the flow axis, in the order of their numbers.
const std::string kAxisUnits[] = {"l/s", "l/h", "m3/s", "m3/h", "cfm"};

struct DiagramOptions {
    std::string catalogue;
    std::vector<std::string> codes;
    double flow = 0;
    double dp = 0;
    std::string axisUnit = "l/s";
    std::string png;
    std::string svg;
    bool throwDiagram = false;
    int dpi = 150;
    std::string dictionary;
    bool dpGiven = false;
};

// Draws on the context and gives the diagram's header; fails the program
// with the device at fault.
std::string draw(gdi::HDC hdc, const gdi::RECT& rect, int hTech, const DiagramOptions& o) {
    diagrams::DeviceDiagramInfo info;
    diagrams::DeviceDiagramRequest request;
    request.codes = o.codes;
    request.kind = o.throwDiagram ? diagrams::DeviceDiagramKind::Throw
                                  : diagrams::DeviceDiagramKind::PressureDropSound;
    request.flow = static_cast<float>(o.flow);
    request.dp = static_cast<float>(o.dp);
    request.flow_unit =
        static_cast<int>(std::find(std::begin(kAxisUnits), std::end(kAxisUnits), o.axisUnit) -
                         std::begin(kAxisUnits));
    switch (diagrams::DrawDeviceDiagram(hdc, rect, hTech, request, &info)) {
    case 0:
        return info.header;
    case diagrams::DEVICE_DIAGRAM_NO_PRODUCT:
        fail("no product " + info.failed_code + " in " + o.catalogue);
    case diagrams::DEVICE_DIAGRAM_NO_DATA:
        fail(info.failed_code + " has no flow data for a diagram");
    default:
        fail(withLibraryReason("cannot draw the diagram"));
    }
}

// Each device's flow data, refusing what the diagram cannot show of it.
std::vector<PFlowData> loadDevices(int hTech, const DiagramOptions& o) {
    if (o.codes.size() > size_t(DIAGRAM_MAX_DEVICES))
        failUsage("a diagram shows at most " + std::to_string(DIAGRAM_MAX_DEVICES) +
                  " devices, not " + std::to_string(o.codes.size()));
    std::vector<PFlowData> devices(o.codes.size());
    for (size_t i = 0; i < o.codes.size(); ++i) {
        std::string error;
        if (!loadDeviceFlowData(hTech, "", o.codes[i], devices[i], error))
            fail(error + " (" + o.catalogue + ")");
        if (o.throwDiagram && !hasThrowData(devices[i]))
            fail(o.codes[i] + " has no throw data for a throw diagram");
        if (o.dpGiven && !takesUpPressure(devices[i]))
            fail("--dp applies to dampers, flow controllers and devices of a constant pressure "
                 "range, not " +
                 o.codes[i]);
    }
    return devices;
}

void runDiagram(const DiagramOptions& o) {
    if (!std::isfinite(o.flow) || o.flow <= 0) failUsage("--flow must be a positive number");
    if (!std::isfinite(o.dp) || o.dp < 0) failUsage("--dp must be a pressure of 0 Pa or more");
    if (o.png.empty() && o.svg.empty()) failUsage("give --png FILE, --svg FILE or both");
    OpenCatalogue catalogue(o.catalogue, o.dictionary, false);
    const std::vector<PFlowData> devices = loadDevices(catalogue.handle(), o);
    // 180 mm x 120 mm.
    const int width = o.dpi * 180 * 10 / 254, height = o.dpi * 120 * 10 / 254;
    const gdi::RECT rect{0, 0, width, height};
    Outputs outputs;
    std::string header;
    if (!o.png.empty()) {
        auto raster = gdi::CreateRasterDC(width, height, o.dpi);
        if (!raster) fail("cannot make a picture of " + std::to_string(width) + " pixels");
        header = draw(raster.get(), rect, catalogue.handle(), o);
        const std::vector<uint8_t> png = gdi::EncodePng(raster.get());
        outputs.add(o.png, png.data(), png.size());
    }
    if (!o.svg.empty()) {
        auto vector = gdi::CreateSvgDC(width, height, o.dpi);
        if (!vector) fail("cannot make an SVG picture");
        header = draw(vector.get(), rect, catalogue.handle(), o);
        const std::string svg = gdi::FinishSvg(vector.get());
        outputs.add(o.svg, svg.data(), svg.size());
    }
    std::ostream& out = outputs.messages();
    out << "diagram " << (o.throwDiagram ? "throw" : "pressure drop and sound") << ": " << header
        << '\n';
    out << "flow " << fixed(o.flow, 1) << '\n';
    for (size_t i = 0; i < devices.size(); ++i) {
        const std::string& code = o.codes[i];
        const FlowOperatingPoint p =
            FlowOperatingPointAt(devices[i], float(o.flow), float(o.dp), nullptr);
        if (const std::string outside = outsideData(devices[i], o.flow, "l/s"); !outside.empty())
            std::cerr << "velkora: " << outside << ": its operating point is off the chart\n";
        if (!o.throwDiagram)
            out << "pressure_drop " << code << ' ' << fixed(p.dp, 1) << " Pa\n";
        else if (p.throw_length > 0)
            out << "throw_L0.2 " << code << ' ' << fixed(p.throw_length, 2) << " m\n";
        else
            out << "throw_L0.2 " << code << " - (no throw curve at this flow)\n";
    }
    outputs.commit();
}

const CommandRegistration diagramCommand([](CLI::App& app) {
    auto options = std::make_shared<DiagramOptions>();
    auto* cmd = app.add_subcommand(
        "diagram",
        "Pressure-drop and sound diagram (or throw diagram) of devices with the operating point");
    cmd->add_option("CATALOGUE", options->catalogue, "Catalogue file")->required();
    cmd->add_option("CODE", options->codes, "Product codes of the devices (one or more)")
        ->required();
    cmd->add_option("--flow", options->flow,
                    "Operating flow rate, l/s (m/s for velocity-rated devices)")
        ->required();
    auto* dp = cmd->add_option("--dp", options->dp,
                               "Pressure available across a damper or flow controller, Pa "
                               "(default: the least it takes up)");
    cmd->add_option("--axis-unit", options->axisUnit,
                    "Unit of the flow axis: l/s (default), l/h, m3/s, m3/h or cfm")
        ->check(
            CLI::IsMember(std::vector<std::string>(std::begin(kAxisUnits), std::end(kAxisUnits))));
    cmd->add_option("--png", options->png, "PNG file to write (- for standard output)")
        ->check(writesFormat({".png"}));
    cmd->add_option("--svg", options->svg, "SVG file to write (- for standard output)")
        ->check(writesFormat({".svg"}));
    cmd->add_flag("--throw", options->throwDiagram, "Draw the throw diagram");
    cmd->add_option("--dpi", options->dpi, "Resolution of the PNG picture")
        ->check(CLI::Range(50, 600));
    cmd->add_option("--dictionary", options->dictionary,
                    "Data dictionary (default: the one stored in the catalogue)");
    cmd->callback([options, dp] {
        options->dpGiven = dp->count() > 0;
        runDiagram(*options);
    });
});

} // namespace
} // namespace velkora::cli
