// The line-font specimen sheet, laid out in hundredths of a millimetre on
// an A4 landscape page with y up.
#include "velkora/Samples.h"

#include "Gdi/DeviceContext.h"
#include "PDraw/LineFont.h"

#include <cmath>
#include <numbers>
#include <string>

namespace velkora::draw {
namespace {

using namespace gdi;

constexpr int32_t kPageWidth = 29700, kPageHeight = 21000;
constexpr double kMm = 100;

const COLORREF kInk = RGB(0, 0, 0);
const COLORREF kGuide = RGB(170, 170, 170);
const COLORREF kCell = RGB(120, 160, 230);
const COLORREF kMark = RGB(210, 0, 0);

// Draws in millimetres; keeps the pens it makes until the context's state
// is restored.
class Sheet {
public:
    explicit Sheet(DeviceContext& dc) : dc_(dc), saved_(dc.SaveDC()) {
        const int32_t width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExtEx(kPageWidth, kPageHeight);
        dc.SetViewportExtEx(width, -height);
        dc.SetViewportOrgEx(0, height);
    }
    ~Sheet() {
        dc_.RestoreDC(saved_);
        for (HPEN pen : pens_)
            DeleteObject(pen);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    void pen(COLORREF color, double widthMm) {
        const HPEN pen = CreatePen(PS_SOLID, mm(widthMm), color);
        pens_.push_back(pen);
        dc_.SelectObject(pen);
    }

    // Text of line-font codes at (x, y), capital height and width in mm (no
    // width: natural proportions), angle in degrees.
    void codes(double x, double y, double height, std::string_view codes,
               uint32_t alignment = TA_BASELINE | TA_LEFT, double angle = 0, double width = 0) {
        LineFontPlacement placement;
        placement.reference = {x * kMm, y * kMm};
        placement.angle = angle * std::numbers::pi / 180;
        placement.alignment = alignment;
        ok_ = drawLineFont(dc_, codes, metrics(height, width), placement) && ok_;
    }

    void text(double x, double y, double height, std::wstring_view text,
              uint32_t alignment = TA_BASELINE | TA_LEFT, double angle = 0, double width = 0) {
        codes(x, y, height, lineFontCodes(text), alignment, angle, width);
    }

    // The cell of a text as placed by `text`, unrotated.
    void cell(double x, double y, double height, std::wstring_view text, uint32_t alignment) {
        const LineFontBox b = lineFontBox(lineFontCodes(text), metrics(height, 0), alignment);
        const double left = x + b.originX / kMm, baseline = y + b.originY / kMm;
        box(left, baseline - b.descent / kMm, left + b.width / kMm, baseline + b.ascent / kMm);
        pen(kGuide, 0.1);
        line(left, baseline, left + b.width / kMm, baseline);
    }

    void line(double x1, double y1, double x2, double y2) {
        const POINT points[2] = {{mm(x1), mm(y1)}, {mm(x2), mm(y2)}};
        ok_ = dc_.Polyline(points, 2) && ok_;
    }

    void box(double left, double bottom, double right, double top) {
        const POINT points[5] = {{mm(left), mm(bottom)},
                                 {mm(left), mm(top)},
                                 {mm(right), mm(top)},
                                 {mm(right), mm(bottom)},
                                 {mm(left), mm(bottom)}};
        ok_ = dc_.Polyline(points, 5) && ok_;
    }

    void cross(double x, double y) {
        line(x - 1.5, y, x + 1.5, y);
        line(x, y - 1.5, x, y + 1.5);
    }

    bool ok() const { return ok_; }

private:
    static int32_t mm(double value) { return static_cast<int32_t>(std::lround(value * kMm)); }
    static LineFontMetrics metrics(double height, double width) {
        return LineFontMetrics::forSize(height * kMm, width * kMm, 0.2 * height * kMm);
    }

    DeviceContext& dc_;
    int saved_;
    std::vector<HPEN> pens_;
    bool ok_ = true;
};

// Codes 32 to 255 in 14 rows of 16, numbered in hex.
void drawCodeChart(Sheet& sheet) {
    constexpr double left = 20, top = 186, cellWidth = 10, cellHeight = 11, height = 5;
    constexpr int rows = 14, columns = 16;
    constexpr std::string_view digits = "0123456789ABCDEF";
    sheet.pen(kGuide, 0.1);
    for (int row = 0; row <= rows; ++row)
        sheet.line(left, top - row * cellHeight, left + columns * cellWidth,
                   top - row * cellHeight);
    for (int column = 0; column <= columns; ++column)
        sheet.line(left + column * cellWidth, top, left + column * cellWidth,
                   top - rows * cellHeight);
    for (int column = 0; column < columns; ++column)
        sheet.codes(left + (column + 0.5) * cellWidth, top + 1.5, 2.5, digits.substr(column, 1),
                    TA_BASELINE | TA_CENTER);
    for (int row = 0; row < rows; ++row)
        sheet.codes(left - 2, top - (row + 0.5) * cellHeight, 2.5,
                    std::string{digits[row + 2], '0'}, 16 | TA_RIGHT);
    sheet.pen(kInk, 0.25);
    sheet.text(left, top + 9, 5, L"Line font: codes 32 to 255 of code page 1252");
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            sheet.codes(left + (column + 0.5) * cellWidth, top - (row + 1) * cellHeight + 3.5,
                        height, std::string(1, static_cast<char>((row + 2) * 16 + column)),
                        TA_BASELINE | TA_CENTER);
}

// The twelve alignments, each text around its reference point (a cross)
// in its cell.
void drawAlignments(Sheet& sheet) {
    constexpr double height = 3.5;
    struct Across {
        uint32_t flag;
        double x;
        const wchar_t* name;
    };
    struct Along {
        uint32_t flag;
        double y;
        const wchar_t* name;
    };
    const Across across[] = {
        {TA_LEFT, 193, L"left"}, {TA_CENTER, 239, L"centre"}, {TA_RIGHT, 286, L"right"}};
    const Along along[] = {{TA_TOP, 184, L"Top"},
                           {16, 170, L"Middle"},
                           {TA_BASELINE, 156, L"Baseline"},
                           {TA_BOTTOM, 142, L"Bottom"}};
    sheet.pen(kInk, 0.25);
    sheet.text(192, 192, 4, L"Alignment");
    for (const Along& v : along) {
        for (const Across& h : across) {
            const std::wstring text = std::wstring(v.name) + L" " + h.name;
            sheet.pen(kCell, 0.1);
            sheet.cell(h.x, v.y, height, text, v.flag | h.flag);
            sheet.pen(kMark, 0.2);
            sheet.cross(h.x, v.y);
            sheet.pen(kInk, 0.25);
            sheet.text(h.x, v.y, height, text, v.flag | h.flag);
        }
    }
}

// Text turned in steps of 30 degrees around a point.
void drawRotations(Sheet& sheet) {
    constexpr double x = 222, y = 88;
    sheet.pen(kInk, 0.25);
    sheet.text(192, 128, 4, L"Rotation");
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double a = degrees * std::numbers::pi / 180;
        sheet.text(x + 10 * std::cos(a), y + 10 * std::sin(a), 2.5,
                   std::to_wstring(degrees) + L"\u00B0 text", 16 | TA_LEFT, degrees);
    }
    sheet.pen(kMark, 0.2);
    sheet.cross(x, y);
}

// One text at several heights and widths.
void drawScales(Sheet& sheet) {
    sheet.pen(kInk, 0.25);
    sheet.text(252, 128, 4, L"Scale");
    double y = 120;
    for (int tenths : {18, 25, 35, 50, 70}) {
        const double height = tenths / 10.0;
        y -= height + 3;
        sheet.text(252, y, height,
                   std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10) + L" mm");
    }
    sheet.text(252, y - 8, 4, L"Narrow", TA_BASELINE | TA_LEFT, 0, 2);
    sheet.text(252, y - 16, 4, L"Wide", TA_BASELINE | TA_LEFT, 0, 6);
}

// Sentences in several languages and the signs of technical texts.
void drawSamples(Sheet& sheet) {
    const wchar_t* lines[] = {
        L"The quick brown fox jumps over the lazy dog. 0123456789",
        L"Zw\u00F6lf Boxk\u00E4mpfer jagen Viktor quer \u00FCber den gro\u00DFen Sylter Deich.",
        L"Supply \u2300 250 mm, 120 l/s, dp 35 Pa, LpA 28 dB(A), t = 20 \u00B0C \u00B1 0,5 K",
        (L"\u00C5ngstr\u00F6m \u00C6r\u00F8 \u00C9t\u00E9 Na\u00EFve Se\u00F1or \u0160koda "
         L"\u00BFQu\u00E9? \u00A1S\u00ED! \u201CQuoted\u201D \u20AC 12,50"),
    };
    sheet.pen(kInk, 0.25);
    double y = 25;
    for (const wchar_t* line : lines) {
        sheet.text(20, y, 3.5, line);
        y -= 6.5;
    }
}

} // namespace

bool DrawLineFontSheet(gdi::HDC dc) {
    if (!dc) return false;
    Sheet sheet(*dc);
    drawCodeChart(sheet);
    drawAlignments(sheet);
    drawRotations(sheet);
    drawScales(sheet);
    drawSamples(sheet);
    return sheet.ok();
}

} // namespace velkora::draw
