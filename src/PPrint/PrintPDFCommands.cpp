// The content-stream operators of each recorded command.
#include "PLib/Report.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/PrintPDF.h"
#include "PPrint/ReportSources.h"

#include <cmath>

using namespace velkora::pprint;

namespace {
constexpr double kBezierCircle = 0.552284749;

const char* const kDashPatterns[] = {"[] 0 d\n",      "[5] 0 d\n",      "[1 5] 0 d\n",
                                     "[7 5 1] 0 d\n", "[16 1 5] 0 d\n", "[1 3] 0 d\n",
                                     "[14 4] 0 d\n"};

// Backspace, tab, line feed, form feed and carriage return show nothing.
std::string withoutLayoutControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != 8 && c != 9 && c != 10 && c != 12 && c != 13) out += c;
    return out;
}

// The part measured for the alignment flags: with decimal alignment the
// part before the first comma or full stop (all of a whole number).
size_t measuredLength(const std::string& text, int flags) {
    if (!(flags & PPRINT_TEXT_DECIMAL)) return text.size();
    const size_t separator = text.find_first_of(",.");
    return separator == std::string::npos ? text.size() : separator;
}

double alignmentShift(int width, int flags) {
    if (flags & (PPRINT_TEXT_RIGHT | PPRINT_TEXT_DECIMAL)) return width;
    if (flags & PPRINT_TEXT_CENTER) return width / 2.0;
    return 0;
}

} // namespace

int PPrintPDF::WriteCommand(const PPrint_Command& command) {
    switch (command.CommandType) {
    case POT_TEXT:
        return writeText(static_cast<const PPrint_Text&>(command));
    case POT_TEXT_XY:
        return writeTextXY(static_cast<const PPrint_Text_XY&>(command));
    case POT_PRINT_IMAGE: {
        const auto& placed = static_cast<const PPrint_Print_Image&>(command);
        return writeImage(placed.image, placed.x, layout_.y, placed.width, placed.height);
    }
    case POT_DRAW_IMAGE: {
        const auto& drawn = static_cast<const PPrint_Draw_Image&>(command);
        return writeImage(drawn.image, drawn.x, drawn.y, drawn.width, drawn.height);
    }
    case POT_LINE:
        return writeLine(static_cast<const PPrint_Line&>(command));
    case POT_POLYLINE:
        return writePoints(static_cast<const PPrint_Polyline&>(command).points, false);
    case POT_POLYGON:
        return writePoints(static_cast<const PPrint_Polygon&>(command).points, true);
    case POT_CIRCLE:
        return writeCircle(static_cast<const PPrint_Circle&>(command));
    default:
        return 0;
    }
}

int PPrintPDF::showText(const std::string& text, double x, double y, double angle) {
    content_->showText(x, y, angle, layout_.textColor, layout_.font->size,
                       fonts_->encode(*layout_.font, text));
    return 0;
}

int PPrintPDF::writeText(const PPrint_Text& text) {
    if (!layout_.font || !fonts_->contains(layout_.font))
        return VK_FAIL(kErrNoFont, kPrintPDFSource, "PPrint: Font not selected. Function \"%s\"",
                       "PPrintPDF::WriteText");
    const std::string shown = pageText(withoutLayoutControls(text.text));
    const int measured =
        layout_.font->textWidth(shown.data(), measuredLength(shown, text.flags), page_.unitsPerMm);
    const double x = ToDeviceX(text.x) - points(1) * alignmentShift(measured, text.flags);
    const double y = ToDeviceY(layout_.y + layout_.font->ascent(page_.unitsPerMm));
    return showText(shown, x, y, 0);
}

int PPrintPDF::writeTextXY(const PPrint_Text_XY& text) {
    if (!layout_.font || !fonts_->contains(layout_.font))
        return VK_FAIL(kErrNoFont, kPrintPDFSource, "PPrint: Font not selected. Function \"%s\"",
                       "PPrintPDF::WriteTextXY");
    const std::string shown = pageText(withoutLayoutControls(text.text));
    const int measured =
        layout_.font->textWidth(shown.data(), measuredLength(shown, text.flags), page_.unitsPerMm);
    const double angle = text.angle * M_PI / 1800.0;
    const double shift = points(1) * alignmentShift(measured, text.flags);
    const double ascent = points(layout_.font->ascent(page_.unitsPerMm));
    // From the top-left anchor back along the baseline and down to it.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double x = ToDeviceX(text.x) - shift * ca + ascent * sa;
    const double y = ToDeviceY(text.y) - shift * sa - ascent * ca;
    return showText(shown, x, y, angle);
}

int PPrintPDF::writeImage(const PPrint_Image* image, int x, int y, int width, int height) {
    const auto found = image ? objects_.find(image) : objects_.end();
    if (found == objects_.end()) return 0;
    content_->graphics("q\n" + pdfNumber(points(width)) + " 0 0 " + pdfNumber(points(height)) +
                       " " + pdfNumber(ToDeviceX(x)) + " " + pdfNumber(ToDeviceY(y + height)) +
                       " cm\n/I" + std::to_string(found->second) + " Do\nQ\n");
    return 0;
}

void PPrintPDF::writeStroke() {
    content_->setStrokeColor(layout_.lineColor);
    content_->setLineWidth(points(layout_.lineWidth));
    if (layout_.lineStyle >= 0 && layout_.lineStyle < static_cast<int>(std::size(kDashPatterns)))
        content_->setDash(kDashPatterns[layout_.lineStyle]);
}

std::string PPrintPDF::point(int x, int y) {
    return pdfNumber(ToDeviceX(x)) + " " + pdfNumber(ToDeviceY(y));
}

int PPrintPDF::writeLine(const PPrint_Line& line) {
    writeStroke();
    content_->graphics(point(line.x1, line.y1) + " m\n" + point(line.x2, line.y2) + " l\nS\n");
    return 0;
}

int PPrintPDF::writePoints(const std::vector<PPrintPoint>& points, bool closed) {
    writeStroke();
    if (closed) content_->setFillColor(layout_.fillColor);
    std::string path;
    for (size_t i = 0; i < points.size(); ++i)
        path += point(points[i].x, points[i].y) + (i == 0 ? " m\n" : " l\n");
    if (closed && !points.empty())
        path += point(points[0].x, points[0].y) + " l\nB\n";
    else
        path += "S\n";
    content_->graphics(path);
    return 0;
}

int PPrintPDF::writeCircle(const PPrint_Circle& circle) {
    writeStroke();
    content_->setFillColor(layout_.fillColor);
    const double cx = ToDeviceX(circle.x), cy = ToDeviceY(circle.y), r = points(circle.radius);
    const double k = r * kBezierCircle;
    const auto xy = [](double x, double y) { return pdfNumber(x) + " " + pdfNumber(y); };
    content_->graphics(xy(cx + r, cy) + " m\n" +                                              //
                       xy(cx + r, cy + k) + " " + xy(cx + k, cy + r) + " " + xy(cx, cy + r) + //
                       " c\n" +                                                               //
                       xy(cx - k, cy + r) + " " + xy(cx - r, cy + k) + " " + xy(cx - r, cy) + //
                       " c\n" +                                                               //
                       xy(cx - r, cy - k) + " " + xy(cx - k, cy - r) + " " + xy(cx, cy - r) + //
                       " c\n" +                                                               //
                       xy(cx + k, cy - r) + " " + xy(cx + r, cy - k) + " " + xy(cx + r, cy) + //
                       " c\nB\n");
    return 0;
}
