// Reports in code page 1256: Arabic letters drawn by a face that has them,
// in their joined forms, right to left, and read back in reading order.
#include "PdfDocument.h"
#include "Platform/CodePage.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace {

using velkora::test::PdfDocument;

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text pdftotext reads from page 1, without the directional marks it
// wraps right-to-left lines in and without the line and page ends.
std::string readingOrderText(const std::string& pdf) {
    std::string text = velkora::test::pdfText(pdf, 1, false);
    for (const char* mark : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E"})
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, std::string(mark).size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// The glyph numbers that MuPDF draws in the spans of the font named `face`,
// from left to right.
std::vector<unsigned> glyphsDrawnIn(const std::string& pdf, const std::string& face) {
    const std::string trace =
        velkora::test::runTool("mutool trace " + velkora::test::quoted(pdf) + " 1 2>/dev/null");
    const std::regex span("<span font=\"[A-Z]{6}\\+([^\"]+)\""),
        glyph("<g unicode=\"[^\"]*\" glyph=\"(\\d+)\" x=\"([-0-9.]+)\"");
    std::vector<std::pair<double, unsigned>> drawn;
    bool inFace = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, span))
            inFace = match[1] == face;
        else if (inFace && std::regex_search(line, match, glyph))
            drawn.emplace_back(std::stod(match[2]), std::stoul(match[1]));
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<unsigned> numbers;
    for (const auto& [x, number] : drawn)
        numbers.push_back(number);
    return numbers;
}

using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>;
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

// A glyph's outline in font units: its points, flags and contour ends.
std::string outlineOf(FT_Face face, unsigned glyph) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return "unreadable";
    const FT_Outline& outline = face->glyph->outline;
    std::string text;
    for (int i = 0; i < outline.n_points; ++i)
        text += std::to_string(outline.points[i].x) + "," + std::to_string(outline.points[i].y) +
                (outline.tags[i] & 1 ? " " : "~ ");
    for (int i = 0; i < outline.n_contours; ++i)
        text += "|" + std::to_string(outline.contours[i]);
    return text;
}

// Every character of 1256 comes back as printed, in reading order; the
// letters are drawn by DejaVu Sans, embedded with its glyphs.
TEST(PrintArabicTest, ArabicSentenceReadsBackInReadingOrder) {
    const wchar_t* const sentence = L"لا بأس السلام عليكم ورحمة الله وبركاته؛ مكيف الهواء جاهز";
    PdfDocument doc;
    ASSERT_EQ(doc->SetCodePage(1256), 0);
    doc->SetFont(doc->CreatePFont("Arial", 14, 0));
    doc->NewPage();
    doc->PrintText(0, 0, "%s", velkora::platform::fromWide(sentence, 1256).c_str());
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");
    EXPECT_EQ(readingOrderText(doc.path), velkora::platform::fromWide(sentence, 65001));
    const std::string fonts = doc.fonts();
    EXPECT_TRUE(std::regex_search(fonts, std::regex("\\+DejaVuSans +CID TrueType +Identity-H +"
                                                    "yes +yes +yes")))
        << fonts;
}

// Two words set right-aligned at a tab: from left to right MuPDF draws the
// second word's glyphs, then the first's, each letter in the form that
// Unicode's presentation forms give it in its place (initial, medial,
// final, the lam-alef ligature); and the line ends at its tab, measured as
// shaped.
TEST(PrintArabicTest, LettersTakeTheirJoinedFormsRightToLeft) {
    PdfDocument doc;
    ASSERT_EQ(doc->SetCodePage(1256), 0);
    doc->SetFont(doc->CreatePFont("Arial", 40, 0));
    const int tabs[] = {0, 1500};
    doc->SetTabTable(tabs, 2);
    doc->NewPage();
    doc->PrintText(1, PPRINT_TEXT_RIGHT, "%s",
                   velkora::platform::fromWide(L"بيت سلام", 1256).c_str());
    ASSERT_EQ(doc.print(), 0);
    EXPECT_EQ(doc.complaints(), "");

    // From left to right: each glyph drawn, as a presentation form, and the
    // letter it stands for; an isolated letter and the blank are their own.
    const std::pair<char32_t, char32_t> visual[] = {
        {U'\u0645', U'\u0645'}, // meem, isolated
        {U'\uFEFC', U'\u0644'}, // lam-alef, final
        {U'\uFEB3', U'\u0633'}, // seen, initial
        {U' ', U' '},           // the blank between the words
        {U'\uFE96', U'\u062A'}, // teh, final
        {U'\uFEF4', U'\u064A'}, // yeh, medial
        {U'\uFE91', U'\u0628'}, // beh, initial
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const FreeTypeLibrary libraryHolder(library, &FT_Done_FreeType);
    FT_Face dejaVu = nullptr;
    ASSERT_EQ(FT_New_Face(library, kDejaVuSans, 0, &dejaVu), 0);
    const FreeTypeFace dejaVuHolder(dejaVu, &FT_Done_Face);
    std::smatch program;
    const std::string pdf = doc.bytes();
    ASSERT_TRUE(std::regex_search(
        pdf, program, std::regex("/FontName/[A-Z]{6}\\+DejaVuSans\n[^>]*/FontFile2 (\\d+) 0 R")));
    const std::string subset = velkora::test::runTool("qpdf --show-object=" + program[1].str() +
                                                      " --filtered-stream-data " + doc.path);
    FT_Face embedded = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(subset.data()),
                                 static_cast<FT_Long>(subset.size()), 0, &embedded),
              0);
    const FreeTypeFace embeddedHolder(embedded, &FT_Done_Face);

    const std::vector<unsigned> drawn = glyphsDrawnIn(doc.path, "DejaVuSans");
    ASSERT_EQ(drawn.size(), std::size(visual));
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto [form, letter] = visual[i];
        const std::string expected = outlineOf(dejaVu, FT_Get_Char_Index(dejaVu, form));
        EXPECT_EQ(outlineOf(embedded, drawn[i]), expected) << "glyph " << i;
        if (form != letter) {
            EXPECT_NE(outlineOf(dejaVu, FT_Get_Char_Index(dejaVu, letter)), expected) << i;
        }
    }

    // 72 dpi, no margins: the tab is at 150 mm, 425 points.
    const auto page = velkora::test::renderPage(doc.path, 1, 72);
    int left = page.width, right = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) < 128) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GE(right, 418);
    EXPECT_LE(right, 425);
    EXPECT_GT(left, 250);
}

} // namespace
