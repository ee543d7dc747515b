// velkora line-font: the specimen sheet of the line font as a PNG picture.
#include "Command.h"
#include "OutputFile.h"

#include "Gdi/RasterDC.h"
#include "PDraw/LineFontSpecimen.h"

#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct LineFontOptions {
    std::string png;
    int dpi = 150;
};

void runLineFont(const LineFontOptions& o) {
    // A4 landscape.
    const int width = o.dpi * 297 * 10 / 254, height = o.dpi * 210 * 10 / 254;
    auto raster = gdi::RasterDC::create(width, height, o.dpi);
    if (!raster || !draw::drawLineFontSpecimen(*raster)) fail("cannot draw the line-font specimen");
    const std::vector<uint8_t> png = raster->encodePng();
    if (png.empty()) fail("cannot encode the line-font specimen as PNG");
    if (o.png == "-") {
        std::cout.write(reinterpret_cast<const char*>(png.data()),
                        static_cast<std::streamsize>(png.size()));
        if (!std::cout.flush()) fail("cannot write the picture to standard output");
    } else {
        writeOutputFile(o.png, png.data(), png.size());
    }
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<LineFontOptions>();
    auto* cmd = app.add_subcommand(
        "line-font", "Draw the specimen sheet of the line font: every code, the alignments, "
                     "rotated and scaled text");
    cmd->add_option("--png", options->png, "PNG file to write (- for standard output)")->required();
    cmd->add_option("--dpi", options->dpi, "Resolution of the picture")->check(CLI::Range(50, 600));
    cmd->callback([options] { runLineFont(*options); });
});

} // namespace
} // namespace velkora::cli
