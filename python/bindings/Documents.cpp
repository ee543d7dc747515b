// Reports as PDF or RTF through the library's report writer: fonts, tabbed
// text lines, pages, and diagrams and product drawings drawn as vectors into
// the document. The document is built in memory and written whole.
#include "Bindings.h"
#include "Catalogue.h"
#include "DiagramRequest.h"
#include "Library.h"
#include "ProductSheet.h"
#include "Text.h"

#include "velkora/DeviceContexts.h"
#include "velkora/DeviceDiagrams.h"
#include "velkora/PPrint.h"
#include "velkora/StorageIO.h"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

namespace velkora::python {
namespace {

// A diagram is laid out at 254 pixels an inch (a pixel a tenth of a
// millimetre) and printed into the drawing area it is given.
const gdi::DeviceCaps kDiagramCaps{1200, 800, 254, 254, 24, gdi::DT_RASPRINTER};

// "left" needs no flag (0); each of the other three names maps to exactly one flag, and anything
// else raises.
int alignmentFlags(const std::string& align) {
    if (align == "left") return 0;
    if (align == "right") return PPRINT_TEXT_RIGHT;
    if (align == "center") return PPRINT_TEXT_CENTER;
    if (align == "decimal") return PPRINT_TEXT_DECIMAL;
    throw py::value_error("alignment '" + align + "' is none of left, right, center, decimal");
}

// Wraps a memory stream and a report writer built on it; a non-null writer_ means the document is
// open. Settings, text and drawings go through live(). Then write() lays out, flushes and closes
// in one step, or close() discards the document.
class Document {
public:
    Document(const std::string& path, const std::string& format, int codePage)
        : path_(path), codePage_(codePage) {
        // The format is checked before any library call, so a bad name raises ValueError with
        // nothing created.
        if (format != "pdf" && format != "rtf")
            throw py::value_error("format '" + format + "' is neither 'pdf' nor 'rtf'");
        LibraryCall call;
        stream_.reset(StorageIO::Get(STORAGE_IO_MEMORY));
        if (!stream_ || stream_->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) != 0)
            call.fail(ErrorKind::Output, "cannot create " + path);
        // The writer is built on the stream's pointer, so the stream must outlive it.
        writer_.reset(PPrint::Get(format == "pdf" ? PPRINTER_PDF : PPRINTER_RTF, stream_.get()));
        if (!writer_ || writer_->SetCodePage(codePage) < 0)
            call.fail(ErrorKind::Output,
                      "no report writer for code page " + std::to_string(codePage));
    }
    ~Document() { close(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void setPaper(int paper, bool landscape) {
        LibraryCall call;
        // The writer takes 2 for landscape and 1 for portrait.
        live()->SetPaper(paper, landscape ? 2 : 1);
    }
    void setMargins(int left, int right, int top, int bottom) {
        LibraryCall call;
        live()->SetMargins(left, right, top, bottom);
    }
    int font(const std::string& name, int size, bool bold, bool italic) {
        LibraryCall call;
        const int font = live()->CreatePFont(
            name.c_str(), size, (bold ? PPRINT_FONT_BOLD : 0) | (italic ? PPRINT_FONT_ITALIC : 0));
        if (font < 0) call.fail(ErrorKind::Output, "no font " + name, font);
        return font;
    }
    void setFont(int font) {
        LibraryCall call;
        if (const int rc = live()->SetFont(font); rc < 0)
            call.fail(ErrorKind::Output, "no font " + std::to_string(font), rc);
    }
    void setTabs(const std::vector<int>& positions) {
        LibraryCall call;
        live()->SetTabTable(positions.data(), static_cast<int>(positions.size()));
    }
    void text(const std::string& text, int tab, const std::string& align) {
        // The alignment is validated and the text encoded before the library call, so a bad
        // alignment or an unencodable text raises before anything is printed.
        const int flags = alignmentFlags(align);
        const std::string encoded = encodeText(text, codePage_);
        LibraryCall call;
        // The user's text goes through a "%s" format, so a '%' in it is printed as a literal
        // character rather than read as a format directive.
        if (const int rc = live()->PrintText(tab, flags, "%s", encoded.c_str()); rc < 0)
            call.fail(ErrorKind::Output, "cannot print '" + text + "'", rc);
    }
    void newLine(int lines) {
        LibraryCall call;
        live()->NewLine(lines);
    }
    void newPage() {
        LibraryCall call;
        live()->NewPage();
    }
    int pageNumber() {
        LibraryCall call;
        return live()->GetPageNumber();
    }
    int linesLeft() {
        LibraryCall call;
        return live()->GetLinesLeft();
    }
    int printableWidth() {
        LibraryCall call;
        return live()->GetPrintableWidth();
    }

    void diagram(CatalogueDatabase& catalogue, const std::vector<std::string>& codes,
                 const std::string& kind, float flow, float dp, int width, int height) {
        // The request is built first, so a bad kind raises ValueError before the library is
        // touched.
        const diagrams::DeviceDiagramRequest request = diagramRequest(codes, kind, flow, dp);
        LibraryCall call;
        // live() on the catalogue raises if it has been closed, before any drawing area is
        // started.
        const int hTech = catalogue.live();
        diagrams::DeviceDiagramInfo info;
        const int rc = drawn(width, height, kDiagramCaps, [&](gdi::HDC dc) {
            // The diagram is laid out in kDiagramCaps' 1200 x 800 pixel space and printed into the
            // width x height area given by the caller.
            return diagrams::DrawDeviceDiagram(dc, {0, 0, kDiagramCaps.width, kDiagramCaps.height},
                                               hTech, request, &info);
        });
        if (rc != 0)
            call.fail(ErrorKind::Output, "cannot draw the diagram of " + info.failed_code, rc);
    }

    void productDrawing(CatalogueDatabase& catalogue, const std::string& cls,
                        const std::string& code, const std::string& description) {
        LibraryCall call;
        const draw::ProductShape shape = productShape(catalogue, cls, code, description);
        const int width = live()->GetPrintableWidth();
        // The height keeps the sheet's aspect ratio. Multiplying before dividing keeps integer
        // precision; dividing first could truncate the ratio to 0.
        const int rc =
            drawn(width, width * kSheetHeight / kSheetWidth, kSheetCaps, [&](gdi::HDC dc) {
                // The drawer's bool result is mapped to the 0 / -1 convention drawn() returns.
                return draw::DrawProductDrawing(dc, kSheetWidth, kSheetHeight, shape) ? 0 : -1;
            });
        if (rc != 0) call.fail(ErrorKind::Output, "cannot draw the product drawing of " + code);
    }

    int write() {
        LibraryCall call;
        PPrint* writer = live();
        const bool written =
            withoutGil([&] { return writer->Print() == 0 && stream_->Flush() == 0; });
        // The page count is read before close(), which destroys the writer.
        const int pages = writer->GetPageNumber();
        // The document is closed even when writing failed, so a failed write cannot be retried;
        // the error is raised only after closing.
        close();
        if (!written) call.fail(ErrorKind::Output, "cannot write " + path_);
        return pages;
    }

    void close() {
        // Calling close twice, or write followed by the destructor, returns here.
        if (!writer_) return;
        LibraryCall call;
        // The writer is reset before the stream is closed, since the writer uses the stream.
        writer_.reset();
        stream_->Close();
        stream_.reset();
    }
    bool closed() const { return !writer_; }

private:
    PPrint* live() const {
        // Every public method that touches the writer gets it here, so using a closed document
        // raises an Output error.
        if (!writer_) raise(ErrorKind::Output, "the document " + path_ + " is closed");
        return writer_.get();
    }

    // Draws into a drawing area of `width` x `height` tenths of a millimetre
    // on the current line; the result of `paint`, or -1 without a context.
    template <typename Paint>
    int drawn(int width, int height, const gdi::DeviceCaps& device, Paint&& paint) {
        // StartDrawing and StopDrawing are always paired, even when no device context can be made.
        // The line is advanced after each drawing so the next output starts below it.
        writer_->StartDrawing(0, width, height);
        int rc = -1;
        // The OwnedDC is scoped to the if statement, so it is destroyed before StopDrawing.
        if (const gdi::OwnedDC dc = gdi::CreatePrintDC(writer_.get(), width, height, device))
            rc = paint(dc.get());
        writer_->StopDrawing();
        writer_->NewLine(1);
        return rc;
    }

    std::string path_;
    int codePage_;
    // Declared before writer_, so on destruction the writer goes first and never outlives the
    // stream it writes to.
    std::unique_ptr<StorageIO> stream_;
    std::unique_ptr<PPrint> writer_;
};

} // namespace

void bindDocuments(py::module_& m) {
    using py::arg;
    // All positions and sizes are in tenths of a millimetre, matching the drawing areas used by
    // drawn().
    py::class_<Document>(m, "DocumentWriter",
                         "A PDF or RTF report built in memory and written whole; velkora.Document "
                         "is its Pythonic face. Positions and sizes are tenths of a millimetre.")
        .def(py::init<const std::string&, const std::string&, int>(), arg("path"), arg("format"),
             arg("code_page"),
             "A document to be written to `path` as 'pdf' or 'rtf', its texts in `code_page`.")
        .def("set_paper", &Document::setPaper, arg("paper"), arg("landscape"),
             "Paper size (4: A4, 3: A3) and orientation.")
        .def("set_margins", &Document::setMargins, arg("left"), arg("right"), arg("top"),
             arg("bottom"), "Page margins.")
        .def("font", &Document::font, arg("name"), arg("size"), arg("bold"), arg("italic"),
             "Creates a font (points) and returns its number.")
        .def("set_font", &Document::setFont, arg("font"), "Prints with font number `font`.")
        .def("set_tabs", &Document::setTabs, arg("positions"), "The line's tab positions.")
        .def("text", &Document::text, arg("text"), arg("tab"), arg("align"),
             "Prints text at a tab of the current line, aligned left, right, center or decimal.")
        .def("new_line", &Document::newLine, arg("lines"), "Goes down `lines` lines.")
        .def("new_page", &Document::newPage, "Starts a new page.")
        .def_property_readonly("page_number", &Document::pageNumber, "The current page.")
        .def_property_readonly("lines_left", &Document::linesLeft,
                               "Lines left on the page in the current font.")
        .def_property_readonly("printable_width", &Document::printableWidth,
                               "The width between the margins.")
        .def("diagram", &Document::diagram, arg("catalogue"), arg("codes"), arg("kind"),
             arg("flow"), arg("dp"), arg("width"), arg("height"),
             "Draws a device diagram as vectors into an area of `width` x `height`.")
        .def("product_drawing", &Document::productDrawing, arg("catalogue"), arg("cls"),
             arg("code"), arg("description"),
             "Draws a product's dimensioned drawing across the printable width.")
        .def("write", &Document::write,
             "Lays the document out, writes it and closes it; returns the page count. "
             "Releases the GIL.")
        .def("close", &Document::close, "Closes the document without writing it.")
        .def_property_readonly("closed", &Document::closed, "True once written or closed.");
}

} // namespace velkora::python
