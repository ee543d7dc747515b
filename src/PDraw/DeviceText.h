#pragma once
// What the device-context output and the Active 2D painting share: device
// coordinates from doubles, and texts written in a device font.
#include "velkora/GdiBasicTypes.h"

#include <cstdint>

namespace velkora::draw {

// A device coordinate, truncated towards zero; values beyond the 32-bit
// range are held at its ends, and a value that is no number becomes 0.
int32_t deviceCoordinate(double v);

enum class DeviceTextResult { Written, NoFont, NotWritten };

// The escapement of a baseline running along (dx, dy) (device axes, y
// down): tenths of a degree counter-clockwise as seen.
double escapementOf(double dx, double dy);

// Writes `text` at (x, y) in black with a transparent background, in a font
// of the face (null: "Arial") with the height (negative: the character
// height in pixels) and escapement given, aligned by the TA_* flags. The
// context's font is restored afterwards.
DeviceTextResult writeDeviceText(gdi::HDC hdc, int32_t x, int32_t y, int32_t height,
                                 int32_t escapement, const char* face, uint32_t align,
                                 const char* text, int length);

} // namespace velkora::draw
