#include "Gdi/GdiObjects.h"
#include "Gdi/MetafileDC.h"
#include "ImgConv/ImgConvert.h"
#include "PPrint/EncodedImage.h"
#include "PPrint/PrintBase.h"
#include "PdfDocument.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using velkora::test::PdfDocument;

void put16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, int v) {
    put16(s, v & 0xFFFF);
    put16(s, (v >> 16) & 0xFFFF);
}

// A 24-bit BMP: left half red, right half blue.
std::string redBlueBmp(int width, int height) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    put32(bmp, 54 + stride * height);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, width);
    put32(bmp, height);
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, stride * height);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bmp += x < width / 2 ? std::string("\x00\x00\xFF", 3) : std::string("\xFF\x00\x00", 3);
        bmp.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return bmp;
}

class PrintImageTest : public ::testing::Test {
protected:
    PrintImageTest() {
        bmp = doc.dir.file("picture.bmp");
        velkora::test::writeFile(bmp, redBlueBmp(40, 20));
        png = doc.dir.file("picture.png");
        std::unique_ptr<IImgConvert> converter(IImgConvert::get());
        converter->load(bmp.c_str());
        converter->save(png.c_str());
    }
    PdfDocument doc;
    std::string bmp, png;
};

TEST_F(PrintImageTest, ImagesAreConvertedOnceWithTheirColourSpace) {
    doc->NewPage();
    ASSERT_EQ(doc->PrintImage(0, bmp.c_str(), 400, 200, 0), 0);
    ASSERT_EQ(doc->PrintImage(0, bmp.c_str(), 200, 100, 0), 0); // the same image again
    doc->NewLine(1);
    ASSERT_EQ(doc->PrintImage(0, png.c_str(), 400, 200, 0), 0);
    doc->NewLine(1);
    ASSERT_EQ(doc->PrintImage(0, png.c_str(), 400, 200, 1), 0);
    const auto& body = static_cast<PPrintBase&>(*doc).body();
    int images = 0;
    for (const auto& c : body)
        images += c->CommandType == POT_IMAGE;
    EXPECT_EQ(images, 3);
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    const std::string list = velkora::test::pdfImages(doc.path);
    EXPECT_TRUE(std::regex_search(list, std::regex("image +40 +20 +rgb +3 +8 +jpeg"))) << list;
    EXPECT_TRUE(std::regex_search(list, std::regex("image +40 +20 +rgb +3 +8 +image"))) << list;
    EXPECT_TRUE(std::regex_search(list, std::regex("image +40 +20 +gray +1 +8 +jpeg"))) << list;

    // The PNG image (second row, 20 mm down, 40 mm wide): red left, blue right.
    const auto page = velkora::test::renderPage(doc.path, 1, 72);
    ASSERT_EQ(page.channels, 3);
    const auto mm = [](double v) { return static_cast<int>(v * 72 / 25.4); };
    const int y = mm(30), left = mm(10), right = mm(30);
    EXPECT_GT(page.at(left, y, 0), 200);
    EXPECT_LT(page.at(left, y, 2), 60);
    EXPECT_LT(page.at(right, y, 0), 60);
    EXPECT_GT(page.at(right, y, 2), 200);
}

// A placeable metafile: red left half, blue right half.
std::string redBlueMetafile() {
    using namespace velkora::gdi;
    MetafileDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(100, 50);
    dc.SelectObject(GetStockObject(NULL_PEN));
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    dc.SelectObject(red);
    dc.Rectangle(0, 0, 51, 51);
    dc.SelectObject(blue);
    dc.Rectangle(50, 0, 101, 51);
    dc.SelectObject(GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
    const auto bytes = makePlaceable(dc.close(), RECT{0, 0, 100, 50}, 1440);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(PrintImageTest, MetafilesArePlayedIntoASurfaceOfTheSizeAsked) {
    const std::string wmf = doc.dir.file("chart.wmf");
    velkora::test::writeFile(wmf, redBlueMetafile());
    doc->NewPage();
    ASSERT_EQ(doc->PrintImage(0, wmf.c_str(), 400, 200, 0), 0);
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    const std::string list = velkora::test::pdfImages(doc.path);
    EXPECT_TRUE(std::regex_search(list, std::regex("image +400 +200 +rgb +3 +8 +image"))) << list;
    const auto page = velkora::test::renderPage(doc.path, 1, 72);
    const auto mm = [](double v) { return static_cast<int>(v * 72 / 25.4); };
    EXPECT_GT(page.at(mm(10), mm(10), 0), 200);
    EXPECT_LT(page.at(mm(10), mm(10), 2), 60);
    EXPECT_LT(page.at(mm(30), mm(10), 0), 60);
    EXPECT_GT(page.at(mm(30), mm(10), 2), 200);

    velkora::test::LogCapture log;
    const std::string broken = doc.dir.file("broken.wmf");
    velkora::test::writeFile(broken, "not a metafile at all");
    EXPECT_LT(doc->PrintImage(0, broken.c_str(), 400, 200, 0), 0);
    EXPECT_TRUE(log.contains("PPrint: Can't find image \"" + broken + "\""));
}

TEST_F(PrintImageTest, MissingImagesAreRefused) {
    velkora::test::LogCapture log;
    EXPECT_LT(doc->PrintImage(0, static_cast<const char*>(nullptr), 10, 10, 0), 0);
    EXPECT_TRUE(log.contains("PPrint: Can't find image \"NULL\""));
    const std::string missing = doc.dir.file("missing.png");
    EXPECT_LT(doc->PrintImage(0, missing.c_str(), 10, 10, 0), 0);
    EXPECT_TRUE(log.contains("PPrint: Can't find image \"" + missing + "\""));
    EXPECT_EQ(doc->DrawImage(0, 0, png.c_str(), 10, 10, 0), -5008);
    EXPECT_TRUE(static_cast<PPrintBase&>(*doc).body().empty());
}

} // namespace

namespace velkora::pprint {
namespace {

TEST_F(PrintImageTest, PngChunksAreWalkedWithinTheData) {
    const std::string file = velkora::test::readFile(png);
    std::vector<unsigned char> data(file.begin(), file.end());
    EncodedImageInfo info;
    ASSERT_TRUE(readPngInfo(data, info));
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.components, 3);
    const std::string pixels = pngImageData(data);
    EXPECT_FALSE(pixels.empty());
    // Cut inside the data chunk: nothing is read past the end.
    std::vector<unsigned char> cut(data.begin(), data.begin() + 40);
    EXPECT_TRUE(pngImageData(cut).empty());
    // A chunk that claims more than 2^31 - 1 bytes ends the walk.
    std::vector<unsigned char> huge = data;
    huge[33] = huge[34] = huge[35] = huge[36] = 0xFF;
    EXPECT_TRUE(pngImageData(huge).empty());
    EXPECT_FALSE(readJpegInfo(data, info));
}

} // namespace
} // namespace velkora::pprint
