// Drawing through PrintDC into a PDF drawing area, judged by poppler: shapes
// as vectors (no image), cut at the clip region; texts as searchable text
// where the device placed them; the writer's settings kept.
#include "PPrint/PrintDC.h"
#include "PdfDocument.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using namespace velkora::gdi;
using velkora::test::PdfDocument;

// The box pdftotext -bbox gives a word, in points from the page's top-left.
struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool found = false;
};

WordBox wordBox(const std::string& pdf, const std::string& word) {
    const std::string html =
        velkora::test::runTool("pdftotext -bbox " + velkora::test::quoted(pdf) + " -");
    const std::regex line("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">" +
                          word + "</word>");
    std::smatch m;
    WordBox box;
    if (!std::regex_search(html, m, line)) return box;
    box = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), true};
    return box;
}

// A page with margins 0 and a drawing area of 100 mm x 50 mm at (20 mm,
// 0); the device is 1000 x 500 pixels at 254 dpi, a pixel a tenth of a
// millimetre, or 2000 x 1000 pixels at twice the resolution.
class PrintDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int tabs[] = {200};
        doc->SetTabTable(tabs, 1);
        body = doc->CreatePFont("Helvetica", 10, 0);
        doc->SetFont(body);
        doc->NewPage();
        ASSERT_EQ(doc->StartDrawing(0, 1000, 500), 0);
    }
    OwnedDC context(int scale = 1) {
        return CreatePrintDC(
            doc.writer.get(), 1000, 500,
            DeviceCaps{1000 * scale, 500 * scale, 254 * scale, 254 * scale, 24, DT_RASPRINTER});
    }

    PdfDocument doc;
    int body = 0;
};

TEST_F(PrintDCTest, ShapesAreVectorsCutAtTheClipRegion) {
    {
        auto dc = context();
        const HPEN red = CreatePen(PS_SOLID, 10, RGB(255, 0, 0));
        const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        dc->SelectObject(red);
        dc->SelectObject(blue);
        const HRGN clip = CreateRectRgn(100, 100, 600, 400);
        dc->SelectClipRgn(clip);
        dc->MoveToEx(0, 250);
        dc->LineTo(1000, 250); // cut at x 100 and 600
        dc->Ellipse(300, 120, 400, 220);
        const POINT triangle[] = {{500, 300}, {800, 300}, {500, 480}}; // cut at x 600, y 400
        dc->Polygon(triangle, 3);
        dc->SelectClipRgn(0);
        dc->SelectObject(GetStockObject(NULL_BRUSH));
        dc->Ellipse(700, 50, 900, 250); // an unfilled ring
        DeleteObject(red);
        DeleteObject(blue);
        DeleteObject(clip);
    }
    doc->StopDrawing();
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    EXPECT_EQ(velkora::test::pdfImages(doc.path).find(" image "), std::string::npos);
    const auto page = velkora::test::renderPage(doc.path, 1, 254); // a pixel a tenth of a mm
    ASSERT_EQ(page.channels, 3);
    const auto rgb = [&](int x, int y) {
        return RGB(page.at(200 + x, y, 0), page.at(200 + x, y, 1), page.at(200 + x, y, 2));
    };
    EXPECT_EQ(rgb(150, 250), RGB(255, 0, 0));
    EXPECT_EQ(rgb(50, 250), RGB(255, 255, 255));  // left of the clip
    EXPECT_EQ(rgb(700, 250), RGB(255, 255, 255)); // right of it
    EXPECT_EQ(rgb(350, 170), RGB(0, 0, 255));     // inside the circle
    EXPECT_EQ(rgb(550, 350), RGB(0, 0, 255));     // the triangle's clipped part
    EXPECT_EQ(rgb(650, 320), RGB(255, 255, 255));
    EXPECT_EQ(rgb(520, 450), RGB(255, 255, 255));
    EXPECT_EQ(rgb(800, 150), RGB(255, 255, 255)); // the ring stays open inside
    EXPECT_EQ(rgb(700, 150), RGB(255, 0, 0));
    // The filled circle is the writer's own circle, made of curve segments.
    EXPECT_NE(doc.uncompressed().find(" c\n"), std::string::npos);
}

TEST_F(PrintDCTest, TextsAreSearchableWhereTheDeviceDrewThem) {
    SIZE extent{};
    {
        auto dc = context(2);
        dc->SetMapMode(MM_HIMETRIC); // 0.01 mm, y up; the origin at the device's top-left
        const HFONT font = CreateFontA(-353, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                       "Arial"); // 10 points
        dc->SelectObject(font);
        dc->SetTextAlign(TA_RIGHT | TA_BASELINE);
        dc->TextOutA(5000, -2000, "Right\xB0", 6); // ends at 50 mm, baseline 20 mm down
        dc->GetTextExtentPoint32A("Right\xB0", 6, &extent);
        const HFONT turned =
            CreateFontA(-353, 0, 900, 900, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        dc->SelectObject(turned);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOutA(8000, -4500, "Upwards", 7);
        const HRGN clip = CreateRectRgn(0, 0, 100, 100);
        dc->SelectClipRgn(clip);
        dc->TextOutA(9000, -4500, "Hidden", 6); // wholly outside the clip
        DeleteObject(font);
        DeleteObject(turned);
        DeleteObject(clip);
    }
    doc->StopDrawing();
    doc->PrintText(0, 0, "Body");
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    const std::string text = doc.text();
    EXPECT_NE(text.find("Right\xC2\xB0"), std::string::npos) << text; // UTF-8 degree sign
    EXPECT_NE(text.find("Upwards"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
    const double mm = 72 / 25.4;
    const WordBox right = wordBox(doc.path, "Right\xC2\xB0");
    ASSERT_TRUE(right.found);
    EXPECT_NEAR(right.xMax, (20 + 50) * mm, 0.6);
    EXPECT_NEAR(right.xMax - right.xMin, extent.cx / 100.0 * mm, 0.6);
    EXPECT_LT(right.yMin, 20 * mm);
    EXPECT_GT(right.yMax, 20 * mm);
    const WordBox up = wordBox(doc.path, "Upwards");
    ASSERT_TRUE(up.found);
    EXPECT_GT(up.yMax - up.yMin, up.xMax - up.xMin); // turned: taller than wide
    EXPECT_NEAR(up.yMax, 45 * mm, 0.6);              // reads upwards from 45 mm down
    // The body text after the drawing keeps the writer's font (Helvetica).
    EXPECT_TRUE(std::regex_search(doc.fonts(), std::regex("Helvetica ")));
    EXPECT_TRUE(std::regex_search(doc.fonts(), std::regex("LiberationSans-Bold")));
}

TEST_F(PrintDCTest, AContextNeedsAnOpenDrawingArea) {
    velkora::test::LogCapture log;
    EXPECT_TRUE(context());
    ASSERT_EQ(doc->StopDrawing(), 0);
    EXPECT_FALSE(context());
    EXPECT_TRUE(log.contains("no drawing area open"));
}

} // namespace
