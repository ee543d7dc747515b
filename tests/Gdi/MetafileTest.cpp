#include "Gdi/Metafile.h"
#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "support/LogCapture.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velkora::gdi;
using velkora::MetafileKind;
using velkora::test::LogCapture;

// A drawing with every kind of record that reports use.
void drawScene(DeviceContext& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrgEx(0, 0);
    dc.SetWindowExtEx(1000, 800);
    dc.SetViewportExtEx(200, 160);
    const HPEN pen = CreatePen(PS_DASH, 3, RGB(0, 0, 255));
    const HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    const HFONT font = CreateFontA(-120, 0, 900, 900, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                                   "Liberation Sans");
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    dc.SelectObject(font);
    dc.SetTextColor(RGB(200, 10, 20));
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.IntersectClipRect(10, 10, 990, 790);
    dc.ExcludeClipRect(400, 400, 420, 420);
    dc.MoveToEx(10, 20);
    dc.LineTo(300, 40);
    const POINT line[] = {{0, 0}, {100, 50}, {200, 0}};
    dc.Polyline(line, 3);
    const POINT triangle[] = {{500, 500}, {600, 700}, {400, 700}};
    dc.Polygon(triangle, 3);
    dc.Rectangle(20, 30, 400, 300);
    dc.Ellipse(600, 100, 900, 300);
    dc.Arc(100, 400, 300, 600, 300, 500, 100, 500);
    dc.SetPixel(7, 8, RGB(9, 10, 11));
    dc.TextOutA(500, 400,
                "Fl\xf6"
                "de 12",
                8);
    dc.SelectObject(GetStockObject(NULL_BRUSH));
    dc.Rectangle(0, 0, 1000, 800);
    dc.SelectObject(GetStockObject(BLACK_PEN));
    dc.SelectObject(GetStockObject(WHITE_BRUSH));
    dc.SelectObject(GetStockObject(SYSTEM_FONT));
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
}

std::vector<uint8_t> recordMetafile(const std::function<void(DeviceContext&)>& draw) {
    MetafileDC dc;
    draw(dc);
    return dc.close();
}

// The journal of playing, without the player's own SaveDC and RestoreDC around it.
std::vector<std::string> played(const std::vector<uint8_t>& metafile) {
    RecordingDC dc;
    EXPECT_TRUE(velkora::PlayMetafile(dc, metafile.data(), metafile.size()));
    std::vector<std::string> lines = dc.journal();
    EXPECT_EQ(lines.front(), "SaveDC(1)");
    EXPECT_EQ(lines.back(), "RestoreDC(1)");
    return {lines.begin() + 1, lines.end() - 1};
}

TEST(Metafile, WrittenAndPlayedBackGivesTheSameCalls) {
    RecordingDC original;
    drawScene(original);
    const std::vector<uint8_t> wmf = recordMetafile(drawScene);
    EXPECT_EQ(velkora::metafileKind(wmf.data(), wmf.size()), MetafileKind::Plain);
    EXPECT_EQ(played(wmf), original.journal());
}

TEST(Metafile, IndependentReaderRendersOurPlaceableMetafile) {
    velkora::test::TempDir dir;
    const std::vector<uint8_t> wmf =
        makePlaceable(recordMetafile(drawScene), {0, 0, 1000, 800}, 1440);
    EXPECT_EQ(velkora::metafileKind(wmf.data(), wmf.size()), MetafileKind::Placeable);
    velkora::test::writeFile(dir.file("scene.wmf"), std::string(wmf.begin(), wmf.end()));
    int status = 0;
    const std::string errors = velkora::test::runTool(
        "wmf2svg -o '" + dir.file("scene.svg") + "' '" + dir.file("scene.wmf") + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string svg = velkora::test::readFile(dir.file("scene.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<ellipse"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<polygon"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<text"), std::string::npos) << svg;
}

TEST(Metafile, PlaceablePictureIsStretchedOverTheTarget) {
    const auto redSquare = [](DeviceContext& dc) {
        dc.SelectObject(CreateSolidBrush(RGB(255, 0, 0)));
        dc.SelectObject(GetStockObject(NULL_PEN));
        dc.Rectangle(0, 0, 1000, 1000);
    };
    const std::vector<uint8_t> wmf =
        makePlaceable(recordMetafile(redSquare), {0, 0, 1000, 1000}, 1000);
    auto raster = RasterDC::create(100, 100);
    ASSERT_TRUE(velkora::PlayMetafileInto(*raster, wmf.data(), wmf.size(), {10, 10, 60, 60}));
    EXPECT_EQ(raster->pixel(35, 35), RGB(255, 0, 0));
    EXPECT_EQ(raster->pixel(12, 57), RGB(255, 0, 0));
    EXPECT_EQ(raster->pixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(raster->pixel(70, 70), RGB(255, 255, 255));
    EXPECT_EQ(raster->GetMapMode(), MM_TEXT) << "the caller's state comes back";
}

TEST(Metafile, BitmapsTravelThroughTheMetafile) {
    const auto picture = [](DeviceContext& dc) {
        dc.StretchDIBits(0, 0, 4, 2, Bitmap{2, 1, {255, 0, 0, 0, 0, 255}});
    };
    const std::vector<uint8_t> wmf = recordMetafile(picture);
    auto raster = RasterDC::create(8, 8);
    ASSERT_TRUE(velkora::PlayMetafile(*raster, wmf.data(), wmf.size()));
    EXPECT_EQ(raster->pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(raster->pixel(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(raster->pixel(4, 0), RGB(255, 255, 255));
}

// A small enhanced metafile: header, a blue brush, a rectangle, the end.
std::vector<uint8_t> enhancedRectangle(uint32_t extraRecord = 0) {
    std::vector<uint8_t> out;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(1), u32(88);                               // EMR_HEADER
    u32(0), u32(0), u32(99), u32(99);              // bounds
    u32(0), u32(0), u32(2646), u32(2646);          // frame: 100 px at 96 dpi in 0.01 mm
    u32(0x464D4520), u32(0x10000), u32(0), u32(0); // signature, version, bytes, records
    u32(2), u32(0), u32(0), u32(0);                // handles, description
    u32(960), u32(960), u32(254), u32(254);        // reference device: pixels, millimetres
    u32(39), u32(24), u32(1), u32(0), u32(0xFF0000), u32(0); // EMR_CREATEBRUSHINDIRECT #1 blue
    u32(37), u32(12), u32(1);                                // EMR_SELECTOBJECT #1
    u32(43), u32(24), u32(10), u32(20), u32(50), u32(60);    // EMR_RECTANGLE
    if (extraRecord) u32(extraRecord), u32(8);
    u32(14), u32(20), u32(0), u32(0), u32(20); // EMR_EOF
    return out;
}

TEST(Metafile, EnhancedMetafilesPlayTheirRecords) {
    const std::vector<uint8_t> emf = enhancedRectangle();
    EXPECT_EQ(velkora::metafileKind(emf.data(), emf.size()), MetafileKind::Enhanced);
    RecordingDC dc;
    ASSERT_TRUE(velkora::PlayMetafile(dc, emf.data(), emf.size()));
    EXPECT_EQ(dc.journalText(), "SaveDC(1)\n"
                                "SelectObject(brush 0 #0000ff 0)\n"
                                "Rectangle(10, 20, 50, 60)\n"
                                "RestoreDC(1)\n");
    auto raster = RasterDC::create(200, 200);
    ASSERT_TRUE(velkora::PlayMetafileInto(*raster, emf.data(), emf.size(), {0, 0, 200, 200}));
    EXPECT_EQ(raster->pixel(60, 80), RGB(0, 0, 255))
        << "frame of 100 pixels drawn at twice the size";
}

TEST(Metafile, UnplayableMetafilesAreRefusedBeforeDrawing) {
    std::vector<uint8_t> bitblt = recordMetafile([](DeviceContext& dc) { dc.LineTo(5, 5); });
    bitblt[18 + 4] = 0x22, bitblt[18 + 5] = 0x09; // LineTo becomes META_BITBLT
    std::vector<uint8_t> cut = recordMetafile(drawScene);
    cut.resize(cut.size() / 2);
    const struct {
        std::vector<uint8_t> data;
        const char* report;
    } cases[] = {
        {bitblt, "Metafile: record 0x0922 at byte 24 cannot be played"},
        {enhancedRectangle(81), "Metafile: record 0x0051"}, // EMR_STRETCHDIBITS
        {enhancedRectangle(35), "cannot be played"},        // a world transform
        {cut, "runs past the end"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "Metafile: not a Windows or enhanced metafile (6 bytes)"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        RecordingDC dc;
        EXPECT_FALSE(velkora::PlayMetafile(dc, c.data.data(), c.data.size())) << c.report;
        EXPECT_TRUE(log.contains(c.report)) << log.reports.at(0).message;
        EXPECT_TRUE(dc.journal().empty()) << "nothing is drawn";
    }
}

} // namespace
