#include "PPrint/PrintPDF.h"
#include "PdfDocument.h"
#include "Platform/CodePage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using velkora::test::PdfDocument;

int headerProducer(PPrint* p) {
    p->PrintText(0, 0, "Page PP_CURRENT_PAGE_NUMBER / PP_TOTAL_PAGES");
    p->NewLine(1);
    return 100;
}

std::string inCodePage(const wchar_t* text, int codePage) {
    return velkora::platform::fromWide(text, codePage);
}

TEST(PrintPdfTest, EmptyDocumentIsAValidFileWithoutPages) {
    PdfDocument doc;
    ASSERT_EQ(doc.print(), 0);
    EXPECT_TRUE(doc.checks());
    const std::string pdf = doc.bytes();
    EXPECT_EQ(pdf.rfind("%PDF-1.3\n%\xC0\xC1\xC2\xC3\n", 0), 0u);
    EXPECT_NE(pdf.find("/Count 0\n/Kids[]"), std::string::npos);
    EXPECT_NE(pdf.find("xref\n0 5\n0000000000 65535 f \n"), std::string::npos);
    EXPECT_NE(pdf.find("/Producer (Velkora PdfWriter)"), std::string::npos);
}

TEST(PrintPdfTest, StandardFontIn1252TrueTypeEmbeddedElsewhere) {
    for (int codePage : {1252, 1250}) {
        PdfDocument doc;
        ASSERT_EQ(doc->SetCodePage(codePage), 0);
        const int font = doc->CreatePFont("Helvetica", 12, 0);
        ASSERT_GT(font, 0);
        doc->SetFont(font);
        doc->NewPage();
        doc->PrintText(0, 0, "Hello (world)\tagain");
        ASSERT_EQ(doc.print(), 0);
        EXPECT_TRUE(doc.checks());
        const std::string fonts = doc.fonts();
        const std::string pdf = doc.uncompressed();
        if (codePage == 1252) {
            EXPECT_TRUE(std::regex_search(fonts, std::regex("Helvetica +Type 1 +WinAnsi")))
                << fonts;
            EXPECT_EQ(pdf.find("/FontDescriptor"), std::string::npos);
        } else {
            EXPECT_TRUE(
                std::regex_search(fonts, std::regex("LiberationSans +TrueType +Custom +yes")))
                << fonts;
            EXPECT_NE(doc.bytes().find("/Differences [32 /space /exclam"), std::string::npos);
            EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
        }
        // Parentheses escaped, the tab dropped.
        EXPECT_NE(pdf.find("(Hello \\(world\\)again)Tj"), std::string::npos);
        EXPECT_NE(doc.text().find("Hello (world)again"), std::string::npos);
    }
}

// A TrueType font is embedded whatever its code page, unless embedding is off.
TEST(PrintPdfTest, TrueTypeFontsAreEmbeddedWhileEmbeddingIsOn) {
    for (bool embed : {true, false}) {
        PdfDocument doc;
        EXPECT_TRUE(doc->SetEmbedFonts(embed));
        doc->SetFont(doc->CreatePFont("Arial", 10, 0));
        doc->NewPage();
        doc->PrintText(0, 0, "Hello");
        ASSERT_EQ(doc.print(), 0);
        EXPECT_TRUE(doc.checks());
        const std::string expected =
            std::string("LiberationSans +TrueType +WinAnsi +") + (embed ? "yes" : "no");
        EXPECT_TRUE(std::regex_search(doc.fonts(), std::regex(expected))) << doc.fonts();
    }
}

TEST(PrintPdfTest, TextsOfSeveralCodePagesReadBackAsUnicode) {
    struct Sample {
        int codePage;
        const wchar_t* text;
    };
    const Sample samples[] = {
        {1250, L"Žluťoučký kůň úpěl ďábelské ódy"},
        {1251, L"Съешь же ещё этих мягких французских булок"},
        {1253, L"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"},
        {1257, L"Įlinkdama fechtuotojo špaga"},
        {1254, L"Pijamalı hasta yağız şoföre çabucak güvendi"},
    };
    PdfDocument doc;
    doc->NewPage();
    for (const auto& sample : samples) {
        ASSERT_EQ(doc->SetCodePage(sample.codePage), 0);
        const int font = doc->CreatePFont("Arial", 11, 0);
        ASSERT_GT(font, 0);
        doc->SetFont(font);
        doc->PrintText(0, 0, "%s", inCodePage(sample.text, sample.codePage).c_str());
        doc->NewLine(1);
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_TRUE(doc.checks());
    const std::string text = doc.text();
    for (const auto& sample : samples) {
        const std::string utf8 = velkora::platform::fromWide(sample.text, 65001);
        EXPECT_NE(text.find(utf8), std::string::npos) << sample.codePage << "\n" << text;
    }
}

// Fonts made from one file share one embedded program holding the glyphs of
// all their texts; readers take it as a subset and still show and read back
// every text. One code page per page.
TEST(PrintPdfTest, EmbeddedProgramsAreSubsetsOfTheGlyphsShown) {
    const std::pair<int, const wchar_t*> samples[] = {
        {1250, L"Žluťoučký kůň"}, {1251, L"Съешь же ещё"}, {1253, L"Ξεσκεπάζω την"}};
    PdfDocument doc;
    for (const auto& [codePage, text] : samples) {
        ASSERT_EQ(doc->SetCodePage(codePage), 0);
        doc->SetFont(doc->CreatePFont("Arial", 24, 0));
        doc->NewPage();
        doc->PrintText(0, 0, "%s", inCodePage(text, codePage).c_str());
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_TRUE(doc.checks());
    const std::string fonts = doc.fonts();
    const std::regex subsetFont("([A-Z]{6})\\+LiberationSans +TrueType +Custom +yes +yes");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(fonts, first, subsetFont)) << fonts;
    EXPECT_EQ(std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), subsetFont),
                            std::sregex_iterator()),
              3)
        << fonts;
    EXPECT_EQ(std::regex_search(fonts, std::regex("LiberationSans .* no +no")), false) << fonts;

    const std::string pdf = doc.uncompressed();
    std::smatch length;
    ASSERT_TRUE(std::regex_search(pdf, length, std::regex("/Length1 (\\d+)")));
    EXPECT_EQ(pdf.find("/Length1", length.position() + 1), std::string::npos); // one program
    EXPECT_LT(std::stol(length[1]), 100000) << "the whole file is about 400 kB";

    for (int page = 1; page <= 3; ++page) {
        const auto& [codePage, text] = samples[page - 1];
        EXPECT_NE(doc.text(page).find(velkora::platform::fromWide(text, 65001)), std::string::npos)
            << codePage;
        const auto image = velkora::test::renderPage(doc.path, page, 72);
        int dark = 0;
        for (int y = 0; y < 40 && y < image.height; ++y)
            for (int x = 0; x < 200 && x < image.width; ++x)
                dark += image.at(x, y) < 100;
        EXPECT_GT(dark, 150) << "glyphs drawn in code page " << codePage;
    }
}

TEST(PrintPdfTest, HeaderShowsPageOfTotal) {
    PdfDocument doc;
    const int font = doc->CreatePFont("Helvetica", 10, 0);
    doc->SetFont(font);
    doc->SetHeader(headerProducer);
    for (int page = 1; page <= 5; ++page) {
        doc->NewPage();
        doc->PrintText(0, 0, "Body of page %d", page);
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_TRUE(doc.checks());
    EXPECT_NE(doc.text(3).find("Page 3 / 5"), std::string::npos) << doc.text(3);
    EXPECT_NE(doc.text(3).find("Body of page 3"), std::string::npos);
}

// Text printed before the first NewPage starts that page instead of being
// lost in a file without pages.
TEST(PrintPdfTest, WhatIsPrintedBeforeTheFirstPageStartsIt) {
    PdfDocument doc;
    doc->SetFont(doc->CreatePFont("Helvetica", 10, 0));
    doc->PrintText(0, 0, "Before any page");
    doc->NewLine(1);
    EXPECT_EQ(doc->GetPageNumber(), 1);
    doc->NewPage();
    doc->PrintText(0, 0, "Second page");
    ASSERT_EQ(doc.print(), 0);
    EXPECT_TRUE(doc.checks());
    EXPECT_NE(doc.bytes().find("/Count 2\n"), std::string::npos);
    EXPECT_NE(doc.text(1).find("Before any page"), std::string::npos) << doc.text(1);
    EXPECT_NE(doc.text(2).find("Second page"), std::string::npos) << doc.text(2);
}

TEST(PrintPdfTest, PageOffsetLeavesTheFirstPageUnnumbered) {
    PdfDocument doc;
    doc->SetFont(doc->CreatePFont("Helvetica", 10, 0));
    EXPECT_EQ(doc->SetPageOffset(0), 0);
    EXPECT_EQ(doc->SetPageOffset(1), 0);
    doc->SetHeader(headerProducer);
    doc->NewPage();
    doc->NewPage();
    ASSERT_EQ(doc.print(), 0);
    EXPECT_NE(doc.text(2).find("Page 1 / 1"), std::string::npos) << doc.text(2);
    EXPECT_EQ(doc.text(1).find("Page 1"), std::string::npos) << doc.text(1);
}

// Positions in the content stream: margins 0, so units map straight to points.
TEST(PrintPdfTest, AlignmentAndShapesLandWhereExpected) {
    PdfDocument doc;
    doc->SetFont(doc->CreatePFont("Courier", 10, 0));
    const int tabs[] = {1000};
    doc->SetTabTable(tabs, 1);
    doc->NewPage();
    const int width = doc->GetTextWidth("abc");
    doc->PrintText(0, PPRINT_TEXT_RIGHT, "abc");
    doc->NewLine(1);
    doc->StartDrawing(0, 1000, 1000);
    doc->SetLineStyle(1);
    doc->DrawCircle(500, 500, 100);
    doc->SetLineStyle(7);
    const PPrintPoint open[] = {{0, 0}, {100, 0}, {100, 100}};
    doc->DrawPolyline(open, 3);
    doc->DrawLine(0, 0, 10, 10);
    doc->StopDrawing();
    ASSERT_EQ(doc.print(), 0);
    const std::string pdf = doc.uncompressed();
    const double pt = 72.0 / 254.0;
    char expected[64];
    snprintf(expected, sizeof expected, "1 0 0 1 %f ", (1000 - width) * pt);
    EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
    // The circle starts at its rightmost point: x = tab + 500 + 100.
    snprintf(expected, sizeof expected, "%f ", (1000 + 600) * pt);
    const auto circle = pdf.find(std::string(expected));
    ASSERT_NE(circle, std::string::npos);
    EXPECT_EQ(pdf.compare(pdf.find('\n', circle) - 1, 2, "m\n"), 0);
    // Style 7 writes no dash, keeping that of style 1; the polyline stays open.
    const auto dash = pdf.find("[5] 0 d\n");
    ASSERT_NE(dash, std::string::npos);
    EXPECT_GT(pdf.find(" d\n", dash + 8), pdf.find("endstream", dash));
    EXPECT_EQ(pdf.find("\ns\n"), std::string::npos);
    EXPECT_NE(pdf.find(" l\nS\n"), std::string::npos);
}

// Rendered by poppler: the open polyline is not closed, fills take the fill
// colour. Margins 0 and 72 dpi: a pixel is a point.
TEST(PrintPdfTest, RenderedShapesShowStrokesAndFills) {
    PdfDocument doc;
    doc->SetFont(doc->CreatePFont("Helvetica", 10, 0));
    doc->NewPage();
    doc->StartDrawing(0, 2000, 2000);
    doc->SetColor(0x0000FF); // red
    doc->SetLineWidth(20);
    const PPrintPoint open[] = {{200, 200}, {1000, 200}, {1000, 1000}};
    doc->DrawPolyline(open, 3);
    doc->SetColor(0);
    doc->SetFillColor(0xFF0000); // blue
    doc->DrawCircle(1500, 1500, 200);
    doc->StopDrawing();
    ASSERT_EQ(doc.print(), 0);
    const auto page = velkora::test::renderPage(doc.path, 1, 72);
    ASSERT_EQ(page.channels, 3);
    const auto px = [](int units) { return static_cast<int>(units * 72 / 254.0); };
    EXPECT_GT(page.at(px(600), px(200), 0), 200); // on the first segment: red
    EXPECT_LT(page.at(px(600), px(200), 2), 60);
    EXPECT_GT(page.at(px(600), px(600), 2), 200); // where closing would run: white
    EXPECT_GT(page.at(px(600), px(600), 1), 200);
    EXPECT_LT(page.at(px(1500), px(1500), 0), 60); // inside the circle: blue
    EXPECT_GT(page.at(px(1500), px(1500), 2), 200);
}

TEST(PrintPdfTest, StreamThatCannotBeWrittenGives5012) {
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_FILE));
    std::unique_ptr<PPrint> writer(PPrint::Get(PPRINTER_PDF, sio.get()));
    velkora::test::LogCapture log;
    EXPECT_EQ(writer->Print(), -5012);
    EXPECT_TRUE(log.contains("PPrint: Can't open file"));
}

} // namespace
