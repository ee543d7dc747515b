#ifndef VELKORA_GDI_BITMAP_H
#define VELKORA_GDI_BITMAP_H
/// @file
/// A device-independent bitmap: 24-bit colour, rows top to bottom, three
/// bytes per pixel (red, green, blue) without padding. Device contexts draw
/// it with StretchDIBits; the raster context hands its pixels out as one.
#include "velkora/Export.h"
#include "velkora/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora::gdi {

struct VELKORA_API Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    /// @{
    /// False for a size that does not fit the pixels.
    bool valid() const {
        return width > 0 && height > 0 && rgb.size() == size_t(width) * size_t(height) * 3;
    }
    COLORREF at(int32_t x, int32_t y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    }
    /// @}
};

} // namespace velkora::gdi

#endif // VELKORA_GDI_BITMAP_H
