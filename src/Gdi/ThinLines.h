#pragma once
// Thin solid lines painted straight into a 32-bit image, smoothed by the
// area of each pixel they cover: how a raster context paints open lines
// (LineTo, Polyline, arcs) and the polylines of one PolyPolyline call (the
// texts of the line font), at a fraction of the cost of stroking them as a
// path.
//
// A line is the band of the pen's width along each segment, cut square at
// the segment's ends across the axis it runs most along. The areas the
// segments cover are summed for each pixel (consecutive segments of a
// polyline share the pixel at their joint), up to the whole pixel, and the
// pen's colour is laid on by that share. Coordinates are cairo's: pixel
// (x, y) covers [x, x + 1] x [y, y + 1].
#include "Gdi/DeviceContext.h"

#include <cstddef>
#include <span>
#include <vector>

namespace velkora::gdi {

// An image of words 0x00RRGGBB in native byte order (the top byte is kept).
struct PixelImage {
    unsigned char* data = nullptr;
    ptrdiff_t stride = 0; // bytes from one row to the next
    int32_t width = 0;
    int32_t height = 0;
};

// Paints thin lines, keeping its buffers from one call to the next.
class ThinLinePainter {
public:
    // Paints the polylines with a pen `penWidth` wide in `colour` inside
    // `clip` (device pixels; null: the whole image). False, painting
    // nothing, when the box around them holds many more pixels than they
    // cover (a few long lines across the image, which a path stroked by
    // cairo paints for less) or a coordinate is not finite.
    bool paint(std::span<const std::vector<DevicePoint>> polylines, double penWidth,
               COLORREF colour, const Region* clip, const PixelImage& image);

private:
    struct Box;
    void addSegment(const Box& box, DevicePoint a, DevicePoint b, double penWidth);
    void add(const Box& box, int32_t x, int32_t y, double area);
    void layOn(const Box& box, const RECT& r, COLORREF colour, const PixelImage& image) const;

    std::vector<float> area_;       // covered, of each pixel of the box; zero between calls
    std::vector<int32_t> rowStart_; // the pixels of each row of the box covered: from start
    std::vector<int32_t> rowEnd_;   // to end
};

} // namespace velkora::gdi
