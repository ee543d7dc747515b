// velkora line-font: the specimen sheet as a PNG file or on standard output.
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkora::test;

TEST(LineFontCommand, WritesTheSpecimenSheet) {
    TempDir dir;
    const std::string png = dir.file("line-font.png");
    const CliResult result = runCli({"line-font", "--png", png, "--dpi", "60"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("wrote " + png, 0), 0u) << result.out;
    int status = -1;
    // A4 landscape at 60 dots per inch.
    const std::string check = runTool("pngcheck " + png, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("(701x496, 24-bit RGB"), std::string::npos) << check;

    const CliResult piped = runCli({"line-font", "--png", "-", "--dpi", "50"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(LineFontCommand, RefusesBadCommandLinesAndFiles) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"line-font"}, {"line-font", "--png", "x.png", "--dpi", "5"}}) {
        const CliResult refused = runCli(args);
        EXPECT_GT(refused.status, 0);
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
    const std::string blocked = dir.file("missing/line-font.png");
    const CliResult unwritable = runCli({"line-font", "--png", blocked, "--dpi", "50"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "velkora: cannot write " + blocked + "\n");
    const CliResult help = runCli({"line-font", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--png"), std::string::npos);
}
