// velkora draw-sample --font: the line font's specimen sheet as a PNG file or
// on standard output.
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkora::test;

TEST(LineFontCommand, WritesTheSheet) {
    TempDir dir;
    const std::string png = dir.file("line-font.png");
    const CliResult result = runCli({"draw-sample", "--font", "--png", png});
    ASSERT_EQ(result.status, 0) << result.err;
    int status = -1;
    // A4 landscape at 150 dots per inch.
    const std::string check = runTool("pngcheck " + png, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("(1753x1240, 24-bit RGB"), std::string::npos) << check;

    const CliResult piped = runCli({"draw-sample", "--font", "--png", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(LineFontCommand, RefusesBadCommandLinesAndFiles) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"draw-sample", "--font"},
          {"draw-sample", "--font", "--gl", "--png", "x.png"}}) {
        const CliResult refused = runCli(args);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
    const std::string blocked = dir.file("file/line-font.png");
    runTool("touch " + dir.file("file"));
    const CliResult unwritable = runCli({"draw-sample", "--font", "--png", blocked});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
}
