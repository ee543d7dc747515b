#include "Gdi/Metafile.h"
#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "support/LogCapture.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// The header fields of an enhanced metafile that the player reads.
struct EmfHeader {
    int32_t frame[4] = {0, 0, 2646, 2646}; // 100 px at 96 dpi in 0.01 mm
    int32_t pixels = 960;                  // reference device, both axes
    int32_t millimetres = 254;
    uint32_t headerBytes = 88;
};

// An enhanced metafile of the records, each given as type and fields (the
// size is filled in), closed by EMR_EOF.
std::vector<uint8_t> enhanced(const std::vector<std::vector<int64_t>>& records,
                              const EmfHeader& h = {}) {
    std::vector<uint8_t> out;
    const auto u32 = [&](int64_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(uint64_t(v) >> (8 * i)));
    };
    u32(1), u32(h.headerBytes);       // EMR_HEADER
    u32(0), u32(0), u32(99), u32(99); // bounds
    u32(h.frame[0]), u32(h.frame[1]), u32(h.frame[2]), u32(h.frame[3]);
    u32(0x464D4520), u32(0x10000), u32(0), u32(0); // signature, version, bytes, records
    u32(2), u32(0), u32(0), u32(0);                // handles, description
    u32(h.pixels), u32(h.pixels), u32(h.millimetres), u32(h.millimetres);
    for (const auto& r : records) {
        u32(r.front()), u32(4 * int64_t(r.size() + 1));
        for (size_t i = 1; i < r.size(); ++i)
            u32(r[i]);
    }
    u32(14), u32(20), u32(0), u32(0), u32(20); // EMR_EOF
    return out;
}

// A blue brush and a rectangle, and a record of the given type without fields.
std::vector<uint8_t> enhancedRectangle(uint32_t extraRecord = 0) {
    std::vector<std::vector<int64_t>> records = {
        {39, 1, 0, 0xFF0000, 0}, // EMR_CREATEBRUSHINDIRECT #1 blue
        {37, 1},                 // EMR_SELECTOBJECT #1
        {43, 10, 20, 50, 60},    // EMR_RECTANGLE
    };
    if (extraRecord) records.push_back({extraRecord});
    return enhanced(records);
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

// A metafile whose object table is full (more pens than the format's 65,535
// slots, so the writer reuses them): played back, every line is drawn with
// its own pen, whatever room the process's object table has.
TEST(Metafile, EveryLineKeepsItsPenWhenTheObjectTableIsFull) {
    constexpr int kLines = 70000;
    const std::vector<uint8_t> wmf = recordMetafile([](DeviceContext& dc) {
        for (int i = 0; i < kLines; ++i) {
            const HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(i));
            dc.SelectObject(pen);
            dc.MoveToEx(0, i % 1000);
            dc.LineTo(10, i % 1000);
            dc.SelectObject(GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
    });
    RecordingDC dc;
    ASSERT_TRUE(velkora::PlayMetafile(dc, wmf.data(), wmf.size()));
    std::string pen;
    int lines = 0;
    for (const std::string& line : dc.journal()) {
        if (line.starts_with("SelectObject(pen")) pen = line;
        if (!line.starts_with("LineTo(")) continue;
        char expected[40];
        std::snprintf(expected, sizeof expected, "SelectObject(pen 0 1 #%02x%02x%02x)",
                      lines & 0xFF, (lines >> 8) & 0xFF, lines >> 16);
        ASSERT_EQ(pen, expected) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, kLines);
}

// When no object can be made (the process's table is full), playing fails
// with a report instead of drawing with the wrong pen.
TEST(Metafile, AnObjectThatCannotBeMadeFailsThePlayback) {
    const std::vector<uint8_t> wmf = recordMetafile([](DeviceContext& dc) {
        const HPEN pen = CreatePen(PS_DASH, 2, RGB(1, 2, 3));
        dc.SelectObject(pen);
        dc.LineTo(5, 5);
        DeleteObject(pen);
    });
    RecordingDC dc;
    std::vector<HGDIOBJ> filler;
    while (const HPEN pen = CreatePen(PS_SOLID, 1, 0))
        filler.push_back(pen);
    LogCapture log;
    const bool played = velkora::PlayMetafile(dc, wmf.data(), wmf.size());
    for (const HGDIOBJ o : filler)
        DeleteObject(o);
    EXPECT_FALSE(played);
    EXPECT_TRUE(log.contains("Metafile: record 0x012D")) << "the selection is reported";
    EXPECT_EQ(dc.journalText().find("pen 1 2"), std::string::npos);
}

// Frames whose device size overflows 32 bits, and a header too short to
// hold the reference device, are refused whole.
TEST(Metafile, EnhancedHeadersThatOverflowAreRefused) {
    EmfHeader wideDevice; // 2646 x 2^31-1 pixels per 0.01 mm
    wideDevice.pixels = INT32_MAX, wideDevice.millimetres = 1;
    EmfHeader wideFrame; // each corner fits, the width does not
    wideFrame.frame[0] = INT32_MIN + 1, wideFrame.frame[2] = INT32_MAX;
    wideFrame.pixels = 100, wideFrame.millimetres = 1;
    EmfHeader shortHeader;
    shortHeader.headerBytes = 40;
    const struct {
        EmfHeader header;
        const char* report;
    } cases[] = {
        {wideDevice, "Metafile: the frame of the enhanced metafile does not fit in device units"},
        {wideFrame, "Metafile: the frame of the enhanced metafile does not fit in device units"},
        {shortHeader, "Metafile: enhanced metafile header of 40 bytes"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> emf = enhanced({{43, 10, 20, 50, 60}}, c.header);
        LogCapture log;
        auto raster = RasterDC::create(20, 20);
        EXPECT_FALSE(velkora::PlayMetafileInto(*raster, emf.data(), emf.size(), {0, 0, 20, 20}));
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_TRUE(log.contains(c.report)) << log.reports.at(0).message;
    }
}

// Shapes at the far ends of 32-bit coordinates, under an isotropic mapping
// set from extreme extents, play without overflow (the sanitizers judge).
TEST(Metafile, FarAwayShapesPlay) {
    const std::vector<uint8_t> emf = enhanced({
        {17, MM_ISOTROPIC},                                           // EMR_SETMAPMODE
        {9, INT32_MIN, 1},                                            // EMR_SETWINDOWEXTEX
        {11, INT32_MAX, INT32_MIN},                                   // EMR_SETVIEWPORTEXTEX
        {42, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},             // EMR_ELLIPSE
        {45, INT32_MIN, 0, INT32_MAX, 7, INT32_MAX, 0, 0, INT32_MIN}, // EMR_ARC
        {15, INT32_MAX, INT32_MIN, 0},                                // EMR_SETPIXELV
    });
    for (const bool fitted : {false, true}) {
        auto raster = RasterDC::create(20, 20);
        EXPECT_TRUE(fitted
                        ? velkora::PlayMetafileInto(*raster, emf.data(), emf.size(), {0, 0, 20, 20})
                        : velkora::PlayMetafile(*raster, emf.data(), emf.size()));
    }
    RecordingDC dc;
    ASSERT_TRUE(velkora::PlayMetafile(dc, emf.data(), emf.size()));
    EXPECT_TRUE(
        dc.journalText().find("Ellipse(-2147483648, -2147483648, 2147483647, 2147483647)") !=
        std::string::npos)
        << dc.journalText();
}

} // namespace
