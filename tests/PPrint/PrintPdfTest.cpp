#include "PPrint/PrintPDF.h"
#include "FontCollection.h"
#include "PPrint/FontSource.h"
#include "PPrint/TrueTypeFace.h"
#include "PdfDocument.h"
#include "Platform/CodePage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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
    // qpdf only: Ghostscript and MuPDF refuse any document without pages.
    bool passed = false;
    const std::string check = velkora::test::qpdfCheck(doc.path, passed);
    EXPECT_TRUE(passed) << check;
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
        EXPECT_EQ(doc.complaints(), "");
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
        EXPECT_EQ(doc.complaints(), "");
        const std::string expected =
            std::string("LiberationSans +TrueType +WinAnsi +") + (embed ? "yes" : "no");
        EXPECT_TRUE(std::regex_search(doc.fonts(), std::regex(expected))) << doc.fonts();
    }
}

// One page per code page the writer accepts: the text read back is exactly
// the text printed, Latin mixed with the code page's own script.
TEST(PrintPdfTest, EveryCodePageReadsBackExactly) {
    struct Sample {
        int codePage;
        const wchar_t* text;
    };
    const Sample samples[] = {
        {1250, L"Žluťoučký kůň úpěl ďábelské ódy"},
        {1251, L"Съешь же ещё этих мягких французских булок"},
        {1252, L"Größe 12,5 € – naïve façade"},
        {1253, L"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"},
        {1254, L"Pijamalı hasta yağız şoföre çabucak güvendi"},
        {1256, L"Œuvre: 25 ‰ … «VKQ»"}, // Latin letters of 1256: Arial has no Arabic
        {1257, L"Įlinkdama fechtuotojo špaga"},
        {932, L"製品選定 VKQ-600: 風量 100 L/s、ｱｲｳ（表示）"},
        {936, L"产品选型 VKQ-600: 风量 100 L/s，压力损失"},
        {949, L"제품 선정 VKQ-600: 풍량 100 L/s, 압력 손실"},
        {950, L"產品選型 VKQ-600: 風量 100 L/s，壓力損失"},
    };
    PdfDocument doc;
    for (const auto& sample : samples) {
        ASSERT_EQ(doc->SetCodePage(sample.codePage), 0);
        const int font = doc->CreatePFont("Arial", 11, 0);
        ASSERT_GT(font, 0) << sample.codePage;
        doc->SetFont(font);
        doc->NewPage();
        doc->PrintText(0, 0, "%s", inCodePage(sample.text, sample.codePage).c_str());
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    for (size_t i = 0; i < std::size(samples); ++i) {
        std::string text = velkora::test::pdfText(doc.path, static_cast<int>(i) + 1, false);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
            text.pop_back();
        EXPECT_EQ(text, velkora::platform::fromWide(samples[i].text, 65001)) << samples[i].codePage;
    }
    // Double-byte texts print through composite fonts, one per face shown.
    const std::string fonts = doc.fonts();
    EXPECT_TRUE(std::regex_search(fonts, std::regex("CID TrueType +Identity-H +yes +yes +yes")))
        << fonts;
    EXPECT_FALSE(std::regex_search(fonts, std::regex(" no +[0-9]+ +0\n"))) << fonts;
}

// A character the report's font lacks is drawn by a face of its language:
// the ideograph "ten" fills the middle of its cell and leaves its corners
// blank, where the box of a missing glyph would have its edges.
TEST(PrintPdfTest, JapaneseGlyphsAreDrawnNotBoxes) {
    PdfDocument doc;
    ASSERT_EQ(doc->SetCodePage(932), 0);
    doc->SetFont(doc->CreatePFont("Arial", 72, 0));
    const int tabs[] = {0, 1000};
    doc->SetTabTable(tabs, 2);
    doc->NewPage();
    doc->PrintText(0, 0, "%s", inCodePage(L"十A", 932).c_str());
    doc->NewLine(1);
    const int lineTop = doc->GetLineHeight();
    doc->SetFont(doc->CreatePFont("Arial", 24, 0));
    doc->PrintText(1, PPRINT_TEXT_RIGHT, "%s", inCodePage(L"製品選定", 932).c_str());
    ASSERT_EQ(doc.print(), 0);
    const auto page = velkora::test::renderPage(doc.path, 1, 72);
    const std::string fonts = doc.fonts();
    ASSERT_TRUE(std::regex_search(fonts, std::regex("Gothic|Fallback"))) << fonts;
    // Margins 0, 72 dpi: the cell of the first character spans 0..72 across;
    // the ideograph's strokes cross near the middle of the em box.
    int middle = 0, corners = 0;
    for (int d = -4; d <= 4; ++d) {
        middle += page.at(36 + d, 40) < 128;  // the horizontal stroke
        middle += page.at(36, 40 + d) < 128;  // the vertical stroke
        corners += page.at(6 + d, 10) < 128;  // top left
        corners += page.at(66 + d, 10) < 128; // top right
        corners += page.at(6 + d, 74) < 128;  // bottom left
        corners += page.at(66 + d, 74) < 128; // bottom right
    }
    EXPECT_GT(middle, 6);
    EXPECT_EQ(corners, 0);
    EXPECT_NE(doc.text().find("十A"), std::string::npos);
    // Measured as drawn: the right-aligned line ends at its tab (283 points).
    int right = 0;
    const int top = static_cast<int>(lineTop * 72 / 254.0);
    for (int y = top; y < top + 40 && y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) < 128) right = std::max(right, x);
    EXPECT_GE(right, 277);
    EXPECT_LE(right, 283);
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
    EXPECT_EQ(doc.complaints(), "");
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
    EXPECT_LT(std::stol(length[1]), 20000) << "the whole file is about 400 kB";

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

// A face that fontconfig finds inside a collection is measured and embedded
// as itself, not as the collection's first face.
TEST(PrintPdfTest, FaceOfACollectionIsTheOneFontconfigNamed) {
    velkora::test::TempDir dir;
    const std::string collection = dir.file("collection.ttc");
    velkora::test::writeFile(collection, velkora::test::fontCollection());
    ASSERT_TRUE(
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(collection.c_str())));
    PdfDocument doc;
    const int font = doc->CreatePFont("Velkora Collection", 40, PPRINT_FONT_BOLD);
    FcConfigAppFontClear(nullptr);
    ASSERT_GT(font, 0);
    doc->SetFont(font);
    doc->NewPage();
    doc->PrintText(0, 0, "iii");

    // Measured with the bold face: i is 278 per mille there, 222 in the regular one.
    const std::string bold = velkora::test::readFile(velkora::test::kCollectionFaces[1]);
    velkora::pprint::TrueTypeFace face;
    std::string error;
    int ftError = 0;
    ASSERT_TRUE(velkora::pprint::readTrueTypeFace({bold.begin(), bold.end()}, 0, {}, true, face,
                                                  error, ftError));
    const double iWidth = face.advanceOf(face.glyphOf(U'i')) * 40 * 254.0 / (72 * face.unitsPerEm);
    EXPECT_EQ(doc->GetTextWidth("iii"), std::lround(3 * iWidth));
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    EXPECT_TRUE(std::regex_search(doc.fonts(), std::regex("\\+VelkoraCollection-Bold ")))
        << doc.fonts();

    // The embedded program draws the bold i.
    std::smatch program;
    const std::string pdf = doc.bytes();
    ASSERT_TRUE(std::regex_search(pdf, program, std::regex("/FontFile2 (\\d+) 0 R")));
    const std::string subset = velkora::test::runTool("qpdf --show-object=" + program[1].str() +
                                                      " --filtered-stream-data " + doc.path);
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face embedded;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(subset.data()),
                                 static_cast<FT_Long>(subset.size()), 0, &embedded),
              0);
    ASSERT_EQ(FT_Load_Char(embedded, 'i', FT_LOAD_NO_SCALE), 0);
    EXPECT_EQ(embedded->glyph->advance.x, face.advanceOf(face.glyphOf(U'i')));
    FT_Done_Face(embedded);
    FT_Done_FreeType(library);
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
    EXPECT_EQ(doc.complaints(), "");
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
    EXPECT_EQ(doc.complaints(), "");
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
    const std::string text = "\n" + velkora::pprint::pdfNumber((1000 - width) * pt) + " ";
    EXPECT_NE(pdf.find(text), std::string::npos) << text;
    // The circle starts at its rightmost point: x = tab + 500 + 100.
    const auto circle = pdf.find("\n" + velkora::pprint::pdfNumber((1000 + 600) * pt) + " ");
    ASSERT_NE(circle, std::string::npos);
    EXPECT_EQ(pdf.compare(pdf.find('\n', circle + 1) - 1, 2, "m\n"), 0);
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
