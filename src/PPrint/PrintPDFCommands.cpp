// The content-stream operators of each recorded command.
#include "PLib/Report.h"
#include "PPrint/PrintErrors.h"
#include "PPrint/PrintPDF.h"

#include <cmath>

using namespace velkora::pprint;

namespace {

constexpr const char* kSource = "PPrint/PrintPDF";
constexpr double kBezierCircle = 0.552284749;

const char* const kDashPatterns[] = {"[] 0 d\n",      "[5] 0 d\n",      "[1 5] 0 d\n",
                                     "[7 5 1] 0 d\n", "[16 1 5] 0 d\n", "[1 3] 0 d\n",
                                     "[14 4] 0 d\n"};

struct Rgb {
    double r, g, b;
};

Rgb rgb(uint32_t color) {
    return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

// Backspace, tab, line feed, form feed and carriage return show nothing.
std::string withoutLayoutControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != 8 && c != 9 && c != 10 && c != 12 && c != 13) out += c;
    return out;
}

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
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

int PPrintPDF::showText(const std::string& text, int fontObject, double x, double y, double angle) {
    const Rgb c = rgb(layout_.textColor);
    const std::string shown = escaped(text);
    if (const auto program = fontPrograms_.find(layout_.font); program != fontPrograms_.end())
        for (unsigned char byte : text)
            program->second->glyphs.insert(layout_.font->face.glyphs[byte]);
    if (angle == 0) {
        out_->format("BT\n/F%i %i Tf\n%3.4f %3.4f %3.4f rg\n1 0 0 1 %f %f Tm\n(%s)Tj\nET\n",
                     fontObject, layout_.font->size, c.r, c.g, c.b, x, y, shown.c_str());
    } else {
        const double ca = std::cos(angle), sa = std::sin(angle);
        out_->format("BT\n/F%i %i Tf\n%3.4f %3.4f %3.4f rg\n%.4f %.4f %.4f %.4f %f %f Tm\n(%s)Tj\n"
                     "ET\n",
                     fontObject, layout_.font->size, c.r, c.g, c.b, ca, sa, -sa, ca, x, y,
                     shown.c_str());
    }
    return 0;
}

int PPrintPDF::writeText(const PPrint_Text& text) {
    const auto font = layout_.font ? objects_.find(layout_.font) : objects_.end();
    if (font == objects_.end())
        return VK_FAIL(kErrNoFont, kSource, "PPrint: Font not selected. Function \"%s\"",
                       "PPrintPDF::WriteText");
    const std::string shown = pageText(withoutLayoutControls(text.text));
    const int measured =
        layout_.font->textWidth(shown.data(), measuredLength(shown, text.flags), page_.unitsPerMm);
    const double x = ToDeviceX(text.x) - points(1) * alignmentShift(measured, text.flags);
    const double y = ToDeviceY(layout_.y + layout_.font->ascent(page_.unitsPerMm));
    return showText(shown, font->second, x, y, 0);
}

int PPrintPDF::writeTextXY(const PPrint_Text_XY& text) {
    const auto font = layout_.font ? objects_.find(layout_.font) : objects_.end();
    if (font == objects_.end())
        return VK_FAIL(kErrNoFont, kSource, "PPrint: Font not selected. Function \"%s\"",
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
    return showText(shown, font->second, x, y, angle);
}

int PPrintPDF::writeImage(const PPrint_Image* image, int x, int y, int width, int height) {
    const auto found = image ? objects_.find(image) : objects_.end();
    if (found == objects_.end()) return 0;
    out_->format("q\n%f 0 0 %f %f %f cm\n/I%i Do\nQ\n", points(width), points(height), ToDeviceX(x),
                 ToDeviceY(y + height), found->second);
    return 0;
}

void PPrintPDF::writeStroke() {
    const Rgb c = rgb(layout_.lineColor);
    out_->format("%3.4f %3.4f %3.4f RG\n%f w\n", c.r, c.g, c.b, points(layout_.lineWidth));
    if (layout_.lineStyle >= 0 && layout_.lineStyle < static_cast<int>(std::size(kDashPatterns)))
        out_->write(kDashPatterns[layout_.lineStyle]);
}

void PPrintPDF::writeFill() {
    const Rgb c = rgb(layout_.fillColor);
    out_->format("%3.4f %3.4f %3.4f rg\n", c.r, c.g, c.b);
}

int PPrintPDF::writeLine(const PPrint_Line& line) {
    writeStroke();
    out_->format("%f %f m\n%f %f l\nS\n", ToDeviceX(line.x1), ToDeviceY(line.y1),
                 ToDeviceX(line.x2), ToDeviceY(line.y2));
    return 0;
}

int PPrintPDF::writePoints(const std::vector<PPrintPoint>& points, bool closed) {
    writeStroke();
    if (closed) writeFill();
    for (size_t i = 0; i < points.size(); ++i)
        out_->format("%f %f %s", ToDeviceX(points[i].x), ToDeviceY(points[i].y),
                     i == 0 ? "m\n" : "l\n");
    if (closed && !points.empty())
        out_->format("%f %f l\nB\n", ToDeviceX(points[0].x), ToDeviceY(points[0].y));
    else
        out_->write("S\n");
    return 0;
}

int PPrintPDF::writeCircle(const PPrint_Circle& circle) {
    writeStroke();
    writeFill();
    const double cx = ToDeviceX(circle.x), cy = ToDeviceY(circle.y), r = points(circle.radius);
    const double k = r * kBezierCircle;
    out_->format("%f %f m\n", cx + r, cy);
    out_->format("%f %f %f %f %f %f c\n", cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    out_->format("%f %f %f %f %f %f c\n", cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    out_->format("%f %f %f %f %f %f c\n", cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    out_->format("%f %f %f %f %f %f c\n", cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    out_->write("B\n");
    return 0;
}
