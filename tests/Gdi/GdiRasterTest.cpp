#include "Gdi/RasterDC.h"
#include "Gdi/SvgDC.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

using namespace velkora::gdi;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct InkBox {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

InkBox inkBox(RasterDC& dc, int width, int height) {
    InkBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dc.pixel(x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace

TEST(RasterTest, ShapesFillInsideAndOutlineOnTheirEdges) {
    auto dc = RasterDC::create(100, 100);
    ASSERT_TRUE(dc);
    const HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    dc->SelectObject(red);
    dc->SelectObject(blue);
    dc->Rectangle(10, 10, 50, 50);
    EXPECT_EQ(dc->pixel(10, 30), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(49, 30), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(30, 49), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(50, 30), kWhite);
    EXPECT_EQ(dc->pixel(30, 30), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(-1, 0), CLR_INVALID);
    dc->SetPixel(70, 70, RGB(1, 2, 3));
    EXPECT_EQ(dc->pixel(70, 70), RGB(1, 2, 3));
    // A thin line takes the pixel of its first point, not of its last.
    dc->MoveToEx(60, 90);
    dc->LineTo(70, 90);
    EXPECT_EQ(dc->pixel(60, 90), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(69, 90), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(70, 90), kWhite);
    EXPECT_EQ(dc->pixel(65, 89), kWhite);
    // Without a pen the filled area is one pixel short on the right and bottom.
    dc->SelectObject(GetStockObject(NULL_PEN));
    dc->Rectangle(10, 60, 20, 70);
    EXPECT_EQ(dc->pixel(10, 60), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(18, 68), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(19, 65), kWhite);
    EXPECT_EQ(dc->pixel(15, 69), kWhite);
    DeleteObject(red);
    DeleteObject(blue);
}

// Polylines painted as one shape cover the pixels that painting them one by
// one covers: crisp lines alike, slanted lines within the smoothing of
// their edges; a raster operation applies once for each polyline.
TEST(RasterTest, PolyPolylinePaintsWhatItsPolylinesPaint) {
    const POINT points[] = {{10, 10}, {60, 10}, {60, 40}, // crisp
                            {20, 20}, {50, 35},           // slanted
                            {30, 5},  {30, 45}};          // across both
    const uint32_t counts[] = {3, 2, 2};
    for (const int rop : {R2_COPYPEN, R2_NOT}) {
        auto together = RasterDC::create(70, 50), apart = RasterDC::create(70, 50);
        ASSERT_TRUE(together && apart);
        together->SetROP2(rop);
        apart->SetROP2(rop);
        EXPECT_TRUE(together->PolyPolyline(points, counts, 3));
        for (int i = 0, first = 0; i < 3; first += int(counts[i++]))
            apart->Polyline(points + first, int(counts[i]));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 70; ++x) {
                const COLORREF a = together->pixel(x, y), b = apart->pixel(x, y);
                const bool crisp = y == 10 || x == 60 || (rop != R2_COPYPEN && x == 30);
                if (crisp || rop != R2_COPYPEN) {
                    EXPECT_EQ(a, b) << x << "," << y << " rop " << rop;
                } else {
                    EXPECT_NEAR(GetRValue(a), GetRValue(b), 128) << x << "," << y;
                }
            }
    }
}

TEST(RasterTest, StyledPensKeepTheirPatternAtEveryWidth) {
    // Ink runs along a horizontal line: a pattern shows as several runs.
    const auto runsAlong = [](RasterDC& dc, int y) {
        int runs = 0;
        for (int x = 10; x < 790; ++x)
            runs += dc.pixel(x, y) != kWhite && dc.pixel(x - 1, y) == kWhite;
        return runs;
    };
    for (const int style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT})
        for (const int width : {1, 4, 9}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", width " + std::to_string(width));
            auto dc = RasterDC::create(800, 100);
            ASSERT_TRUE(dc);
            const HPEN pen = CreatePen(style, width, RGB(0, 0, 0));
            const HGDIOBJ old = dc->SelectObject(pen);
            dc->MoveToEx(10, 50, nullptr);
            dc->LineTo(790, 50);
            dc->SelectObject(old);
            DeleteObject(pen);
            EXPECT_GE(runsAlong(*dc, 50), 3);
            const InkBox box = inkBox(*dc, 800, 100);
            EXPECT_GE(box.bottom - box.top + 1, width) << "the line is as wide as its pen";
        }
}

TEST(RasterTest, ArcsTurnCounterClockwiseAsSeenWhateverTheYAxis) {
    for (int mode : {MM_TEXT, MM_LOMETRIC}) {
        auto dc = RasterDC::create(100, 100, 254); // one pixel per 0.1 mm
        dc->SetMapMode(mode);
        const int s = mode == MM_TEXT ? 1 : -1; // logical y of the device's downward
        // Box 20..80 on both axes; from the right end to the left end.
        dc->Arc(20, 20 * s, 80, 80 * s, 80, 50 * s, 20, 50 * s);
        EXPECT_NE(dc->pixel(50, 20), kWhite) << mode; // over the top
        EXPECT_EQ(dc->pixel(50, 78), kWhite) << mode;
        EXPECT_NE(dc->pixel(22, 40), kWhite) << mode;
    }
}

TEST(RasterTest, ClipAreaBoundsEveryPaint) {
    auto dc = RasterDC::create(100, 100);
    dc->IntersectClipRect(0, 0, 30, 100);
    dc->MoveToEx(0, 80);
    dc->LineTo(99, 80);
    EXPECT_EQ(dc->pixel(20, 80), RGB(0, 0, 0));
    EXPECT_EQ(dc->pixel(40, 80), kWhite);
    dc->SetPixel(50, 50, RGB(0, 0, 0));
    EXPECT_EQ(dc->pixel(50, 50), kWhite);
}

TEST(RasterTest, HatchesLeaveTheBackgroundBetweenTheirLines) {
    auto dc = RasterDC::create(64, 64);
    const HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 128, 0));
    dc->SelectObject(GetStockObject(NULL_PEN));
    dc->SelectObject(hatch);
    dc->SetBkColor(RGB(255, 255, 0));
    dc->Rectangle(0, 0, 64, 64);
    int green = 0, yellow = 0;
    for (int y = 8; y < 24; ++y) {
        const COLORREF c = dc->pixel(20, y);
        green += c == RGB(0, 128, 0);
        yellow += c == RGB(255, 255, 0);
    }
    EXPECT_EQ(green, 2);
    EXPECT_EQ(yellow, 14);
    DeleteObject(hatch);
}

TEST(RasterTest, TextIsUprightUnderYUpAndRisesWithEscapement) {
    for (int escapement : {0, 900}) {
        auto dc = RasterDC::create(200, 200);
        dc->SetMapMode(MM_HIMETRIC);
        dc->SetViewportOrgEx(100, 100); // logical (0, 0) at the centre
        const HFONT font = CreateFontA(-600, 0, escapement, escapement, FW_NORMAL, 0, 0, 0,
                                       ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        dc->SelectObject(font);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
        dc->TextOutA(0, 0, "Tp", 2);
        const InkBox ink = inkBox(*dc, 200, 200);
        if (escapement == 0) {
            // Reads to the right; the cap of T above the baseline, p below it.
            EXPECT_GE(ink.left, 99);
            EXPECT_GT(ink.right - ink.left, 20);
            EXPECT_LT(ink.top, 90);
            EXPECT_GT(ink.bottom, 102);
        } else {
            // Reads upwards from the reference point, glyph tops to the left.
            EXPECT_LE(ink.bottom, 101);
            EXPECT_GT(ink.bottom - ink.top, 20);
            EXPECT_LT(ink.left, 90);
            EXPECT_GT(ink.right, 102);
        }
        DeleteObject(font);
    }
}

TEST(RasterTest, PngPassesAnIndependentCheckAndDecodes) {
    auto dc = RasterDC::create(40, 30, 150);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 10, 20));
    dc->SelectObject(brush);
    dc->Ellipse(5, 5, 35, 25);
    const std::vector<uint8_t> png = dc->encodePng();
    ASSERT_GT(png.size(), 8u);
    velkora::test::TempDir dir;
    const std::string path = dir.path() + "/shape.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    int status = -1;
    const std::string check = velkora::test::runTool("pngcheck -v " + path, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("40 x 30 image, 24-bit RGB"), std::string::npos) << check;
    // The context's resolution travels with the picture.
    EXPECT_NE(check.find("5906x5906 pixels/meter (150 dpi)"), std::string::npos) << check;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const size_t centre = (15 * 40 + 20) * 3;
    EXPECT_EQ(pixels[centre], 200);
    EXPECT_EQ(pixels[centre + 1], 10);
    EXPECT_EQ(pixels[centre + 2], 20);
    EXPECT_EQ(pixels[0], 255);
    DeleteObject(brush);
}

TEST(SvgTest, DocumentHasThePixelSizeAndTheDrawing) {
    auto dc = SvgDC::create(120, 80);
    ASSERT_TRUE(dc);
    dc->MoveToEx(0, 0);
    dc->LineTo(100, 50);
    dc->TextOutA(10, 10, "Hi", 2);
    const std::string svg = dc->finish();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"120px\""), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_NE(svg.find("<use"), std::string::npos); // the glyphs
    dc->LineTo(0, 0);                               // after the end: paints nothing, no crash
    EXPECT_EQ(dc->finish(), svg);
    EXPECT_FALSE(SvgDC::create(0, 10));
    EXPECT_FALSE(RasterDC::create(10, -1));
}
