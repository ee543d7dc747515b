#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using namespace velkora::gdi;

// Red, green / blue, white.
Bitmap quadrants() {
    return {2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}};
}

TEST(GdiBitmap, StretchedOverItsRectangleOnTheRaster) {
    auto dc = RasterDC::create(40, 40);
    ASSERT_TRUE(dc->StretchDIBits(5, 5, 20, 20, quadrants()));
    EXPECT_EQ(dc->pixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(23, 6), RGB(0, 255, 0));
    EXPECT_EQ(dc->pixel(6, 23), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(4, 4), RGB(255, 255, 255)) << "outside the rectangle";
    EXPECT_EQ(dc->pixel(25, 25), RGB(255, 255, 255)) << "the right and bottom edges are excluded";

    const Bitmap all = dc->bitmap();
    ASSERT_TRUE(all.valid());
    EXPECT_EQ(all.width, 40);
    EXPECT_EQ(all.at(23, 6), RGB(0, 255, 0));
}

TEST(GdiBitmap, OneToOneCopyKeepsEveryPixelAndFollowsTheMapping) {
    auto dc = RasterDC::create(10, 10);
    dc->SetViewportOrgEx(3, 4);
    ASSERT_TRUE(dc->StretchDIBits(0, 0, 2, 2, quadrants()));
    EXPECT_EQ(dc->pixel(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(4, 4), RGB(0, 255, 0));
    EXPECT_EQ(dc->pixel(3, 5), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(4, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc->pixel(5, 5), RGB(255, 255, 255));
}

TEST(GdiBitmap, RecordedWithItsSizesAndInvalidBitmapsRefused) {
    RecordingDC dc;
    EXPECT_TRUE(dc.StretchDIBits(1, 2, 30, 40, quadrants()));
    EXPECT_FALSE(dc.StretchDIBits(0, 0, 1, 1, Bitmap{3, 3, {1, 2, 3}}));
    EXPECT_EQ(dc.journalText(), "StretchDIBits(1, 2, 30, 40, 2, 2)\n");
}

} // namespace
