#include "PdfReaders.h"
#include "support/RtfReaders.h"
#include "support/RunCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

namespace {

using namespace velkora::test;

TEST(PrintSampleCommandTest, WritesAReportThatReadersAccept) {
    TempDir dir;
    const std::string pdf = dir.file("sample.pdf");
    const auto run = runCli({"print-sample", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + pdf + ": 3 pages\n");
    bool passed = false;
    const std::string check = qpdfCheck(pdf, passed);
    EXPECT_TRUE(passed) << check;
    EXPECT_EQ(readerComplaints(pdf), "");

    const std::string fonts = pdfFonts(pdf);
    EXPECT_TRUE(std::regex_search(fonts, std::regex("Helvetica +Type 1 +WinAnsi +no"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex("LiberationSans +TrueType +Custom +yes")))
        << fonts;

    const std::string text = pdfText(pdf);
    for (const char* expected :
         {"Page 1 of 3", "Page 3 of 3", "3/3", "VK-110 Swirl diffuser 225",
          "Příliš žluťoučký kůň úpěl ďábelské ódy", "Съешь же ещё этих мягких французских булок",
          "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία", "Pijamalı hasta yağız şoföre çabucak güvendi",
          "製品選定: 風量 100 L/s、圧力損失 24.5 Pa", "产品选型：风量 100 L/s，压力损失 24.5 Pa",
          "제품 선정: 풍량 100 L/s, 압력 손실 24.5 Pa", "產品選型：風量 100 L/s，壓力損失 24.5 Pa",
          "Fan 1", "Supply air"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    const std::string images = pdfImages(pdf);
    EXPECT_TRUE(std::regex_search(images, std::regex("image +240 +150 +rgb +3 +8 +jpeg")))
        << images;
    EXPECT_TRUE(std::regex_search(images, std::regex("image +240 +150 +gray +1 +8 +jpeg")))
        << images;
    // The metafile, played over a surface of 540 by 340 pixels.
    EXPECT_TRUE(std::regex_search(images, std::regex("image +540 +340 +rgb +3 +8 +image")))
        << images;
}

// The command writes the output it names and nothing else, in the working
// folder above all: a user's file there is never touched, whatever the
// output is and even when it cannot be written.
TEST(PrintSampleCommandTest, WritesNothingButItsOutput) {
    TempDir dir;
    const std::string mine = dir.file("print-sample.pdf");
    writeFile(mine, "mine");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"print-sample", "-"},
                                                 {"print-sample", "report.rtf"},
                                                 {"print-sample", "print-sample.pdf/report.pdf"}}) {
        runCli(args, dir.path());
        EXPECT_EQ(readFile(mine), "mine") << args[1];
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"print-sample.pdf", "report.rtf"}));
}

// The extension chooses the writer, in any case.
TEST(PrintSampleCommandTest, WritesTheSameReportAsRtf) {
    TempDir dir;
    const std::string rtf = dir.file("sample.RTF");
    const auto run = runCli({"print-sample", rtf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + rtf + "\n");
    const std::string file = readFile(rtf);
    EXPECT_EQ(rtfStructureErrors(file), "");
    EXPECT_NE(file.find("Printed by libvelkora's RTF writer"), std::string::npos);

    const std::string text = unrtfText(rtf, dir.path());
    for (const char* expected :
         {"VK-110 Swirl diffuser 225", "Příliš žluťoučký kůň úpěl ďábelské ódy",
          "Съешь же ещё этих мягких французских булок", "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
          "Pijamalı hasta yağız şoföre çabucak güvendi",
          "Įlinkdama fechtuotojo špaga sublykčiojusi"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The image in colour and in grey; the rule under the table's heading,
    // the metafile and the drawing as metafiles (unrtf leaves the header and
    // the footer out).
    std::map<std::string, int> kinds;
    for (const auto& picture : unrtfPictures(dir.path()))
        ++kinds[picture.extension];
    EXPECT_EQ(kinds[".jpg"], 2);
    EXPECT_EQ(kinds[".wmf"], 3);
}

TEST(PrintSampleCommandTest, BadInputFailsWithOneLine) {
    EXPECT_EQ(runCli({"print-sample"}).status, 2);
    TempDir dir;
    writeFile(dir.file("plain"), "a file, not a folder");
    const auto run = runCli({"print-sample", dir.file("plain/sample.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("velkora: cannot make the folder " + dir.file("plain") + ": ", 0), 0u)
        << run.err;
    EXPECT_EQ(runCli({"print-sample", "--help"}).status, 0);
}

// "-" writes the report to standard output and the message to standard
// error; a missing folder is made.
TEST(PrintSampleCommandTest, WritesToStandardOutputOrANewFolder) {
    const auto run = runCli({"print-sample", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("%PDF-1.3", 0), 0u);
    EXPECT_NE(run.out.find("%%EOF"), std::string::npos);
    EXPECT_EQ(run.err.rfind("wrote the report to standard output: 3 pages\n", 0), 0u) << run.err;
    TempDir dir;
    const std::string pdf = dir.file("reports/2024/sample.pdf");
    ASSERT_EQ(runCli({"print-sample", pdf}).status, 0);
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
}

} // namespace
