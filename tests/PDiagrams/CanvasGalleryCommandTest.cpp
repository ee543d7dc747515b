#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using velkora::test::runCli;
using velkora::test::runTool;
using velkora::test::TempDir;

TEST(CanvasGalleryCommand, WritesPicturesThatIndependentReadersAccept) {
    TempDir dir;
    const std::string out = dir.path() + "/gallery";
    const auto result = runCli({"canvas-gallery", out, "--dpi", "60"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* name : {"linear", "logarithmic"}) {
        const std::string png = out + "/" + name + ".png";
        const std::string svg = out + "/" + name + ".svg";
        EXPECT_NE(result.out.find("wrote " + png), std::string::npos) << result.out;
        int status = -1;
        // 472 x 307 pixels: 200 mm x 130 mm at 60 dots per inch.
        const std::string check = runTool("pngcheck " + png, &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_NE(check.find("(472x307, 24-bit RGB"), std::string::npos) << check;
        runTool(
            "python3 -c 'import sys, xml.etree.ElementTree as E; "
            "r = E.parse(sys.argv[1]).getroot(); sys.exit(0 if r.tag.endswith(\"svg\") else 1)' " +
                svg,
            &status);
        EXPECT_EQ(status, 0) << svg;
    }
}

TEST(CanvasGalleryCommand, RefusesABadDirectoryAndResolution) {
    TempDir dir;
    const std::string file = dir.path() + "/plain";
    std::ofstream(file) << "x";
    const auto blocked = runCli({"canvas-gallery", file + "/sub"});
    EXPECT_NE(blocked.status, 0);
    EXPECT_EQ(blocked.err, "velkora: cannot make the directory " + file + "/sub\n");
    EXPECT_NE(runCli({"canvas-gallery", dir.path(), "--dpi", "5"}).status, 0);
    const auto help = runCli({"canvas-gallery", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dpi"), std::string::npos);
}
