#include "DemoDiagrams.h"

#include "DemoDrawings.h"
#include "Messages.h"
#include "OutputFile.h"

#include "velkora/DeviceContexts.h"
#include "velkora/DeviceDiagrams.h"
#include "velkora/SafeFileName.h"

#include <filesystem>

namespace velkora::cli {
namespace {

// Pictures of 120 mm x 80 mm at 200 dpi, the size the diagrams are laid
// out for.
constexpr int kDpi = 200;
constexpr int kWidth = kDpi * 1200 / 254;
constexpr int kHeight = kDpi * 800 / 254;

void drawPicture(int hTech, const DeviceSelection& s, diagrams::DeviceDiagramKind kind,
                 const std::string& path) {
    auto raster = gdi::CreateRasterDC(kWidth, kHeight, kDpi);
    if (!raster) fail("cannot make a picture for " + path);
    if (diagrams::DrawDeviceDiagram(raster.get(), {0, 0, kWidth, kHeight}, hTech,
                                    diagramRequest(s, kind)) != 0)
        fail(withLibraryReason("cannot draw the diagram of " + s.device.code));
    const std::vector<uint8_t> png = gdi::EncodePng(raster.get());
    writeFileWhole(path, png.data(), png.size());
}

} // namespace

std::vector<std::string> drawDiagramPictures(int hTech,
                                             const std::vector<DeviceSelection>& selections,
                                             const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) fail("cannot create the folder " + folder + ": " + ec.message());
    std::vector<std::string> names;
    for (size_t i = 0; i < selections.size(); ++i) {
        const DeviceSelection& s = selections[i];
        const std::string stem = std::to_string(i + 1) + "-" + safeFileName(s.device.code);
        for (const diagrams::DeviceDiagramKind kind : diagramKinds(s)) {
            names.push_back(stem + (kind == diagrams::DeviceDiagramKind::Throw
                                        ? "-throw.png"
                                        : "-pressure-sound.png"));
            drawPicture(hTech, s, kind, folder + "/" + names.back());
        }
    }
    return names;
}

} // namespace velkora::cli
