/*
 * Tests the image converter end to end. Pictures are made by external tools (ImageMagick, djpeg,
 * cjpeg), loaded by name or from a StorageIO stream, checked, resized, greyed and saved, and each
 * result is read back by a decoder outside this code. Every ImgConvertFiles test gets its own
 * converter and temporary directory holding a 64 x 48 quadrant picture, from which fixture()
 * writes the other formats. A converter holds one image: each load replaces it, and a failure,
 * whether at load or when JPEG pixels are first decoded, leaves none. Reports are checked through
 * LogCapture, and the BMP and GIF decoders, a drawing surface and metafile output are also tested.
 */
#include "Gdi/Metafile.h"
#include "ImgConv/CImgConvert.h"
#include "ImgConv/Codecs.h"
#include "ImgConv/ImageBackend.h"
#include "support/LogCapture.h"
#include "support/Pnm.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "velkora/StorageIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <zlib.h>

namespace {

using namespace velkora::test;

// A 64 x 48 picture of four quadrants: red, green / blue, white.
struct Colour {
    int r, g, b;
};
// Indexed top left, top right, bottom left, bottom right, matching the index computed in
// quadrantsPpm.
constexpr Colour kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

std::string quadrantsPpm(int width, int height) {
    // Binary P6 header; three raw bytes per pixel follow, rows from the top.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row half counts 2 and the column half 1. In 64 x 48, pixel x = 10, y = 30 gives
            // (30 >= 24) * 2 + (10 >= 32) = 2, blue.
            const Colour& c = kQuadrants[(y >= height / 2) * 2 + (x >= width / 2)];
            ppm += char(c.r);
            ppm += char(c.g);
            ppm += char(c.b);
        }
    return ppm;
}

// Decodes a file with a decoder we did not write: djpeg for JPEG, ImageMagick
// for the others.
Pnm decodeIndependently(const std::string& file) {
    // Only lowercase JPEG extensions pick djpeg; every other name goes to ImageMagick's convert.
    const bool jpeg = file.ends_with(".jpg") || file.ends_with(".jpeg");
    // The tool writes PNM to standard output, which parsePnm reads; -depth 8 keeps samples to one
    // byte.
    return parsePnm(
        runTool(jpeg ? "djpeg -pnm '" + file + "'" : "convert '" + file + "' -depth 8 pnm:-"));
}

int luma(const Colour& c) {
    // Rounded to nearest by adding 0.5 before truncating. Red gives 76, green 150, blue 29 and
    // white 255, since the three weights sum to 1.
    return int(0.299 * c.r + 0.587 * c.g + 0.114 * c.b + 0.5);
}

class ImgConvertFiles : public ::testing::Test {
protected:
    // Runs before each test, so every test starts with a fresh quad.ppm in its own directory.
    void SetUp() override { writeFile(dir.file("quad.ppm"), quadrantsPpm(64, 48)); }
    // The picture written by ImageMagick in the format of the extension, at 150 ppi.
    std::string fixture(const std::string& extension) {
        const std::string file = dir.file("quad." + extension);
        // Filled by runTool with the tool's exit status; the EXPECT below flags a fixture
        // ImageMagick failed to write.
        int status = 0;
        runTool("convert '" + dir.file("quad.ppm") +
                    "' -density 150 -units PixelsPerInch -quality 95 '" + file + "'",
                &status);
        EXPECT_EQ(status, 0) << extension;
        return file;
    }
    // One converter per test, deleted with the fixture.
    std::unique_ptr<IImgConvert> converter{IImgConvert::get()};
    TempDir dir;
};

// Each format is loaded, checked, shrunk, greyed and saved; an independent
// decoder reads the result.
TEST_F(ImgConvertFiles, EachFormatLoadsResizesGreysAndSaves) {
    struct Case {
        const char* extension;
        int resolution; // what the file carries
        int tolerance;  // of the lossy formats
    };
    // GIF expects resolution 0 because the format has no resolution field. JPEG gets the widest
    // tolerance because it is lossy.
    const Case cases[] = {{"jpg", 150, 12}, {"png", 150, 2}, {"gif", 0, 2}, {"bmp", 150, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // ASSERT inside the loop ends the whole test, so a failing format stops the checks of the
        // formats after it.
        ASSERT_TRUE(converter->load(fixture(c.extension).c_str()));
        EXPECT_EQ(converter->getImageWidth(), 64);
        EXPECT_EQ(converter->getImageHeight(), 48);
        EXPECT_EQ(converter->getComponentsPerPixel(), 3);
        EXPECT_EQ(converter->getBitsPerComponent(), 8);
        EXPECT_FALSE(converter->isGrayImage());
        EXPECT_EQ(converter->getImageResolutionX(), c.resolution);
        EXPECT_EQ(converter->getImageResolutionY(), c.resolution);

        // Halves each side, from 64 x 48 to 32 x 24.
        ASSERT_TRUE(converter->resizeImage(32, 24));
        const std::string colour = dir.file(std::string("colour.") + c.extension);
        ASSERT_TRUE(converter->save(colour.c_str()));
        Pnm image = decodeIndependently(colour);
        ASSERT_EQ(image.width, 32);
        ASSERT_EQ(image.height, 24);
        for (int q = 0; q < 4; ++q) {
            // The centres of the four quadrants in the 32 x 24 result, far enough from the borders
            // that filtering across them does not reach.
            const int x = q % 2 ? 24 : 8, y = q / 2 ? 18 : 6;
            EXPECT_NEAR(image.at(x, y, 0), kQuadrants[q].r, c.tolerance) << q;
            EXPECT_NEAR(image.at(x, y, 1), kQuadrants[q].g, c.tolerance) << q;
            EXPECT_NEAR(image.at(x, y, 2), kQuadrants[q].b, c.tolerance) << q;
        }

        // Greying changes the held image in place: one component per pixel from now on, and the
        // next save writes grey.
        ASSERT_TRUE(converter->setMonoChrome(true));
        EXPECT_TRUE(converter->isGrayImage());
        EXPECT_EQ(converter->getComponentsPerPixel(), 1);
        const std::string grey = dir.file(std::string("grey.") + c.extension);
        ASSERT_TRUE(converter->save(grey.c_str()));
        image = decodeIndependently(grey);
        ASSERT_EQ(image.channels, 1) << "written as a grey image";
        for (int q = 0; q < 4; ++q)
            EXPECT_NEAR(image.at(q % 2 ? 24 : 8, q / 2 ? 18 : 6), luma(kQuadrants[q]), c.tolerance)
                << q;
    }
}

TEST_F(ImgConvertFiles, ManyColoursAreQuantisedForGifAndExtensionsIgnoreCase) {
    std::string ppm = "P6\n64 48\n255\n";
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ppm += {char(x * 4), char(y * 5), char(128 + (x + y) % 64)};
    writeFile(dir.file("GRADIENT.PPM"), ppm);
    // Uppercase names check that extensions are recognised in any case; the load reads .JPG and
    // the save writes .gif.
    runTool("convert '" + dir.file("GRADIENT.PPM") + "' -quality 97 '" + dir.file("GRADIENT.JPG") +
            "'");
    ASSERT_TRUE(converter->load(dir.file("GRADIENT.JPG").c_str()));
    ASSERT_TRUE(converter->save(dir.file("gradient.gif").c_str()));
    // The reference is the picture before JPEG, so the error measured includes both the JPEG loss
    // and the GIF quantisation.
    const Pnm reference = parsePnm(ppm);
    const Pnm image = decodeIndependently(dir.file("gradient.gif"));
    ASSERT_EQ(image.pixels.size(), reference.pixels.size());
    double error = 0; // 3072 colours in a palette of 256: small on average
    for (size_t i = 0; i < image.pixels.size(); ++i)
        error += std::abs(image.pixels[i] - reference.pixels[i]);
    // Mean absolute difference per sample, across all three channels.
    EXPECT_LT(error / double(image.pixels.size()), 5.0);
}

TEST_F(ImgConvertFiles, ResolutionIsWrittenIntoPngAndJpeg) {
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    // Given -1 for y, the converter uses the x value for both, as the next check expects.
    ASSERT_TRUE(converter->setImageResolution(72, -1));
    EXPECT_EQ(converter->getImageResolutionY(), 72);
    ASSERT_TRUE(converter->save(dir.file("out.png").c_str()));
    ASSERT_TRUE(converter->save(dir.file("out.jpg").c_str()));
    int status = 0;
    const std::string check = runTool("pngcheck -v '" + dir.file("out.png") + "'", &status);
    EXPECT_EQ(status, 0) << check;
    // 72 dots per inch is 72 / 0.0254, about 2834.6, stored rounded as 2835 per metre.
    EXPECT_NE(check.find("2835x2835 pixels/meter (72 dpi)"), std::string::npos) << check;
    EXPECT_NE(check.find("64 x 48 image, 24-bit RGB"), std::string::npos) << check;
    // identify prints x density, y density and unit, which must show the resolution reached the
    // JPEG too.
    EXPECT_EQ(runTool("identify -format '%x %y %U' '" + dir.file("out.jpg") + "'"),
              "72 72 PixelsPerInch");
}

TEST_F(ImgConvertFiles, GreyJpegFromAnotherEncoderLoadsAsGrey) {
    int status = 0;
    // A grey JPEG written by libjpeg's cjpeg, not by this converter.
    runTool("cjpeg -grayscale '" + dir.file("quad.ppm") + "' > '" + dir.file("grey.jpg") + "'",
            &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(converter->load(dir.file("grey.jpg").c_str()));
    EXPECT_TRUE(converter->isGrayImage());
    EXPECT_EQ(converter->getComponentsPerPixel(), 1);
    // Turning the mode off on a grey image succeeds without changing it.
    EXPECT_TRUE(converter->setMonoChrome(false)) << "nothing to do: the mode starts off";
    EXPECT_TRUE(converter->isGrayImage());
}

TEST_F(ImgConvertFiles, ShrinkingFiltersInsteadOfPickingPixels) {
    // One-pixel black and white stripes shrunk by 2, 3 and 4 give an even grey.
    std::string pgm = "P5\n96 8\n255\n";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 96; ++x)
            pgm += char(x % 2 ? 255 : 0);
    writeFile(dir.file("stripes.pgm"), pgm);
    runTool("convert '" + dir.file("stripes.pgm") + "' '" + dir.file("stripes.png") + "'");
    // Shrink factors 2, 3 and 4 from a width of 96.
    for (int width : {48, 32, 24}) {
        ASSERT_TRUE(converter->load(dir.file("stripes.png").c_str()));
        ASSERT_TRUE(converter->resizeImage(unsigned(width), 4));
        ASSERT_TRUE(converter->save(dir.file("small.png").c_str()));
        const Pnm image = decodeIndependently(dir.file("small.png"));
        ASSERT_EQ(image.width, width);
        // Two columns at each edge are skipped, where filtering may treat the border differently.
        for (int x = 2; x < width - 2; ++x)
            EXPECT_NEAR(image.at(x, 2), 128, 3) << width << " " << x;
    }
}

TEST_F(ImgConvertFiles, TheStreamContentIsDecodedNotTheFileOfTheSameName) {
    // The file on disk is a PNG of stripes; the stream holds the quadrants.
    const std::string png = fixture("png");
    // The picture's bytes are kept before the file on disk is overwritten with text, so a
    // successful load can only have read the stream.
    const std::string quadrants = readFile(png);
    writeFile(png, "not an image at all");
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    // A memory stream created under the file's name; its extension tells the loader the format.
    ASSERT_EQ(sio->Open(png.c_str(), STORAGE_IO_OPEN_CREATE), 0);
    sio->Write(quadrants.data(), unsigned(quadrants.size()));
    ASSERT_TRUE(converter->load(sio.get()));
    EXPECT_EQ(converter->getImageWidth(), 64);
}

TEST_F(ImgConvertFiles, SavingIntoAStreamWritesTheFormatOfItsExtension) {
    ASSERT_TRUE(converter->load(fixture("bmp").c_str()));
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    // The .jpeg extension of the stream name picks the format; nothing on disk is written.
    ASSERT_EQ(sio->Open(dir.file("image_Pprn.jpeg").c_str(), STORAGE_IO_OPEN_CREATE), 0);
    ASSERT_TRUE(converter->save(sio.get()));
    const auto* bytes = static_cast<const unsigned char*>(sio->GetData());
    ASSERT_GT(sio->Size(), 4);
    // The first two bytes must be the JPEG start marker FF D8.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8) << "JPEG start of image";
}

TEST_F(ImgConvertFiles, BadInputIsRefusedWithAReport) {
    const std::string png = readFile(fixture("png"));
    struct Case {
        const char* name;
        std::string content;
        const char* report;
    };
    // 14-byte file header, then a 40-byte info header whose size is set at offset 14. Planes at 26
    // and bits per pixel at 28.
    std::string hugeBmp(58, '\0');
    hugeBmp[0] = 'B', hugeBmp[1] = 'M', hugeBmp[14] = 40, hugeBmp[26] = 1, hugeBmp[28] = 24;
    hugeBmp[18] = hugeBmp[19] = hugeBmp[20] = char(0xFF), hugeBmp[21] = 0x7F; // width 2^31 - 1
    // Height 1, so only the width is out of range.
    hugeBmp[22] = 1;
    // Headers claiming 2000 x 2000 pixels in files of a few hundred bytes,
    // more than deflate or LZW can expand them to.
    std::string claimingPng = png;
    // PNG IHDR holds width and height big-endian at bytes 16 to 23.
    claimingPng.replace(16, 8, std::string("\0\0\x07\xD0\0\0\x07\xD0", 8));
    // The IHDR CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12. It is
    // recomputed and stored big-endian at 29, so the decoder meets a valid chunk with an oversized
    // claim, not a checksum error.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(claimingPng.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        claimingPng[29 + i] = char(crc >> (24 - 8 * i));
    std::string claimingGif = readFile(fixture("gif"));
    // A GIF's logical screen width and height, little-endian at bytes 6 to 9.
    claimingGif.replace(6, 4, std::string("\xD0\x07\xD0\x07", 4));
    const Case cases[] = {
        {"empty.png", "", "CImgConvert::load() Empty file sio->Size() <= 0"},
        {"claiming.png", claimingPng, "gflLoadBitmap() error code = 9 Image too large"},
        {"claiming.gif", claimingGif, "gflLoadBitmap() error code = 9 Image too large"},
        {"text.tif", "II*", "gflFormatIsReadableByName() unknown format code = 6 Unknown format"},
        {"noext", "abc", "gflFormatIsReadableByName() unknown format code = 6"},
        {"cut.png", png.substr(0, png.size() / 2), "gflLoadBitmap() error code = 5"},
        {"random.jpg", std::string(500, 'x'), "gflLoadBitmap() error code = 5"},
        {"gif.gif", "GIF89a", "gflLoadBitmap() error code = 5"},
        {"huge.bmp", hugeBmp, "gflLoadBitmap() error code = 9 Image too large"},
    };
    for (const Case& c : cases) {
        writeFile(dir.file(c.name), c.content);
        // File storage this time, so each case goes through the same path as a real file.
        std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_FILE));
        ASSERT_EQ(sio->Open(dir.file(c.name).c_str(), STORAGE_IO_OPEN_READ), 0);
        LogCapture log;
        EXPECT_FALSE(converter->load(sio.get())) << c.name;
        EXPECT_TRUE(log.contains(c.report)) << c.name << ": " << log.reports.front().message;
        // After a failure the converter holds no image, so the width reads 0.
        EXPECT_EQ(converter->getImageWidth(), 0) << "no image is left behind";
    }
}

// A 1 x 1 32-bit bit-field bitmap (70 bytes) of the pixel 0x12345678 under
// masks of any width, the full 32 bits included.
// Every row a colour of its own, so that a row out of place shows.
TEST_F(ImgConvertFiles, InterlacedGifDecodesLikeItsPlainTwin) {
    // 5 x 37, with each row coloured by its index. 37 is not a multiple of 8, so the interlace
    // passes end on uneven row counts.
    std::string ppm = "P6\n5 37\n255\n";
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 5; ++x)
            ppm += {char(y * 7), char(255 - y * 5), char(x * 40)};
    writeFile(dir.file("rows.ppm"), ppm);
    velkora::img::Raster images[2];
    // ImageMagick's -interlace values; the first file is plain, the second interlaced.
    const char* interlace[2] = {"none", "GIF"};
    for (int i = 0; i < 2; ++i) {
        const std::string gif = dir.file(std::string("rows-") + interlace[i] + ".gif");
        int status = 0;
        runTool("convert '" + dir.file("rows.ppm") + "' -interlace " + interlace[i] + " '" + gif +
                    "'",
                &status);
        ASSERT_EQ(status, 0);
        const std::string bytes = readFile(gif);
        // The GIF decoder is called directly on the file bytes, without the converter.
        ASSERT_EQ(velkora::img::decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size(), images[i]),
                  velkora::img::kImgOk);
    }
    // Both decodes must match each other and the source, proving each row lands in its place.
    EXPECT_EQ(images[1].pixels, images[0].pixels);
    EXPECT_EQ(images[0].pixels, parsePnm(ppm).pixels);
}

TEST(BmpCodec, BitFieldMasksOfEveryWidthWidenToEightBits) {
    struct Case {
        uint32_t mask;
        int value;
    };
    // The pixel 0x12345678 under each red mask. The full 32-bit mask keeps the top byte 0x12.
    // 0x00FF0000 gives 0x34. The top bit alone is 0 here. The low nibble 8 widens to 0x88, 136.
    // Green 0xFF00 and blue 0xFF give 0x56 and 0x78.
    const Case cases[] = {{0xFFFFFFFF, 0x12}, {0x00FF0000, 0x34}, {0x80000000, 0}, {0xF, 136}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bmp(70, 0);
        const auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bmp[at + i] = uint8_t(v >> (8 * i));
        };
        bmp[0] = 'B', bmp[1] = 'M';
        // File size 70, pixel data at 66, info header size 40, width 1 and height 1, all
        // little-endian.
        put32(2, 70), put32(10, 66), put32(14, 40), put32(18, 1), put32(22, 1);
        // Compression 3 selects bit fields, whose three masks follow the 40-byte info header at
        // 54.
        bmp[26] = 1, bmp[28] = 32, bmp[30] = 3; // one plane, 32 bits, bit fields
        put32(54, c.mask), put32(58, 0xFF00), put32(62, 0xFF), put32(66, 0x12345678);
        velkora::img::Raster image;
        ASSERT_EQ(velkora::img::decodeBmp(bmp.data(), bmp.size(), image), velkora::img::kImgOk);
        EXPECT_EQ(image.pixels[0], c.value) << std::hex << c.mask;
        EXPECT_EQ(image.pixels[1], 0x56);
        EXPECT_EQ(image.pixels[2], 0x78);
    }
}

// JPEG pixels are decoded when first needed: damage found then is reported
// as a failed load and leaves no image.
TEST_F(ImgConvertFiles, DamagedJpegBodyIsReportedWhenDecoded) {
    // A 256 x 256 fractal picture gives a scan large enough that a quarter from the end lies
    // inside the compressed data.
    runTool("convert -size 256x256 plasma:fractal -quality 90 '" + dir.file("plasma.jpg") + "'");
    std::string jpeg = readFile(dir.file("plasma.jpg"));
    ASSERT_GT(jpeg.size(), 4000u);
    // Six bytes three quarters into the file become a table marker with a bad length inside the
    // scan.
    jpeg.replace(jpeg.size() * 3 / 4, 6,
                 std::string("\xFF\xC4\x00\x05\x27\xFF", 6)); // a bogus table in the scan
    writeFile(dir.file("damaged.jpg"), jpeg);
    // The load succeeds because only the header is read; width 256 comes from it.
    ASSERT_TRUE(converter->load(dir.file("damaged.jpg").c_str()));
    EXPECT_EQ(converter->getImageWidth(), 256);
    LogCapture log;
    // Resizing needs the pixels, so the decode runs and fails here, and the report is logged under
    // load().
    EXPECT_FALSE(converter->resizeImage(16, 16));
    EXPECT_TRUE(log.contains("CImgConvert::load() gflLoadBitmap() error code = 5"));
    // The failed decode drops the image.
    EXPECT_EQ(converter->getImageWidth(), 0);
}

// A JPEG cut short fails when its pixels are decoded, instead of giving an
// image whose missing part is grey; a header claiming more pixels than the
// file can hold fails the load before any pixel memory is taken.
TEST_F(ImgConvertFiles, TruncatedAndOverclaimingJpegsFail) {
    runTool("convert -size 256x256 plasma:fractal -quality 90 '" + dir.file("plasma.jpg") + "'");
    const std::string jpeg = readFile(dir.file("plasma.jpg"));
    writeFile(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() / 2));
    ASSERT_TRUE(converter->load(dir.file("cut.jpg").c_str()));
    LogCapture log;
    // Saving is what first needs the pixels; the decode of the cut file fails, and the report is
    // checked below.
    EXPECT_FALSE(converter->save(dir.file("cut.png").c_str()));
    EXPECT_TRUE(log.contains("gflLoadBitmap() error code = 5"));
    // Nothing is written when the decode fails.
    EXPECT_FALSE(std::filesystem::exists(dir.file("cut.png")));

    std::string claims = jpeg;
    // Finds the baseline frame header, marker FF C0.
    const size_t frame = claims.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // After the two-byte marker, two-byte length and one-byte precision, height and width follow
    // big-endian at offsets 5 and 7.
    claims.replace(frame + 5, 4, std::string("\x3E\x80\x3E\x80", 4)); // 16000 x 16000
    writeFile(dir.file("claims.jpg"), claims);
    EXPECT_FALSE(converter->load(dir.file("claims.jpg").c_str()));
    EXPECT_TRUE(log.contains("gflLoadBitmap() error code = 9 Image too large"));
}

TEST_F(ImgConvertFiles, MonochromeModeFollowsTheImage) {
    LogCapture log;
    // Without an image, greying is refused.
    EXPECT_FALSE(converter->setMonoChrome(true)) << "no image yet";
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    ASSERT_TRUE(converter->setMonoChrome(true));
    EXPECT_TRUE(converter->isGrayImage()) << "the failed call did not keep the mode";
    // Loading again replaces the grey image with a colour one, so greying must work a second time.
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    ASSERT_TRUE(converter->setMonoChrome(true));
    EXPECT_TRUE(converter->isGrayImage()) << "a new load starts in colour mode";
    // Back to colour restores three components.
    ASSERT_TRUE(converter->setMonoChrome(false));
    EXPECT_EQ(converter->getComponentsPerPixel(), 3);
}

TEST_F(ImgConvertFiles, SaveByNameFailsWhenTheFileCannotBeWritten) {
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    LogCapture log;
    // The save goes through memory storage, and the file is created only at Flush, which is where
    // the failure is reported.
    EXPECT_FALSE(converter->save(dir.file("no/such/dir/out.png").c_str()));
    EXPECT_TRUE(log.contains("StorageIO_Memory::Flush() Cannot create file"));
}

TEST_F(ImgConvertFiles, ConvertersShareTheBackEndSafely) {
    // A count of converters sharing the back end, taken first because other tests may hold some.
    const int before = velkora::img::ImageBackend::users();
    auto* first = IImgConvert::get();
    auto* second = IImgConvert::get();
    EXPECT_EQ(velkora::img::ImageBackend::users(), before + 2);
    delete first;
    // The second converter must still load and save after the first is deleted.
    EXPECT_TRUE(second->load(fixture("gif").c_str())) << "deleting one converter breaks no other";
    EXPECT_TRUE(second->save(dir.file("again.png").c_str()));
    delete second;
    // Deleting both brings the count back to where it was.
    EXPECT_EQ(velkora::img::ImageBackend::users(), before);
}

TEST(ImgConvert, CallsWithoutAnImageAreRefused) {
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    LogCapture log;
    EXPECT_EQ(converter->getImageWidth(), 0);
    // Asking for the width without an image logs two reports, first for the drawing surface and
    // then for the image.
    ASSERT_EQ(log.reports.size(), 2u);
    EXPECT_EQ(log.reports[0].message, "CImgConvert::loadFromDc() : memDC_ was not loaded");
    EXPECT_EQ(log.reports[1].message, "CImgConvert::getImageWidth() : image was not loaded");

    log.reports.clear();
    // Turning the mode off succeeds without an image and logs nothing.
    EXPECT_TRUE(converter->setMonoChrome(false));
    EXPECT_TRUE(log.reports.empty()) << "the mode is already off";
    EXPECT_FALSE(converter->setImageResolution(0, -1));
    // A zero width or height is refused; the report names both values.
    EXPECT_FALSE(converter->resizeImage(0, 10));
    EXPECT_FALSE(converter->load(static_cast<StorageIO*>(nullptr)));
    EXPECT_FALSE(converter->save(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(log.contains("CImgConvert::setImageResolution() : Wrong x_resolution_ppi = 0, "
                             "y_resolution_ppi = 0"));
    EXPECT_TRUE(log.contains("CImgConvert::resizeImage() : Wrong size width = 0, height = 10"));
    EXPECT_TRUE(log.contains("CImgConvert::load() sio == NULL"));
    EXPECT_TRUE(log.contains("CImgConvert::save() fname == NULL"));
}

} // namespace

namespace {

using namespace velkora::test;
using velkora::gdi::RGB;

TEST(ImgConvertSurface, WhatIsDrawnBecomesTheImage) {
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    LogCapture log;
    // Zero width is refused with a report and no device context.
    EXPECT_EQ(converter->createDC(0, 10), nullptr);
    EXPECT_TRUE(log.contains("CImgConvert::createDC() : Wrong size sizeX = 0, sizeY = 10"));

    velkora::gdi::HDC dc = converter->createDC(100, 50);
    ASSERT_NE(dc, nullptr);
    // A blue brush fills the rectangle over the right half; the left half stays at the surface's
    // white.
    dc->SelectObject(velkora::gdi::CreateSolidBrush(RGB(0, 0, 255)));
    dc->Rectangle(50, 0, 100, 50);
    // The image size is the surface size.
    EXPECT_EQ(converter->getImageWidth(), 100);
    EXPECT_EQ(converter->getImageHeight(), 50);
    const auto bitmap = converter->GetHBITMAP();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->at(10, 25), RGB(255, 255, 255));
    EXPECT_EQ(bitmap->at(75, 25), RGB(0, 0, 255));
    // Puts the stock brush back and deletes the blue one SelectObject returns, so no brush is
    // leaked.
    velkora::gdi::DeleteObject(
        dc->SelectObject(velkora::gdi::GetStockObject(velkora::gdi::WHITE_BRUSH)));
}

// Saving a loaded image as a metafile draws the image into it: played back,
// the metafile shows the picture, and libwmf's reader renders it.
TEST_F(ImgConvertFiles, SavingAHeldImageAsMetafileDrawsIt) {
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    // An uppercase .WMF name selects metafile output.
    ASSERT_EQ(sio->Open(dir.file("picture.WMF").c_str(), STORAGE_IO_OPEN_CREATE), 0);
    ASSERT_TRUE(converter->save(sio.get()));
    const auto* bytes = static_cast<const uint8_t*>(sio->GetData());
    const size_t size = size_t(sio->Size());

    auto raster = velkora::gdi::RasterDC::create(64, 48);
    // Playback draws the metafile into a raster of the picture's size, 64 x 48.
    ASSERT_TRUE(velkora::PlayMetafile(*raster, bytes, size));
    for (int q = 0; q < 4; ++q) {
        const Colour& c = kQuadrants[q];
        // The centres of the four quadrants, for example (16, 12) for red at the top left.
        EXPECT_EQ(raster->pixel(q % 2 ? 48 : 16, q / 2 ? 36 : 12),
                  RGB(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)))
            << q;
    }

    // Flush writes the stream to disk so wmf2svg can read the file.
    ASSERT_EQ(sio->Flush(), 0);
    int status = 0;
    // Standard error goes into the output, so any complaint from libwmf's reader shows as a
    // non-empty string.
    const std::string errors = runTool("wmf2svg -o '" + dir.file("picture.svg") + "' '" +
                                           dir.file("picture.WMF") + "' 2>&1",
                                       &status);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(errors, "");
    // An image element in the SVG shows the picture was drawn as a bitmap.
    EXPECT_NE(readFile(dir.file("picture.svg")).find("<image"), std::string::npos);
}

TEST_F(ImgConvertFiles, StreamNamesWithoutExtensionAreRefused) {
    ASSERT_TRUE(converter->load(fixture("png").c_str()));
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    // A stream name without an extension leaves no format to choose.
    ASSERT_EQ(sio->Open(dir.file("picture").c_str(), STORAGE_IO_OPEN_CREATE), 0);
    LogCapture log;
    EXPECT_FALSE(converter->save(sio.get()));
    // The report ends with the empty extension found.
    EXPECT_TRUE(log.contains("CImgConvert::save() wrong file extension == "));
}

} // namespace
