#include "DxfFiles.h"
#include "support/RunCli.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

using namespace velkora::test;

TEST(DxfSampleCommandTest, WritesADrawingBothReadersTake) {
    TempDir dir;
    const std::string path = dir.file("sample.dxf");
    const auto run = runCli({"dxf-sample", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string content = readFile(path);
    EXPECT_EQ(run.out, "wrote " + path + " (" + std::to_string(content.size()) + " bytes)\n");

    const std::string listing = ezdxfListing(path);
    EXPECT_EQ(listing.rfind("linetype CONTINUOUS", 0), 0u) << listing;
    EXPECT_EQ(dxflibListing(path), withoutEzdxfOnlyLines(listing));
    for (const char* expected :
         {"linetype AIRFLOW \"Air flow ____ _ ____ _ ____ _\" 20 -5 3 -5\n"
          "linetype HIDDEN2 \"Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ \" 3.175 -1.5875\n"
          "linetype CENTER2 ",
          "layer OUTLINE 7 CONTINUOUS\nlayer HIDDEN 8 CONTINUOUS\nlayer CENTER 1 CONTINUOUS\n"
          "layer DIMENSION 3 CONTINUOUS\nlayer TEXT 7 CONTINUOUS\nlayer ROOM 8 CONTINUOUS\n"
          "layer SYMBOLS 5 CONTINUOUS\nlayer AIRFLOW 4 AIRFLOW\n",
          "style ISO isocp\n", "appid VELKORA\n", "block OUTLET 0 0 0\n",
          "  ATTDEF SYMBOLS BYLAYER 0 -60 -85 0 \"TYPE\" \"VKQ-600-250\" \"Product code\" 2\n",
          "POLYLINE OUTLINE CONTINUOUS 256 9 0 0\n  xdata VELKORA 1000=VKQ-600-250 ",
          "CIRCLE HIDDEN HIDDEN2 256 297.5 297.5 0 124\n",
          "TEXT DIMENSION CONTINUOUS 256 -59 297.5 0 12 \"595\" ISO 1 0 90\n",
          "ARC ROOM CONTINUOUS 256 1200 800 0 100 270 360\n"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
    const std::regex outlet("INSERT SYMBOLS CONTINUOUS 256 OUTLET [0-9]+ [0-9]+ 0 1 1 1 0\n"
                            "  xdata VELKORA 1000=VKQ-600-250 1070=([1-4]) 1040=100 1002=\\{ "
                            "1000=Office 1.01 1010=[0-9]+ 1020=[0-9]+ 1030=2700 1002=\\}\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(listing.begin(), listing.end(), outlet),
                            std::sregex_iterator()),
              4)
        << listing;

    const auto toStdout = runCli({"dxf-sample", "-"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, content);
}

TEST(DxfSampleCommandTest, FailsWithOneLineAndLeavesNoFile) {
    // A folder that cannot be made, even by root.
    const std::string path = "/proc/velkora/sample.dxf";
    const auto run = runCli({"dxf-sample", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("/proc/velkora"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_GT(runCli({"dxf-sample"}).status, 1);
    EXPECT_EQ(runCli({"dxf-sample", "--help"}).status, 0);
}

} // namespace
