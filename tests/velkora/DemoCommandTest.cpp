// The demo end to end: run into a temporary folder, then judged by readers
// we did not write (qpdf, pdftotext) and by reopening the project file.
#include "support/DataFile.h"
#include "support/LogCapture.h"
#include "support/PdfWords.h"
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
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>

namespace {

using velkora::test::overlappingWords;
using velkora::test::runCli;
using velkora::test::runTool;
using velkora::test::squeezed;
using velkora::test::TempDir;

// Attributes the demo stores on its parts.
constexpr int kCode = 501, kFlow = 401, kDp = 410, kLwA = 411, kLpA = 412, kThrow = 413,
              kPosition = 414;

// One demo run into a temporary folder, shared by the tests of a language.
struct DemoOutput {
    explicit DemoOutput(std::vector<std::string> options) {
        std::vector<std::string> args{"demo", "--out", dir.path()};
        args.insert(args.end(), options.begin(), options.end());
        result = runCli(args);
    }
    std::string pdf() const { return dir.file("selection-report.pdf"); }
    TempDir dir;
    velkora::test::CliResult result;
};

class DemoRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run_ = new DemoOutput({"--rtf", "--dxf"}); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static DemoOutput* run_;
};
DemoOutput* DemoRun::run_ = nullptr;

std::string number(double value, int decimals, char separator = '.') {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (char* point = std::strchr(text, '.')) *point = separator;
    return text;
}

TEST_F(DemoRun, PrintsEveryStepAndTheFilesWritten) {
    const auto& r = run_->result;
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, ""); // a short run shows no progress
    for (const char* step : {"texts: ", "catalogue: built", "project: created 3 rooms with 8",
                             "closed and opened again: 3 rooms with 8 devices",
                             "select: Office 1.01, supply VKQ-600-250: 100.0 l/s, 24.5 Pa",
                             "project: results stored and saved", "report: ", "files written:"})
        EXPECT_NE(r.out.find(step), std::string::npos) << step;
    const std::string list = r.out.substr(r.out.find("files written:\n"));
    for (const char* file :
         {"texts.vkr", "air_devices.tdb", "project.vpr", "selection-report.pdf",
          "selection-report.rtf", "drawings/VKQ-600-250.dxf", "drawings/VFC-160.dxf"}) {
        EXPECT_NE(list.find("  " + run_->dir.file(file) + "\n"), std::string::npos) << file;
        EXPECT_TRUE(std::filesystem::exists(run_->dir.file(file))) << file;
    }
}

// Every value of the room tables as the project stores it, the summary's
// totals, a hand-checked octave-band row, the room attenuation once, and
// the diagrams' texts as text, with no raster picture in the file.
TEST_F(DemoRun, ReportHoldsEveryTableValueAndTheDiagramTextsAsVectors) {
    ASSERT_EQ(run_->result.status, 0) << run_->result.err;
    int status = -1;
    runTool("qpdf --check '" + run_->pdf() + "' > /dev/null 2>&1", &status);
    EXPECT_EQ(status, 0);
    const std::string text = squeezed(runTool("pdftotext -layout '" + run_->pdf() + "' -"));
    std::vector<std::string> expected = {
        "Product selection", "Office 1.01", "Meeting room 1.02", "Corridor 1.03",
        // Summary: devices and flows per room, totals.
        "Office 1.01 2 1 190.0 20.0", "Total 5 3 480.0 195.0",
        // VKQ-600-250 at 100 l/s: the measured bands of its 100 l/s point.
        "Lw 40 38 34 31 28 24 18 12 33.4 29.4", "room attenuation of 4.0 dB",
        // Diagram texts: title, captions, labels with units, level caption.
        "VKQ 600x600 / 250", "qv [l/s]", "dpt [Pa]", "dpt [kPa]", "L02 [m]", "LpA10, dB(A)",
        "60\u00b0", "45\u00b0", "25 mm", "VFC 160"};
    velkora::test::LogCapture log;
    int h = 0;
    ASSERT_EQ(Proj_CreateDb(&h, velkora::test::dataFile("project.ddq").c_str(), 0), 0);
    ASSERT_EQ(Proj_OpenFile(h, run_->dir.file("project.vpr").c_str(), PROJ_MODE_READ), 0);
    Pvector<int, 32> pages, parts;
    Proj_GetPages(h, &pages);
    for (int p = 0; p < pages.count(); ++p) {
        Proj_GetParts(h, &parts, pages[p]);
        for (int i = 0; i < parts.count(); ++i) {
            const int part = parts[i];
            // Code, quantity and flow; then after the neck velocity the results.
            expected.push_back(std::string(Proj_GetStringAtt(h, part, kCode, "")) + " 1 " +
                               number(Proj_GetFloatAtt(h, part, kFlow, 0), 1));
            std::string row = number(Proj_GetFloatAtt(h, part, kDp, 0), 1) + " " +
                              number(Proj_GetFloatAtt(h, part, kLwA, 0), 1) + " " +
                              number(Proj_GetFloatAtt(h, part, kLpA, 0), 1);
            if (const double t = Proj_GetFloatAtt(h, part, kThrow, 0); t > 0)
                row += " " + number(t, 2);
            if (const double position = Proj_GetFloatAtt(h, part, kPosition, -1); position >= 0)
                row += " " + number(position, 1);
            expected.push_back(row);
        }
    }
    Proj_ReleaseDb(h);
    for (const std::string& e : expected)
        EXPECT_NE(text.find(e), std::string::npos) << e;
    EXPECT_EQ(text.find("room attenuation"), text.rfind("room attenuation")); // once
    EXPECT_EQ(std::stoi(runTool("pdfimages -list '" + run_->pdf() + "' | tail -n +3 | wc -l")), 0);
    EXPECT_EQ(overlappingWords(run_->pdf()), std::vector<std::string>{});
}

// The same report as RTF, read by unrtf: every part and result, and the
// diagrams as metafiles whose texts libwmf reads.
TEST_F(DemoRun, RtfReportBesideThePdfHoldsEveryPartAndDiagram) {
    ASSERT_EQ(run_->result.status, 0) << run_->result.err;
    const std::string rtf = run_->dir.file("selection-report.rtf");
    EXPECT_EQ(velkora::test::rtfStructureErrors(velkora::test::readFile(rtf)), "");
    TempDir pictures;
    const std::string text = squeezed(velkora::test::unrtfText(rtf, pictures.path()));
    for (const char* expected :
         {"Product selection", "Office 1.01", "Meeting room 1.02", "Corridor 1.03", "VKQ-600-250",
          "VEV-125", "VKW-400-200", "VGR-425-125", "VDM-200-B", "VFC-160", "24.5", "33.4", "29.4",
          "19.8", "Total", "480.0"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    int diagrams = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.path()))
        if (entry.path().extension() == ".wmf" &&
            runTool("wmf2svg '" + entry.path().string() + "' 2>/dev/null").find("qv [l/s]") !=
                std::string::npos)
            ++diagrams;
    EXPECT_EQ(diagrams, 12); // a pressure-drop diagram per device, 4 throw diagrams
}

// Each product's drawing: a report page that every device of the product
// refers to, and a DXF file that ezdxf reads without an error or a fix, in
// model millimetres (the 1:10 sheet spans 4200 x 2970, the linetypes at a
// quarter of their size on its paper) with the title block's texts as texts.
TEST_F(DemoRun, ProductDrawingsOnTheirPagesAndAsDxf) {
    ASSERT_EQ(run_->result.status, 0) << run_->result.err;
    EXPECT_NE(run_->result.out.find("drawings: 6 product drawings"), std::string::npos);
    const std::string page3 =
        squeezed(runTool("pdftotext -f 3 -l 3 -layout '" + run_->pdf() + "' -"));
    EXPECT_NE(page3.find("VKQ-600-250 Square ceiling diffuser"), std::string::npos) << page3;
    EXPECT_NE(page3.find("Product drawing, dimensions in mm"), std::string::npos);
    const std::string text = squeezed(runTool("pdftotext -layout '" + run_->pdf() + "' -"));
    EXPECT_NE(text.find("Product drawing: page 3"), std::string::npos);
    const std::string read = runTool(
        "/usr/bin/python3 -c 'import sys\nfrom ezdxf import recover\n"
        "doc, auditor = recover.readfile(sys.argv[1])\naudit = doc.audit()\n"
        "print(len(auditor.errors + audit.errors + auditor.fixes + audit.fixes), "
        "doc.header[\"$INSUNITS\"], doc.header[\"$LTSCALE\"], doc.header[\"$EXTMAX\"], "
        "sorted(e.dxf.text for e in doc.modelspace().query(\"TEXT[layer==\\\"TEXT\\\"]\")))' '" +
        run_->dir.file("drawings/VKQ-600-250.dxf") + "' 2>&1");
    int faults = -1, units = 0;
    double linetypeScale = 0;
    ASSERT_EQ(std::sscanf(read.c_str(), "%d %d %lf", &faults, &units, &linetypeScale), 3) << read;
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(units, 4); // millimetres
    EXPECT_EQ(linetypeScale, 2.5);
    EXPECT_NE(read.find("(4200.0, 2970.0, 0.0)"), std::string::npos) << read;
    for (const char* text : {"'1:10'", "'Square ceiling diffuser 600x600, 4-way'", "'VK-430250'",
                             "'VKQ-600-250'", "'Ø250'"})
        EXPECT_NE(read.find(text), std::string::npos) << text << "\n" << read;
}

// German: decimal commas, headings that fit; the diagrams as pictures too,
// and nothing on standard output with --quiet.
TEST(DemoCommand, GermanReportWritesDecimalCommasAndHeadingsThatFit) {
    const DemoOutput run({"--language", "de", "--png", "--quiet"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string text = squeezed(runTool("pdftotext -layout '" + run.pdf() + "' -"));
    for (const char* expected : {"Produktauswahl", "Luftvolumenstrom", "Klappenstellung",
                                 "VKQ-600-250 1 100,0 2,0 24,5 33,4 29,4 2,44",
                                 "Summe 5 3 480,0 195,0", "Raumdämpfung von 4,0 dB", "10,5 mm"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("24.5"), std::string::npos);
    EXPECT_EQ(overlappingWords(run.pdf()), std::vector<std::string>{});
    EXPECT_EQ(run.result.out, "");
    EXPECT_EQ(run.result.err, "");
    const std::string png =
        velkora::test::readFile(run.dir.file("diagrams/6-VDM-200-B-pressure-sound.png"));
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A generated project of 21 rooms: progress on standard error in plain
// lines (no terminal), at most one a tenth of the rooms.
TEST(DemoCommand, GeneratedRoomsShowTheirProgress) {
    const DemoOutput run({"--rooms", "21"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_NE(run.result.out.find("project: created 21 rooms with 56 devices"), std::string::npos);
    const std::string& err = run.result.err;
    EXPECT_EQ(err.find('\r'), std::string::npos);
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 11);
    EXPECT_TRUE(std::regex_search(err, std::regex("^report: room 3 of 21, [0-9]+ pages\n"))) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("report: room 21 of 21, [0-9]+ pages\n$")))
        << err;
    const std::string text = squeezed(runTool("pdftotext -layout '" + run.pdf() + "' -"));
    for (const char* expected : {"Rooms 21", "Devices 56", "Office 1.04", "Corridor 2.01"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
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
    ASSERT_EQ(run_->result.status, 0) << run_->result.err;
    velkora::test::LogCapture log;
    int h = 0;
    ASSERT_EQ(Proj_CreateDb(&h, velkora::test::dataFile("project.ddq").c_str(), 0), 0);
    ASSERT_EQ(Proj_OpenFile(h, run_->dir.file("project.vpr").c_str(), PROJ_MODE_READ), 0);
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
          "到達距離", "ダンパー開度", "2 / 13 ページ", "VKQ-600-250", "24.5"})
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
    std::ofstream(dir.file("nameless.txt")) << "room R\nsupply ASD VKQ-600-250 100\n";
    std::ofstream(dir.file("crlf.txt")) << "project P\r\nroom R\r\nsupply ASD VKQ-600-250 20,5\r\n";
    std::ofstream rooms(dir.file("rooms.txt"));
    rooms << "project P\n";
    for (int room = 1; room <= 999; ++room)
        rooms << "room R" << room << "\n";
    rooms.close();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--catalogue", dir.file("missing.tdb")}, "missing.tdb: no such file"},
        {{"--catalogue", dir.file("corrupt.tdb")}, "not a record file"},
        {{"--project", project("unknown.txt", "ASD VKQ-999-999 100")}, "no product VKQ-999-999"},
        {{"--project", dir.file("absent.txt")}, "cannot read the project source"},
        {{"--project", dir.file("nameless.txt")},
         "nameless.txt: the line 'project NAME' is missing: the project has no name"},
        {{"--project", dir.file("rooms.txt")},
         "rooms.txt:1000: cannot read 'room R999': a project holds at most 998 pages, one a room"},
        // Every field is read whole: a decimal comma, a stray letter or an
        // extra word refuse the line instead of dropping what follows.
        {{"--project", project("comma.txt", "ASD VKQ-600-250 20,5 60")},
         "comma.txt:3: cannot read 'supply ASD VKQ-600-250 20,5 60': the flow '20,5' is not a "
         "positive number"},
        {{"--project", project("letter.txt", "ASD VKQ-600-250 20 x60")},
         "letter.txt:3: cannot read 'supply ASD VKQ-600-250 20 x60': the pressure 'x60' is not"},
        {{"--project", project("extra.txt", "ASD VKQ-600-250 100 5 extra")},
         "extra.txt:3: cannot read 'supply ASD VKQ-600-250 100 5 extra': expected CLASS CODE FLOW "
         "[PRESSURE] or auto FLOW [PRESSURE] [OPTIONS], found 5 fields"},
        {{"--project", project("zero.txt", std::string("ASD VKQ-600-\0-250 100", 21))},
         "zero.txt:3: cannot read 'supply ASD VKQ-600-\\x00-250 100': the line holds a zero byte"},
        // A CR LF line end is no part of the line.
        {{"--project", dir.file("crlf.txt")},
         "crlf.txt:3: cannot read 'supply ASD VKQ-600-250 20,5': the flow '20,5' is not"},
        // Echoed input shows control characters escaped.
        {{"--project", project("control.txt", "ASD \x1b[2J 1\x07")},
         "cannot read 'supply ASD \\x1b[2J 1\\x07': the flow '1\\x07' is not"},
    };
    // A run that fails leaves no folder it made and tells of no file.
    for (const Case& c : cases) {
        std::vector<std::string> args{"demo", "--out", dir.file("new/out")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_FALSE(std::filesystem::exists(dir.file("new"))) << c.message;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find_first_of("\x1b\x07"), std::string::npos) << result.err;
    }
}

// Fonts that cannot be found, or a language the program does not know:
// refused before anything is written.
TEST(DemoCommand, MissingFontsOrAnUnknownLanguageWriteNothing) {
    TempDir dir;
    velkora::test::writeFile(dir.file("fonts.conf"),
                             "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", dir.file("fonts.conf").c_str(), 1); // no font folder
    const auto noFonts = runCli({"demo", "--out", dir.file("out")});
    ::unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(noFonts.status, 1);
    EXPECT_EQ(noFonts.err, "velkora: the report's font Arial cannot be found for code page 1252\n");
    const auto unknown = runCli({"demo", "--out", dir.file("out"), "--language", "xx"});
    EXPECT_NE(unknown.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

// Devices given by their duty are chosen from the catalogue; the report
// page names the limits and the runners-up.

// Office: at most 30 Pa the nozzle (34.2 Pa) is out and the grille (18 Pa,
// LpA 29.1) beats the ceiling diffuser (24.5 Pa, LpA 29.4), its runner-up.
// Corridor: a 6 m room leaves the grille alone.
TEST(DemoChoice, ReportShowsTheChosenProductItsLimitsAndRunnersUp) {
    TempDir dir;
    std::ofstream(dir.file("project.txt")) << "project Chosen by duty\n"
                                              "room Office\n"
                                              "supply auto 100 --max-dp 30\n"
                                              "room Corridor\n"
                                              "supply auto 100 --max-nr 30 --room-length 6\n";
    const auto run =
        runCli({"demo", "--out", dir.file("out"), "--project", dir.file("project.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("select: Office, supply VGR-425-125: 100.0 l/s, 18.0 Pa"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("chosen by its duty of 2 that meet it"), std::string::npos);
    const std::string text =
        squeezed(runTool("pdftotext -layout '" + dir.file("out/selection-report.pdf") + "' -"));
    for (const char* expected :
         {"Chosen by its duty: Air flow 100.0 l/s; Pressure drop at most 30.0 Pa",
          "Runners-up Product Pressure code drop LpA NR Throw Pa dB(A) m VKQ-600-250 24.5 29.4 "
          "24.0 2.44",
          "Chosen by its duty: Air flow 100.0 l/s; NR at most 30.0; Throw 4.50 - 6.00 m",
          "No other product meets the duty"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A duty nothing meets stops the demo with one line naming the closest.
TEST(DemoChoice, DutyNothingMeetsStopsTheDemo) {
    TempDir dir;
    std::ofstream(dir.file("project.txt")) << "project Too quiet\nroom Office\n"
                                              "supply auto 100 --max-nr 18 --codes VKQ-*\n";
    const auto run =
        runCli({"demo", "--out", dir.file("out"), "--project", dir.file("project.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Office: no product meets the duty 100.0 l/s, supply devices, NR at "
                           "most 18.0 (closest: VKQ-600-250: NR 24.0, 6.0 above 18.0)"),
              std::string::npos)
        << run.err;
    std::ofstream(dir.file("bad.txt")) << "project Bad\nroom Office\nsupply auto 100 --max-nr\n";
    const auto bad = runCli({"demo", "--out", dir.file("out"), "--project", dir.file("bad.txt")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.txt:3: cannot read 'supply auto 100 --max-nr': --max-nr needs a "
                           "value NR"),
              std::string::npos)
        << bad.err;
}

} // namespace

// The files of a run appear together: when the last cannot be put in place,
// none of the others does, an older file stays as it was and no staging
// folder is left behind.
TEST(DemoCommand, AFileThatCannotBePutInPlaceKeepsEveryOtherOut) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("out"));
    velkora::test::writeFile(dir.file("out/drawings"), "a file where the drawings go\n");
    velkora::test::writeFile(dir.file("out/project.vpr"), "an older project\n");
    const auto result = runCli({"demo", "--out", dir.file("out"), "--dxf", "--quiet"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velkora: cannot put " + dir.file("out/drawings") +
                              " in place: a file is in the way\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"drawings", "project.vpr"}));
    EXPECT_EQ(velkora::test::readFile(dir.file("out/project.vpr")), "an older project\n");
}

// Product codes become file names that stay in the output folder whatever
// the codes hold, and the files listed are the files written: each code of
// the table (at most 24 characters, as the sample's dictionary holds) names
// a copy of the sample's constant flow controller, drawn as DXF and PNG. A
// folder two levels above the output stays empty.
TEST(DemoCommand, HostileProductCodesNameFilesInsideTheOutputFolder) {
    using velkora::test::readFile;
    using velkora::test::writeFile;
    TempDir dir;
    const std::string codes[] = {"../../../../e/x", "..",       ".hidden", "a/b", "a\\b",
                                 "\x1b[2J",         "\xD8-100", "100%"};
    const std::string sample = readFile(velkora::test::dataFile("catalogues/air_devices.tcs"));
    const std::string head = "record CAV VFC-160\n";
    const size_t from = sample.find(head) + head.size();
    const std::string attributes = sample.substr(from, sample.find("\n\n", from) + 1 - from);
    std::string source = "dictionary " + velkora::test::dataFile("catalogue.ddq") + "\n";
    std::string project = "project P\nroom R\n";
    for (const std::string& code : codes) {
        source += "record CAV " + code + "\n" + attributes;
        project += "supply CAV " + code + " 90 150\n";
    }
    writeFile(dir.file("hostile.tcs"), source);
    writeFile(dir.file("hostile.txt"), project);
    const auto built =
        runCli({"catalogue", "build", dir.file("hostile.tcs"), dir.file("hostile.tdb")});
    ASSERT_EQ(built.status, 0) << built.err;
    std::filesystem::create_directories(dir.file("e"));
    std::filesystem::create_directories(dir.file("work"));

    const std::string out = dir.file("work/out");
    const auto run = runCli({"demo", "--out", out, "--catalogue", dir.file("hostile.tdb"),
                             "--project", dir.file("hostile.txt"), "--dxf", "--png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    std::set<std::string> listed, written;
    std::istringstream lines(run.out.substr(run.out.find("files written:\n") + 15));
    for (std::string line; std::getline(lines, line);)
        listed.insert(line.substr(2));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        if (entry.is_regular_file()) written.insert(entry.path().string());
    EXPECT_EQ(listed, written);
    for (const char* folder : {"drawings", "diagrams"})
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out + "/" + folder), {}),
                  std::size(codes))
            << folder;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("e")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("work")), {}), 1);
}
