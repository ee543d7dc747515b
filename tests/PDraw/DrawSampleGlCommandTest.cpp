#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using velkora::test::runCli;
using velkora::test::runTool;
using velkora::test::TempDir;

TEST(DrawSampleCommand, RendersThroughOpenGlOnRequest) {
    TempDir dir;
    const std::string png = dir.file("gl.png"), svg = dir.file("gl.svg");
    const auto result = runCli(
        {"draw-sample", "--gl", "--png", png, "--svg", svg, "--width", "400", "--height", "300"});
    ASSERT_EQ(result.status, 0) << result.err;
    int status = -1;
    const std::string check = runTool("pngcheck '" + png + "'", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("(400x300, 24-bit RGB"), std::string::npos) << check;
    // In SVG the OpenGL picture is an embedded image under the vector title.
    EXPECT_NE(runTool("grep -c '<image' '" + svg + "'"), "0\n");
    const auto help = runCli({"draw-sample", "--help"});
    EXPECT_NE(help.out.find("--gl"), std::string::npos);
}
