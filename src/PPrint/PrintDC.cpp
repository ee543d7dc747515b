#include "PPrint/PrintDC.h"

#include "Platform/CodePage.h"
#include "Gdi/GdiFont.h"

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

struct Box {
    double left, top, right, bottom;
};

Box boxOf(const gdi::RECT& r) {
    return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
            static_cast<double>(r.bottom)};
}

Box boundsOf(const std::vector<DevicePoint>& points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const DevicePoint& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

bool contains(const Box& outer, const Box& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool meets(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// True when no clip cuts the points: no clip, or one rectangle holds them.
bool unclipped(const std::vector<DevicePoint>& points, const Region* clip) {
    if (!clip) return true;
    const Box bounds = boundsOf(points);
    return std::any_of(clip->rects().begin(), clip->rects().end(),
                       [&](const gdi::RECT& r) { return contains(boxOf(r), bounds); });
}

// The part of the segment a-b inside the box (Liang-Barsky); false when none.
bool clipSegment(DevicePoint& a, DevicePoint& b, const Box& box) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const DevicePoint from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

// The runs of a polyline inside the box.
std::vector<std::vector<DevicePoint>> clipPolyline(const std::vector<DevicePoint>& points,
                                                   const Box& box) {
    std::vector<std::vector<DevicePoint>> runs;
    bool open = false; // the last run ends where the next visible piece starts
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        DevicePoint a = points[i], b = points[i + 1];
        if (!clipSegment(a, b, box)) {
            open = false;
            continue;
        }
        if (!open || runs.back().back().x != a.x || runs.back().back().y != a.y)
            runs.push_back({a});
        runs.back().push_back(b);
        open = b.x == points[i + 1].x && b.y == points[i + 1].y;
    }
    return runs;
}

// The polygon cut to the box (Sutherland-Hodgman).
std::vector<DevicePoint> clipPolygon(std::vector<DevicePoint> points, const Box& box) {
    enum Edge { Left, Right, Top, Bottom };
    const auto inside = [&](const DevicePoint& p, Edge e) {
        switch (e) {
        case Left:
            return p.x >= box.left;
        case Right:
            return p.x <= box.right;
        case Top:
            return p.y >= box.top;
        default:
            return p.y <= box.bottom;
        }
    };
    const auto cross = [&](const DevicePoint& a, const DevicePoint& b, Edge e) {
        const double t = e == Left    ? (box.left - a.x) / (b.x - a.x)
                         : e == Right ? (box.right - a.x) / (b.x - a.x)
                         : e == Top   ? (box.top - a.y) / (b.y - a.y)
                                      : (box.bottom - a.y) / (b.y - a.y);
        return DevicePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    for (Edge e : {Left, Right, Top, Bottom}) {
        std::vector<DevicePoint> out;
        for (size_t i = 0; i < points.size(); ++i) {
            const DevicePoint& a = points[(i + points.size() - 1) % points.size()];
            const DevicePoint& b = points[i];
            if (inside(b, e)) {
                if (!inside(a, e)) out.push_back(cross(a, b, e));
                out.push_back(b);
            } else if (inside(a, e)) {
                out.push_back(cross(a, b, e));
            }
        }
        points = std::move(out);
        if (points.empty()) break;
    }
    return points;
}

// Every k-th point, so that at most `limit` remain.
std::vector<DevicePoint> thinned(const std::vector<DevicePoint>& points, size_t limit) {
    if (points.size() <= limit) return points;
    std::vector<DevicePoint> out;
    const size_t step = (points.size() + limit - 1) / limit;
    for (size_t i = 0; i < points.size(); i += step)
        out.push_back(points[i]);
    return out;
}

} // namespace

int PrintFontTable::handle(PPrint* writer, const std::string& family, int points, int style) {
    const auto key = std::make_tuple(family, points, style);
    if (const auto found = handles_.find(key); found != handles_.end()) return found->second;
    const int handle = writer->CreatePFont(family.c_str(), points, style);
    if (handle > 0) handles_.emplace(key, handle);
    return handle;
}

PrintDC::PrintDC(PPrint* writer, int width, int height, const gdi::DeviceCaps& caps, int codePage,
                 PrintFontTable& fonts)
    : DeviceContext(caps), writer_(writer),
      unitsPerPixel_(std::min(static_cast<double>(width) / std::max(1, caps.width),
                              static_cast<double>(height) / std::max(1, caps.height))),
      codePage_(codePage), fonts_(fonts) {
    writer_->PushSettings();
}

PrintDC::~PrintDC() {
    writer_->PopSettings();
}

void PrintDC::onRecord(const gdi::GdiRecord& record) {
    ellipse_ = record.op == gdi::GdiOp::Ellipse;
}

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
    setLineWidth(std::max(1, static_cast<int>(std::lround(paint.penWidth * unitsPerPixel_))));
    setLineStyle(lineStyleOf(paint.penStyle));
}

void PrintDC::fill(gdi::COLORREF color) {
    if (fillColor_ != color) writer_->SetFillColor(color);
    fillColor_ = color;
}

void PrintDC::lines(const std::vector<DevicePoint>& points, const Region* clip) {
    std::vector<std::vector<DevicePoint>> runs;
    if (unclipped(points, clip))
        runs.push_back(points);
    else
        for (const gdi::RECT& r : clip->rects())
            for (auto& run : clipPolyline(points, boxOf(r)))
                runs.push_back(std::move(run));
    for (const auto& run : runs) {
        // Points that fall on one print unit are drawn once.
        std::vector<PPrintPoint> units;
        for (const DevicePoint& p : run) {
            const PPrintPoint u = toUnits(p);
            if (units.empty() || u.x != units.back().x || u.y != units.back().y) units.push_back(u);
        }
        if (units.size() == 1) units.push_back(units.front());
        if (units.size() == 2)
            writer_->DrawLine(units[0].x, units[0].y, units[1].x, units[1].y);
        else
            writer_->DrawPolyline(units.data(), static_cast<int>(units.size()));
    }
}

void PrintDC::filledPolygon(const std::vector<DevicePoint>& points, gdi::COLORREF color,
                            const Region* clip) {
    // The outline in the fill's colour keeps the area as drawn.
    setLineColor(color);
    setLineWidth(1);
    setLineStyle(0);
    fill(color);
    std::vector<std::vector<DevicePoint>> pieces;
    if (unclipped(points, clip))
        pieces.push_back(points);
    else
        for (const gdi::RECT& r : clip->rects())
            pieces.push_back(clipPolygon(points, boxOf(r)));
    for (const auto& piece : pieces) {
        if (piece.size() < 3) continue;
        std::vector<PPrintPoint> units;
        for (const DevicePoint& p : piece)
            units.push_back(toUnits(p));
        writer_->DrawPolygon(units.data(), static_cast<int>(units.size()));
    }
}

bool PrintDC::circle(const std::vector<DevicePoint>& points, const gdi::DevicePaint& paint) {
    const Box b = boundsOf(points);
    const double w = b.right - b.left, h = b.bottom - b.top;
    if (!paint.fill || std::fabs(w - h) > 1 || !unclipped(points, paint.clip)) return false;
    if (paint.stroke)
        stroke(paint);
    else
        setLineColor(paint.brushColor);
    fill(paint.brushColor);
    const PPrintPoint centre = toUnits({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    const int radius = std::max(1, static_cast<int>(std::lround((w + h) / 4 * unitsPerPixel_)));
    writer_->DrawCircle(centre.x, centre.y, radius);
    return true;
}

void PrintDC::paintShape(const std::vector<DevicePoint>& given, bool closed,
                         const gdi::DevicePaint& paint) {
    const bool ellipse = ellipse_;
    ellipse_ = false;
    if (given.empty() || (!paint.stroke && !paint.fill)) return;
    if (ellipse && circle(given, paint)) return;
    const std::vector<DevicePoint> points = ellipse ? thinned(given, kOutlinePoints) : given;
    if (paint.fill && paint.stroke && unclipped(points, paint.clip) && points.size() >= 3) {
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
    stroke(paint);
    std::vector<DevicePoint> path = points;
    if (closed) path.push_back(points.front());
    lines(path, paint.clip);
}

void PrintDC::paintPixel(int32_t x, int32_t y, gdi::COLORREF color, const Region* clip) {
    if (clip && !clip->contains(x, y)) return;
    const double px = x, py = y;
    filledPolygon({{px, py}, {px + 1, py}, {px + 1, py + 1}, {px, py + 1}}, color, nullptr);
}

void PrintDC::paintText(const gdi::DeviceText& t) {
    if (t.characters.empty() || !t.face) return;
    const DevicePoint along{std::cos(t.angle), -std::sin(t.angle)};
    const DevicePoint up{-std::sin(t.angle), -std::cos(t.angle)};
    const auto at = [&](double run, double rise) {
        return DevicePoint{t.origin.x + along.x * run + up.x * rise,
                           t.origin.y + along.y * run + up.y * rise};
    };
    const std::vector<DevicePoint> cell = {at(0, -t.descent), at(t.width, -t.descent),
                                           at(t.width, t.ascent), at(0, t.ascent)};
    if (t.clip) {
        const Box bounds = boundsOf(cell);
        if (std::none_of(t.clip->rects().begin(), t.clip->rects().end(),
                         [&](const gdi::RECT& r) { return meets(boxOf(r), bounds); }))
            return;
    }
    const long flags = t.face->ftFace()->style_flags;
    const int style = ((flags & FT_STYLE_FLAG_BOLD) ? PPRINT_FONT_BOLD : 0) |
                      ((flags & FT_STYLE_FLAG_ITALIC) ? PPRINT_FONT_ITALIC : 0);
    // Print units are tenths of a millimetre; a point is 25.4 / 72 mm.
    const int points =
        std::max(1, static_cast<int>(std::lround(t.emPixels * unitsPerPixel_ * 72 / 254)));
    const int font = fonts_.handle(writer_, t.face->familyName(), points, style);
    if (font <= 0) return;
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
    int angle = static_cast<int>(std::lround(t.angle * 1800 / std::numbers::pi)) % 3600;
    if (angle < 0) angle += 3600;
    writer_->DrawText(anchor.x, anchor.y, PPRINT_TEXT_CENTER, angle, "%s", bytes.c_str());
}

} // namespace velkora::pprint
