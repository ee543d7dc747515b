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
    // Copies `width` x `height` 32-bit pixels (words 0x00RRGGBB in native
    // byte order, the top byte ignored; rows top to bottom) onto the image
    // from its top left corner, inside the clip area: what StretchDIBits of
    // them does where the mapping lays them on the device pixel for pixel.
    void copyPixels(const uint32_t* pixels, int32_t width, int32_t height);
    // The image as a PNG file with the context's resolution (empty when
    // encoding fails).
    std::vector<uint8_t> encodePng();

private:
    RasterDC(const DeviceCaps& caps, cairo_surface_t* surface);
};

} // namespace velkora::gdi
