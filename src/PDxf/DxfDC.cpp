#include "PDxf/DxfDC.h"

#include "Gdi/ClipShapes.h"
#include "Platform/CodePage.h"
#include "velkora/PDxf.h"

#include <cmath>
#include <numbers>

namespace velkora::dxf {
namespace {

using gdi::DevicePoint;

constexpr const char* kLayer = "0";

// The nearest colour of the DXF palette's first ones (7 draws black on
// paper, white on a dark screen).
short colorOf(gdi::COLORREF c) {
    struct Entry {
        short index;
        int r, g, b;
    };
    static const Entry palette[] = {{1, 255, 0, 0},   {2, 255, 255, 0},   {3, 0, 255, 0},
                                    {4, 0, 255, 255}, {5, 0, 0, 255},     {6, 255, 0, 255},
                                    {7, 0, 0, 0},     {8, 128, 128, 128}, {9, 192, 192, 192}};
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    short best = 7;
    long nearest = -1;
    for (const Entry& e : palette) {
        const long d =
            long(r - e.r) * (r - e.r) + long(g - e.g) * (g - e.g) + long(b - e.b) * (b - e.b);
        if (nearest < 0 || d < nearest) nearest = d, best = e.index;
    }
    return best;
}

const char* linetypeOf(uint32_t penStyle) {
    switch (penStyle) {
    case gdi::PS_DASH:
        return "DASHED";
    case gdi::PS_DOT:
        return "DOT";
    case gdi::PS_DASHDOT:
        return "DASHDOT";
    case gdi::PS_DASHDOTDOT:
        return "DIVIDE";
    default:
        return nullptr;
    }
}

} // namespace

DxfDC::DxfDC(PDxf& dxf, const gdi::DeviceCaps& caps, double unitsPerPixel)
    : DeviceContext(caps), dxf_(dxf), unitsPerPixel_(unitsPerPixel), height_(caps.height) {
    dxf_.SetExtents(0, 0, 0, caps.width * unitsPerPixel, caps.height * unitsPerPixel, 0);
}

void DxfDC::onRecord(const gdi::GdiRecord& record) {
    circle_ =
        record.op == gdi::GdiOp::Ellipse && gdi::circleOnDevice(*this, record, centre_, radius_);
}

void DxfDC::polyline(const std::vector<DevicePoint>& points, bool closed,
                     const gdi::DevicePaint& paint) {
    const short color = colorOf(paint.penColor);
    const char* linetype = linetypeOf(paint.penStyle);
    if (points.size() == 2 && !closed) {
        dxf_.Line(kLayer, x(points[0]), y(points[0]), 0, x(points[1]), y(points[1]), 0, 0, 0, 1,
                  linetype, color, 0);
        return;
    }
    dxf_.Begin_Polyline(kLayer, closed, 0, 0, 0, 0, 0, 1, linetype, color, 0, 0, false);
    for (const DevicePoint& p : points)
        dxf_.Vertex(kLayer, x(p), y(p), 0, 0, 0, linetype, color, false);
    dxf_.End_Polyline();
}

void DxfDC::paintShape(const std::vector<DevicePoint>& points, bool closed,
                       const gdi::DevicePaint& paint) {
    const bool circle = circle_;
    circle_ = false;
    if (points.size() < 2 || !paint.stroke) return;
    if (circle && gdi::unclipped(points, paint.clip)) {
        dxf_.Circle(kLayer, x(centre_), y(centre_), 0, radius_ * unitsPerPixel_, 0, 0, 1,
                    linetypeOf(paint.penStyle), colorOf(paint.penColor), 0);
        return;
    }
    if (closed && gdi::unclipped(points, paint.clip)) {
        polyline(points, true, paint);
        return;
    }
    std::vector<DevicePoint> path = points;
    if (closed) path.push_back(points.front());
    for (const auto& run : gdi::clipPolyline(path, paint.clip))
        polyline(run, false, paint);
}

void DxfDC::paintText(const gdi::DeviceText& t) {
    if (t.characters.empty()) return;
    const DevicePoint along{std::cos(t.angle), -std::sin(t.angle)};
    const DevicePoint up{-std::sin(t.angle), -std::cos(t.angle)};
    const auto at = [&](double run, double rise) {
        return DevicePoint{t.origin.x + along.x * run + up.x * rise,
                           t.origin.y + along.y * run + up.y * rise};
    };
    if (!gdi::meetsClip(
            {at(0, -t.descent), at(t.width, -t.descent), at(t.width, t.ascent), at(0, t.ascent)},
            t.clip))
        return;
    // DXF texts are as high as their capitals: about 0.72 of the em.
    const std::string text =
        platform::fromWide(std::wstring(t.characters.begin(), t.characters.end()), 1252);
    dxf_.Text(kLayer, x(t.origin), y(t.origin), 0, 0.72 * t.emPixels * unitsPerPixel_,
              text.substr(0, 255).c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, colorOf(t.color), 0,
              1, t.angle * 180 / std::numbers::pi, 0, nullptr);
}

} // namespace velkora::dxf
