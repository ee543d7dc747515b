// The device contexts hosts create, behind plain HDC values: each function
// that needs one kind of context checks the kind before using it.
#include "velkora/DeviceContexts.h"
#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "Gdi/SvgDC.h"
#include "PLib/Report.h"

namespace velkora::gdi {
namespace {

constexpr const char* kDeviceContextsSource = "Gdi/DeviceContexts";

// The context as the kind `Kind`, or null with a report naming the function.
template <typename Kind> Kind* contextOf(HDC hdc, const char* function, const char* kind) {
    auto* context = dynamic_cast<Kind*>(hdc);
    if (!context) VK_REPORT(Severity::Error, kDeviceContextsSource, "%s: not %s", function, kind);
    return context;
}

OwnedDC owned(DeviceContext* hdc, const char* what, int32_t width, int32_t height) {
    if (!hdc)
        VK_REPORT(Severity::Error, kDeviceContextsSource, "cannot make %s of %d x %d pixels", what,
                  width, height);
    return OwnedDC(hdc);
}

} // namespace

void DeleteDC(HDC hdc) {
    delete hdc;
}

OwnedDC CreateRasterDC(int32_t width, int32_t height, int32_t dpi) {
    return owned(RasterDC::create(width, height, dpi).release(), "a picture", width, height);
}

std::vector<uint8_t> EncodePng(HDC raster) {
    RasterDC* context = contextOf<RasterDC>(raster, "EncodePng", "a raster context");
    if (!context) return {};
    std::vector<uint8_t> png = context->encodePng();
    if (png.empty())
        VK_REPORT(Severity::Error, kDeviceContextsSource,
                  "EncodePng: the picture cannot be encoded");
    return png;
}

COLORREF GetPixel(HDC raster, int32_t x, int32_t y) {
    RasterDC* context = contextOf<RasterDC>(raster, "GetPixel", "a raster context");
    return context ? context->pixel(x, y) : CLR_INVALID;
}

OwnedDC CreateSvgDC(int32_t width, int32_t height, int32_t dpi) {
    return owned(SvgDC::create(width, height, dpi).release(), "an SVG document", width, height);
}

std::string FinishSvg(HDC svg) {
    SvgDC* context = contextOf<SvgDC>(svg, "FinishSvg", "an SVG context");
    return context ? context->finish() : std::string();
}

OwnedDC CreateMetaFileDC(const DeviceCaps& reference) {
    return OwnedDC(new MetafileDC(reference));
}

std::vector<uint8_t> CloseMetaFile(HDC metafile, const RECT* box, uint16_t unitsPerInch) {
    MetafileDC* context = contextOf<MetafileDC>(metafile, "CloseMetaFile", "a metafile context");
    if (!context) return {};
    std::vector<uint8_t> bytes = context->close();
    if (bytes.empty())
        return VK_FAIL(bytes, kDeviceContextsSource,
                       "CloseMetaFile: the format cannot hold the drawing");
    return box ? makePlaceable(bytes, *box, unitsPerInch) : bytes;
}

OwnedDC CreateRecordingDC(const DeviceCaps& device) {
    return OwnedDC(new RecordingDC(device));
}

std::string RecordedCalls(HDC recording) {
    RecordingDC* context =
        contextOf<RecordingDC>(recording, "RecordedCalls", "a recording context");
    return context ? context->journalText() : std::string();
}

} // namespace velkora::gdi
