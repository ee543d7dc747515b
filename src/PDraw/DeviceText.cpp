/*
 * Converts doubles to device coordinates and writes text in a temporary device font, which is
 * created, selected, used and then deleted after the previous object is reselected.
 */
#include "PDraw/DeviceText.h"

#include "Gdi/DeviceContext.h"

#include <cmath>

namespace velkora::draw {

int32_t deviceCoordinate(double v) {
    // A NaN is the only value unequal to itself.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double escapementOf(double dx, double dy) {
    // Negating dy turns the y-down device axes upright; (0, -1), straight up on screen, gives 900.
    return std::atan2(-dy, dx) * 57.29577951308238 * 10;
}

DeviceTextResult writeDeviceText(gdi::HDC hdc, int32_t x, int32_t y, int32_t height,
                                 int32_t escapement, const char* face, uint32_t align,
                                 const char* text, int length) {
    const gdi::HFONT font =
        gdi::CreateFontA(height, 0, escapement, escapement, 0, 0, 0, 0, gdi::DEFAULT_CHARSET, 0, 0,
                         0, 0, face ? face : "Arial");
    if (!font) return DeviceTextResult::NoFont;
    const gdi::HGDIOBJ old = hdc->SelectObject(font);
    hdc->SetTextColor(gdi::RGB(0, 0, 0));
    hdc->SetBkMode(gdi::TRANSPARENT);
    hdc->SetTextAlign(align);
    const bool written = hdc->TextOutA(x, y, text, length);
    // Reselects the old object first so the font is not deleted while still selected.
    hdc->SelectObject(old);
    gdi::DeleteObject(font);
    return written ? DeviceTextResult::Written : DeviceTextResult::NotWritten;
}

} // namespace velkora::draw
