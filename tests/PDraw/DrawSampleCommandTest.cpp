#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using velkora::test::runCli;
using velkora::test::runTool;
using velkora::test::TempDir;

TEST(DrawSampleCommand, WritesPicturesThatIndependentReadersAccept) {
    TempDir dir;
    const std::string png = dir.file("scene.png"), svg = dir.file("scene.svg");
    const std::string wmf = dir.file("scene.wmf");
    const auto result = runCli({"draw-sample", "--png", png, "--svg", svg, "--wmf", wmf, "--width",
                                "600", "--height", "400"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("wrote " + wmf), std::string::npos) << result.out;
    int status = -1;
    const std::string check = runTool("pngcheck '" + png + "'", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("(600x400, 24-bit RGB"), std::string::npos) << check;
    runTool("python3 -c 'import sys, xml.etree.ElementTree as E; "
            "r = E.parse(sys.argv[1]).getroot(); sys.exit(0 if r.tag.endswith(\"svg\") else 1)' '" +
                svg + "'",
            &status);
    EXPECT_EQ(status, 0) << svg;
    const std::string errors =
        runTool("wmf2svg -o '" + dir.file("wmf.svg") + "' '" + wmf + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << errors;
    // The metafile holds the scene's polygons and its title.
    const std::string converted = runTool("grep -c '<polygon' '" + dir.file("wmf.svg") + "'");
    EXPECT_GT(std::stoi(converted), 20) << converted;
}

TEST(DrawSampleCommand, StandardOutputAndRefusals) {
    const auto toStdout = runCli({"draw-sample", "--svg", "-"});
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.rfind("<?xml", 0), 0u);
    // Usage errors end with the command line's own status (above 1), a
    // picture that cannot be written with 1.
    struct Case {
        std::vector<std::string> args;
        bool usage;
    };
    const Case cases[] = {
        {{"draw-sample"}, true},
        {{"draw-sample", "--png", "-", "--svg", "-"}, true},
        {{"draw-sample", "--png", "x.png", "--width", "10"}, true},
        {{"draw-sample", "--png", "/proc/velkora/x.png"}, false},
        {{"draw-sample", "--png", "x.png", "--hidden", "--product"}, true},
        {{"draw-sample", "--png", "x.png", "--product", "--data", "/nonexistent"}, false},
    };
    for (const Case& c : cases) {
        const auto result = runCli(c.args);
        if (c.usage)
            EXPECT_GT(result.status, 1) << c.args.back();
        else
            EXPECT_EQ(result.status, 1) << c.args.back();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    const auto help = runCli({"draw-sample", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--wmf"), std::string::npos);
}

// The plain scene covers what lies behind with faces filled white and
// outlined with the grey pen; the hidden-line view has none, its hidden
// edges are left out. The product drawing is a sound picture.
TEST(DrawSampleCommand, HiddenLineViewAndProductDrawing) {
    TempDir dir;
    const std::string plain = dir.file("plain.svg"), hidden = dir.file("hidden.svg");
    const std::string product = dir.file("product.png");
    ASSERT_EQ(runCli({"draw-sample", "--svg", plain}).status, 0);
    const auto drawn = runCli({"draw-sample", "--hidden", "--svg", hidden});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string count = "python3 -c 'import sys, xml.etree.ElementTree as E; "
                              "print(sum(1 for e in E.parse(sys.argv[1]).iter() "
                              "if \"fill:rgb(100%\" in e.get(\"style\", \"\") "
                              "and \"stroke:rgb(25.09\" in e.get(\"style\", \"\")))' ";
    EXPECT_GT(std::stoi(runTool(count + "'" + plain + "'")), 10);
    EXPECT_EQ(std::stoi(runTool(count + "'" + hidden + "'")), 0);

    const auto sheet = runCli(
        {"draw-sample", "--product", "--png", product, "--width", "1680", "--height", "1188"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    int status = -1;
    const std::string check = runTool("pngcheck '" + product + "'", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("(1680x1188"), std::string::npos) << check;
}
