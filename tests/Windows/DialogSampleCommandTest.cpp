// velkora dialog-sample in every sample language: PNG pictures checked by
// independent readers (pngcheck, ImageMagick), standard output, refusals.
#include "support/Pnm.h"
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace velkora::test;

namespace {

// The pixels of a PNG file as ImageMagick reads them.
Pnm readPng(const std::string& path) {
    return parsePnm(runTool("convert " + path + " ppm:-"));
}

bool isColour(const Pnm& image, int x, int y, int r, int g, int b) {
    return image.at(x, y, 0) == r && image.at(x, y, 1) == g && image.at(x, y, 2) == b;
}

TEST(DialogSampleCommand, DrawsTheDialogInEachLanguage) {
    TempDir dir;
    for (const std::string language : {"en", "de", "pl", "ru", "el", "ja"}) {
        const std::string png = dir.file("dialog_" + language + ".png");
        const CliResult result = runCli({"dialog-sample", "--language", language, "--png", png});
        ASSERT_EQ(result.status, 0) << language << ": " << result.err;
        EXPECT_EQ(result.out.rfind("wrote " + png + " (", 0), 0u) << result.out;
        int status = -1;
        const std::string check = runTool("pngcheck " + png, &status);
        EXPECT_EQ(status, 0) << check;
        const Pnm image = readPng(png);
        ASSERT_EQ(image.channels, 3) << language;
        // 280 x 178 dialog units in an 8-point font, with frame and caption,
        // two picture pixels to the screen pixel.
        EXPECT_GT(image.width, 700) << language;
        EXPECT_GT(image.height, 500) << language;
        EXPECT_TRUE(isColour(image, image.width - 120, 10, 35, 85, 150)) << language; // caption
        EXPECT_TRUE(isColour(image, image.width / 2, image.height - 12, 240, 240, 240))
            << language; // face below the buttons
        // The caption's text: white pixels at its start.
        int white = 0;
        for (int x = 10; x < 200; ++x)
            for (int y = 10; y < 40; ++y)
                white += isColour(image, x, y, 255, 255, 255);
        EXPECT_GT(white, 100) << language;
    }
}

TEST(DialogSampleCommand, WritesToStandardOutputAndRefusesBadArguments) {
    const CliResult piped = runCli({"dialog-sample", "--language", "de", "--png", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 8), "\x89PNG\r\n\x1a\n");

    const CliResult noFile = runCli({"dialog-sample"});
    EXPECT_EQ(noFile.status, 2);
    const CliResult language = runCli({"dialog-sample", "--language", "xx", "--png", "-"});
    EXPECT_EQ(language.status, 2);
    const CliResult data = runCli({"dialog-sample", "--data", "/nonexistent", "--png", "-"});
    EXPECT_EQ(data.status, 1);
    EXPECT_EQ(std::count(data.err.begin(), data.err.end(), '\n'), 1) << data.err;
    EXPECT_TRUE(data.out.empty());
}

} // namespace
