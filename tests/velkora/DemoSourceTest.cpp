// Reports from project sources written by hand, judged by pdftotext: texts
// in UTF-8 as the report's code page shows them, and refusals that name the
// source line.
#include "support/DataFile.h"
#include "support/PdfWords.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velkora::test::dataFile;
using velkora::test::pdfText;
using velkora::test::readFile;
using velkora::test::runCli;
using velkora::test::squeezed;
using velkora::test::TempDir;
using velkora::test::writeFile;

// A demo run on a project source written into its own folder.
struct SourceRun {
    explicit SourceRun(const std::string& source, std::vector<std::string> options = {}) {
        writeFile(dir.file("project.txt"), source);
        std::vector<std::string> args{"demo", "--out", dir.file("out"), "--project",
                                      dir.file("project.txt")};
        args.insert(args.end(), options.begin(), options.end());
        result = runCli(args);
    }
    std::string pdf() const { return dir.file("out/selection-report.pdf"); }
    TempDir dir;
    velkora::test::CliResult result;
};

TEST(DemoSource, Utf8NamesPrintInTheReportsCodePage) {
    struct Case {
        std::string language, project, room;
    };
    const Case cases[] = {
        {"en", "Büro-Neubau Süd", "Büro 1.01"},
        {"de", "Straße 5", "Großraumbüro"},
        {"ru", "Офис", "Переговорная 1.02"},
        {"ja", "本社ビル", "会議室 1.02"},
    };
    for (const Case& c : cases) {
        const SourceRun run("project " + c.project + "\nroom " + c.room +
                                "\nsupply ASD VKQ-600-250 100\n",
                            {"--language", c.language});
        ASSERT_EQ(run.result.status, 0) << c.language << run.result.err;
        const std::string text = pdfText(run.pdf());
        for (const std::string& name : {c.project, c.room})
            EXPECT_NE(text.find(name), std::string::npos) << c.language << ": " << name;
    }
}

TEST(DemoSource, TextTheCodePageCannotShowIsRefusedWithItsLine) {
    struct Case {
        std::string language, source, message;
    };
    const Case cases[] = {
        {"en", "project P\nroom 会議室\n",
         "project.txt:2: cannot print '会議室': '会' (U+4F1A) "
         "cannot be printed in the report's code page 1252"},
        {"ru", "project Büro\nroom R\n", "project.txt:1: cannot print 'Büro': 'ü' (U+00FC)"},
        {"en", "project P\n\nroom B\xfcro\n",
         "project.txt:3: cannot print 'B\\xfcro': it is not "
         "UTF-8 text"},
    };
    for (const Case& c : cases) {
        const SourceRun run(c.source + "supply ASD VKQ-600-250 100\n", {"--language", c.language});
        EXPECT_EQ(run.result.status, 1) << c.message;
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << run.result.err;
        EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(run.dir.file("out")));
    }
}

// The sample catalogue with `text` inserted after `after` (appended when
// empty), built into `dir` as NAME.tdb; its path.
std::string editedCatalogue(const TempDir& dir, const std::string& name, const std::string& after,
                            const std::string& text) {
    std::string source = readFile(dataFile("catalogues/air_devices.tcs"));
    source.insert(after.empty() ? source.size() : source.find(after) + after.size(), text);
    const std::string dictionary = "dictionary ../catalogue.ddq";
    source.replace(source.find(dictionary), dictionary.size(),
                   "dictionary " + dataFile("catalogue.ddq"));
    writeFile(dir.file(name + ".tcs"), source);
    const auto built =
        runCli({"catalogue", "build", dir.file(name + ".tcs"), dir.file(name + ".tdb")});
    EXPECT_EQ(built.status, 0) << built.err;
    return dir.file(name + ".tdb");
}

// The sample catalogue with the jet nozzle's outlet area (0.0095 m2).
std::string catalogueWithNozzleArea(const TempDir& dir) {
    return editedCatalogue(dir, "area", "record ASD VJN-160\n", "301 0.0095\n");
}

// A nozzle rated by outlet velocity beside a diffuser of 100 l/s: with the
// outlet area its velocity becomes a volume flow in the totals; without it
// the velocity keeps its unit, marked, and stays out of the l/s totals.
TEST(DemoSource, VelocityRatedDevicesKeepTheirUnitOrTurnIntoVolumeFlow) {
    const std::string source =
        "project P\nroom R1\nsupply ASD VJN-160 12\nsupply ASD VKQ-600-250 100\n";
    TempDir catalogues;
    struct Case {
        std::vector<std::string> options;
        std::string cell, total, selectLine;
        bool note;
    };
    const Case cases[] = {
        {{}, "1 12.0 m/s [1]", "R1 2 0 100.0 [1] 0.0", "VJN-160: 12.0 m/s, ", true},
        {{"--catalogue", catalogueWithNozzleArea(catalogues)},
         "1 114.0 (12.0 m/s) 5.7",
         "R1 2 0 214.0 0.0",
         "VJN-160: 12.0 m/s (114.0 l/s), ",
         false},
    };
    for (const Case& c : cases) {
        SourceRun run(source, c.options);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        const std::string text = squeezed(pdfText(run.pdf()));
        EXPECT_NE(text.find("SD-R1-1 VJN-160 " + c.cell), std::string::npos) << text;
        EXPECT_NE(text.find(c.total), std::string::npos) << text;
        EXPECT_EQ(text.find("not in the l/s totals") != std::string::npos, c.note) << text;
        EXPECT_NE(run.result.out.find(c.selectLine), std::string::npos) << run.result.out;
    }
}

// A device whose data give no pressure drop: no figure in the table, a
// line saying why instead of an empty diagram, its throw diagram still.
TEST(DemoSource, DeviceWithoutPressureDataGetsANote) {
    TempDir catalogues;
    const std::string catalogue = editedCatalogue(
        catalogues, "sound-only", "",
        "\nrecord ASD VXS-100\n101 100\n501 \"Sound-only device\"\n"
        "1650 @flow-header 10 100 0 20 80 5 80\n"
        "1653 @sound-points 20 5 30 28 25 22 18 13 7 1; 80 80 45 44 42 39 35 30 24 18\n"
        "1659 @throw-points 20 2; 80 6\n");
    const SourceRun run("project P\nroom R\nsupply ASD VXS-100 50\n", {"--catalogue", catalogue});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string text = squeezed(pdfText(run.pdf()));
    EXPECT_NE(text.find("SD-1-1 VXS-100 1 50.0 6.4 4.13"), std::string::npos) << text;
    EXPECT_NE(text.find("No pressure-drop diagram: the catalogue gives no pressure data for this "
                        "device VXS-100 Throw L02 [m]"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Pressure drop dpt"), std::string::npos);
}

} // namespace

namespace {

// The pages of pdftotext's layout text.
std::vector<std::string> pdfPages(const std::string& pdf) {
    std::vector<std::string> pages;
    std::istringstream text(pdfText(pdf));
    for (std::string page; std::getline(text, page, '\f');)
        pages.push_back(page);
    return pages;
}

// Words of a PDF that reach into the right margin (20 mm of an A4 page).
std::vector<std::string> wordsInTheMargin(const std::string& pdf) {
    const std::string html = velkora::test::runTool("pdftotext -bbox '" + pdf + "' -");
    const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                          "yMax=\"[0-9.]+\">([^<]*)</word>");
    constexpr double kRightEdge = (210 - 20) / 25.4 * 72 + 0.5;
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        if (std::stod((*it)[1]) > kRightEdge) found.push_back((*it)[2]);
    return found;
}

// Long room names wrap in their column: the counts and flows stay, nothing
// reaches into the margin or covers another word.
TEST(DemoTables, LongNamesWrapAndKeepEveryNumber) {
    for (const size_t length : {92, 151}) {
        std::string name = "Open-plan office";
        while (name.size() < length)
            name += " east wing";
        name.resize(length);
        const SourceRun run("project P\nroom " + name +
                            "\nsupply ASD VKQ-600-250 100\nexhaust AEX VEV-125 20 60\n");
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        const std::string summary = squeezed(pdfPages(run.pdf()).at(0));
        EXPECT_NE(summary.find(" 1 1 100.0 20.0"), std::string::npos) << summary;
        EXPECT_NE(summary.find("Total 1 1 100.0 20.0"), std::string::npos) << summary;
        EXPECT_EQ(wordsInTheMargin(run.pdf()), std::vector<std::string>{}) << length;
        EXPECT_EQ(velkora::test::overlappingWords(run.pdf()), std::vector<std::string>{});
    }
}

// A summary over several pages repeats its headings on each, the total
// row's page too.
TEST(DemoTables, HeadingsRepeatOnEveryPageATableContinuesOn) {
    TempDir dir;
    const auto run = runCli({"demo", "--quiet", "--rooms", "50", "--out", dir.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> pages = pdfPages(dir.file("selection-report.pdf"));
    const std::regex summaryRow("\n *(Office|Meeting room|Corridor) [0-9.]+ +[0-9]+ +[0-9]+ +"
                                "[0-9.]+ +[0-9.]+\n|\n *Total +[0-9]+ ");
    int tablePages = 0;
    for (const std::string& page : pages) {
        if (!std::regex_search(page, summaryRow)) continue;
        ++tablePages;
        EXPECT_NE(squeezed(page).find("Room devices devices air flow air flow l/s l/s"),
                  std::string::npos)
            << page;
    }
    EXPECT_GE(tablePages, 2);
}

// A pressure a damper cannot take up and a flow outside a device's data are
// marked in the room's table, explained under it and told on standard
// error; the report is written.
TEST(DemoTables, UnreachablePressureAndFlowOutsideTheDataAreMarked) {
    struct Case {
        std::string device, cell, note, warning;
    };
    const Case cases[] = {
        {"exhaust AEX VEV-125 20 5000", "ED-1-1 VEV-125 1 20.0 1.6 158.4 [1]",
         "[1] The 5000.0 Pa asked for cannot be taken up: at this flow the device takes up 18.4 "
         "to 158.4 Pa",
         "warning: R, exhaust VEV-125 at 20.0 l/s: it cannot take up the 5000.0 Pa asked of it, "
         "only 18.4 to 158.4 Pa; the report gives 158.4 Pa\n"},
        {"exhaust AEX VEV-125 20 1", "ED-1-1 VEV-125 1 20.0 1.6 18.4 [1]",
         "[1] The 1.0 Pa asked for cannot be taken up", "it cannot take up the 1.0 Pa asked of it"},
        {"supply ASD VKQ-600-250 500", "SD-1-1 VKQ-600-250 1 500.0 [1] 10.2",
         "[1] The air flow lies outside the device's data (40.0 to 200.0 l/s): its values are "
         "extrapolated",
         "warning: R, supply VKQ-600-250 at 500.0 l/s: the flow lies outside the device's data "
         "(40.0 to 200.0 l/s); its values are extrapolated\n"},
    };
    for (const Case& c : cases) {
        const SourceRun run("project P\nroom R\n" + c.device + "\n");
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_NE(run.result.err.find(c.warning), std::string::npos) << run.result.err;
        const std::string text = squeezed(pdfText(run.pdf()));
        EXPECT_NE(text.find(c.cell), std::string::npos) << c.device << "\n" << text;
        EXPECT_NE(text.find(c.note), std::string::npos) << c.device;
    }
}

} // namespace

namespace {

// Tags from the source or made per room and kind, quantities that count in
// the summary and the bill of materials, and the air velocity in each
// device's connection (100 l/s through the 250 mm neck: 2.04 m/s; 20 l/s
// through 125 mm: 1.63 m/s).
TEST(DemoDevices, TagsQuantitiesNeckVelocityAndBillOfMaterials) {
    const SourceRun run("project P\nroom Office 1.01\nsupply ASD VKQ-600-250 100\n"
                        "room Office 1.02\nsupply ASD VKQ-600-250 100 --quantity 2\n"
                        "room Open plan\nsupply ASD VKQ-600-250 100 --tag SD-OP-A\n"
                        "exhaust AEX VEV-125 20 60 --quantity 3\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string text = squeezed(pdfText(run.pdf()));
    for (const char* expected : {
             "Office 1.02 2 0 200.0 0.0",
             "Open plan 1 3 100.0 60.0",
             "Total 4 3 400.0 60.0",
             "SD-1.01-1 VKQ-600-250 1 100.0 2.0 24.5",
             "SD-1.02-1 VKQ-600-250 2 100.0 2.0 24.5",
             "SD-OP-A VKQ-600-250 1 100.0 2.0 24.5",
             "ED-3-1 VEV-125 3 20.0 1.6 60.0",
             "Bill of materials",
             "VEV-125 Exhaust valve 125, adjustable disk 3",
             "VKQ-600-250 Square ceiling diffuser 600x600, 4-way, connection 250 4",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A room's level from all its devices: one diffuser gives its own LpA
// (29.4 dB(A)) and NR 24.0 (hand-checked on the NR curves: the 1 kHz band,
// 24 dB); two alike are 3 dB louder in every band (32.4 dB(A), NR 27.0).
// A room of 75 m3 and 0.6 s has 20.1 m2 after Sabine and 7.0 dB of
// attenuation: the diffuser's LpA falls from 29.4 to 26.4 dB(A). The
// requirement is met or not, and said so.
TEST(DemoDevices, RoomLevelAndRatingsAgainstTheRequirement) {
    const SourceRun run(
        "project P\nroom \"Office 1.01\" nr 25\nsupply ASD VKQ-600-250 100\n"
        "room \"Office 1.02\" nr 25 nc 30\nsupply ASD VKQ-600-250 100 --quantity 2\n"
        "room \"Office 1.03\" volume 75 reverberation 0.6\nsupply ASD VKQ-600-250 100\n"
        "room \"Office 1.04\" absorption 40\nsupply ASD VKQ-600-250 100\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string text = squeezed(pdfText(run.pdf()));
    for (const char* expected : {
             "Lp 36 34 30 27 24 20 14 8 29.4 24.0 22.0",
             "Room attenuation 4.0 dB of the devices' data (10 m² of equivalent absorption area)",
             "Requirement NR 25: met (NR 24.0)",
             "Lp 39 37 33 30 27 23 17 11 32.4 27.0 25.0",
             "Requirement NR 25: not met (NR 27.0) Requirement NC 30: met (NC 25.0)",
             "SD-1.03-1 VKQ-600-250 1 100.0 2.0 24.5 33.4 26.4",
             "Room attenuation 7.0 dB from an equivalent absorption area of 20.1 m² (Sabine: A = "
             "0.161 V / T, V = 75.0 m³, T = 0.60 s)",
             "Room attenuation 10.0 dB from an equivalent absorption area of 40.0 m²",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Room figures and device options that cannot be used are refused with
// their line.
TEST(DemoDevices, BadRoomFiguresAndDeviceOptionsAreRefused) {
    struct Case {
        std::string line, message;
    };
    const Case cases[] = {
        {"room \"Office nr 35", "the room's name has no closing quote"},
        {"room \"Office\" nr", "nr needs a positive number"},
        {"room \"Office\" nr -3", "nr needs a positive number"},
        {"room \"Office\" loudness 3", "unknown room figure 'loudness'"},
        {"room \"Office\" volume 75", "volume and reverberation go together"},
        {"room \"Office\" volume 75 reverberation 0.5 absorption 20",
         "give the absorption area or volume and reverberation, not both"},
        {"room R\nsupply ASD VKQ-600-250 100 --quantity 0", "the quantity '0' is not a whole"},
        {"room R\nsupply ASD VKQ-600-250 100 --quantity 1.5", "the quantity '1.5' is not a whole"},
        {"room R\nsupply ASD VKQ-600-250 100 --tag", "--tag needs a value"},
    };
    for (const Case& c : cases) {
        const SourceRun run("project P\n" + c.line + "\n");
        EXPECT_EQ(run.result.status, 1) << c.line;
        EXPECT_NE(run.result.err.find("project.txt:"), std::string::npos) << run.result.err;
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << run.result.err;
    }
}

} // namespace

namespace {

// The title block names what the source gives: number, revision, date (on
// every page's footer too), who prepared and who checked the report.
TEST(DemoTitle, TitleBlockFromTheProjectsAttributes) {
    const SourceRun run("project Office floor\nnumber P-2024-017\nrevision B\ndate 2024-05-02\n"
                        "prepared A. Engineer\nchecked B. Prüfer\nroom R\n"
                        "supply ASD VKQ-600-250 100 --quantity 3\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::vector<std::string> pages = pdfPages(run.pdf());
    const std::string first = squeezed(pages.at(0));
    for (const char* expected :
         {"Project Office floor Project number P-2024-017 Revision B Date 2024-05-02 Prepared by "
          "A. Engineer Checked by B. Prüfer Rooms 1 Devices 3"})
        EXPECT_NE(first.find(expected), std::string::npos) << first;
    for (const std::string& page : pages) {
        if (page.find("Velkora") != std::string::npos) {
            EXPECT_NE(page.find("2024-05-02"), std::string::npos) << page;
        }
    }
}

} // namespace
