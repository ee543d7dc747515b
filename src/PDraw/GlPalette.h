#pragma once
// The palette an 8-bit device needs for OpenGL output: one entry per pixel
// value, its red, green and blue fields spread evenly over 0 to 255 (3 bits
// give 0, 36, 73, 109, 146, 182, 219, 255; 2 bits 0, 85, 170, 255). For the
// usual 3-3-2 format, twelve entries are replaced by the display's static
// colours so that the rest of the screen keeps them.
#include "Gdi/Palette.h"
#include "Gdi/Wgl.h"

#include <vector>

namespace velkora::draw {

std::vector<gdi::PALETTEENTRY> glPaletteEntries(const gdi::PIXELFORMATDESCRIPTOR& pfd);

} // namespace velkora::draw
