#include "Gdi/CairoDC.h"

#include <cairo-ft.h>

#include <cmath>

namespace velkora::gdi {
namespace {

void setColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Dash patterns of the styled pens, in pixels.
void setDash(cairo_t* cr, uint32_t style) {
    static const double dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                        dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        cairo_set_dash(cr, dash, 2, 0);
        break;
    case PS_DOT:
        cairo_set_dash(cr, dot, 2, 0);
        break;
    case PS_DASHDOT:
        cairo_set_dash(cr, dashDot, 4, 0);
        break;
    case PS_DASHDOTDOT:
        cairo_set_dash(cr, dashDotDot, 6, 0);
        break;
    default:
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
    }
}

// One 8 x 8 tile of a hatch pattern, aligned to the device origin.
cairo_pattern_t* hatchPattern(uint32_t hatch, COLORREF colour) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(tile);
    setColour(cr, colour);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    const bool horizontal = hatch == HS_HORIZONTAL || hatch == HS_CROSS;
    const bool vertical = hatch == HS_VERTICAL || hatch == HS_CROSS;
    const bool forward = hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS;
    const bool backward = hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS;
    if (horizontal) cairo_rectangle(cr, 0, 3, 8, 1);
    if (vertical) cairo_rectangle(cr, 3, 0, 1, 8);
    for (int i = 0; i < 8; ++i) {
        if (forward) cairo_rectangle(cr, i, i, 1, 1);
        if (backward) cairo_rectangle(cr, 7 - i, i, 1, 1);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return pattern;
}

} // namespace

CairoDC::CairoDC(const DeviceCaps& caps, cairo_surface_t* surface, bool snap)
    : DeviceContext(caps), surface_(surface), cr_(cairo_create(surface)), snap_(snap) {}

CairoDC::~CairoDC() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    for (auto& [face, cairoFace] : faces_)
        cairo_font_face_destroy(cairoFace);
}

void CairoDC::finishSurface() {
    cairo_surface_finish(surface_);
}

DevicePoint CairoDC::place(DevicePoint p, bool snap) const {
    if (snap) return {std::floor(p.x + 0.5) + 0.5, std::floor(p.y + 0.5) + 0.5};
    return {p.x + 0.5, p.y + 0.5};
}

// Lines along the axes are snapped to pixel centres so that they stay
// crisp; slanted ones keep their exact course, which keeps curves smooth.
bool CairoDC::snaps(const std::vector<DevicePoint>& points) const {
    if (!snap_) return false;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x != points[i - 1].x && points[i].y != points[i - 1].y) return false;
    return true;
}

// A thin line covers the pixel of its first point and stops before the
// pixel of its last, as on Windows: the ends move half a pixel back.
void CairoDC::includeFirstPixelOnly(std::vector<DevicePoint>& line) {
    // Moves `end` half a pixel along the direction from `from` to `to`.
    const auto shift = [](DevicePoint& end, DevicePoint from, DevicePoint to) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) end = {end.x + 0.5 * dx / length, end.y + 0.5 * dy / length};
    };
    if (line.size() < 2) return;
    shift(line.front(), line[1], line[0]);
    shift(line.back(), line.back(), line[line.size() - 2]);
}

void CairoDC::applyClip(const Region* clip) {
    if (!clip) return;
    for (const RECT& r : clip->rects())
        cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_); // an empty region clips everything away
}

void CairoDC::fillHatch(const DevicePaint& paint) {
    if (paint.bkMode == OPAQUE) {
        setColour(cr_, paint.bkColor);
        cairo_fill_preserve(cr_);
    }
    cairo_pattern_t* pattern = hatchPattern(paint.hatch, paint.brushColor);
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
}

void CairoDC::tracePath(const std::vector<DevicePoint>& points, bool closed) {
    cairo_new_path(cr_);
    for (const DevicePoint& p : points)
        cairo_line_to(cr_, p.x, p.y);
    if (closed) cairo_close_path(cr_);
}

void CairoDC::paintShape(const std::vector<DevicePoint>& points, bool closed,
                         const DevicePaint& paint) {
    if (points.empty() || (!paint.stroke && !paint.fill)) return;
    cairo_save(cr_);
    applyClip(paint.clip);
    const bool snap = snaps(points);
    if (paint.fill) {
        // Snapped areas are filled between pixel edges: crisp, and one pixel
        // short on the right and bottom as on Windows.
        std::vector<DevicePoint> area = points;
        for (DevicePoint& p : area)
            p = snap ? DevicePoint{std::floor(p.x + 0.5), std::floor(p.y + 0.5)}
                     : DevicePoint{p.x + 0.5, p.y + 0.5};
        tracePath(area, closed);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        if (paint.brushStyle == BS_HATCHED) {
            fillHatch(paint);
        } else {
            setColour(cr_, paint.brushColor);
            cairo_fill(cr_);
        }
    }
    if (paint.stroke) {
        std::vector<DevicePoint> line;
        line.reserve(points.size());
        for (const DevicePoint& p : points)
            line.push_back(place(p, snap));
        if (snap && !closed && paint.penWidth <= 1.5) includeFirstPixelOnly(line);
        tracePath(line, closed);
        cairo_set_line_width(cr_, paint.penWidth);
        const bool wide = paint.penWidth > 1.5;
        cairo_set_line_cap(cr_, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr_, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        if (paint.penStyle != PS_SOLID && paint.bkMode == OPAQUE) {
            setColour(cr_, paint.bkColor); // the gaps of styled lines
            cairo_stroke_preserve(cr_);
        }
        setDash(cr_, paint.penStyle);
        setColour(cr_, paint.penColor);
        cairo_stroke(cr_);
    }
    cairo_restore(cr_);
}

void CairoDC::paintPixel(int32_t x, int32_t y, COLORREF color, const Region* clip) {
    cairo_save(cr_);
    applyClip(clip);
    cairo_rectangle(cr_, x, y, 1, 1);
    setColour(cr_, color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoDC::paintImage(const Bitmap& bitmap, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, const Region* clip) {
    if (right <= left || bottom <= top) return;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const COLORREF c = bitmap.at(x, y);
            row[x] = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_save(cr_);
    applyClip(clip);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_clip(cr_);
    cairo_translate(cr_, left, top);
    cairo_scale(cr_, double(right - left) / bitmap.width, double(bottom - top) / bitmap.height);
    cairo_set_source_surface(cr_, image, 0, 0);
    const bool oneToOne = right - left == bitmap.width && bottom - top == bitmap.height;
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             oneToOne ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
}

cairo_font_face_t* CairoDC::cairoFace(const FontFace* face) {
    auto known = faces_.find(face);
    if (known != faces_.end()) return known->second;
    cairo_font_face_t* created = cairo_ft_font_face_create_for_ft_face(face->ftFace(), 0);
    faces_.emplace(face, created);
    return created;
}

void CairoDC::paintText(const DeviceText& text) {
    if (!text.face || text.emPixels <= 0) return;
    cairo_save(cr_);
    applyClip(text.clip);
    cairo_translate(cr_, text.origin.x + 0.5, text.origin.y + 0.5);
    cairo_rotate(cr_, -text.angle); // counter-clockwise as seen on the device
    if (text.opaque) {
        cairo_rectangle(cr_, 0, -text.ascent, text.width, text.ascent + text.descent);
        setColour(cr_, text.bkColor);
        cairo_fill(cr_);
    }
    setColour(cr_, text.color);
    cairo_set_font_face(cr_, cairoFace(text.face));
    cairo_set_font_size(cr_, text.emPixels);
    std::vector<cairo_glyph_t> glyphs(text.glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i] = {text.glyphs[i], text.offsets[i], 0};
    cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    const double thickness = std::max(1.0, text.emPixels / 16);
    if (text.underline) cairo_rectangle(cr_, 0, text.descent / 2, text.width, thickness);
    if (text.strikeOut) cairo_rectangle(cr_, 0, -text.ascent / 3, text.width, thickness);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

} // namespace velkora::gdi
