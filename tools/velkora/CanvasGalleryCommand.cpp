// velkora canvas-gallery: the sample diagrams as PNG and SVG files, to be
// looked at.
#include "Command.h"
#include "OutputFile.h"

#include "velkora/DeviceContexts.h"
#include "velkora/Samples.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct GalleryOptions {
    std::string directory;
    int dpi = 150;
};

void runGallery(const GalleryOptions& o) {
    std::error_code error;
    std::filesystem::create_directories(o.directory, error);
    if (!std::filesystem::is_directory(o.directory))
        fail("cannot make the directory " + o.directory);
    // 200 mm x 130 mm.
    const int width = o.dpi * 200 * 10 / 254, height = o.dpi * 130 * 10 / 254;
    const gdi::RECT rect{0, 0, width, height};
    Outputs outputs;
    for (const auto& [name, scale] :
         {std::pair{"linear", diagrams::SampleScale::Linear},
          std::pair{"logarithmic", diagrams::SampleScale::Logarithmic}}) {
        const std::string base = (std::filesystem::path(o.directory) / name).string();
        auto raster = gdi::CreateRasterDC(width, height, o.dpi);
        auto svg = gdi::CreateSvgDC(width, height, o.dpi);
        if (!raster || !svg || !diagrams::DrawSampleCanvas(raster.get(), rect, scale, 10) ||
            !diagrams::DrawSampleCanvas(svg.get(), rect, scale, 10))
            fail("cannot draw the " + std::string(name) + " canvas");
        const std::vector<uint8_t> png = gdi::EncodePng(raster.get());
        const std::string document = gdi::FinishSvg(svg.get());
        outputs.add(base + ".png", png.data(), png.size());
        outputs.add(base + ".svg", document.data(), document.size());
    }
    outputs.commit();
}

const CommandRegistration canvasGalleryCommand([](CLI::App& app) {
    auto options = std::make_shared<GalleryOptions>();
    auto* cmd = app.add_subcommand(
        "canvas-gallery", "Draw a linear and a logarithmic sample diagram as PNG and SVG files");
    cmd->add_option("DIR", options->directory, "Directory for the pictures (made when missing)")
        ->required();
    cmd->add_option("--dpi", options->dpi, "Resolution of the PNG pictures")
        ->check(CLI::Range(50, 600));
    cmd->callback([options] { runGallery(*options); });
});

} // namespace
} // namespace velkora::cli
