/*
 * Turns the drawing done on a device context into DXF entities through PDxf. onRecord sees a
 * record before its shape is painted and keeps the circle or arc of an Ellipse or Arc call.
 * paintShape then writes that curve when the clip leaves it whole, and otherwise writes lines and
 * polylines clipped into runs. Coordinates are device pixels times unitsPerPixel_, with y turned
 * at the device height. The role layers, the linetype scale and the text style are added lazily on
 * first need.
 */
#include "PDxf/DxfDC.h"

#include "Gdi/ClipShapes.h"
#include "Platform/CodePage.h"
#include "velkora/PDxf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkora::dxf {
namespace {

using gdi::DevicePoint;
using gdi::LineRole;

constexpr const char* kLayer0 = "0";
// 256 is DXF's BYLAYER colour.
constexpr short kByLayer = 256;
constexpr const char* kByLayerLinetype = "";
// Multiplies radians into degrees.
constexpr double kDegrees = 180 / std::numbers::pi;

struct LayerSpec {
    const char* name;
    short color;
    const char* linetype;
};

// The layers of a technical drawing, indexed by line role (none for an
// unspecified one), and the texts' layer.
constexpr LayerSpec kRoleLayers[] = {{nullptr, 0, nullptr},          {"OUTLINE", 7, "CONTINUOUS"},
                                     {"HIDDEN", 8, "HIDDEN"},        {"CENTER", 1, "CENTER"},
                                     {"DIMENSION", 3, "CONTINUOUS"}, {"FRAME", 7, "CONTINUOUS"}};
// lookOf indexes this table by size_t(role), so it needs one entry for each role up to Frame.
static_assert(std::size(kRoleLayers) == size_t(LineRole::Frame) + 1);
constexpr LayerSpec kTextLayer{"TEXT", 7, "CONTINUOUS"};
// The size of the linetypes' patterns on the device's paper, against their
// nominal one: a long dash of 8 mm, a hidden line's dash of 1.6 mm, as a
// drawing's thin lines have them.
constexpr double kLinetypeScale = 0.25;

// The style of stroke texts: Arial, a font every CAD program has, at the
// width at which a text runs about as long as in the stroke font.
constexpr const char* kTextStyle = "ARIAL";
constexpr const char* kTextFont = "arial.ttf";
constexpr double kTextWidth = 0.8;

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
    // Red is the low byte of a COLORREF. The squared distance picks the nearest entry, and a tie
    // keeps the earlier one. For example, (200, 30, 30) is 4825 from red (1) but 24392 from grey
    // (8), so it maps to 1.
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
        // For a solid or any other style the result is null, and lookOf passes that on as the
        // entity's linetype.
        return nullptr;
    }
}

// The direction of a point from the centre, degrees counter-clockwise as
// seen on the device.
double angleAt(const DevicePoint& centre, const DevicePoint& p) {
    // The y difference is taken as centre minus point because device y grows downwards: a point
    // straight above the centre gives 90.
    return std::atan2(centre.y - p.y, p.x - centre.x) * kDegrees;
}

// Degrees in [0, 360).
double normalised(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so -90 becomes 270 and 360 becomes 0.
    return d < 0 ? d + 360 : d;
}

} // namespace

DxfDC::DxfDC(PDxf& dxf, const gdi::DeviceCaps& caps, double unitsPerPixel)
    : DeviceContext(caps), dxf_(dxf), unitsPerPixel_(unitsPerPixel), height_(caps.height) {
    // For example, 1680 by 1188 pixels at 0.25 give extents of 420 by 297 and a viewport centred
    // at (210, 148.5), 297 high.
    const double width = caps.width * unitsPerPixel, height = caps.height * unitsPerPixel;
    dxf_.SetExtents(0, 0, 0, width, height, 0);
    // The viewport is set only for a positive size, which avoids dividing by a zero height.
    if (width > 0 && height > 0)
        dxf_.SetActiveViewport(width / 2, height / 2, height, width / height);
}

void DxfDC::addLayers() {
    if (layersAdded_) return;
    // The flag is set first so this runs once per DC; layers that already exist keep their own
    // colour and linetype.
    layersAdded_ = true;
    for (const LayerSpec& layer : kRoleLayers)
        if (layer.name && !dxf_.HasLayer(layer.name))
            dxf_.Add_Layer(layer.name, layer.color, layer.linetype);
    if (!dxf_.HasLayer(kTextLayer.name))
        dxf_.Add_Layer(kTextLayer.name, kTextLayer.color, kTextLayer.linetype);
    // Drawing units in a millimetre of the device's paper.
    const double unitsPerMm = unitsPerPixel_ * GetDeviceCaps(gdi::LOGPIXELSX) / 25.4;
    dxf_.SetLTScale(kLinetypeScale * unitsPerMm);
}

DxfDC::Look DxfDC::lookOf(const gdi::DevicePaint& paint) {
    if (paint.role == LineRole::Unspecified)
        return {kLayer0, linetypeOf(paint.penStyle), colorOf(paint.penColor)};
    addLayers();
    // A role pen leaves colour and linetype to the layer, so the entity takes what addLayers gave
    // it.
    return {kRoleLayers[size_t(paint.role)].name, kByLayerLinetype, kByLayer};
}

void DxfDC::onRecord(const gdi::GdiRecord& record) {
    // The curve is reset on every record, so it applies only to the shape of its own record.
    curve_ = Curve::None;
    if (record.op != gdi::GdiOp::Ellipse && record.op != gdi::GdiOp::Arc) return;
    // When circleOnDevice refuses the record, the curve stays None and the shape is written as a
    // polyline.
    if (!gdi::circleOnDevice(*this, record, centre_, radius_)) return;
    if (record.op == gdi::GdiOp::Ellipse) {
        curve_ = Curve::Circle;
        return;
    }
    // args 4 to 7 are the arc's start and end points in logical coordinates; LPtoDP brings them to
    // the device before they are measured from the centre.
    gdi::POINT ends[2] = {{record.args[4], record.args[5]}, {record.args[6], record.args[7]}};
    LPtoDP(ends, 2);
    startAngle_ = normalised(angleAt(centre_, {double(ends[0].x), double(ends[0].y)}));
    endAngle_ = normalised(angleAt(centre_, {double(ends[1].x), double(ends[1].y)}));
    curve_ = Curve::Arc;
}

void DxfDC::polyline(const std::vector<DevicePoint>& points, bool closed, const Look& look) {
    // Two open points give a single LINE with extrusion (0, 0, 1).
    if (points.size() == 2 && !closed) {
        dxf_.Line(look.layer, x(points[0]), y(points[0]), 0, x(points[1]), y(points[1]), 0, 0, 0, 1,
                  look.linetype, look.color, 0);
        return;
    }
    // Zero widths and mesh sizes make Begin_Polyline flag this a 3D polyline, closed when asked.
    dxf_.Begin_Polyline(look.layer, closed, 0, 0, 0, 0, 0, 1, look.linetype, look.color, 0, 0,
                        false);
    for (const DevicePoint& p : points)
        dxf_.Vertex(look.layer, x(p), y(p), 0, 0, 0, look.linetype, look.color, false);
    dxf_.End_Polyline();
}

void DxfDC::paintShape(const std::vector<DevicePoint>& points, bool closed,
                       const gdi::DevicePaint& paint) {
    const Curve curve = curve_;
    // Taking and clearing the curve keeps a later shape from reusing it.
    curve_ = Curve::None;
    const auto onePoint = [&](const DevicePoint& p) {
        return p.x == points.front().x && p.y == points.front().y;
    };
    // Fewer than two points, no stroke, or all points on one spot (a single pixel) produce
    // nothing.
    if (points.size() < 2 || !paint.stroke || std::all_of(points.begin(), points.end(), onePoint))
        return;
    const Look look = lookOf(paint);
    const bool whole = gdi::unclipped(points, paint.clip);
    // A circle or arc is written only when the clip leaves the shape whole; a partly clipped one
    // falls through to clipped runs.
    if (curve == Curve::Circle && whole) {
        dxf_.Circle(look.layer, x(centre_), y(centre_), 0, radius_ * unitsPerPixel_, 0, 0, 1,
                    look.linetype, look.color, 0);
        return;
    }
    if (curve == Curve::Arc && whole) {
        dxf_.Arc(look.layer, x(centre_), y(centre_), 0, radius_ * unitsPerPixel_, startAngle_,
                 endAngle_, 0, 0, 1, look.linetype, look.color, 0);
        return;
    }
    if (closed && whole) {
        polyline(points, true, look);
        return;
    }
    std::vector<DevicePoint> path = points;
    // Repeating the first point lets the closing edge be clipped like the others; each run is then
    // written open.
    if (closed) path.push_back(points.front());
    for (const auto& run : gdi::clipPolyline(path, paint.clip))
        polyline(run, false, look);
}

void DxfDC::paintText(const gdi::DeviceText& t) {
    if (t.characters.empty()) return;
    // up points against device y, so a rise goes up the screen; the box from descent to ascent is
    // tested against the clip, and the text is dropped only when it misses it entirely.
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
    // For example, a 40-pixel em at 0.25 units a pixel gives a height of 7.2. The origin is the
    // insertion point with default justification, on layer 0 with the nearest palette colour.
    dxf_.Text(kLayer0, x(t.origin), y(t.origin), 0, 0.72 * t.emPixels * unitsPerPixel_,
              text.substr(0, 255).c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, colorOf(t.color), 0,
              1, t.angle * kDegrees, 0, nullptr);
}

void DxfDC::paintStrokeText(const gdi::StrokeText& t, const gdi::DevicePaint& paint) {
    if (t.codes.empty() || !paint.stroke) return;
    const DevicePoint along{std::cos(t.angle), -std::sin(t.angle)};
    const DevicePoint up{-std::sin(t.angle), -std::cos(t.angle)};
    // Where the baseline starts: the reference point less the run before it.
    short justify = 0;
    double before = 0;
    // Centre is tested first, against its whole mask. For example, a centred text 100 wide has
    // before = 50, so the baseline starts 50 back along it, and the reference becomes the
    // alignment point.
    if ((t.alignment & gdi::TA_CENTER) == gdi::TA_CENTER)
        justify = 1, before = t.width / 2;
    else if (t.alignment & gdi::TA_RIGHT)
        justify = 2, before = t.width;
    const DevicePoint start{t.reference.x - along.x * before, t.reference.y - along.y * before};
    const auto at = [&](double run, double rise) {
        return DevicePoint{start.x + along.x * run + up.x * rise,
                           start.y + along.y * run + up.y * rise};
    };
    // The box reaches half the height below the baseline and the full height above it.
    if (!gdi::meetsClip({at(0, -t.height / 2), at(t.width, -t.height / 2), at(t.width, t.height),
                         at(0, t.height)},
                        paint.clip))
        return;
    const bool layered = paint.role != LineRole::Unspecified;
    if (layered) addLayers();
    if (!styleAdded_ && !dxf_.HasStyle(kTextStyle))
        dxf_.Add_Style(kTextStyle, 0, kTextFont, kTextWidth, 0, 0, nullptr);
    // The flag is set even when the style already existed, so HasStyle is asked only once.
    styleAdded_ = true;
    const std::string text(t.codes.substr(0, 255));
    // The width is the style's 0.8 times the text's own factor, and the rotation is normalised to
    // [0, 360).
    dxf_.Text(layered ? kTextLayer.name : kLayer0, x(start), y(start), 0, t.height * unitsPerPixel_,
              text.c_str(), justify, x(t.reference), y(t.reference), 0, 0, 0, 0, 0, 1,
              layered ? kByLayerLinetype : nullptr, layered ? kByLayer : colorOf(paint.penColor), 0,
              kTextWidth * t.widthFactor, normalised(t.angle * kDegrees), 0, kTextStyle);
}

} // namespace velkora::dxf
