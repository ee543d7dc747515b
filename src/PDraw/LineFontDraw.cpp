// Line-font text drawn through a device context.
#include "PDraw/LineFont.h"

#include "Gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkora::draw {
namespace {

int32_t toLogical(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(std::clamp(value, low, high)));
}

int sign(int32_t value) {
    return value < 0 ? -1 : 1;
}

// The directions of the device axes in logical units: +1 when a growing
// logical coordinate moves right (x) or down (y) on the device.
struct AxisSigns {
    int x = 1;
    int y = 1;
};

AxisSigns deviceAxisSigns(const gdi::DeviceContext& dc) {
    switch (dc.GetMapMode()) {
    case gdi::MM_TEXT:
        return {1, 1};
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC: {
        const gdi::SIZE window = dc.GetWindowExtEx(), viewport = dc.GetViewportExtEx();
        return {sign(window.cx) * sign(viewport.cx), sign(window.cy) * sign(viewport.cy)};
    }
    default: // the metric and English modes
        return {1, -1};
    }
}

// The text as text in logical units: the reference point moved across to
// the baseline.
gdi::StrokeText strokeText(std::string_view codes, const LineFontMetrics& metrics,
                           const LineFontPlacement& placement, AxisSigns axes) {
    const LineFontBox box = lineFontBox(codes, metrics, placement.alignment);
    const double rise = box.originY; // of the baseline, as seen
    gdi::StrokeText t;
    t.codes = codes;
    t.reference = {placement.reference.x - axes.x * rise * std::sin(placement.angle),
                   placement.reference.y - axes.y * rise * std::cos(placement.angle)};
    t.height = kLineFontCapHeight * metrics.heightUnit;
    t.width = box.width;
    t.widthFactor = metrics.widthUnit / metrics.heightUnit;
    t.angle = placement.angle;
    t.alignment = placement.alignment & gdi::TA_CENTER;
    return t;
}

} // namespace

bool drawLineFontStrokes(gdi::DeviceContext& dc, std::span<const LineFontStroke> strokes) {
    if (strokes.empty()) return true;
    std::vector<gdi::POINT> points;
    std::vector<uint32_t> counts;
    for (const LineFontStroke& stroke : strokes) {
        for (const LineFontPoint& point : stroke)
            points.push_back({toLogical(point.x), toLogical(point.y)});
        counts.push_back(static_cast<uint32_t>(stroke.size()));
    }
    return dc.PolyPolyline(points.data(), counts.data(), static_cast<int>(counts.size()));
}

bool drawLineFont(gdi::DeviceContext& dc, std::string_view codes, const LineFontMetrics& metrics,
                  const LineFontPlacement& placement) {
    // Laid out around the origin as seen on the device (y up), then turned
    // into logical units.
    const AxisSigns axes = deviceAxisSigns(dc);
    if (dc.KeepsCadData()) return dc.StrokeTextOut(strokeText(codes, metrics, placement, axes));
    LineFontPlacement seen = placement;
    seen.reference = {};
    std::vector<LineFontStroke> strokes = lineFontStrokes(codes, metrics, seen);
    for (LineFontStroke& stroke : strokes)
        for (LineFontPoint& point : stroke)
            point = {placement.reference.x + axes.x * point.x,
                     placement.reference.y - axes.y * point.y};
    return drawLineFontStrokes(dc, strokes);
}

} // namespace velkora::draw
