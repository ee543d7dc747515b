#pragma once
// A device context painting into an image in memory (24-bit colour, white
// at the start), whose pixels can be read or encoded as PNG.
#include "Gdi/CairoDC.h"

#include <memory>
#include <vector>

namespace velkora::gdi {

class RasterDC : public CairoDC {
public:
    // Null when the size is not positive or the image cannot be made.
    static std::unique_ptr<RasterDC> create(int32_t width, int32_t height, int32_t dpi = 96);

    // The colour of a pixel; CLR_INVALID outside the image.
    COLORREF pixel(int32_t x, int32_t y);
    // All pixels of the image.
    Bitmap bitmap();
    // The image as a PNG file (empty when encoding fails).
    std::vector<uint8_t> encodePng();

private:
    RasterDC(const DeviceCaps& caps, cairo_surface_t* surface);
};

} // namespace velkora::gdi
