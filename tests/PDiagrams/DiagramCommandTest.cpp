// velkora diagram on the sample catalogue: the pictures of the gallery
// (one device, three devices, a damper, a throw diagram), checked by
// independent readers, and the refusals.
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/SampleCatalogue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velkora::test;

namespace {

using DiagramCommand = SampleCatalogueSuite;

TEST_F(DiagramCommand, DrawsTheGalleryDiagrams) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string lines; // the lines before the files written
    };
    const Case cases[] = {
        {"single",
         {"VKQ-600-250", "--flow", "100"},
         "diagram pressure drop and sound: VKQ 600x600 / 250\nflow 100.0\npressure_drop 24.5 Pa\n"},
        {"three",
         {"VKQ-600-250", "VGR-425-125", "VKW-400-200", "--flow", "100"},
         "diagram pressure drop and sound: VKQ / VGR / VKW\nflow 100.0\npressure_drop 24.5 Pa\n"},
        {"damper",
         {"VDM-200-B", "--flow", "200", "--dp", "100"},
         "diagram pressure drop and sound: VDM 200 butterfly\nflow 200.0\npressure_drop 100.0 "
         "Pa\n"},
        // The first curve (blades at 0): 1.8 m at 40 l/s, 4.6 m at 120 l/s.
        {"throw",
         {"VKW-400-200", "--flow", "100", "--throw"},
         "diagram throw: VKW 400 / 200\nflow 100.0\nthrow_L0.2 3.94 m\n"},
    };
    for (const Case& c : cases) {
        const std::string png = dir->file(std::string(c.name) + ".png");
        const std::string svg = dir->file(std::string(c.name) + ".svg");
        std::vector<std::string> args{"diagram", catalogue};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--png", png, "--svg", svg, "--dpi", "100"});
        const CliResult result = runCli(args);
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.out.substr(0, c.lines.size()), c.lines) << result.out;
        EXPECT_NE(result.out.find("wrote " + svg), std::string::npos);
        int status = -1;
        // 180 mm x 120 mm at 100 dots per inch.
        const std::string check = runTool("pngcheck " + png, &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_NE(check.find("(708x472, 24-bit RGB"), std::string::npos) << check;
        const std::string texts = runTool("python3 -c 'import sys, xml.etree.ElementTree as E; "
                                          "r = E.parse(sys.argv[1]).getroot(); print(r.tag)' " +
                                              svg,
                                          &status);
        EXPECT_EQ(status, 0) << svg;
        EXPECT_NE(texts.find("svg"), std::string::npos);
    }
}

TEST_F(DiagramCommand, RefusesBadInputWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"NOPE-1", "--flow", "10", "--png", "x.png"},
         "velkora: no product NOPE-1 in " + catalogue + "\n"},
        {{"VKS-125-W", "--flow", "10", "--png", "x.png"},
         "velkora: VKS-125-W has no flow data for a diagram\n"},
        {{"VKQ-600-250", "--flow", "0", "--png", "x.png"},
         "velkora: --flow must be a positive number\n"},
        {{"VKQ-600-250", "--flow", "10"}, "velkora: give --png FILE, --svg FILE or both\n"},
        {{"VKQ-600-250", "--flow", "10", "--dp", "-3", "--png", "x.png"},
         "velkora: --dp must be a pressure of 0 Pa or more\n"},
        {{"VKQ-600-250", "--flow", "10", "--svg", "/nonexistent/dir/x.svg"},
         "velkora: cannot write /nonexistent/dir/x.svg\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"diagram", catalogue};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = runCli(args);
        EXPECT_NE(result.status, 0) << c.error;
        // The first line (the leak checker of test builds may add its summary).
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.error);
    }
    EXPECT_NE(runCli({"diagram", catalogue, "VKQ-600-250", "--flow", "10", "--axis-unit", "gpm",
                      "--png", dir->file("x.png")})
                  .status,
              0);
    const auto help = runCli({"diagram", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--throw"), std::string::npos);
}

} // namespace
