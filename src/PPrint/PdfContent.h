#pragma once
// The operators of a page's content stream, written short: consecutive texts
// share one text object and move relative to each other, and font, colours,
// line width and dash are written only when they change. Numbers carry at
// most three decimals (a thousandth of a point) without trailing zeros.
#include "PPrint/PdfOutput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::pprint {

// A move of the glyph that begins at byte `at` of a run, in thousandths of
// an em to the right of where the widths of the glyphs before it put it.
struct PdfGlyphShift {
    size_t at = 0;
    double shift = 0;
};

// A string operand for one font: the bytes the font's encoding maps.
struct PdfTextRun {
    int font = 0; // resource number (/F<n>)
    std::string bytes;
    bool emboldened = false; // drawn bold from a regular face: outlines stroked too
    // Glyphs placed apart from their widths (kerning, joined forms, marks),
    // in order of `at`; and how far the run is raised, in thousandths of an em.
    std::vector<PdfGlyphShift> shifts{};
    double rise = 0;
};

// `value` with at most `decimals` decimals, trailing zeros and a lone
// "-" of a rounded-away negative dropped.
std::string pdfNumber(double value, int decimals = 3);

class PdfContent {
public:
    explicit PdfContent(PdfOutput& out) : out_(out) {}

    // A new content stream: nothing is known of the reader's state.
    void begin();
    // Closes an open text object; call before the stream ends.
    void end() { endText(); }

    // Texts: runs shown one after the other from (x, y) in points, the
    // baseline turned by `angle` radians, in the 0x00BBGGRR colour. An
    // emboldened run is filled and stroked with a line of 1/30 of its size;
    // a run with shifts is one TJ array, a raised one set with a text rise.
    void showText(double x, double y, double angle, uint32_t color, int size,
                  const std::vector<PdfTextRun>& runs);

    // Graphics state for paths.
    void setStrokeColor(uint32_t color);
    void setFillColor(uint32_t color);
    void setLineWidth(double width);
    void setDash(std::string_view dash); // a whole "[..] 0 d\n" operator
    // Path and image operators, written as they are outside a text object.
    void graphics(std::string_view operators);

private:
    void endText();
    void writeColor(uint32_t color, const char* op, std::string& current);

    PdfOutput& out_;
    bool inText_ = false;
    bool turned_ = false;             // the text matrix is not a plain translation
    long long lineX_ = 0, lineY_ = 0; // start of the text line, in thousandths of a point
    int font_ = 0, size_ = 0;
    bool stroked_ = false; // text rendering mode 2 (fill and stroke) is set
    std::string fill_, stroke_, width_, dash_;
};

} // namespace velkora::pprint
