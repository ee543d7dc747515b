// The demo end to end: run into a temporary folder, then judged by readers
// we did not write (qpdf, pdftotext) and by reopening the project file.
#include "support/DataFile.h"
#include "support/LogCapture.h"
#include "support/RtfReaders.h"
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace {

using velkora::test::runCli;
using velkora::test::runTool;
using velkora::test::TempDir;

// Attributes the demo stores on its parts.
constexpr int kCode = 501, kFlow = 401, kDp = 410, kLwA = 411, kLpA = 412;

class DemoRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        result_ = new velkora::test::CliResult(runCli({"demo", "--out", dir_->path(), "--rtf"}));
    }
    static void TearDownTestSuite() {
        delete result_;
        delete dir_;
    }
    static TempDir* dir_;
    static velkora::test::CliResult* result_;
};
TempDir* DemoRun::dir_ = nullptr;
velkora::test::CliResult* DemoRun::result_ = nullptr;

TEST_F(DemoRun, PrintsEveryStepAndTheFilesWritten) {
    ASSERT_EQ(result_->status, 0) << result_->err;
    for (const char* step : {"texts: ", "catalogue: built", "project: created 3 rooms with 8",
                             "closed and opened again: 3 rooms with 8 devices",
                             "select: Office 1.01, supply VKQ-600-250: 100.0 l/s, 24.5 Pa",
                             "project: results stored and saved", "diagrams: 12 pictures",
                             "report: ", "files written:"})
        EXPECT_NE(result_->out.find(step), std::string::npos) << step;
}

TEST_F(DemoRun, ReportPassesQpdfAndHoldsEveryPartAndResult) {
    ASSERT_EQ(result_->status, 0) << result_->err;
    const std::string pdf = dir_->file("selection-report.pdf");
    int status = -1;
    runTool("qpdf --check '" + pdf + "' > /dev/null 2>&1", &status);
    EXPECT_EQ(status, 0);
    const std::string text = runTool("pdftotext -layout '" + pdf + "' -");
    for (const char* expected :
         {"Product selection", "Office 1.01", "Meeting room 1.02", "Corridor 1.03", "VKQ-600-250",
          "VEV-125", "VKW-400-200", "VGR-425-125", "VDM-200-B", "VFC-160", "24.5", "33.4", "29.4",
          "19.8", "Page 2 of"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::string images = runTool("pdfimages -list '" + pdf + "' | tail -n +3 | wc -l");
    EXPECT_EQ(std::stoi(images), 12);
}

// The same report as RTF, read by unrtf: every part and result, and the
// diagrams as the PNG files they are.
TEST_F(DemoRun, RtfReportBesideThePdfHoldsEveryPartAndDiagram) {
    ASSERT_EQ(result_->status, 0) << result_->err;
    const std::string rtf = dir_->file("selection-report.rtf");
    EXPECT_NE(result_->out.find("report: " + rtf + "\n"), std::string::npos);
    EXPECT_EQ(velkora::test::rtfStructureErrors(velkora::test::readFile(rtf)), "");
    TempDir pictures;
    const std::string text = velkora::test::unrtfText(rtf, pictures.path());
    for (const char* expected :
         {"Product selection", "Office 1.01", "Meeting room 1.02", "Corridor 1.03", "VKQ-600-250",
          "VEV-125", "VKW-400-200", "VGR-425-125", "VDM-200-B", "VFC-160", "24.5", "33.4", "29.4",
          "19.8"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const auto extracted = velkora::test::unrtfPictures(pictures.path());
    EXPECT_EQ(std::count_if(extracted.begin(), extracted.end(),
                            [](const auto& p) { return p.extension == ".png"; }),
              12);
}

// Static pressure from the k-point (100 l/s, 22 Pa) grows with the square of
// the flow; the total adds the dynamic pressure in the 250 mm connection.
double ceilingDiffuserTotalPressure(double flowLs) {
    const double area = std::numbers::pi * 0.125 * 0.125;
    const double velocity = flowLs / 1000 / area;
    return 22 * std::pow(flowLs / 100, 2) + 1.2 / 2 * velocity * velocity;
}

// Sum of the measured bands at 100 l/s with the A-weighting of IEC 61672.
double ceilingDiffuserLwA() {
    const double lw[] = {40, 38, 34, 31, 28, 24, 18, 12};
    const double a[] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double sum = 0;
    for (int band = 0; band < 8; ++band)
        sum += std::pow(10, (lw[band] + a[band]) / 10);
    return 10 * std::log10(sum);
}

TEST_F(DemoRun, ProjectReopensWithEveryPartAndHandCheckedResults) {
    ASSERT_EQ(result_->status, 0) << result_->err;
    velkora::test::LogCapture log;
    int h = 0;
    ASSERT_EQ(Proj_CreateDb(&h, velkora::test::dataFile("project.ddq").c_str(), 0), 0);
    ASSERT_EQ(Proj_OpenFile(h, dir_->file("project.vpr").c_str(), PROJ_MODE_READ), 0);
    Pvector<int, 32> pages, parts;
    ASSERT_EQ(Proj_GetPages(h, &pages), 3);
    int total = 0;
    for (int p = 0; p < pages.count(); ++p)
        total += Proj_GetParts(h, &parts, pages[p]);
    EXPECT_EQ(total, 8);

    ASSERT_EQ(Proj_GetSupParts(h, 1, &parts, pages[0]), 2);
    for (int i = 0; i < 2; ++i) {
        const int part = parts[i];
        EXPECT_STREQ(Proj_GetStringAtt(h, part, kCode, ""), "VKQ-600-250");
        const double flow = Proj_GetFloatAtt(h, part, kFlow, 0);
        EXPECT_NEAR(Proj_GetFloatAtt(h, part, kDp, 0), ceilingDiffuserTotalPressure(flow), 0.05)
            << flow;
        if (flow == 100) {
            EXPECT_NEAR(Proj_GetFloatAtt(h, part, kLwA, 0), ceilingDiffuserLwA(), 0.05);
            EXPECT_NEAR(Proj_GetFloatAtt(h, part, kLpA, 0), ceilingDiffuserLwA() - 4, 0.05);
        }
    }
    Proj_ReleaseDb(h);
    EXPECT_TRUE(log.reports.empty());
}

// The Japanese report: its texts in Japanese (code page 932) through
// composite fonts that every reader reads without a warning.
TEST(DemoCommand, JapaneseReportReadsBackInJapanese) {
    TempDir dir;
    const auto result = runCli({"demo", "--out", dir.path(), "--language", "ja"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("language ja (code page 932)"), std::string::npos) << result.out;
    const std::string pdf = "'" + dir.file("selection-report.pdf") + "'";
    int status = -1;
    const std::string said = runTool("qpdf --check " + pdf +
                                         " > /dev/null 2>&1 && "
                                         "gs -q -o /dev/null -sDEVICE=nullpage " +
                                         pdf +
                                         " 2>&1 && "
                                         "mutool draw -q -N -r 20 -F pgm -o /dev/null " +
                                         pdf + " 2>&1",
                                     &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "");
    const std::string text = runTool("pdftotext -layout " + pdf + " -");
    for (const char* expected :
         {"製品選定", "部屋: Office 1.01", "給気", "排気", "製品コード", "風量", "圧力損失",
          "到達距離", "ダンパー開度", "2 / 4 ページ", "VKQ-600-250", "24.5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const std::string fonts = runTool("pdffonts " + pdf);
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

// Bad input: one clear line on standard error and a non-zero exit, never a
// crash.
TEST(DemoCommand, BadInputIsRefusedWithOneLine) {
    TempDir dir;
    std::ofstream(dir.file("corrupt.tdb")) << "not a catalogue at all";
    const auto project = [&](const std::string& name, const std::string& device) {
        std::ofstream(dir.file(name)) << "project P\nroom R\nsupply " << device << "\n";
        return dir.file(name);
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--catalogue", dir.file("missing.tdb")}, "missing.tdb: no such file"},
        {{"--catalogue", dir.file("corrupt.tdb")}, "not a record file"},
        {{"--project", project("unknown.txt", "ASD VKQ-999-999 100")}, "no product VKQ-999-999"},
        {{"--project", project("range.txt", "ASD VKQ-600-250 500")},
         "500.0 l/s of VKQ-600-250 lies outside its operating range 40.0 to 200.0 l/s"},
        {{"--project", dir.file("absent.txt")}, "cannot read the project source"},
        // Every field is read whole: a decimal comma, a stray letter or an
        // extra word refuse the line instead of dropping what follows.
        {{"--project", project("comma.txt", "ASD VKQ-600-250 20,5 60")},
         "comma.txt:3: cannot read 'supply ASD VKQ-600-250 20,5 60': the flow '20,5' is not a "
         "positive number"},
        {{"--project", project("letter.txt", "ASD VKQ-600-250 20 x60")},
         "letter.txt:3: cannot read 'supply ASD VKQ-600-250 20 x60': the pressure 'x60' is not"},
        {{"--project", project("extra.txt", "ASD VKQ-600-250 100 5 extra")},
         "extra.txt:3: cannot read 'supply ASD VKQ-600-250 100 5 extra': expected CLASS CODE FLOW "
         "[PRESSURE], found 5 fields"},
        // Echoed input shows control characters escaped.
        {{"--project", project("control.txt", "ASD \x1b[2J 1\x07")},
         "cannot read 'supply ASD \\x1b[2J 1\\x07': the flow '1\\x07' is not"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"demo", "--out", dir.file("out")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find_first_of("\x1b\x07"), std::string::npos) << result.err;
    }
}

} // namespace
