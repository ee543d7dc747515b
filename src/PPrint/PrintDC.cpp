/*
 * Turns a device context's drawing into a writer's commands, scaling device pixels to print units
 * by one factor: the smaller of the two area-to-device ratios, so the whole device fits. onRecord
 * runs before each shape and notes whether it is an ellipse, and whether that ellipse is round.
 * paintShape reads that note once and clears it. The set helpers and fill remember the last value
 * sent in optionals and call the writer only on a change. The constructor pushes the writer's
 * settings and the destructor pops them, so whatever this context set is undone when it goes.
 */
#include "PPrint/PrintDC.h"

#include "Gdi/ClipShapes.h"
#include "Gdi/GdiFont.h"
#include "Platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkora::pprint {
namespace {

using gdi::DevicePoint;
using gdi::Region;

// Unfilled circles and ellipses are drawn through this many points.
constexpr size_t kOutlinePoints = 48;

// The print engine's line style of a pen style.
int lineStyleOf(uint32_t penStyle) {
    // Any other pen style, solid included, maps to 0, the style filledPolygon uses for its
    // outlines.
    switch (penStyle) {
    case gdi::PS_DASH:
        return 1;
    case gdi::PS_DOT:
        return 5;
    case gdi::PS_DASHDOT:
        return 3;
    case gdi::PS_DASHDOTDOT:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Example: an area of 1800 x 900 units over a 600 x 400 pixel device gives min(3, 2.25) = 2.25, so
// the height fills the area and the width uses 1350 units; std::max keeps a zero device size from
// dividing by zero.
PrintDC::PrintDC(PPrintBase& writer, int width, int height, const gdi::DeviceCaps& caps)
    : DeviceContext(caps), writer_(&writer),
      unitsPerPixel_(std::min(static_cast<double>(width) / std::max(1, caps.width),
                              static_cast<double>(height) / std::max(1, caps.height))),
      codePage_(writer.codePage()), fonts_(writer.drawingFonts()) {
    // The caches start empty, and an empty optional differs from any value, so the first value of
    // each setting always reaches the writer whatever it held before.
    writer_->PushSettings();
}

PrintDC::~PrintDC() {
    writer_->PopSettings();
}

void PrintDC::onRecord(const gdi::GdiRecord& record) {
    ellipse_ = record.op == gdi::GdiOp::Ellipse;
    circle_ = ellipse_ && gdi::circleOnDevice(*this, record, centre_, radius_);
}

// Example: x = 10.3 px at 2.25 units per pixel gives 23.175, rounded to 23.
PPrintPoint PrintDC::toUnits(const DevicePoint& p) const {
    return {static_cast<int>(std::lround(p.x * unitsPerPixel_)),
            static_cast<int>(std::lround(p.y * unitsPerPixel_))};
}

void PrintDC::setLineColor(uint32_t color) {
    if (lineColor_ != color) writer_->SetColor(color);
    lineColor_ = color;
}

void PrintDC::setLineWidth(int width) {
    if (lineWidth_ != width) writer_->SetLineWidth(width);
    lineWidth_ = width;
}

void PrintDC::setLineStyle(int style) {
    if (lineStyle_ != style) writer_->SetLineStyle(style);
    lineStyle_ = style;
}

void PrintDC::stroke(const gdi::DevicePaint& paint) {
    setLineColor(paint.penColor);
    // A pen width that scales to less than half a unit, a zero width among them, still draws one
    // unit wide.
    setLineWidth(std::max(1, static_cast<int>(std::lround(paint.penWidth * unitsPerPixel_))));
    setLineStyle(lineStyleOf(paint.penStyle));
}

void PrintDC::fill(gdi::COLORREF color) {
    if (fillColor_ != color) writer_->SetFillColor(color);
    fillColor_ = color;
}

void PrintDC::lines(const std::vector<DevicePoint>& points, const Region* clip) {
    // clipPolyline splits the line into the runs inside the clip, and each run goes to the writer
    // on its own.
    for (const auto& run : gdi::clipPolyline(points, clip)) {
        // Points that fall on one print unit are drawn once.
        std::vector<PPrintPoint> units;
        for (const DevicePoint& p : run) {
            const PPrintPoint u = toUnits(p);
            if (units.empty() || u.x != units.back().x || u.y != units.back().y) units.push_back(u);
        }
        // Example: points (10.1, 5) and (10.3, 5) at 2.25 both round to (23, 11); the lone point
        // is doubled so a zero-length line still marks the spot.
        if (units.size() == 1) units.push_back(units.front());
        if (units.size() == 2)
            writer_->DrawLine(units[0].x, units[0].y, units[1].x, units[1].y);
        else
            writer_->DrawPolyline(units.data(), static_cast<int>(units.size()));
    }
}

// Overwrites the line colour, width and style, so a caller that strokes afterwards must call
// stroke again.
void PrintDC::filledPolygon(const std::vector<DevicePoint>& points, gdi::COLORREF color,
                            const Region* clip) {
    // The outline in the fill's colour keeps the area as drawn.
    setLineColor(color);
    setLineWidth(1);
    setLineStyle(0);
    fill(color);
    for (const auto& piece : gdi::clipPolygon(points, clip)) {
        std::vector<PPrintPoint> units;
        for (const DevicePoint& p : piece)
            units.push_back(toUnits(p));
        writer_->DrawPolygon(units.data(), static_cast<int>(units.size()));
    }
}

bool PrintDC::circle(const std::vector<DevicePoint>& points, const gdi::DevicePaint& paint) {
    // The writer's own circle is used only for a filled, round ellipse that no clip cuts; on
    // false, paintShape draws the outline points instead.
    if (!paint.fill || !circle_ || !gdi::unclipped(points, paint.clip)) return false;
    if (paint.stroke)
        stroke(paint);
    else
        setLineColor(paint.brushColor);
    fill(paint.brushColor);
    const PPrintPoint at = toUnits(centre_);
    writer_->DrawCircle(at.x, at.y,
                        std::max(1, static_cast<int>(std::lround(radius_ * unitsPerPixel_))));
    return true;
}

void PrintDC::paintShape(const std::vector<DevicePoint>& given, bool closed,
                         const gdi::DevicePaint& paint) {
    // The flag is taken and cleared before any early return, so it never carries over to the next
    // shape.
    const bool ellipse = ellipse_;
    ellipse_ = false;
    if (given.empty() || (!paint.stroke && !paint.fill)) return;
    if (ellipse && circle(given, paint)) return;
    const std::vector<DevicePoint> points = ellipse ? gdi::thinned(given, kOutlinePoints) : given;
    // An unclipped shape that is both filled and stroked becomes one polygon carrying both pen and
    // brush; with fewer than three points it falls to the fill-then-stroke path below.
    if (paint.fill && paint.stroke && gdi::unclipped(points, paint.clip) && points.size() >= 3) {
        stroke(paint);
        fill(paint.brushColor);
        std::vector<PPrintPoint> units;
        for (const DevicePoint& p : points)
            units.push_back(toUnits(p));
        writer_->DrawPolygon(units.data(), static_cast<int>(units.size()));
        return;
    }
    if (paint.fill) filledPolygon(points, paint.brushColor, paint.clip);
    if (!paint.stroke) return;
    // stroke runs after filledPolygon, because that call left its own outline colour, width and
    // style on the writer.
    stroke(paint);
    std::vector<DevicePoint> path = points;
    // Repeating the first point makes lines draw the closing edge.
    if (closed) path.push_back(points.front());
    lines(path, paint.clip);
}

void PrintDC::paintPixel(int32_t x, int32_t y, gdi::COLORREF color, const Region* clip) {
    // The clip is tested here on the device pixel, so the square itself is passed without a clip.
    if (clip && !clip->contains(x, y)) return;
    const double px = x, py = y;
    filledPolygon({{px, py}, {px + 1, py}, {px + 1, py + 1}, {px, py + 1}}, color, nullptr);
}

void PrintDC::paintText(const gdi::DeviceText& t) {
    if (t.characters.empty() || !t.face) return;
    // Device y grows downward, so at angle 0 along is (1, 0) and up is (0, -1); at(run, rise) maps
    // a position along and above the baseline to device pixels.
    const DevicePoint along{std::cos(t.angle), -std::sin(t.angle)};
    const DevicePoint up{-std::sin(t.angle), -std::cos(t.angle)};
    const auto at = [&](double run, double rise) {
        return DevicePoint{t.origin.x + along.x * run + up.x * rise,
                           t.origin.y + along.y * run + up.y * rise};
    };
    const std::vector<DevicePoint> cell = {at(0, -t.descent), at(t.width, -t.descent),
                                           at(t.width, t.ascent), at(0, t.ascent)};
    if (!gdi::meetsClip(cell, t.clip)) return;
    const long flags = t.face->ftFace()->style_flags;
    const int style = ((flags & FT_STYLE_FLAG_BOLD) ? PPRINT_FONT_BOLD : 0) |
                      ((flags & FT_STYLE_FLAG_ITALIC) ? PPRINT_FONT_ITALIC : 0);
    // Print units are tenths of a millimetre; a point is 25.4 / 72 mm.
    const int points =
        std::max(1, static_cast<int>(std::lround(t.emPixels * unitsPerPixel_ * 72 / 254)));
    const int font = fonts_.handle(writer_, t.face->familyName(), points, style);
    if (font <= 0) return;
    // The opaque background is filled before the text, so the text lies on top of it.
    if (t.opaque) filledPolygon(cell, t.bkColor, t.clip);
    if (font_ != font) writer_->SetFont(font);
    font_ = font;
    if (textColor_ != t.color) writer_->SetTextColor(t.color);
    textColor_ = t.color;
    const std::string bytes =
        platform::fromWide(std::wstring(t.characters.begin(), t.characters.end()), codePage_);
    // The writer hangs a text from its top at the point given: the middle
    // of the run, raised by the report font's ascent.
    const double ascent = writer_->GetFontAscent("") / unitsPerPixel_;
    const PPrintPoint anchor = toUnits(at(t.width / 2, ascent));
    // Angles are in tenths of a degree within 0 to 3599: -pi/2 gives -900, % keeps -900, and
    // adding 3600 gives 2700.
    int angle = static_cast<int>(std::lround(t.angle * 1800 / std::numbers::pi)) % 3600;
    if (angle < 0) angle += 3600;
    // Passing the bytes as a %s argument keeps a percent sign in the text from being read as a
    // format.
    writer_->DrawText(anchor.x, anchor.y, PPRINT_TEXT_CENTER, angle, "%s", bytes.c_str());
}

} // namespace velkora::pprint
