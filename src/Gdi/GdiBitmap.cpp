// The pixels of a 24-bit bitmap.
#include "velkora/GdiBitmap.h"

namespace velkora::gdi {

bool Bitmap::valid() const {
    return width > 0 && height > 0 && rgb.size() == size_t(width) * size_t(height) * 3;
}

COLORREF Bitmap::at(int32_t x, int32_t y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return RGB(p[0], p[1], p[2]);
}

} // namespace velkora::gdi
