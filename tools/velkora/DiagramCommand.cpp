// velkora diagram: the pressure-drop and sound diagram (or the throw
// diagram) of catalogue devices with the operating point, as PNG and SVG.
#include "Catalogue.h"
#include "NumberFormat.h"
#include "OutputFile.h"

#include "Gdi/RasterDC.h"
#include "Gdi/SvgDC.h"
#include "PDiagrams/DeviceDiagrams.h"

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
};

// Draws on the context; fails the program with the device at fault.
diagrams::DeviceDiagramInfo draw(gdi::HDC hdc, const gdi::RECT& rect, int hTech,
                                 const DiagramOptions& o) {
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
        return info;
    case diagrams::DEVICE_DIAGRAM_NO_PRODUCT:
        fail("no product " + info.failed_code + " in " + o.catalogue);
    case diagrams::DEVICE_DIAGRAM_NO_DATA:
        fail(info.failed_code + " has no flow data for a diagram");
    default:
        fail("cannot draw the diagram");
    }
}

void runDiagram(const DiagramOptions& o) {
    if (!std::isfinite(o.flow) || o.flow <= 0) fail("--flow must be a positive number");
    if (!std::isfinite(o.dp) || o.dp < 0) fail("--dp must be a pressure of 0 Pa or more");
    if (o.png.empty() && o.svg.empty()) fail("give --png FILE, --svg FILE or both");
    OpenCatalogue catalogue(o.catalogue, o.dictionary, false);
    // 180 mm x 120 mm.
    const int width = o.dpi * 180 * 10 / 254, height = o.dpi * 120 * 10 / 254;
    const gdi::RECT rect{0, 0, width, height};
    diagrams::DeviceDiagramInfo info;
    std::vector<uint8_t> png;
    std::string svg;
    if (!o.png.empty()) {
        auto raster = gdi::RasterDC::create(width, height, o.dpi);
        if (!raster) fail("cannot make a picture of " + std::to_string(width) + " pixels");
        info = draw(raster.get(), rect, catalogue.handle(), o);
        png = raster->encodePng();
    }
    if (!o.svg.empty()) {
        auto vector = gdi::SvgDC::create(width, height, o.dpi);
        if (!vector) fail("cannot make an SVG picture");
        info = draw(vector.get(), rect, catalogue.handle(), o);
        svg = vector->finish();
    }
    std::cout << "diagram " << (o.throwDiagram ? "throw" : "pressure drop and sound") << ": "
              << info.header << '\n';
    std::cout << "flow " << fixed(o.flow, 1) << '\n';
    if (o.throwDiagram) {
        if (info.throw_length > 0)
            std::cout << "throw_L0.2 " << fixed(info.throw_length, 2) << " m\n";
        else
            std::cout << "throw_L0.2 - (no throw curve at this flow)\n";
    } else {
        std::cout << "pressure_drop " << fixed(info.dp, 1) << " Pa\n";
    }
    if (!png.empty()) writeOutputFile(o.png, png.data(), png.size());
    if (!svg.empty()) writeOutputFile(o.svg, svg.data(), svg.size());
}

const CommandRegistration registration([](CLI::App& app) {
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
    cmd->add_option("--dp", options->dp,
                    "Pressure available across a damper or flow controller, Pa (default: the "
                    "least it takes up)");
    cmd->add_option("--axis-unit", options->axisUnit,
                    "Unit of the flow axis: l/s (default), l/h, m3/s, m3/h or cfm")
        ->check(
            CLI::IsMember(std::vector<std::string>(std::begin(kAxisUnits), std::end(kAxisUnits))));
    cmd->add_option("--png", options->png, "PNG file to write");
    cmd->add_option("--svg", options->svg, "SVG file to write");
    cmd->add_flag("--throw", options->throwDiagram, "Draw the throw diagram");
    cmd->add_option("--dpi", options->dpi, "Resolution of the PNG picture")
        ->check(CLI::Range(50, 600));
    cmd->add_option("--dictionary", options->dictionary,
                    "Data dictionary (default: the one stored in the catalogue)");
    cmd->callback([options] { runDiagram(*options); });
});

} // namespace
} // namespace velkora::cli
