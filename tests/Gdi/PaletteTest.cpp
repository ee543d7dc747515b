#include "Gdi/Palette.h"
#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

using namespace velkora::gdi;

TEST(PaletteTest, RealisingCountsTheSystemColoursThatChange) {
    RecordingDC dc({16, 16, 96, 96, 8, DT_RASDISPLAY});
    LOGPALETTE grey;
    for (int i = 0; i < 256; ++i)
        grey.palPalEntry.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
    const HPALETTE palette = CreatePalette(grey);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(GetPaletteEntries(palette).size(), 256u);
    EXPECT_EQ(SelectPalette(&dc, palette, false), GetStockPalette());
    EXPECT_EQ(RealizePalette(&dc), 256);
    EXPECT_EQ(RealizePalette(&dc), 0); // mapped already
    EXPECT_TRUE(UnrealizeObject(palette));
    EXPECT_EQ(RealizePalette(&dc), 256);
    // A background palette leaves the system palette alone.
    EXPECT_EQ(SelectPalette(&dc, GetStockPalette(), true), palette);
    EXPECT_EQ(RealizePalette(&dc), 0);
    // Refusals: empty and oversized palettes, the stock palette, stale handles.
    EXPECT_EQ(CreatePalette(LOGPALETTE{}), 0);
    grey.palPalEntry.resize(257);
    EXPECT_EQ(CreatePalette(grey), 0);
    EXPECT_FALSE(DeletePalette(GetStockPalette()));
    EXPECT_TRUE(DeletePalette(palette));
    EXPECT_FALSE(DeletePalette(palette));
    EXPECT_EQ(SelectPalette(&dc, palette, false), 0);
    EXPECT_TRUE(GetPaletteEntries(palette).empty());
}
