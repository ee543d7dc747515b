#pragma once
// The painting half of the raster and SVG contexts: turns the device-space
// shapes, pixels and text runs of DeviceContext into cairo drawing. Pixel
// centres lie at integer device coordinates, as on Windows; the raster
// context snaps lines along the axes to them so that they stay crisp.
#include "Gdi/DeviceContext.h"
#include "Gdi/ThinLines.h"

#include <cairo.h>

#include <map>
#include <span>
#include <vector>

namespace velkora::gdi {

class CairoDC : public DeviceContext {
public:
    ~CairoDC() override;

protected:
    // Takes over one reference of `surface`; `snap` rounds coordinates to
    // pixel centres (raster output).
    CairoDC(const DeviceCaps& caps, cairo_surface_t* surface, bool snap);

    void paintShape(const std::vector<DevicePoint>& points, bool closed,
                    const DevicePaint& paint) override;
    void paintPolylines(const std::vector<std::vector<DevicePoint>>& polylines,
                        const DevicePaint& paint) override;
    void paintPixel(int32_t x, int32_t y, COLORREF color, const Region* clip) override;
    void paintText(const DeviceText& text) override;
    void paintImage(const Bitmap& bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const Region* clip) override;

    cairo_surface_t* surface() const { return surface_; }
    // Ends drawing (cairo finishes the surface's output); later calls paint nothing.
    void finishSurface();

private:
    DevicePoint place(DevicePoint p, bool snap) const;
    bool snaps(const std::vector<DevicePoint>& points) const;
    std::vector<DevicePoint> linePoints(const std::vector<DevicePoint>& points, bool snap,
                                        bool closed, double penWidth) const;
    void strokePath(const DevicePaint& paint);
    bool paintThin(std::span<const std::vector<DevicePoint>> lines, const DevicePaint& paint);
    void applyClip(const Region* clip);
    bool combinesWithPixels(const DevicePaint& paint) const;
    // Paints a shape whose raster operation combines it with the image.
    void paintCombined(const std::vector<DevicePoint>& area, const std::vector<DevicePoint>& line,
                       bool closed, const DevicePaint& paint);
    void tracePath(const std::vector<DevicePoint>& points, bool closed);
    static void includeFirstPixelOnly(std::vector<DevicePoint>& line);
    void fillHatch(const DevicePaint& paint);
    cairo_font_face_t* cairoFace(const FontFace* face);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    bool snap_;
    std::map<const FontFace*, cairo_font_face_t*> faces_;
    ThinLinePainter thinLines_;
};

} // namespace velkora::gdi
