#include "Gdi/CairoDC.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace velkora::gdi {
namespace {

void setColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Dash patterns of the styled pens, in pixels of a line one pixel wide; a
// wider line has them as many times longer, so its dashes and gaps keep
// their proportions (the round caps of a wide line take half its width off
// each gap).
void setDash(cairo_t* cr, uint32_t style, double width) {
    static const std::vector<double> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<double>& pattern = style == PS_DASH         ? dash
                                         : style == PS_DOT        ? dot
                                         : style == PS_DASHDOT    ? dashDot
                                         : style == PS_DASHDOTDOT ? dashDotDot
                                                                  : none;
    std::vector<double> scaled(pattern);
    const double scale = std::max(1.0, width);
    for (double& length : scaled)
        length *= scale;
    cairo_set_dash(cr, scaled.data(), static_cast<int>(scaled.size()), 0);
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

void clipTo(cairo_t* cr, const Region* clip) {
    if (!clip) return;
    for (const RECT& r : clip->rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr); // an empty region clips everything away
}

// Adds the points as a subpath of the current path.
void addSubpath(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed) {
    cairo_new_sub_path(cr);
    for (const DevicePoint& p : points)
        cairo_line_to(cr, p.x, p.y);
    if (closed) cairo_close_path(cr);
}

void traceOn(cairo_t* cr, const std::vector<DevicePoint>& points, bool closed) {
    cairo_new_path(cr);
    addSubpath(cr, points, closed);
}

void setLine(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    const bool wide = width > 1.5;
    cairo_set_line_cap(cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
}

// One channel of a binary raster operation: code - 1 is the truth table,
// bit 2·pen + destination.
uint8_t combine(int rop, uint8_t pen, uint8_t dst) {
    const unsigned table = static_cast<unsigned>(rop - 1);
    unsigned out = 0;
    if (table & 1) out |= ~pen & ~dst;
    if (table & 2) out |= ~pen & dst;
    if (table & 4) out |= pen & ~dst;
    if (table & 8) out |= pen & dst;
    return static_cast<uint8_t>(out);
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
    clipTo(cr_, clip);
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
    traceOn(cr_, points, closed);
}

// Raster operations other than copying combine with the pixels, which only
// an image holds; other surfaces are painted over.
bool CairoDC::combinesWithPixels(const DevicePaint& paint) const {
    return paint.rop2 != R2_COPYPEN && cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE;
}

void CairoDC::paintShape(const std::vector<DevicePoint>& points, bool closed,
                         const DevicePaint& paint) {
    if (points.empty() || (!paint.stroke && !paint.fill)) return;
    const bool snap = snaps(points);
    // Snapped areas are filled between pixel edges: crisp, and one pixel
    // short on the right and bottom as on Windows.
    std::vector<DevicePoint> area, line;
    if (paint.fill)
        for (const DevicePoint& p : points)
            area.push_back(snap ? DevicePoint{std::floor(p.x + 0.5), std::floor(p.y + 0.5)}
                                : DevicePoint{p.x + 0.5, p.y + 0.5});
    if (paint.stroke) line = linePoints(points, snap, closed, paint.penWidth);
    if (combinesWithPixels(paint)) return paintCombined(area, line, closed, paint);
    if (!paint.fill && !closed && paintThin(std::span(&line, 1), paint)) return;
    cairo_save(cr_);
    applyClip(paint.clip);
    if (paint.fill) {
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
        tracePath(line, closed);
        strokePath(paint);
    }
    cairo_restore(cr_);
}

// Open lines of a thin solid pen on a raster are painted straight into the
// image (ThinLines.h); false when they are not, or the painter leaves them
// to cairo.
bool CairoDC::paintThin(std::span<const std::vector<DevicePoint>> lines, const DevicePaint& paint) {
    if (!snap_ || paint.penWidth > 1.5 || paint.penStyle != PS_SOLID ||
        cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_surface_flush(surface_);
    const PixelImage image{
        cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_),
        cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
    if (!thinLines_.paint(lines, paint.penWidth, paint.penColor, paint.clip, image)) return false;
    cairo_surface_mark_dirty(surface_);
    return true;
}

// All polylines in one shape: one pass for a whole text of the line font.
// Thin solid pens on a raster are painted straight into the image; others
// are stroked as one path, thin ones smoothed on cairo's coarser grid (4 x 4
// samples a pixel instead of 256 x 15).
void CairoDC::paintPolylines(const std::vector<std::vector<DevicePoint>>& polylines,
                             const DevicePaint& paint) {
    if (!paint.stroke) return;
    if (combinesWithPixels(paint)) return DeviceContext::paintPolylines(polylines, paint);
    std::vector<std::vector<DevicePoint>> lines;
    lines.reserve(polylines.size());
    for (const std::vector<DevicePoint>& points : polylines)
        lines.push_back(linePoints(points, snaps(points), false, paint.penWidth));
    if (paintThin(lines, paint)) return;
    const bool thin = snap_ && paint.penWidth <= 1.5;
    cairo_save(cr_);
    applyClip(paint.clip);
    cairo_new_path(cr_);
    for (const std::vector<DevicePoint>& line : lines)
        addSubpath(cr_, line, false);
    if (thin) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
    strokePath(paint);
    cairo_restore(cr_);
}

// The pen's course through the points, as cairo strokes it.
std::vector<DevicePoint> CairoDC::linePoints(const std::vector<DevicePoint>& points, bool snap,
                                             bool closed, double penWidth) const {
    std::vector<DevicePoint> line;
    line.reserve(points.size());
    for (const DevicePoint& p : points)
        line.push_back(place(p, snap));
    if (snap && !closed && penWidth <= 1.5) includeFirstPixelOnly(line);
    return line;
}

// Strokes the current path with the pen (and the background behind the
// gaps of styled lines when the mode is opaque).
void CairoDC::strokePath(const DevicePaint& paint) {
    setLine(cr_, paint.penWidth);
    if (paint.penStyle != PS_SOLID && paint.bkMode == OPAQUE) {
        setColour(cr_, paint.bkColor); // the gaps of styled lines
        cairo_stroke_preserve(cr_);
    }
    setDash(cr_, paint.penStyle, paint.penWidth);
    setColour(cr_, paint.penColor);
    cairo_stroke(cr_);
}

// Each part of the shape (the fill, the background behind hatches, the
// gaps of styled lines, the pen) is drawn without smoothing into a mask;
// the pixels under it are combined with the part's colour.
void CairoDC::paintCombined(const std::vector<DevicePoint>& area,
                            const std::vector<DevicePoint>& line, bool closed,
                            const DevicePaint& paint) {
    cairo_surface_flush(surface_);
    const int width = cairo_image_surface_get_width(surface_);
    const int height = cairo_image_surface_get_height(surface_);
    const auto apply = [&](COLORREF colour, const auto& drawMask) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* cr = cairo_create(mask);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        clipTo(cr, paint.clip);
        drawMask(cr);
        cairo_destroy(cr);
        cairo_surface_flush(mask);
        const unsigned char* coverage = cairo_image_surface_get_data(mask);
        const int maskStride = cairo_image_surface_get_stride(mask);
        unsigned char* pixels = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (coverage[ptrdiff_t(y) * maskStride + x] < 128) continue;
                auto* pixel = reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * stride) + x;
                const uint32_t v = *pixel; // 0x00RRGGBB
                *pixel = uint32_t(combine(paint.rop2, GetRValue(colour), uint8_t(v >> 16))) << 16 |
                         uint32_t(combine(paint.rop2, GetGValue(colour), uint8_t(v >> 8))) << 8 |
                         combine(paint.rop2, GetBValue(colour), uint8_t(v));
            }
        cairo_surface_destroy(mask);
    };
    const auto areaPath = [&](cairo_t* cr) {
        traceOn(cr, area, closed);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    };
    const auto linePath = [&](cairo_t* cr) {
        traceOn(cr, line, closed);
        setLine(cr, paint.penWidth);
    };
    if (paint.fill && paint.brushStyle == BS_HATCHED) {
        cairo_pattern_t* hatch = hatchPattern(paint.hatch, paint.brushColor);
        if (paint.bkMode == OPAQUE)
            apply(paint.bkColor, [&](cairo_t* cr) {
                areaPath(cr);
                cairo_fill(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
                cairo_set_source(cr, hatch);
                cairo_paint(cr);
            });
        apply(paint.brushColor, [&](cairo_t* cr) {
            areaPath(cr);
            cairo_set_source(cr, hatch);
            cairo_fill(cr);
        });
        cairo_pattern_destroy(hatch);
    } else if (paint.fill) {
        apply(paint.brushColor, [&](cairo_t* cr) {
            areaPath(cr);
            cairo_fill(cr);
        });
    }
    if (paint.stroke && paint.penStyle != PS_SOLID && paint.bkMode == OPAQUE)
        apply(paint.bkColor, [&](cairo_t* cr) {
            linePath(cr);
            cairo_stroke_preserve(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            setDash(cr, paint.penStyle, paint.penWidth);
            cairo_stroke(cr);
        });
    if (paint.stroke)
        apply(paint.penColor, [&](cairo_t* cr) {
            linePath(cr);
            setDash(cr, paint.penStyle, paint.penWidth);
            cairo_stroke(cr);
        });
    cairo_surface_mark_dirty(surface_);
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
