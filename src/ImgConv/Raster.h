#pragma once
// The converter's image: 8-bit samples, one (grey) or three (red, green,
// blue) components per pixel, rows top to bottom without padding, and the
// resolution in pixels per inch (0 when the file gave none).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora::img {

struct Raster {
    int width = 0;
    int height = 0;
    int components = 3; // 1 grey, 3 RGB
    int dpiX = 0;
    int dpiY = 0;
    std::vector<uint8_t> pixels;

    size_t stride() const { return size_t(width) * size_t(components); }
    uint8_t* row(int y) { return pixels.data() + size_t(y) * stride(); }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * stride(); }
};

// The largest image the converter takes on, in pixels; larger files are
// refused before any memory is set aside for them.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

// Whether a file of `size` bytes, in a format that packs at most
// `pixelsPerByte` pixels into a byte, can hold a width x height picture.
// Headers claiming more are refused before memory is set aside for them.
inline bool plausiblePixels(uint64_t width, uint64_t height, size_t size, uint64_t pixelsPerByte) {
    return width * height <= uint64_t(size) * pixelsPerByte;
}

// False for zero or absurd sizes; otherwise sizes the pixel block.
bool allocateRaster(Raster& raster, int width, int height, int components);

// Grey by the luma weights of ITU-R BT.601 (0.299, 0.587, 0.114).
Raster toGrey(const Raster& rgb);
// Each grey sample repeated into red, green and blue.
Raster toRgb(const Raster& grey);

} // namespace velkora::img

namespace velkora::img {

// Resolution conversions for formats that store pixels per metre.
inline int dpiFromPerMetre(uint32_t perMetre) {
    return int((perMetre * 254.0) / 10000.0 + 0.5);
}
inline uint32_t perMetreFromDpi(int dpi) {
    return dpi > 0 ? uint32_t(dpi * 10000.0 / 254.0 + 0.5) : 0;
}

} // namespace velkora::img
