// velkora canvas-gallery: the sample diagrams as PNG and SVG files, to be
// looked at.
#include "Command.h"

#include "PDiagrams/CanvasSamples.h"
#include "PLib/StorageIO.h"
#include "Platform/RasterDC.h"
#include "Platform/SvgDC.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

struct GalleryOptions {
    std::string directory;
    int dpi = 150;
};

// Writes the file whole, replacing an older one only when all is written.
void writeFile(const std::string& path, const void* data, size_t size) {
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_MEMORY));
    const bool written = file && file->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) == 0 &&
                         file->Write(static_cast<const char*>(data), static_cast<unsigned>(size)) ==
                             static_cast<int>(size) &&
                         file->Flush() == 0;
    if (file) file->Close();
    if (!written) fail("cannot write " + path);
    std::cout << "wrote " << path << " (" << size << " bytes)\n";
}

void runGallery(const GalleryOptions& o) {
    std::error_code error;
    std::filesystem::create_directories(o.directory, error);
    if (!std::filesystem::is_directory(o.directory))
        fail("cannot make the directory " + o.directory);
    // 200 mm x 130 mm.
    const int width = o.dpi * 200 * 10 / 254, height = o.dpi * 130 * 10 / 254;
    const gdi::RECT rect{0, 0, width, height};
    for (const auto& [name, scale] :
         {std::pair{"linear", diagrams::SampleScale::Linear},
          std::pair{"logarithmic", diagrams::SampleScale::Logarithmic}}) {
        const std::string base = (std::filesystem::path(o.directory) / name).string();
        auto raster = gdi::RasterDC::create(width, height, o.dpi);
        auto svg = gdi::SvgDC::create(width, height, o.dpi);
        if (!raster || !svg || !diagrams::drawSampleCanvas(raster.get(), rect, scale, 10) ||
            !diagrams::drawSampleCanvas(svg.get(), rect, scale, 10))
            fail("cannot draw the " + std::string(name) + " canvas");
        const std::vector<uint8_t> png = raster->encodePng();
        const std::string document = svg->finish();
        writeFile(base + ".png", png.data(), png.size());
        writeFile(base + ".svg", document.data(), document.size());
    }
}

const CommandRegistration registration([](CLI::App& app) {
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
