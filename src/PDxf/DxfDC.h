#pragma once
// A device context whose drawing becomes the entities of a DXF drawing, so
// that what is drawn on screen or paper (a product drawing, a diagram) can
// be exported: lines and polylines (closed for shapes), circles and texts,
// in drawing units with y upwards (`unitsPerPixel` drawing units a device
// pixel, y turned at the device's height). Clip regions cut lines and
// shapes; a text is left out when it lies wholly outside. Pens take the
// nearest colour of the DXF palette and, when styled, a standard linetype
// (DASHED, DOT, DASHDOT, DIVIDE); fills, single pixels and bitmaps are not
// carried.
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

protected:
    void onRecord(const gdi::GdiRecord& record) override;
    void paintShape(const std::vector<gdi::DevicePoint>& points, bool closed,
                    const gdi::DevicePaint& paint) override;
    void paintText(const gdi::DeviceText& text) override;

private:
    double x(const gdi::DevicePoint& p) const { return p.x * unitsPerPixel_; }
    double y(const gdi::DevicePoint& p) const { return (height_ - p.y) * unitsPerPixel_; }
    void polyline(const std::vector<gdi::DevicePoint>& points, bool closed,
                  const gdi::DevicePaint& paint);

    PDxf& dxf_;
    double unitsPerPixel_;
    double height_;
    // The circle of an Ellipse record, for the shape painted next.
    bool circle_ = false;
    gdi::DevicePoint centre_;
    double radius_ = 0;
};

} // namespace velkora::dxf
