// Diagrams of catalogue devices and product drawings as pictures: an SVG
// document and a PNG picture of the same drawing, which velkora.results
// shows in a notebook.
#include "Bindings.h"
#include "Catalogue.h"
#include "DiagramRequest.h"
#include "Library.h"
#include "ProductSheet.h"

#include "velkora/DeviceContexts.h"
#include "velkora/DeviceDiagrams.h"

#include <pybind11/stl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkora::python {
namespace {

using Painter = std::function<bool(gdi::HDC dc)>;

// The drawing of `paint` as (svg, png); nothing when it fails.
std::optional<py::tuple> picture(int width, int height, int dpi, const Painter& paint) {
    // Two surfaces of the same size and resolution. paint runs once on each, so a painter must
    // produce the same drawing twice, and the PNG is not painted when the SVG painting fails.
    const gdi::OwnedDC svg = gdi::CreateSvgDC(width, height, dpi);
    const gdi::OwnedDC png = gdi::CreateRasterDC(width, height, dpi);
    // Any failure, whether of either surface or of either painting, gives the same empty result.
    // Callers tell the causes apart by what their painter recorded.
    if (!svg || !png || !paint(svg.get()) || !paint(png.get())) return std::nullopt;
    const std::string document = gdi::FinishSvg(svg.get());
    const std::vector<uint8_t> encoded = gdi::EncodePng(png.get());
    return py::make_tuple(document,
                          py::bytes(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
}

py::tuple drawDiagram(CatalogueDatabase& catalogue, const std::vector<std::string>& codes,
                      const std::string& kind, float flow, float dp, int flowUnit,
                      char decimalSeparator, int width, int height, int dpi) {
    // The request is built before the lock is taken.
    diagrams::DeviceDiagramRequest request = diagramRequest(codes, kind, flow, dp);
    request.flow_unit = flowUnit;
    request.decimal_separator = decimalSeparator;
    LibraryCall call;
    const int hTech = catalogue.live();
    diagrams::DeviceDiagramInfo info;
    int result = 0;
    // result keeps the status of the last painting that ran. When a surface could not be made, no
    // painting runs and it stays 0.
    const std::optional<py::tuple> drawn = picture(width, height, dpi, [&](gdi::HDC dc) {
        result = diagrams::DrawDeviceDiagram(dc, {0, 0, width, height}, hTech, request, &info);
        return result == 0;
    });
    // DEVICE_DIAGRAM_NO_PRODUCT raises NotFoundError and any other status raises OutputError. A
    // surface that could not be made therefore gives OutputError with code 0.
    if (!drawn)
        call.fail(
            result == diagrams::DEVICE_DIAGRAM_NO_PRODUCT ? ErrorKind::NotFound : ErrorKind::Output,
            "cannot draw the diagram" + (info.failed_code.empty() ? "" : " of " + info.failed_code),
            result);
    // header, dp and throw_length come from info as the last painting, the PNG one, left them.
    return py::make_tuple((*drawn)[0], (*drawn)[1], info.header, info.dp, info.throw_length);
}

py::tuple drawProduct(CatalogueDatabase& catalogue, const std::string& cls, const std::string& code,
                      const std::string& description, int width, int height, int dpi) {
    LibraryCall call;
    // The shape is read once and painted on both surfaces.
    const draw::ProductShape shape = productShape(catalogue, cls, code, description);
    const std::optional<py::tuple> drawn = picture(width, height, dpi, [&](gdi::HDC dc) {
        return draw::DrawProductDrawing(dc, width, height, shape);
    });
    if (!drawn) call.fail(ErrorKind::Output, "cannot draw the product drawing of " + code);
    return *drawn;
}

} // namespace

void bindPictures(py::module_& m) {
    using py::arg;
    m.def("draw_diagram", &drawDiagram, arg("catalogue"), arg("codes"),
          arg("kind") = "pressure-sound", arg("flow") = 0.0f, arg("dp") = 0.0f,
          arg("flow_unit") = 0, arg("decimal_separator") = '.', arg("width") = 900,
          arg("height") = 600, arg("dpi") = 96,
          "The pressure-drop and sound (or throw) diagram of devices with the operating point "
          "at `flow`, as (svg, png, header, dp, throw_length).");
    // The defaults are the sheet's pixel size and the 102 dpi of kSheetCaps.
    m.def("draw_product_drawing", &drawProduct, arg("catalogue"), arg("cls"), arg("code"),
          arg("description") = "", arg("width") = kSheetWidth, arg("height") = kSheetHeight,
          arg("dpi") = 102,
          "The dimensioned three-view drawing of a product on an A3 sheet as (svg, png); "
          "NotFoundError for a product without one.");
}

} // namespace velkora::python
