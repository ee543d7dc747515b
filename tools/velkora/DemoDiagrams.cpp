#include "DemoDiagrams.h"

#include "Command.h"
#include "OutputFile.h"

#include "Gdi/RasterDC.h"
#include "velkora/DeviceDiagrams.h"

#include <filesystem>

namespace velkora::cli {
namespace {

// Pictures of 120 mm x 80 mm at 200 dpi: the report prints them at about
// that size, so their texts keep their drawn size.
constexpr int kDpi = 200;
constexpr int kWidth = kDpi * 1200 / 254;
constexpr int kHeight = kDpi * 800 / 254;

std::string drawPicture(int hTech, const DeviceSelection& s, diagrams::DeviceDiagramKind kind,
                        const std::string& path) {
    auto raster = gdi::RasterDC::create(kWidth, kHeight, kDpi);
    if (!raster) fail("cannot make a picture for " + path);
    diagrams::DeviceDiagramRequest request;
    request.codes = {s.device.code};
    request.kind = kind;
    request.flow = static_cast<float>(s.device.flow);
    request.dp = static_cast<float>(s.device.pressure);
    diagrams::DeviceDiagramInfo info;
    if (diagrams::DrawDeviceDiagram(raster.get(), {0, 0, kWidth, kHeight}, hTech, request, &info) !=
        0)
        fail(withLibraryReason("cannot draw the diagram of " + s.device.code));
    const std::vector<uint8_t> png = raster->encodePng();
    writeFileWhole(path, png.data(), png.size());
    return path;
}

} // namespace

DiagramFiles drawDeviceDiagrams(int hTech, const std::vector<DeviceSelection>& selections,
                                const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) fail("cannot create the folder " + folder + ": " + ec.message());
    DiagramFiles result;
    for (size_t i = 0; i < selections.size(); ++i) {
        const DeviceSelection& s = selections[i];
        const std::string stem = folder + "/" + std::to_string(i + 1) + "-" + s.device.code;
        std::vector<std::string> pictures;
        pictures.push_back(drawPicture(hTech, s, diagrams::DeviceDiagramKind::PressureDropSound,
                                       stem + "-pressure-sound.png"));
        if (s.point.throw_length > 0)
            pictures.push_back(
                drawPicture(hTech, s, diagrams::DeviceDiagramKind::Throw, stem + "-throw.png"));
        result.files.insert(result.files.end(), pictures.begin(), pictures.end());
        result.perRow.push_back(std::move(pictures));
    }
    return result;
}

} // namespace velkora::cli
