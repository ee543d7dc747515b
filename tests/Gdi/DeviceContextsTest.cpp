// The device contexts a host makes, through the public headers: each gives
// its format, a context of the wrong kind is refused with a report, and
// PNG pictures carry their resolution.
#include "velkora/DeviceContexts.h"
#include "support/LogCapture.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "velkora/Drawing.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace velkora::gdi;

namespace {

// A red diagonal on whatever context.
void drawDiagonal(HDC dc) {
    const HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    SelectObject(dc, red);
    MoveToEx(dc, 0, 0);
    LineTo(dc, 99, 49);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST(DeviceContexts, EachKindGivesItsFormat) {
    const OwnedDC raster = CreateRasterDC(100, 50, 300);
    ASSERT_TRUE(raster);
    drawDiagonal(raster.get());
    EXPECT_EQ(GetPixel(raster.get(), 50, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(raster.get(), 90, 5), RGB(255, 255, 255));
    const std::vector<uint8_t> png = EncodePng(raster.get());
    velkora::test::TempDir dir;
    const std::string path = dir.path() + "/diagonal.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // 300 pixels an inch are 11811 a metre.
    EXPECT_NE(velkora::test::runTool("pngcheck -v " + path).find("11811x11811 pixels/meter"),
              std::string::npos);

    const OwnedDC svg = CreateSvgDC(100, 50);
    drawDiagonal(svg.get());
    const std::string document = FinishSvg(svg.get());
    EXPECT_NE(document.find("<svg"), std::string::npos);
    EXPECT_NE(document.find("rgb(100%"), std::string::npos);

    const OwnedDC metafile = CreateMetaFileDC({100, 50});
    drawDiagonal(metafile.get());
    const RECT box{0, 0, 100, 50};
    const std::vector<uint8_t> wmf = CloseMetaFile(metafile.get(), &box, 96);
    ASSERT_GT(wmf.size(), 22u);
    EXPECT_EQ(wmf[0], 0xD7); // the placeable header's key
    EXPECT_EQ(wmf[1], 0xCD);

    const OwnedDC recording = CreateRecordingDC();
    drawDiagonal(recording.get());
    EXPECT_NE(RecordedCalls(recording.get()).find("LineTo(99, 49)"), std::string::npos);
}

TEST(DeviceContexts, AContextOfAnotherKindIsRefusedWithAReport) {
    velkora::test::LogCapture log;
    const OwnedDC recording = CreateRecordingDC();
    const OwnedDC raster = CreateRasterDC(10, 10);
    EXPECT_TRUE(EncodePng(recording.get()).empty());
    EXPECT_EQ(GetPixel(recording.get(), 1, 1), CLR_INVALID);
    EXPECT_TRUE(FinishSvg(raster.get()).empty());
    EXPECT_TRUE(CloseMetaFile(raster.get()).empty());
    EXPECT_TRUE(RecordedCalls(nullptr).empty());
    EXPECT_EQ(log.count("Error"), 5u);
    EXPECT_TRUE(log.contains("EncodePng: not a raster context"));
    EXPECT_FALSE(CreateRasterDC(0, 10));
    EXPECT_FALSE(CreatePrintDC(nullptr, 100, 100, {100, 100}));
    EXPECT_FALSE(CreateDxfDC(nullptr, {100, 100}, 1));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
}

} // namespace
