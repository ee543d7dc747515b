#include "ImgConv/Raster.h"

namespace velkora::img {

bool allocateRaster(Raster& raster, int width, int height, int components) {
    if (width < 1 || height < 1 || uint64_t(width) * uint64_t(height) > kMaxPixels) return false;
    raster.width = width;
    raster.height = height;
    raster.components = components;
    raster.pixels.assign(raster.stride() * size_t(height), 0);
    return true;
}

Raster toGrey(const Raster& rgb) {
    Raster grey{rgb.width, rgb.height, 1, rgb.dpiX, rgb.dpiY, {}};
    grey.pixels.resize(size_t(rgb.width) * size_t(rgb.height));
    const uint8_t* in = rgb.pixels.data();
    for (uint8_t& out : grey.pixels) {
        // Weights scaled by 2^16: 19595 + 38470 + 7471 = 65536.
        out = uint8_t((19595u * in[0] + 38470u * in[1] + 7471u * in[2] + 32768u) >> 16);
        in += 3;
    }
    return grey;
}

Raster toRgb(const Raster& grey) {
    Raster rgb{grey.width, grey.height, 3, grey.dpiX, grey.dpiY, {}};
    rgb.pixels.resize(grey.pixels.size() * 3);
    uint8_t* out = rgb.pixels.data();
    for (uint8_t value : grey.pixels) {
        out[0] = out[1] = out[2] = value;
        out += 3;
    }
    return rgb;
}

} // namespace velkora::img
