#include "PDraw/GlPalette.h"

#include <gtest/gtest.h>

using velkora::draw::glPaletteEntries;
using velkora::gdi::PALETTEENTRY;
using velkora::gdi::PIXELFORMATDESCRIPTOR;

namespace {

PIXELFORMATDESCRIPTOR format(uint8_t bits, uint8_t r, uint8_t rs, uint8_t g, uint8_t gs, uint8_t b,
                             uint8_t bs) {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.cColorBits = bits;
    pfd.cRedBits = r;
    pfd.cRedShift = rs;
    pfd.cGreenBits = g;
    pfd.cGreenShift = gs;
    pfd.cBlueBits = b;
    pfd.cBlueShift = bs;
    return pfd;
}

} // namespace

TEST(GlPaletteTest, ThreeThreeTwoSpreadsItsFieldsAndKeepsTheStaticColours) {
    const std::vector<PALETTEENTRY> p = glPaletteEntries(format(8, 3, 0, 3, 3, 2, 6));
    ASSERT_EQ(p.size(), 256u);
    const uint8_t three[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    const uint8_t two[4] = {0, 85, 170, 255};
    // Entry 0b10'101'110: blue 2, green 5, red 6.
    EXPECT_EQ(p[0b10101110], (PALETTEENTRY{three[6], three[5], two[2], 0}));
    EXPECT_EQ(p[0], (PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_EQ(p[255], (PALETTEENTRY{255, 255, 255, 0}));
    EXPECT_EQ(p[2], (PALETTEENTRY{three[2], 0, 0, 0}));
    // The twelve static colours of the display (COLORREF order 0x00BBGGRR).
    const struct {
        int index;
        PALETTEENTRY colour;
    } statics[] = {{3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},
                   {64, {0, 0, 128, 0}},      {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},
                   {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}}, {236, {166, 202, 240, 0}},
                   {247, {255, 251, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}}};
    for (const auto& s : statics)
        EXPECT_EQ(p[static_cast<size_t>(s.index)], s.colour) << s.index;
}

TEST(GlPaletteTest, OtherLayoutsAreSpreadWithoutStaticColours) {
    // Blue in the low bits: entry 3 is a plain blue, not the static dark red.
    const std::vector<PALETTEENTRY> p = glPaletteEntries(format(8, 3, 5, 3, 2, 2, 0));
    EXPECT_EQ(p[3], (PALETTEENTRY{0, 0, 255, 0}));
    EXPECT_EQ(p[0b111'000'00], (PALETTEENTRY{255, 0, 0, 0}));
    // One-bit fields give 0 and 255.
    const std::vector<PALETTEENTRY> q = glPaletteEntries(format(3, 1, 0, 1, 1, 1, 2));
    EXPECT_EQ(q[5], (PALETTEENTRY{255, 0, 255, 0}));
}
