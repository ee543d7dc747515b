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

// The sample catalogue built with the jet nozzle's outlet area (0.0095 m2),
// into `dir`; its path.
std::string catalogueWithNozzleArea(const TempDir& dir) {
    std::string source = readFile(dataFile("catalogues/air_devices.tcs"));
    const std::string record = "record ASD VJN-160\n";
    source.insert(source.find(record) + record.size(), "301 0.0095\n");
    const std::string dictionary = "dictionary ../catalogue.ddq";
    source.replace(source.find(dictionary), dictionary.size(),
                   "dictionary " + dataFile("catalogue.ddq"));
    writeFile(dir.file("area.tcs"), source);
    const auto built = runCli({"catalogue", "build", dir.file("area.tcs"), dir.file("area.tdb")});
    EXPECT_EQ(built.status, 0) << built.err;
    return dir.file("area.tdb");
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
        {{}, "12.0 m/s [1]", "R1 2 0 100.0 [1] 0.0", "VJN-160: 12.0 m/s, ", true},
        {{"--catalogue", catalogueWithNozzleArea(catalogues)},
         "114.0 (12.0 m/s)",
         "R1 2 0 214.0 0.0",
         "VJN-160: 12.0 m/s (114.0 l/s), ",
         false},
    };
    for (const Case& c : cases) {
        SourceRun run(source, c.options);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        const std::string text = squeezed(pdfText(run.pdf()));
        EXPECT_NE(text.find("Supply VJN-160 " + c.cell), std::string::npos) << text;
        EXPECT_NE(text.find(c.total), std::string::npos) << text;
        EXPECT_EQ(text.find("not in the l/s totals") != std::string::npos, c.note) << text;
        EXPECT_NE(run.result.out.find(c.selectLine), std::string::npos) << run.result.out;
    }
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
        {"exhaust AEX VEV-125 20 5000", "Exhaust VEV-125 20.0 158.4 [1]",
         "[1] The 5000.0 Pa asked for cannot be taken up: at this flow the device takes up 18.4 "
         "to 158.4 Pa",
         "warning: R, exhaust VEV-125 at 20.0 l/s: it cannot take up the 5000.0 Pa asked of it, "
         "only 18.4 to 158.4 Pa; the report gives 158.4 Pa\n"},
        {"exhaust AEX VEV-125 20 1", "Exhaust VEV-125 20.0 18.4 [1]",
         "[1] The 1.0 Pa asked for cannot be taken up", "it cannot take up the 1.0 Pa asked of it"},
        {"supply ASD VKQ-600-250 500", "Supply VKQ-600-250 500.0 [1]",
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
