#ifndef VELKORA_GDI_BASIC_TYPES_H
#define VELKORA_GDI_BASIC_TYPES_H
/// @file
/// The plain types most interfaces of the device-context layer pass: colours,
/// points, extents, rectangles, handles of graphics objects and device
/// contexts. velkora/GdiTypes.h adds the records and constants of drawing.
#include <cstdint>

namespace velkora::gdi {

/// A 32-bit colour: red in the lowest byte, then green, then blue.
using COLORREF = uint32_t;

/// The colour of red, green and blue components (0 to 255).
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
/// The red component of a colour.
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c & 0xFF);
}
/// The green component of a colour.
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
/// The blue component of a colour.
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}
/// No colour: the result of a colour query that fails, and "no edge" or
/// "no fill" where a colour is asked for.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

/// A point (logical or device units, as the call says).
struct POINT {
    int32_t x = 0; ///< horizontal coordinate
    int32_t y = 0; ///< vertical coordinate
    friend bool operator==(const POINT&, const POINT&) = default;
};

/// An extent.
struct SIZE {
    int32_t cx = 0; ///< width
    int32_t cy = 0; ///< height
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

/// A rectangle by its edges.
struct RECT {
    int32_t left = 0;   ///< left edge
    int32_t top = 0;    ///< top edge
    int32_t right = 0;  ///< right edge
    int32_t bottom = 0; ///< bottom edge
    friend bool operator==(const RECT&, const RECT&) = default;
};

/// @{
/// Handles of graphics objects (pens, brushes, fonts, regions). 0 is no
/// object. They come from a generation-checked table: a deleted or foreign
/// value is refused, never dereferenced.
using HGDIOBJ = int32_t;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HRGN = HGDIOBJ;
/// @}

class DeviceContext;
/// A device context. Device contexts are owned by whoever creates them; the
/// library passes them around as plain pointers, as the Windows interface
/// passes HDC values.
using HDC = DeviceContext*;

} // namespace velkora::gdi

#endif // VELKORA_GDI_BASIC_TYPES_H
