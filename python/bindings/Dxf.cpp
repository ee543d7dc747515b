// DXF drawings: layers, lines, polylines, circles, arcs and texts in
// millimetres, and product drawings drawn through a DXF device context;
// written as an ASCII DXF file, whole.
#include "Bindings.h"
#include "Catalogue.h"
#include "Library.h"
#include "ProductSheet.h"
#include "Text.h"

#include "velkora/PDxf.h"
#include "velkora/StorageIO.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkora::python {
namespace {

// Default colour of every entity method. In DXF colour numbering, 256 means the entity takes the
// colour of its layer.
constexpr int kByLayer = 256;
// DXF of this version holds 8-bit texts; drawings are written in 1252.
constexpr int kDxfCodePage = 1252;

// Turns an absent optional into a null pointer for the library. The pointer stays valid only while
// the optional lives, which holds here because every use is inside the call that borrows it.
const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

class DxfDrawing {
public:
    // Creates the library's DXF object under the lock; dxf_ owns it from here on and deletes it
    // with the drawing.
    DxfDrawing() {
        LibraryCall call;
        dxf_.reset(PDxf::Get());
    }

    // Every call that adds to the drawing: the library refuses by reporting.
    template <typename Add> void add(const std::string& what, Add&& addition) {
        // The lock is held for the whole addition. When no other call is open, the kept reports
        // start empty, so anything reported comes from this addition alone.
        LibraryCall call;
        addition(*dxf_);
        // Failure is judged only by reports, never by a return value. Any error, or failing that
        // any warning, makes the addition raise OutputError with the library's message as its
        // reason.
        if (!call.reason().empty()) call.fail(ErrorKind::Output, "cannot add " + what);
    }

    void layer(const std::string& name, int color, const std::optional<std::string>& linetype) {
        add("layer " + name, [&](PDxf& d) {
            // Colours are narrowed to short here and in every method below, so they must lie
            // within short's range to reach the library unchanged.
            d.Add_Layer(name.c_str(), static_cast<short>(color), orNull(linetype));
        });
    }
    void line(double x1, double y1, double x2, double y2, const std::optional<std::string>& layer,
              int color) {
        add("a line", [&](PDxf& d) {
            // Both ends lie at z 0, as every entity drawn here does.
            d.Line(orNull(layer), x1, y1, 0, x2, y2, 0, 0, 0, 1, nullptr, static_cast<short>(color),
                   0);
        });
    }
    void polyline(const std::vector<std::pair<double, double>>& points, bool closed,
                  const std::optional<std::string>& layer, int color) {
        add("a polyline", [&](PDxf& d) {
            // Begin, vertices and end all run within one locked addition. An empty points list
            // still yields a begin and an end with no vertex between them.
            d.Begin_Polyline(orNull(layer), closed, 0, 0, 0, 0, 0, 1, nullptr,
                             static_cast<short>(color), 0, 0, false);
            for (const auto& [x, y] : points)
                d.Vertex(orNull(layer), x, y, 0, 0, 0, nullptr, static_cast<short>(color), false);
            d.End_Polyline();
        });
    }
    void circle(double x, double y, double radius, const std::optional<std::string>& layer,
                int color) {
        add("a circle", [&](PDxf& d) {
            d.Circle(orNull(layer), x, y, 0, radius, 0, 0, 1, nullptr, static_cast<short>(color),
                     0);
        });
    }
    void arc(double x, double y, double radius, double start, double end,
             const std::optional<std::string>& layer, int color) {
        add("an arc", [&](PDxf& d) {
            // Start and end angles pass through unchanged.
            d.Arc(orNull(layer), x, y, 0, radius, start, end, 0, 0, 1, nullptr,
                  static_cast<short>(color), 0);
        });
    }
    void text(double x, double y, double height, const std::string& text, double rotation,
              const std::optional<std::string>& layer, int color) {
        // Encoded before the addition and kept in this scope, so its c_str pointer stays valid
        // while Text runs. The error message quotes the original, unencoded text.
        const std::string encoded = encodeText(text, kDxfCodePage);
        add("the text '" + text + "'", [&](PDxf& d) {
            d.Text(orNull(layer), x, y, 0, height, encoded.c_str(), 0, x, y, 0, 0, 0, 0, 0, 1,
                   nullptr, static_cast<short>(color), 0, 1, rotation, 0, nullptr);
        });
    }

    void productDrawing(CatalogueDatabase& catalogue, const std::string& cls,
                        const std::string& code, const std::string& description) {
        // The shape is read and drawn under one lock. productShape raises NotFoundError itself,
        // while a false return from the drawing raises OutputError.
        LibraryCall call;
        const draw::ProductShape shape = productShape(catalogue, cls, code, description);
        if (!draw::DrawProductDrawingDxf(dxf_.get(), shape))
            call.fail(ErrorKind::Output, "cannot draw the product drawing of " + code);
    }

    // The file's text; written to `path` as well when given (whole: an
    // older file stays until the new one is complete).
    py::bytes write(const std::optional<std::filesystem::path>& path) {
        LibraryCall call;
        // An in-memory stream owned here. The drawing is serialised into it whether or not a path
        // is given.
        const std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        // Without a path the stream is opened as drawing.dxf, and that name also appears in the
        // error message.
        const std::string name = path ? path->string() : "drawing.dxf";
        // The CRLF flag is added only when no path is given; with a path the stream opens with
        // create alone.
        const auto mode =
            path ? STORAGE_IO_OPEN_CREATE
                 : static_cast<STORAGE_IO_OPEN_MODE>(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF);
        // Short-circuit order: open, then write, then flush only when a path was given. fail
        // raises, so a null stream never reaches the reads below.
        if (!out || out->Open(name.c_str(), mode) != 0 || dxf_->Write(out.get()) != 0 ||
            (path && out->Flush() != 0))
            call.fail(ErrorKind::Output, "cannot write the drawing " + name);
        // The buffer takes the stream's whole size and is filled from position 0, wherever writing
        // left the position.
        std::string content(static_cast<size_t>(out->Size()), '\0');
        out->Seek(0, STORAGE_IO_SEEK_SET);
        out->GetData(content.data(), content.size());
        out->Close();
        return py::bytes(content);
    }

private:
    // The library DXF object that every addition and write goes through.
    std::unique_ptr<PDxf> dxf_;
};

} // namespace

void bindDxf(py::module_& m) {
    using py::arg;
    const auto layer = arg("layer") = py::none();
    const auto color = arg("color") = kByLayer;
    py::class_<DxfDrawing>(m, "DxfDrawing",
                           "A DXF drawing in memory (AC1006), lengths in mm, angles in degrees; "
                           "names of 1 to 31 characters. A refused entity raises OutputError.")
        .def(py::init<>(), "An empty drawing with layer '0'.")
        .def("add_layer", &DxfDrawing::layer, arg("name"), arg("color") = 7,
             arg("linetype") = py::none(), "Adds a layer (colour 1 to 255).")
        .def("line", &DxfDrawing::line, arg("x1"), arg("y1"), arg("x2"), arg("y2"), layer, color,
             "Adds a line.")
        .def("polyline", &DxfDrawing::polyline, arg("points"), arg("closed") = false, layer, color,
             "Adds a polyline through (x, y) points.")
        .def("circle", &DxfDrawing::circle, arg("x"), arg("y"), arg("radius"), layer, color,
             "Adds a circle.")
        .def("arc", &DxfDrawing::arc, arg("x"), arg("y"), arg("radius"), arg("start"), arg("end"),
             layer, color, "Adds an arc from angle `start` to `end`.")
        .def("text", &DxfDrawing::text, arg("x"), arg("y"), arg("height"), arg("text"),
             arg("rotation") = 0.0, layer, color, "Adds a text of code page 1252.")
        .def("draw_product", &DxfDrawing::productDrawing, arg("catalogue"), arg("cls"), arg("code"),
             arg("description") = "",
             "Draws a product's dimensioned three-view A3 sheet into the drawing in model mm "
             "(1:1, the sheet enlarged by its scale), on layers.")
        .def("write", &DxfDrawing::write, arg("path") = py::none(),
             "The DXF file's bytes, written whole to `path` when given.");
}

} // namespace velkora::python
