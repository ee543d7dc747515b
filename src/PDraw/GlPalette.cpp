#include "PDraw/GlPalette.h"

#include <cmath>

namespace velkora::draw {

namespace {

uint8_t component(unsigned value, unsigned bits, unsigned shift) {
    if (bits == 0 || bits > 8) return 0;
    const unsigned max = (1u << bits) - 1;
    const unsigned field = (value >> shift) & max;
    return static_cast<uint8_t>(std::lround(field * 255.0 / max));
}

} // namespace

std::vector<gdi::PALETTEENTRY> glPaletteEntries(const gdi::PIXELFORMATDESCRIPTOR& pfd) {
    std::vector<gdi::PALETTEENTRY> entries(256);
    for (unsigned i = 0; i < entries.size(); ++i)
        entries[i] = {component(i, pfd.cRedBits, pfd.cRedShift),
                      component(i, pfd.cGreenBits, pfd.cGreenShift),
                      component(i, pfd.cBlueBits, pfd.cBlueShift), 0};
    const bool rgb332 = pfd.cColorBits == 8 && pfd.cRedBits == 3 && pfd.cRedShift == 0 &&
                        pfd.cGreenBits == 3 && pfd.cGreenShift == 3 && pfd.cBlueBits == 2 &&
                        pfd.cBlueShift == 6;
    if (!rgb332) return entries;
    static const struct {
        unsigned index;
        gdi::COLORREF colour;
    } kStatic[] = {{3, 0x000080},   {24, 0x008000},  {27, 0x008080},  {64, 0x800000},
                   {67, 0x800080},  {88, 0x808000},  {173, 0xC0C0C0}, {181, 0xC0DCC0},
                   {236, 0xF0CAA6}, {247, 0xF0FBFF}, {164, 0xA4A0A0}, {91, 0x808080}};
    for (const auto& s : kStatic)
        entries[s.index] = {gdi::GetRValue(s.colour), gdi::GetGValue(s.colour),
                            gdi::GetBValue(s.colour), 0};
    return entries;
}

} // namespace velkora::draw
