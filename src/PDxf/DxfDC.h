#pragma once
// A device context whose drawing becomes the entities of a DXF drawing, so
// that what is drawn on screen or paper (a product drawing, a diagram) can
// be exported: lines and polylines (closed for shapes), circles, arcs and
// texts, in drawing units with y upwards (`unitsPerPixel` drawing units a
// device pixel, y turned at the device's height). Clip regions cut lines and
// shapes; a text is left out when it lies wholly outside. Fills, single
// pixels and bitmaps are not carried.
//
// It keeps CAD data (KeepsCadData): texts of a stroke font become TEXT
// entities of the style ARIAL (Arial narrowed to the stroke font's width),
// Ellipse and Arc calls CIRCLE and ARC entities. What a pen of a role
// (gdi::LineRole) draws goes on the role's layer, coloured and styled by the
// layer, and stroke texts drawn with such a pen on the layer TEXT. The first
// of them adds the layers of a technical drawing (OUTLINE, HIDDEN, CENTER,
// DIMENSION, FRAME, TEXT) with the linetypes HIDDEN and CENTER, and sets the
// linetype scale for the device's paper. Everything else goes on layer 0
// with the nearest colour of the DXF palette and, for a styled pen, a
// standard linetype (DASHED, DOT, DASHDOT, DIVIDE).
//
//   std::unique_ptr<PDxf> dxf(PDxf::Get());
//   velkora::dxf::DxfDC dc(*dxf, {1680, 1188, 102, 102, 24, DT_RASPRINTER}, 0.25);
//   DrawProductDrawing(&dc, 1680, 1188, shape); // an A3 sheet in millimetres
#include "Gdi/DeviceContext.h"

class PDxf;

namespace velkora::dxf {

class DxfDC : public gdi::DeviceContext {
public:
    DxfDC(PDxf& dxf, const gdi::DeviceCaps& caps, double unitsPerPixel);

    bool KeepsCadData() const override { return true; }

protected:
    void onRecord(const gdi::GdiRecord& record) override;
    void paintShape(const std::vector<gdi::DevicePoint>& points, bool closed,
                    const gdi::DevicePaint& paint) override;
    void paintText(const gdi::DeviceText& text) override;
    void paintStrokeText(const gdi::StrokeText& text, const gdi::DevicePaint& paint) override;

private:
    // Layer, linetype and colour of an entity.
    struct Look {
        const char* layer;
        const char* linetype;
        short color;
    };

    double x(const gdi::DevicePoint& p) const { return p.x * unitsPerPixel_; }
    double y(const gdi::DevicePoint& p) const { return (height_ - p.y) * unitsPerPixel_; }
    Look lookOf(const gdi::DevicePaint& paint);
    void addLayers();
    void polyline(const std::vector<gdi::DevicePoint>& points, bool closed, const Look& look);

    PDxf& dxf_;
    double unitsPerPixel_;
    double height_;
    bool layersAdded_ = false;
    bool styleAdded_ = false;
    // The circle or arc of an Ellipse or Arc record, for the shape painted
    // next: angles in degrees, counter-clockwise as seen.
    enum class Curve { None, Circle, Arc };
    Curve curve_ = Curve::None;
    gdi::DevicePoint centre_;
    double radius_ = 0;
    double startAngle_ = 0, endAngle_ = 0;
};

} // namespace velkora::dxf
