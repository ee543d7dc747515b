#include "Gdi/DeviceContext.h"

#include "Platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

namespace velkora::gdi {
namespace {

// Logical units per inch of the fixed mapping modes.
int32_t unitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// Rounded half up and held inside 32 bits: device coordinates of far-away
// logical ones stay defined.
int32_t roundToInt(double v) {
    const double r = std::floor(v + 0.5);
    if (!(r > INT32_MIN)) return INT32_MIN; // also what is not a number
    return r < INT32_MAX ? static_cast<int32_t>(r) : INT32_MAX;
}

// |v| held inside 32 bits.
int32_t magnitude(int32_t v) {
    return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

int32_t sign(int32_t v) {
    return v < 0 ? -1 : 1;
}

// A device rectangle from two device corners, its right and bottom edges
// one pixel in as Windows draws them.
struct DeviceBox {
    double left, top, right, bottom;
};

DeviceBox shapeBox(DevicePoint a, DevicePoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1};
}

// Points of the ellipse in the box from angle `from` over `sweep` radians
// (counter-clockwise as seen on the device), enough for smooth output.
std::vector<DevicePoint> ellipsePoints(const DeviceBox& box, double from, double sweep) {
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double rx = std::max(0.0, (box.right - box.left) / 2);
    const double ry = std::max(0.0, (box.bottom - box.top) / 2);
    // A step every two pixels, between 8 and 720; clamped before it becomes
    // an integer, since a far-away box has a perimeter beyond any int.
    const double wanted = std::ceil(std::abs(sweep) * std::max(rx, ry) / 2);
    const int steps = wanted >= 720 ? 720 : wanted > 8 ? static_cast<int>(wanted) : 8;
    std::vector<DevicePoint> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = from + sweep * i / steps;
        points.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return points;
}

// Parameter angle of the ellipse point on the radial from the centre
// through p (device space, counter-clockwise as seen).
double radialParameter(const DeviceBox& box, DevicePoint p) {
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double rx = std::max(1e-9, (box.right - box.left) / 2);
    const double ry = std::max(1e-9, (box.bottom - box.top) / 2);
    const double polar = std::atan2(cy - p.y, p.x - cx);
    return std::atan2(std::sin(polar) / ry, std::cos(polar) / rx);
}

} // namespace

const char* gdiOpName(GdiOp op) {
    static const char* const names[] = {"SetMapMode",
                                        "SetWindowOrgEx",
                                        "SetWindowExtEx",
                                        "SetViewportOrgEx",
                                        "SetViewportExtEx",
                                        "SaveDC",
                                        "RestoreDC",
                                        "SelectObject",
                                        "SelectClipRgn",
                                        "SetMetaRgn",
                                        "IntersectClipRect",
                                        "ExcludeClipRect",
                                        "SetTextColor",
                                        "SetBkColor",
                                        "SetBkMode",
                                        "SetTextAlign",
                                        "MoveToEx",
                                        "LineTo",
                                        "Polyline",
                                        "Polygon",
                                        "Rectangle",
                                        "Ellipse",
                                        "Arc",
                                        "SetPixel",
                                        "TextOutA",
                                        "TextOutW",
                                        "StretchDIBits",
                                        "SetROP2"};
    return names[static_cast<size_t>(op)];
}

struct DeviceContext::Layout {
    double em = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    std::vector<unsigned> glyphs;
    std::vector<double> offsets;
};

DeviceContext::DeviceContext(const DeviceCaps& caps) : caps_(caps) {
    if (caps_.dpiX <= 0) caps_.dpiX = 96;
    if (caps_.dpiY <= 0) caps_.dpiY = 96;
    const HPEN pen = GetStockObject(BLACK_PEN);
    const HBRUSH brush = GetStockObject(WHITE_BRUSH);
    const HFONT font = GetStockObject(SYSTEM_FONT);
    state_.penHandle = pen;
    GetObjectA(pen, &state_.pen);
    state_.brushHandle = brush;
    GetObjectA(brush, &state_.brush);
    if (const GdiObject* o = findGdiObject(font)) {
        state_.fontHandle = font;
        state_.logFont = o->logFont;
        state_.font = o->font;
    }
}

void DeviceContext::onRecord(const GdiRecord&) {}
void DeviceContext::paintShape(const std::vector<DevicePoint>&, bool, const DevicePaint&) {}
void DeviceContext::paintPixel(int32_t, int32_t, COLORREF, const Region*) {}
void DeviceContext::paintPolylines(const std::vector<std::vector<DevicePoint>>& polylines,
                                   const DevicePaint& paint) {
    for (const std::vector<DevicePoint>& polyline : polylines)
        paintShape(polyline, false, paint);
}
void DeviceContext::paintText(const DeviceText&) {}
void DeviceContext::paintStrokeText(const StrokeText&, const DevicePaint&) {}
void DeviceContext::paintImage(const Bitmap&, int32_t, int32_t, int32_t, int32_t, const Region*) {}

void DeviceContext::record(GdiRecord record) {
    onRecord(record);
}

int32_t DeviceContext::GetDeviceCaps(int index) const {
    switch (index) {
    case TECHNOLOGY:
        return caps_.technology;
    case HORZSIZE:
        return MulDiv(caps_.width, 254, caps_.dpiX * 10);
    case VERTSIZE:
        return MulDiv(caps_.height, 254, caps_.dpiY * 10);
    case HORZRES:
        return caps_.width;
    case VERTRES:
        return caps_.height;
    case BITSPIXEL:
        return caps_.bitsPerPixel;
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return caps_.dpiX;
    case LOGPIXELSY:
        return caps_.dpiY;
    default:
        return 0;
    }
}

// ---- mapping ----

int DeviceContext::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int previous = state_.mapMode;
    state_.mapMode = mode;
    if (mode == MM_TEXT) {
        state_.windowExt = {1, 1};
        state_.viewportExt = {1, 1};
    } else if (mode != MM_ANISOTROPIC) {
        const int32_t upi = unitsPerInch(mode);
        state_.windowExt = {upi, upi};
        state_.viewportExt = {caps_.dpiX, -caps_.dpiY};
    }
    record({GdiOp::SetMapMode, {mode}});
    return previous;
}

bool DeviceContext::SetWindowOrgEx(int32_t x, int32_t y, POINT* previous) {
    if (previous) *previous = state_.windowOrg;
    state_.windowOrg = {x, y};
    record({GdiOp::SetWindowOrgEx, {x, y}});
    return true;
}

bool DeviceContext::SetViewportOrgEx(int32_t x, int32_t y, POINT* previous) {
    if (previous) *previous = state_.viewportOrg;
    state_.viewportOrg = {x, y};
    record({GdiOp::SetViewportOrgEx, {x, y}});
    return true;
}

bool DeviceContext::SetWindowExtEx(int32_t cx, int32_t cy, SIZE* previous) {
    if (previous) *previous = state_.windowExt;
    if (state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    state_.windowExt = {cx, cy};
    if (state_.mapMode == MM_ISOTROPIC) fixIsotropic();
    record({GdiOp::SetWindowExtEx, {cx, cy}});
    return true;
}

bool DeviceContext::SetViewportExtEx(int32_t cx, int32_t cy, SIZE* previous) {
    if (previous) *previous = state_.viewportExt;
    if (state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    state_.viewportExt = {cx, cy};
    if (state_.mapMode == MM_ISOTROPIC) fixIsotropic();
    record({GdiOp::SetViewportExtEx, {cx, cy}});
    return true;
}

// Both axes take the smaller of the two scales; the signs stay.
void DeviceContext::fixIsotropic() {
    SIZE& v = state_.viewportExt;
    const SIZE& w = state_.windowExt;
    const double sx = std::abs(static_cast<double>(v.cx) / w.cx);
    const double sy = std::abs(static_cast<double>(v.cy) / w.cy);
    if (sx < sy)
        v.cy = sign(v.cy) * MulDiv(magnitude(w.cy), magnitude(v.cx), magnitude(w.cx));
    else if (sy < sx)
        v.cx = sign(v.cx) * MulDiv(magnitude(w.cx), magnitude(v.cy), magnitude(w.cy));
}

double DeviceContext::scaleX() const {
    return static_cast<double>(state_.viewportExt.cx) / state_.windowExt.cx;
}

double DeviceContext::scaleY() const {
    return static_cast<double>(state_.viewportExt.cy) / state_.windowExt.cy;
}

DevicePoint DeviceContext::toDevice(double x, double y) const {
    return {(x - state_.windowOrg.x) * scaleX() + state_.viewportOrg.x,
            (y - state_.windowOrg.y) * scaleY() + state_.viewportOrg.y};
}

bool DeviceContext::LPtoDP(POINT* points, int count) const {
    if (!points || count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const DevicePoint d = toDevice(points[i].x, points[i].y);
        points[i] = {roundToInt(d.x), roundToInt(d.y)};
    }
    return true;
}

bool DeviceContext::DPtoLP(POINT* points, int count) const {
    if (!points || count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const double x = (static_cast<double>(points[i].x) - state_.viewportOrg.x) / scaleX() +
                         state_.windowOrg.x;
        const double y = (static_cast<double>(points[i].y) - state_.viewportOrg.y) / scaleY() +
                         state_.windowOrg.y;
        points[i] = {roundToInt(x), roundToInt(y)};
    }
    return true;
}

// ---- saved states ----

int DeviceContext::SaveDC() {
    saved_.push_back(state_);
    const int level = static_cast<int>(saved_.size());
    record({GdiOp::SaveDC, {level}});
    return level;
}

bool DeviceContext::RestoreDC(int level) {
    const int depth = static_cast<int>(saved_.size());
    const int target = level < 0 ? depth + level + 1 : level; // the level to restore
    if (level == 0 || target < 1 || target > depth) return false;
    state_ = saved_[static_cast<size_t>(target - 1)];
    saved_.resize(static_cast<size_t>(target - 1));
    updateEffectiveClip();
    record({GdiOp::RestoreDC, {level}});
    return true;
}

// ---- objects and attributes ----

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ object) {
    const GdiObject* o = findGdiObject(object);
    if (!o) return 0;
    HGDIOBJ previous = 0;
    switch (o->type) {
    case OBJ_PEN:
        previous = state_.penHandle;
        state_.penHandle = object;
        state_.pen = o->pen;
        state_.penRole = o->role;
        break;
    case OBJ_BRUSH:
        previous = state_.brushHandle;
        state_.brushHandle = object;
        state_.brush = o->brush;
        break;
    case OBJ_FONT:
        previous = state_.fontHandle;
        state_.fontHandle = object;
        state_.logFont = o->logFont;
        state_.font = o->font;
        break;
    case OBJ_REGION:
        return SelectClipRgn(object);
    default:
        return 0;
    }
    GdiRecord r(GdiOp::SelectObject);
    r.handle = object;
    r.object = o;
    record(std::move(r));
    return previous;
}

HGDIOBJ DeviceContext::GetCurrentObject(int type) const {
    switch (type) {
    case OBJ_PEN:
        return state_.penHandle;
    case OBJ_BRUSH:
        return state_.brushHandle;
    case OBJ_FONT:
        return state_.fontHandle;
    default:
        return 0;
    }
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    const COLORREF previous = state_.textColor;
    state_.textColor = color;
    record({GdiOp::SetTextColor, {static_cast<int32_t>(color)}});
    return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    const COLORREF previous = state_.bkColor;
    state_.bkColor = color;
    record({GdiOp::SetBkColor, {static_cast<int32_t>(color)}});
    return previous;
}

int DeviceContext::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int previous = state_.bkMode;
    state_.bkMode = mode;
    record({GdiOp::SetBkMode, {mode}});
    return previous;
}

int DeviceContext::SetROP2(int rop) {
    if (rop < R2_BLACK || rop > R2_WHITE) return 0;
    const int previous = state_.rop2;
    state_.rop2 = rop;
    record({GdiOp::SetROP2, {rop}});
    return previous;
}

uint32_t DeviceContext::SetTextAlign(uint32_t flags) {
    const uint32_t previous = state_.textAlign;
    state_.textAlign = flags & TA_MASK;
    record({GdiOp::SetTextAlign, {static_cast<int32_t>(state_.textAlign)}});
    return previous;
}

// ---- clipping ----

Region DeviceContext::deviceArea() const {
    return Region({0, 0, caps_.width, caps_.height});
}

void DeviceContext::updateEffectiveClip() {
    if (state_.clip && state_.meta)
        effectiveClip_ = Region::combine(*state_.meta, *state_.clip, RGN_AND);
    else if (state_.clip)
        effectiveClip_ = state_.clip;
    else
        effectiveClip_ = state_.meta;
}

int DeviceContext::clipComplexity() const {
    return effectiveClip_ ? effectiveClip_->complexity() : SIMPLEREGION;
}

int DeviceContext::SelectClipRgn(HRGN region) {
    const GdiObject* o = nullptr;
    if (region) {
        o = findGdiObject(region);
        if (!o || o->type != OBJ_REGION) return RGN_ERROR;
        state_.clip = o->region;
    } else {
        state_.clip.reset();
    }
    updateEffectiveClip();
    GdiRecord r(GdiOp::SelectClipRgn);
    r.handle = region;
    r.object = o;
    record(std::move(r));
    return clipComplexity();
}

int DeviceContext::SetMetaRgn() {
    if (state_.clip)
        state_.meta =
            state_.meta ? Region::combine(*state_.meta, *state_.clip, RGN_AND) : *state_.clip;
    state_.clip.reset();
    updateEffectiveClip();
    record({GdiOp::SetMetaRgn});
    return clipComplexity();
}

int DeviceContext::IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    POINT corners[2] = {{left, top}, {right, bottom}};
    LPtoDP(corners, 2);
    const Region rect({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    state_.clip = state_.clip ? Region::combine(*state_.clip, rect, RGN_AND) : rect;
    updateEffectiveClip();
    record({GdiOp::IntersectClipRect, {left, top, right, bottom}});
    return clipComplexity();
}

int DeviceContext::ExcludeClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    POINT corners[2] = {{left, top}, {right, bottom}};
    LPtoDP(corners, 2);
    const Region rect({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    state_.clip = Region::combine(state_.clip ? *state_.clip : deviceArea(), rect, RGN_DIFF);
    updateEffectiveClip();
    record({GdiOp::ExcludeClipRect, {left, top, right, bottom}});
    return clipComplexity();
}

int DeviceContext::GetClipBox(RECT* box) const {
    if (!box) return RGN_ERROR;
    const RECT device = effectiveClip_ ? effectiveClip_->box() : deviceArea().box();
    POINT corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
    DPtoLP(corners, 2);
    *box = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    return clipComplexity();
}

// ---- lines and shapes ----

DevicePaint DeviceContext::shapePaint(bool filled) const {
    DevicePaint p;
    const uint32_t style = state_.pen.lopnStyle & PS_STYLE_MASK;
    p.stroke = style != PS_NULL;
    p.penColor = state_.pen.lopnColor;
    p.penWidth = state_.pen.lopnWidth.x == 0
                     ? 1.0
                     : std::max(1.0, std::abs(state_.pen.lopnWidth.x * scaleX()));
    // Styled lines keep their pattern at every width: the centre lines of a
    // drawing are drawn wide too.
    p.penStyle = style == PS_INSIDEFRAME ? PS_SOLID : style;
    p.role = state_.penRole;
    p.fill = filled && state_.brush.lbStyle != BS_NULL;
    p.brushStyle = state_.brush.lbStyle;
    p.brushColor = state_.brush.lbColor;
    p.hatch = state_.brush.lbHatch;
    p.bkColor = state_.bkColor;
    p.bkMode = state_.bkMode;
    p.rop2 = state_.rop2;
    p.clip = effectiveClip_ ? &*effectiveClip_ : nullptr;
    return p;
}

void DeviceContext::paintPolyline(const std::vector<DevicePoint>& points, bool closed,
                                  bool filled) {
    paintShape(points, closed, shapePaint(filled));
}

bool DeviceContext::MoveToEx(int32_t x, int32_t y, POINT* previous) {
    if (previous) *previous = state_.currentPosition;
    state_.currentPosition = {x, y};
    record({GdiOp::MoveToEx, {x, y}});
    return true;
}

bool DeviceContext::LineTo(int32_t x, int32_t y) {
    const POINT from = state_.currentPosition;
    state_.currentPosition = {x, y};
    record({GdiOp::LineTo, {x, y}});
    paintPolyline({toDevice(from.x, from.y), toDevice(x, y)}, false, false);
    return true;
}

bool DeviceContext::Polyline(const POINT* points, int count) {
    return polyShape(GdiOp::Polyline, points, count, false);
}

bool DeviceContext::PolyPolyline(const POINT* points, const uint32_t* counts, int polylines) {
    if (!points || !counts || polylines < 1 ||
        std::any_of(counts, counts + polylines, [](uint32_t count) { return count < 2; }))
        return false;
    std::vector<std::vector<DevicePoint>> device(static_cast<size_t>(polylines));
    for (std::vector<DevicePoint>& polyline : device) {
        const POINT* end = points + *counts++;
        GdiRecord r(GdiOp::Polyline);
        r.points.assign(points, end);
        record(std::move(r));
        for (; points != end; ++points)
            polyline.push_back(toDevice(points->x, points->y));
    }
    paintPolylines(device, shapePaint(false));
    return true;
}

bool DeviceContext::Polygon(const POINT* points, int count) {
    return polyShape(GdiOp::Polygon, points, count, true);
}

bool DeviceContext::polyShape(GdiOp op, const POINT* points, int count, bool closed) {
    if (!points || count < 2) return false;
    GdiRecord r(op);
    r.points.assign(points, points + count);
    std::vector<DevicePoint> device;
    device.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        device.push_back(toDevice(points[i].x, points[i].y));
    record(std::move(r));
    paintPolyline(device, closed, closed);
    return true;
}

bool DeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    record({GdiOp::Rectangle, {left, top, right, bottom}});
    const DeviceBox b = shapeBox(toDevice(left, top), toDevice(right, bottom));
    paintPolyline({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}},
                  true, true);
    return true;
}

bool DeviceContext::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    record({GdiOp::Ellipse, {left, top, right, bottom}});
    const DeviceBox b = shapeBox(toDevice(left, top), toDevice(right, bottom));
    std::vector<DevicePoint> points = ellipsePoints(b, 0, 2 * std::numbers::pi);
    points.pop_back(); // the closing point repeats the first
    paintPolyline(points, true, true);
    return true;
}

bool DeviceContext::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                        int32_t yStart, int32_t xEnd, int32_t yEnd) {
    record({GdiOp::Arc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd}});
    const DeviceBox b = shapeBox(toDevice(left, top), toDevice(right, bottom));
    const double from = radialParameter(b, toDevice(xStart, yStart));
    double sweep = radialParameter(b, toDevice(xEnd, yEnd)) - from;
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    paintPolyline(ellipsePoints(b, from, sweep), false, false);
    return true;
}

COLORREF DeviceContext::SetPixel(int32_t x, int32_t y, COLORREF color) {
    record({GdiOp::SetPixel, {x, y, static_cast<int32_t>(color)}});
    const DevicePoint d = toDevice(x, y);
    paintPixel(roundToInt(d.x), roundToInt(d.y), color,
               effectiveClip_ ? &*effectiveClip_ : nullptr);
    return color;
}

bool DeviceContext::StretchDIBits(int32_t x, int32_t y, int32_t width, int32_t height,
                                  const Bitmap& bitmap) {
    if (!bitmap.valid()) return false;
    GdiRecord r(GdiOp::StretchDIBits, {x, y, width, height, bitmap.width, bitmap.height});
    r.bitmap = &bitmap;
    record(std::move(r));
    const DevicePoint a = toDevice(x, y), b = toDevice(x + width, y + height);
    paintImage(bitmap, roundToInt(std::min(a.x, b.x)), roundToInt(std::min(a.y, b.y)),
               roundToInt(std::max(a.x, b.x)), roundToInt(std::max(a.y, b.y)), clipArea());
    return true;
}

// ---- text ----

std::u32string DeviceContext::decode(const char* text, int length) const {
    const std::wstring wide =
        platform::toWide(std::string_view(text, static_cast<size_t>(length)),
                         platform::codePageOfCharset(state_.logFont.lfCharSet));
    return std::u32string(wide.begin(), wide.end());
}

DeviceContext::Layout DeviceContext::layout(std::u32string_view text) const {
    Layout l;
    const FontFace* face = state_.font;
    if (!face) return l;
    const int32_t height = state_.logFont.lfHeight;
    const double sy = std::abs(scaleY());
    if (height < 0)
        l.em = -static_cast<double>(height) * sy;
    else if (height > 0)
        l.em = height * sy * face->unitsPerEm() / (face->ascent() + face->descent());
    else
        l.em = 12.0 * caps_.dpiY / 72.0;
    const double unit = l.em / face->unitsPerEm();
    l.ascent = face->ascent() * unit;
    l.descent = face->descent() * unit;
    l.glyphs.reserve(text.size());
    l.offsets.reserve(text.size());
    double x = 0;
    for (char32_t c : text) {
        const unsigned glyph = face->glyphIndex(c);
        l.glyphs.push_back(glyph);
        l.offsets.push_back(x);
        x += face->advance(glyph) * unit;
    }
    l.width = x;
    return l;
}

bool DeviceContext::textOut(int32_t x, int32_t y, std::u32string_view text) {
    if (!state_.font) return false;
    const bool updateCp = (state_.textAlign & TA_UPDATECP) != 0;
    const POINT reference = updateCp ? state_.currentPosition : POINT{x, y};
    const Layout l = layout(text);
    const double angle = state_.logFont.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    const DevicePoint along{std::cos(angle), -std::sin(angle)}; // reading direction
    const DevicePoint up{-std::sin(angle), -std::cos(angle)};   // towards the top of glyphs
    double shift = 0;
    if ((state_.textAlign & TA_CENTER) == TA_CENTER)
        shift = -l.width / 2;
    else if (state_.textAlign & TA_RIGHT)
        shift = -l.width;
    double rise = 0; // of the baseline above the reference point
    if ((state_.textAlign & TA_BASELINE) == TA_BASELINE)
        rise = 0;
    else if (state_.textAlign & TA_BOTTOM)
        rise = l.descent;
    else
        rise = -l.ascent;
    const DevicePoint ref = toDevice(reference.x, reference.y);

    DeviceText t;
    t.face = state_.font;
    t.emPixels = l.em;
    t.angle = angle;
    t.origin = {ref.x + along.x * shift + up.x * rise, ref.y + along.y * shift + up.y * rise};
    t.characters = text;
    t.glyphs = l.glyphs;
    t.offsets = l.offsets;
    t.width = l.width;
    t.ascent = l.ascent;
    t.descent = l.descent;
    t.color = state_.textColor;
    t.opaque = state_.bkMode == OPAQUE;
    t.bkColor = state_.bkColor;
    t.underline = state_.logFont.lfUnderline != 0;
    t.strikeOut = state_.logFont.lfStrikeOut != 0;
    t.clip = effectiveClip_ ? &*effectiveClip_ : nullptr;
    paintText(t);

    if (updateCp && (state_.textAlign & TA_CENTER) != TA_CENTER) {
        const double run = (state_.textAlign & TA_RIGHT) ? -l.width : l.width;
        POINT end{roundToInt(ref.x + along.x * run), roundToInt(ref.y + along.y * run)};
        DPtoLP(&end, 1);
        state_.currentPosition = end;
    }
    return true;
}

bool DeviceContext::StrokeTextOut(const StrokeText& text) {
    if (!KeepsCadData()) return false;
    StrokeText device = text;
    device.reference = toDevice(text.reference.x, text.reference.y);
    device.height = text.height * std::abs(scaleY());
    device.width = text.width * std::abs(scaleX());
    paintStrokeText(device, shapePaint(false));
    return true;
}

bool DeviceContext::TextOutA(int32_t x, int32_t y, const char* text, int length) {
    if (!text || length < 0 || !state_.font) return false;
    GdiRecord r(GdiOp::TextOutA, {x, y});
    r.text.assign(text, static_cast<size_t>(length));
    record(std::move(r));
    return textOut(x, y, decode(text, length));
}

bool DeviceContext::TextOutW(int32_t x, int32_t y, const wchar_t* text, int length) {
    if (!text || length < 0 || !state_.font) return false;
    GdiRecord r(GdiOp::TextOutW, {x, y});
    r.wideText.assign(text, static_cast<size_t>(length));
    record(std::move(r));
    return textOut(x, y, std::u32string(text, text + length));
}

bool DeviceContext::textExtent(std::u32string_view text, SIZE* size) const {
    if (!size || !state_.font) return false;
    const Layout l = layout(text);
    *size = {roundToInt(l.width / std::abs(scaleX())),
             roundToInt((l.ascent + l.descent) / std::abs(scaleY()))};
    return true;
}

bool DeviceContext::GetTextExtentPoint32A(const char* text, int length, SIZE* size) const {
    if (!text || length < 0) return false;
    return textExtent(decode(text, length), size);
}

bool DeviceContext::GetTextExtentPoint32W(const wchar_t* text, int length, SIZE* size) const {
    if (!text || length < 0) return false;
    return textExtent(std::u32string(text, text + length), size);
}

bool DeviceContext::GetTextMetricsA(TEXTMETRICA* metrics) const {
    if (!metrics || !state_.font) return false;
    const Layout l = layout({});
    const double unit = l.em / state_.font->unitsPerEm();
    const double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    TEXTMETRICA m;
    m.tmAscent = roundToInt(l.ascent / sy);
    m.tmDescent = roundToInt(l.descent / sy);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - roundToInt(l.em / sy));
    m.tmAveCharWidth = roundToInt(state_.font->averageWidth() * unit / sx);
    m.tmMaxCharWidth = roundToInt(state_.font->maxWidth() * unit / sx);
    m.tmWeight = state_.logFont.lfWeight ? state_.logFont.lfWeight : FW_NORMAL;
    m.tmItalic = state_.logFont.lfItalic;
    m.tmCharSet = state_.logFont.lfCharSet;
    *metrics = m;
    return true;
}

std::vector<uint8_t> DeviceContext::GetFontData() const {
    if (!state_.font) return {};
    std::ifstream file(state_.font->path(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::string DeviceContext::GetTextFaceA() const {
    return state_.font ? state_.font->familyName() : std::string();
}

} // namespace velkora::gdi
