#ifndef VELKORA_GDI_BITMAP_H
#define VELKORA_GDI_BITMAP_H
/// @file
/// A device-independent bitmap: 24-bit colour, rows top to bottom, three
/// bytes per pixel (red, green, blue) without padding. Device contexts draw
/// it with StretchDIBits; the raster context hands its pixels out as one.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora::gdi {

/// A 24-bit bitmap (see the file's description).
struct VELKORA_API Bitmap {
    int32_t width = 0;        ///< pixels
    int32_t height = 0;       ///< pixels
    std::vector<uint8_t> rgb; ///< red, green, blue of each pixel, rows top to bottom

    /// False for a size that does not fit the pixels.
    bool valid() const;
    /// The colour of pixel (x, y); the bitmap must be valid and the pixel in it.
    COLORREF at(int32_t x, int32_t y) const;
};

} // namespace velkora::gdi

#endif // VELKORA_GDI_BITMAP_H
