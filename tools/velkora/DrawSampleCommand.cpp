// velkora draw-sample: the drawing engine's sample scene as PNG, SVG and
// Windows metafile pictures, to be looked at.
#include "Command.h"
#include "OutputFile.h"

#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/SvgDC.h"
#include "PDraw/DrawSample.h"

#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct DrawSampleOptions {
    std::string png;
    std::string svg;
    std::string wmf;
    int width = 1200;
    int height = 800;
};

void writeOutput(const std::string& path, const void* data, size_t size) {
    if (path != "-") return writeOutputFile(path, data, size);
    std::cout.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!std::cout.flush()) fail("cannot write the picture to standard output");
}

void runDrawSample(const DrawSampleOptions& o) {
    const int stdoutCount = (o.png == "-") + (o.svg == "-") + (o.wmf == "-");
    if (stdoutCount > 1) throw CLI::ValidationError("only one picture can go to standard output");
    if (o.png.empty() && o.svg.empty() && o.wmf.empty())
        throw CLI::RequiredError("--png, --svg or --wmf");
    if (!o.png.empty()) {
        auto raster = gdi::RasterDC::create(o.width, o.height);
        if (!raster || !draw::drawSampleScene(raster.get(), o.width, o.height))
            fail("cannot draw the sample scene");
        const std::vector<uint8_t> png = raster->encodePng();
        if (png.empty()) fail("cannot encode the sample scene as PNG");
        writeOutput(o.png, png.data(), png.size());
    }
    if (!o.svg.empty()) {
        auto svg = gdi::SvgDC::create(o.width, o.height);
        if (!svg || !draw::drawSampleScene(svg.get(), o.width, o.height))
            fail("cannot draw the sample scene");
        const std::string document = svg->finish();
        writeOutput(o.svg, document.data(), document.size());
    }
    if (!o.wmf.empty()) {
        gdi::MetafileDC metafile({o.width, o.height, 96, 96, 24, gdi::DT_RASDISPLAY});
        if (!draw::drawSampleScene(&metafile, o.width, o.height))
            fail("cannot draw the sample scene");
        // Placeable: 96 pixels an inch.
        const std::vector<uint8_t> bytes =
            gdi::makePlaceable(metafile.close(), gdi::RECT{0, 0, o.width, o.height}, 96);
        writeOutput(o.wmf, bytes.data(), bytes.size());
    }
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<DrawSampleOptions>();
    auto* cmd = app.add_subcommand(
        "draw-sample", "Draw the drawing engine's sample scene of every primitive, seen from an "
                       "oblique viewpoint, as PNG, SVG or Windows metafile");
    cmd->add_option("--png", options->png, "PNG picture to write (- for standard output)");
    cmd->add_option("--svg", options->svg, "SVG document to write (- for standard output)");
    cmd->add_option("--wmf", options->wmf,
                    "Placeable Windows metafile to write (- for standard output)");
    cmd->add_option("--width", options->width, "Width in pixels")->check(CLI::Range(200, 8000));
    cmd->add_option("--height", options->height, "Height in pixels")->check(CLI::Range(150, 8000));
    cmd->callback([options] { runDrawSample(*options); });
});

} // namespace
} // namespace velkora::cli
