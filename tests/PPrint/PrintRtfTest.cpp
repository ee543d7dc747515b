// The RTF writer, judged by readers we did not write where they can judge:
// unrtf for texts and pictures, wmf2svg for drawings, LibreOffice for the
// pages it lays out; every file also passes our own structure check.
#include "PPrint/PrintRTF.h"
#include "Gdi/GdiObjects.h"
#include "Gdi/MetafileDC.h"
#include "PPrint/RtfText.h"
#include "PdfReaders.h"
#include "Platform/Clock.h"
#include "Platform/CodePage.h"
#include "RtfDocument.h"
#include "support/LogCapture.h"
#include "velkora/ImgConvert.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace velkora::test;

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string utf8(const wchar_t* text) {
    return velkora::platform::fromWide(text, velkora::platform::kCodePageUtf8);
}

int selectFont(RtfDocument& doc, int size = 10, int style = 0) {
    const int font = doc->CreatePFont("Arial", size, style);
    EXPECT_GT(font, 0);
    doc->SetFont(font);
    return font;
}

// A picture of width by height pixels: red on the left, blue on the right.
void writePicture(const std::string& path, int width, int height) {
    using namespace velkora::gdi;
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    HDC dc = converter->createDC(width, height);
    dc->SelectObject(GetStockObject(NULL_PEN));
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    dc->SelectObject(red);
    dc->Rectangle(0, 0, width / 2, height);
    dc->SelectObject(blue);
    dc->Rectangle(width / 2, 0, width, height);
    ASSERT_TRUE(converter->save(path.c_str()));
    DeleteObject(red);
    DeleteObject(blue);
}

// A placeable metafile: a green bar on a 400 by 200 frame.
std::string placeableMetafile() {
    using namespace velkora::gdi;
    MetafileDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(400, 200);
    const HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    dc.SelectObject(green);
    dc.Rectangle(50, 50, 350, 150);
    DeleteObject(green);
    const auto bytes = makePlaceable(dc.close(), RECT{0, 0, 400, 200}, 1440);
    return {bytes.begin(), bytes.end()};
}

// The control words of each picture group, for failure messages.
std::string pictureHeads(const std::string& rtf) {
    std::string heads;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
        heads += rtf.substr(at, rtf.find('\r', at) - at) + "\n";
    return heads;
}

const PPrint_Image& imageNamed(const RtfDocument& doc, const std::string& name) {
    for (const auto& command : doc.base().body())
        if (command->CommandType == POT_IMAGE &&
            static_cast<const PPrint_Image&>(*command).name == name)
            return static_cast<const PPrint_Image&>(*command);
    throw std::runtime_error("no image " + name);
}

TEST(RtfStructureCheckTest, FindsTheFaultsOfBrokenFiles) {
    EXPECT_EQ(rtfStructureErrors("{\\rtf1\\ansi{\\*\\fname A;}{\\pict\\pngblip\\picw-3\r\n0A1b}"
                                 "\\'e9 a\\{b\\}\\\\c\\par}\r\n"),
              "");
    for (const char* broken :
         {"{\\rtf1 a}}", "{\\rtf1 {a}", "{\\rtf1\\ht5 a}", "{\\rtf1 \xE9}", "{\\rtf1 \\'g1}",
          "{\\rtf1{\\pict\\pngblip ABC}}", "{\\rtf1{\\pict\\pngblip}}", "{\\rtf1 \\;}",
          "{\\rtf1 a} b", "{\\rtf1{\\pict\\pngblip AB\\par CD}}", "\\rtf1 a}"})
        EXPECT_NE(rtfStructureErrors(broken), "") << broken;
}

TEST(RtfTextTest, EscapesWhatWouldChangeTheStructure) {
    struct Case {
        const char* text;
        int codePage;
        const char* rtf;
    };
    const Case cases[] = {
        {"a\\b{c}d", 1252, "a\\\\b\\{c\\}d"},
        {"\xE9\t\x7F", 1252, "\\'e9 \\'7f"},
        {"\xC1\xE2", 1253, "\\'c1\\'e2"},
        // The second byte of a double-byte character is escaped with it.
        {"\x83\x5C{", 932, "\\'83\\'5c\\{"},
    };
    for (const Case& c : cases) {
        std::string out;
        velkora::pprint::appendRtfText(out, c.text, c.codePage);
        EXPECT_EQ(out, c.rtf) << c.text;
    }
    std::string fontName;
    velkora::pprint::appendRtfFontName(fontName, "A;B{;", 1252);
    EXPECT_EQ(fontName, "A\\'3bB\\{\\'3b");
    std::string hex;
    const std::vector<uint8_t> bytes(128, 0xAB);
    velkora::pprint::appendRtfHex(hex, bytes.data(), bytes.size());
    std::string expected = "\r\n";
    for (int i = 0; i < 127; ++i)
        expected += "AB";
    EXPECT_EQ(hex, expected + "\r\nAB");
}

TEST(PrintRtfTest, WriterOfTypeTwoAndItsImageKinds) {
    EXPECT_EQ(PPrint::Get(PPRINTER_RTF, nullptr), nullptr);
    RtfDocument doc;
    auto& writer = static_cast<PPrintBase&>(*doc);
    // JPEG, PNG and metafiles stay; BMP, GIF and other files become JPEG.
    const int kinds[][2] = {{1, 1}, {2, 2}, {3, 1}, {4, 4}, {5, 1}, {6, 1}};
    for (const auto& [source, kind] : kinds)
        EXPECT_EQ(writer.GetImageKind(source, 1), kind) << source;
    EXPECT_FALSE(writer.CanBreakPage());
}

TEST(PrintRtfTest, StreamThatCannotBeWrittenGives5012) {
    TempDir dir;
    const std::string path = dir.file("read-only.rtf");
    writeFile(path, "");
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_FILE));
    ASSERT_EQ(sio->Open(path.c_str(), STORAGE_IO_OPEN_READ), 0);
    std::unique_ptr<PPrint> writer(PPrint::Get(PPRINTER_RTF, sio.get()));
    LogCapture log;
    EXPECT_EQ(writer->Print(), -5012);
    EXPECT_TRUE(log.contains("PPrint: Can't open file \"" + path + "\""));
}

TEST(PrintRtfTest, HeadHoldsTablesInformationAndPageSetUp) {
    velkora::platform::setClock([] { return velkora::platform::SystemTime{2024, 5, 6, 7, 8, 9}; });
    RtfDocument doc;
    doc->SetPaper(4, 0);
    doc->SetMargins(100, 200, 150, 250);
    doc->NewPage();
    ASSERT_EQ(doc.print(), 0);
    velkora::platform::setClock({});
    // No font, no font table; black is always in the colour table.
    EXPECT_EQ(doc.rtf.rfind("{\\rtf1\\ansi\\ansicpg1252{\\colortbl;\\red0\\green0\\blue0;}\r\n", 0),
              0u);
    EXPECT_NE(doc.rtf.find("{\\info{\\*\\company Velkora Oy}\r\n"
                           "{\\creatim\\yr2024\\mo5\\dy6\\hr7\\min8}\r\n}\r\n"),
              std::string::npos);
    // A4 landscape; lengths in twips, truncated.
    EXPECT_NE(doc.rtf.find("\\paperw16836\\paperh11904\\margl566\\margr1133\\margt850\\margb1417"
                           "\\headery850\\footery1417\\landscape"),
              std::string::npos);
}

TEST(PrintRtfTest, FontTableGivesEachFontTheCharacterSetOfItsCodePage) {
    RtfDocument doc;
    const int charsets[][2] = {{1250, 238}, {1251, 204}, {1252, 0},  {1253, 161},
                               {1254, 162}, {1256, 178}, {1257, 186}};
    std::vector<int> fonts;
    for (const auto& [codePage, charset] : charsets) {
        ASSERT_EQ(doc->SetCodePage(codePage), 0);
        fonts.push_back(doc->CreatePFont("Arial", 10, 0));
        ASSERT_GT(fonts.back(), 0);
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_NE(doc.rtf.find("\\ansicpg1257{\\fonttbl"), std::string::npos);
    for (size_t i = 0; i < fonts.size(); ++i) {
        const std::string entry = "{\\f" + std::to_string(fonts[i]) + "\\fnil\\fcharset" +
                                  std::to_string(charsets[i][1]) +
                                  "{\\*\\fname Arial;}\r\nArial;}\r\n";
        EXPECT_NE(doc.rtf.find(entry), std::string::npos) << entry;
    }
}

int greenHeader(PPrint* p) {
    p->SetTextColor(0x00FF00);
    p->PrintText(0, 0, "Header");
    p->NewLine(1);
    return 50;
}

TEST(PrintRtfTest, TextColoursGoIntoTheTableInOrderOfFirstUse) {
    RtfDocument doc;
    selectFont(doc);
    doc->NewPage();
    doc->SetHeader(greenHeader);
    for (const auto& [color, text] :
         {std::pair{0x0000FFu, "one"}, {0x0000FFu, "two"}, {0xFF0000u, "three"}, {0u, "four"}}) {
        doc->SetTextColor(color);
        doc->PrintText(0, 0, "%s", text);
        doc->NewLine(1);
    }
    ASSERT_EQ(doc.print(), 0);
    EXPECT_NE(doc.rtf.find("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                           "\\red0\\green0\\blue255;\\red0\\green255\\blue0;}"),
              std::string::npos);
    for (const char* text : {"\\cf2 one", "\\cf2 two", "\\cf3 three", "\\cf1 four", "\\cf4 Header"})
        EXPECT_NE(doc.rtf.find(text), std::string::npos) << text;
}

// Tab stops and line heights stand at the start of their paragraph, where
// readers take them.
TEST(PrintRtfTest, PagesLinesTabsAndFontStyles) {
    RtfDocument doc;
    const int tabs[] = {500, 1000, 1500};
    doc->SetTabTable(tabs, 3);
    const int font = selectFont(doc, 10, PPRINT_FONT_BOLD | PPRINT_FONT_ITALIC);
    for (int page = 1; page <= 3; ++page) {
        doc->NewPage();
        doc->PrintText(0, 0, "left %d", page);
        doc->PrintText(1, PPRINT_TEXT_RIGHT, "right");
        doc->PrintText(2, PPRINT_TEXT_DECIMAL, "12.5");
        doc->NewLine(1);
    }
    ASSERT_EQ(doc.print(), 0);
    const std::string& rtf = doc.rtf;
    const int decimalStop = static_cast<int>((1500 - doc->GetTextWidth("12")) * 5.669);
    const std::string line = "\\sl-" +
                             std::to_string(static_cast<int>(doc->GetLineHeight() * 5.669)) +
                             "\\slmult0\\tx2834\\tqr\\tx5669\\tx" + std::to_string(decimalStop) +
                             "\\tab\\f" + std::to_string(font) + "\\fs20\\b0\\i0\\b\\i\\cf1 left";
    EXPECT_EQ(countOf(rtf, line), 3u) << line;
    // No break before the first page; each later page begins with one.
    EXPECT_EQ(countOf(rtf, "\\par\\page\\pard\\plain"), 2u);
    EXPECT_LT(rtf.find("left 1"), rtf.find("\\page"));
    EXPECT_NE(rtf.find("12.5\\par\\page\\pard\\plain" + line + " 3"), std::string::npos);
    EXPECT_NE(rtf.find("12.5\\par}\r\n"), std::string::npos);
}

int pageHeader(PPrint* p) {
    p->PrintText(0, 0, "Page PP_CURRENT_PAGE_NUMBER of PP_TOTAL_PAGES");
    p->NewLine(1);
    return 50;
}

TEST(PrintRtfTest, PagePlaceholdersAreFieldsOutsideDrawingsAndNumbersInside) {
    RtfDocument doc;
    selectFont(doc);
    doc->SetHeader(pageHeader);
    for (int page = 0; page < 3; ++page)
        doc->NewPage();
    doc->StartDrawing(0, 500, 200);
    doc->DrawText(10, 10, 0, "of PP_TOTAL_PAGES");
    doc->StopDrawing();
    ASSERT_EQ(doc.print(), 0);
    EXPECT_NE(doc.rtf.find("Page \\chpgn  of {\\field{\\*\\fldinst {NUMPAGES}}{\\fldrslt {3}}}"),
              std::string::npos);
    doc.text();
    const auto pictures = doc.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0].bytes.find("of 3"), std::string::npos);
}

TEST(PrintRtfTest, DrawingLeftOpenIsShownAsDrawnSoFar) {
    RtfDocument doc;
    doc->NewPage();
    doc->StartDrawing(0, 500, 200);
    doc->DrawLine(0, 0, 500, 200);
    ASSERT_EQ(doc.print(), 0);
    EXPECT_NE(doc.rtf.find("{\\pict\\wmetafile8\\picw5000\\pich2000"), std::string::npos);
}

TEST(PrintRtfTest, TextsReadBackInTheirCodePages) {
    struct Sample {
        int codePage;
        const wchar_t* text;
    };
    const Sample samples[] = {
        {1250, L"Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {1251, L"Съешь же ещё этих мягких французских булок"},
        {1252, L"Déjà vu: C:\\temp\\{report} façade"},
        {1253, L"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"},
        {1254, L"Pijamalı hasta yağız şoföre çabucak güvendi"},
        {1256, L"نص عربي للتجربة"},
        {1257, L"Įlinkdama fechtuotojo špaga sublykčiojusi"},
    };
    RtfDocument doc;
    doc->NewPage();
    for (const Sample& s : samples) {
        ASSERT_EQ(doc->SetCodePage(s.codePage), 0);
        selectFont(doc);
        doc->PrintText(0, 0, "%s", velkora::platform::fromWide(s.text, s.codePage).c_str());
        doc->NewLine(1);
    }
    ASSERT_EQ(doc.print(), 0);
    const std::string text = doc.text();
    for (const Sample& s : samples)
        EXPECT_NE(text.find(utf8(s.text)), std::string::npos) << s.codePage << "\n" << text;
}

TEST(PrintRtfTest, PicturesAreEmbeddedByteForByte) {
    RtfDocument doc;
    const std::string png = doc.dir.file("split.png"), jpeg = doc.dir.file("split.jpg");
    const std::string wmf = doc.dir.file("bar.wmf");
    writePicture(png, 100, 50);
    writePicture(jpeg, 100, 50);
    writeFile(wmf, placeableMetafile());
    const int tabs[] = {0, 600, 1200};
    doc->SetTabTable(tabs, 3);
    selectFont(doc);
    doc->NewPage();
    ASSERT_EQ(doc->PrintImage(0, png.c_str(), 353, 176, 0), 0);  // natural size
    ASSERT_EQ(doc->PrintImage(1, jpeg.c_str(), 353, 300, 0), 0); // taller
    ASSERT_EQ(doc->PrintImage(2, wmf.c_str(), 400, 200, 0), 0);
    doc->NewLine(1);
    doc->StartDrawing(1, 800, 400);
    doc->SetFillColor(0x0000FF);
    const PPrintPoint triangle[] = {{0, 400}, {400, 0}, {800, 400}};
    doc->DrawPolygon(triangle, 3);
    doc->DrawText(300, 250, 0, "Label {1}");
    doc->DrawImage(20, 20, png.c_str(), 200, 100, 0);
    doc->StopDrawing();
    ASSERT_EQ(doc.print(), 0);

    EXPECT_NE(doc.rtf.find("{\\pict\\pngblip\\picw3527\\pich1763\\picwgoal2000\\pichgoal1000"
                           "\\picscalex100\\picscaley100\r\n"),
              std::string::npos)
        << pictureHeads(doc.rtf);
    // Each side not at its natural size has its own scale.
    EXPECT_NE(doc.rtf.find("\\jpegblip\\picw3527\\pich1763\\picwgoal2000\\pichgoal1000"
                           "\\picscalex100\\picscaley170\r\n"),
              std::string::npos);
    // A metafile's frame is the size it is printed at.
    EXPECT_NE(
        doc.rtf.find("{\\pict\\wmetafile8\\picw4000\\pich2000\\picwgoal2267\\pichgoal1133\r\n"),
        std::string::npos);
    EXPECT_NE(
        doc.rtf.find("{\\pict\\wmetafile8\\picw8000\\pich4000\\picwgoal4535\\pichgoal2267\r\n"),
        std::string::npos);

    doc.text();
    const auto pictures = doc.pictures();
    ASSERT_EQ(pictures.size(), 4u);
    const auto bytes = [](const PPrint_Image& image) {
        return std::string(image.data.begin(), image.data.end());
    };
    EXPECT_EQ(pictures[0].extension, ".png");
    EXPECT_EQ(pictures[0].bytes, bytes(imageNamed(doc, png)));
    EXPECT_EQ(pictures[1].extension, ".jpg");
    EXPECT_EQ(pictures[1].bytes, bytes(imageNamed(doc, jpeg)));
    // The metafile as it came, without its placeable header.
    EXPECT_EQ(pictures[2].extension, ".wmf");
    EXPECT_EQ(pictures[2].bytes, readFile(wmf).substr(22));
    // The drawing, read by libwmf.
    EXPECT_EQ(pictures[3].extension, ".wmf");
    const std::string drawing = doc.dir.file("drawing.wmf");
    writeFile(drawing, pictures[3].bytes);
    const std::string svg = runTool("wmf2svg -o /dev/stdout " + shellQuoted(drawing) + " 2>&1");
    EXPECT_NE(svg.find("Label {1}"), std::string::npos) << svg;
    EXPECT_TRUE(std::regex_search(svg, std::regex("fill:red"))) << svg;
    EXPECT_NE(svg.find("<image"), std::string::npos) << svg;
}

int reportHeader(PPrint* p) {
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->PrintText(0, 0, "Report");
    p->PrintText(1, PPRINT_TEXT_RIGHT, "Page PP_CURRENT_PAGE_NUMBER of PP_TOTAL_PAGES");
    p->NewLine(1);
    return 100;
}

int reportFooter(PPrint* p) {
    p->PrintText(0, 0, "Footer line");
    p->NewLine(1);
    return 60;
}

// How many pixels of a page are near a colour.
int pixelsOf(const Pnm& page, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (std::abs(page.at(x, y, 0) - r) < 60 && std::abs(page.at(x, y, 1) - g) < 60 &&
                std::abs(page.at(x, y, 2) - b) < 60)
                ++n;
    return n;
}

TEST(PrintRtfTest, LibreOfficeLaysOutTheTextsAndPicturesOnTheirPages) {
    if (!libreOfficeInstalled())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the layout check is skipped";
    RtfDocument doc;
    const std::string png = doc.dir.file("split.png"), jpeg = doc.dir.file("split.jpg");
    const std::string wmf = doc.dir.file("bar.wmf");
    writePicture(png, 100, 50);
    writePicture(jpeg, 100, 50);
    writeFile(wmf, placeableMetafile());
    doc->SetMargins(200, 200, 150, 150);
    selectFont(doc, 12);
    doc->SetHeader(reportHeader);
    doc->SetFooter(reportFooter);
    const int tabs[] = {0, 900};
    doc->SetTabTable(tabs, 2);
    doc->NewPage();
    doc->PrintText(0, 0, "Text on the first page");
    doc->PrintText(2, PPRINT_TEXT_RIGHT, "Right column");
    doc->NewLine(1);
    doc->NewPage();
    doc->PrintText(0, 0, "Pictures on the second page");
    doc->NewLine(1);
    doc->PrintImage(0, png.c_str(), 800, 400, 0);
    doc->PrintImage(1, jpeg.c_str(), 800, 400, 0);
    doc->NewLine(1);
    doc->NewPage();
    doc->PrintText(0, 0, "A drawing on the third page");
    doc->NewLine(1);
    doc->StartDrawing(0, 1000, 500);
    doc->SetFillColor(0x0000FF);
    const PPrintPoint triangle[] = {{0, 500}, {500, 0}, {1000, 500}};
    doc->DrawPolygon(triangle, 3);
    doc->DrawText(400, 380, 0, "Drawn label");
    doc->StopDrawing();
    doc->NewLine(1);
    doc->PrintImage(0, wmf.c_str(), 800, 400, 0);
    doc->NewLine(1);
    ASSERT_EQ(doc.print(), 0);

    const std::string pdf = libreOfficePdf(doc.path, doc.dir.path());
    EXPECT_NE(runTool("pdfinfo " + shellQuoted(pdf)).find("Pages:           3\n"),
              std::string::npos);
    const std::string first = pdfText(pdf, 1), second = pdfText(pdf, 2), third = pdfText(pdf, 3);
    EXPECT_TRUE(std::regex_search(first, std::regex("Report +Page 1 of 3"))) << first;
    // The right-aligned text in the right half of the page (595 points wide).
    const std::string rightHalf =
        runTool("pdftotext -f 1 -l 1 -x 300 -y 0 -W 300 -H 842 " + shellQuoted(pdf) + " -");
    EXPECT_NE(rightHalf.find("Right column"), std::string::npos) << rightHalf;
    EXPECT_EQ(rightHalf.find("first"), std::string::npos) << rightHalf;
    EXPECT_NE(first.find("Text on the first page"), std::string::npos) << first;
    EXPECT_NE(first.find("Footer line"), std::string::npos) << first;
    EXPECT_TRUE(std::regex_search(second, std::regex("Report +Page 2 of 3"))) << second;
    EXPECT_NE(second.find("Pictures on the second page"), std::string::npos) << second;
    EXPECT_NE(third.find("A drawing on the third page"), std::string::npos) << third;
    EXPECT_NE(third.find("Drawn label"), std::string::npos) << third;
    // The two pictures on the second page; the drawing (red) and the
    // metafile (green) on the third.
    const std::string images = runTool("pdfimages -list -f 2 -l 2 " + shellQuoted(pdf));
    EXPECT_EQ(countOf(images, "\n"), 4u) << images;
    const Pnm secondPage = renderPage(pdf, 2, 30), thirdPage = renderPage(pdf, 3, 30);
    EXPECT_GT(pixelsOf(secondPage, 255, 0, 0), 500);
    EXPECT_GT(pixelsOf(secondPage, 0, 0, 255), 500);
    EXPECT_GT(pixelsOf(thirdPage, 255, 0, 0), 500);
    EXPECT_GT(pixelsOf(thirdPage, 0, 160, 0), 300);
    EXPECT_EQ(pixelsOf(secondPage, 0, 160, 0), 0);
}

} // namespace
