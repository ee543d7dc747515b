// velkora diagram on the sample catalogue: the pictures of the gallery
// (one device, three devices, a damper, a throw diagram), checked by
// independent readers, and the refusals.
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/SampleCatalogue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
         "diagram pressure drop and sound: VKQ 600x600 / 250\nflow 100.0\npressure_drop "
         "VKQ-600-250 24.5 Pa\n"},
        {"three",
         {"VKQ-600-250", "VGR-425-125", "VKW-400-200", "--flow", "100"},
         "diagram pressure drop and sound: VKQ / VGR / VKW\nflow 100.0\npressure_drop "
         "VKQ-600-250 24.5 Pa\npressure_drop VGR-425-125 18.0 Pa\npressure_drop VKW-400-200 "
         "87.9 Pa\n"},
        {"damper",
         {"VDM-200-B", "--flow", "200", "--dp", "100"},
         "diagram pressure drop and sound: VDM 200 butterfly\nflow 200.0\npressure_drop "
         "VDM-200-B 100.0 Pa\n"},
        // The first curve (blades at 0): 1.8 m at 40 l/s, 4.6 m at 120 l/s.
        {"throw",
         {"VKW-400-200", "--flow", "100", "--throw"},
         "diagram throw: VKW 400 / 200\nflow 100.0\nthrow_L0.2 VKW-400-200 3.94 m\n"},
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
    writeFile(dir->file("plain"), "a file, not a folder");
    struct Case {
        std::vector<std::string> args;
        std::string error; // the start of standard error
        int status = 1;    // 2 for a command line that cannot be used
    };
    const Case cases[] = {
        {{"NOPE-1", "--flow", "10", "--png", "x.png"},
         "velkora: no product NOPE-1 in the catalogue (" + catalogue + ")\n"},
        {{"VKS-125-W", "--flow", "10", "--png", "x.png"},
         "velkora: VKS-125-W has no flow data (" + catalogue + ")\n"},
        {{"VKQ-600-250", "--flow", "0", "--png", "x.png"},
         "velkora: --flow must be a positive number (see --help)\n",
         2},
        {{"VKQ-600-250", "--flow", "10"},
         "velkora: give --png FILE, --svg FILE or both (see --help)\n",
         2},
        {{"VKQ-600-250", "--flow", "10", "--dp", "-3", "--png", "x.png"},
         "velkora: --dp must be a pressure of 0 Pa or more (see --help)\n",
         2},
        {{"VKQ-600-250", "--flow", "10", "--svg", dir->file("plain/x.svg")},
         "velkora: cannot make the folder " + dir->file("plain")},
        {{"VKQ-600-250", "--flow", "10", "--png", "-", "--svg", "-"},
         "velkora: only one output can go to standard output (see --help)\n",
         2},
        {{std::vector<std::string>(31, "VKQ-600-250")},
         "velkora: a diagram shows at most 30 devices, not 31 (see --help)\n",
         2},
        {{"VKQ-600-250", "VEV-125", "--flow", "20", "--throw", "--png", "x.png"},
         "velkora: VEV-125 has no throw data for a throw diagram\n"},
        {{"VKQ-600-250", "--flow", "100", "--dp", "30", "--png", "x.png"},
         "velkora: --dp applies to dampers, flow controllers and devices of a constant pressure "
         "range, not VKQ-600-250\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"diagram", catalogue};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args.size() == 31) args.insert(args.end(), {"--flow", "10", "--png", "x.png"});
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, c.status) << c.error;
        EXPECT_EQ(result.err.substr(0, c.error.size()), c.error);
    }
    EXPECT_EQ(runCli({"diagram", catalogue, "VKQ-600-250", "--flow", "10", "--axis-unit", "gpm",
                      "--png", dir->file("x.png")})
                  .status,
              2);
    const auto help = runCli({"diagram", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--throw"), std::string::npos);
}

// Outputs are written together: missing folders are made, "-" is standard
// output (the messages then go to standard error), and when one output
// cannot be written none is.
TEST_F(DiagramCommand, OutputsAreWrittenTogether) {
    TempDir out;
    const std::string png = out.file("new/folder/d.png");
    CliResult result = runCli({"diagram", catalogue, "VKQ-600-250", "--flow", "100", "--png", png,
                               "--svg", "-", "--dpi", "60"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("<?xml", 0), 0u) << result.out.substr(0, 40);
    EXPECT_NE(result.err.find("pressure_drop VKQ-600-250 24.5 Pa\nwrote " + png), std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(png).substr(1, 3), "PNG");

    writeFile(out.file("plain"), "a file, not a folder");
    const std::string first = out.file("first.png");
    result = runCli({"diagram", catalogue, "VKQ-600-250", "--flow", "100", "--png", first, "--svg",
                     out.file("plain/d.svg")});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2)
        << "the folder new and the file plain, no temporary";
    // A target that is a folder is found before anything is written.
    result = runCli({"diagram", catalogue, "VKQ-600-250", "--flow", "100", "--png", first, "--svg",
                     out.file("new")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("new: a folder"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(first));

    // An operating point off the device's data is drawn off the chart: said so.
    result = runCli({"diagram", catalogue, "VEV-125", "--flow", "5000", "--png", "-"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("velkora: 5000.0 l/s lies outside the data of VEV-125 (5.0 to 35.0 "
                              "l/s): its operating point is off the chart\n"),
              std::string::npos)
        << result.err;
}

} // namespace
