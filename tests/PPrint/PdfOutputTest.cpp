#include "PPrint/PdfOutput.h"
#include "PPrint/FontSource.h"
#include "PPrint/PdfFonts.h"
#include "PdfReaders.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace velkora::pprint {
namespace {

// Latin-1 stands in for the code page's characters where the test needs them.
std::array<wchar_t, 256> latin1() {
    std::array<wchar_t, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[static_cast<size_t>(i)] = static_cast<wchar_t>(i);
    return map;
}

struct PageOfText {
    std::string file;
    PdfOutput out{[this](const char* data, size_t size) {
        file.append(data, size);
        return true;
    }};

    // One page that shows `text` with the font object `font`.
    void writePage(int font, const std::string& text) {
        const int page = out.newObject();
        const int content = out.newObject();
        out.beginObject(content);
        out.beginStream();
        out.format("BT\n/F%i 12 Tf\n72 720 Td\n(%s)Tj\nET\n", font, text.c_str());
        out.endStream();
        out.endObject();
        out.beginObject(page);
        out.format("<</Type/Page\n/Parent 1 0 R\n/Resources 3 0 R\n/MediaBox[0 0 595 842]\n"
                   "/Contents[%i 0 R]\n>>\n",
                   content);
        out.endObject();
        pageNumber = page;
    }
    void finish(int font) {
        out.beginObject(1);
        out.format("<</Type/Pages\n/Count 1\n/Kids[%i 0 R]>>\n", pageNumber);
        out.endObject();
        out.beginObject(2);
        out.write("<</Type/Catalog\n/Pages 1 0 R\n>>\n");
        out.endObject();
        out.beginObject(3);
        out.format("<</ProcSet[/PDF/Text]\n/Font<</F%i %i 0 R\n>>\n>>\n", font, font);
        out.endObject();
        out.beginObject(4);
        out.write("<</Producer (Velkora PdfWriter)\n>>\n");
        out.endObject();
        out.finish(2, 4);
    }
    std::string save() {
        const std::string path = dir.file("out.pdf");
        test::writeFile(path, file);
        return path;
    }
    // The whole file of one page showing `text`, saved and passed by qpdf.
    std::string checkedFileOf(int font, const std::string& text) {
        writePage(font, text);
        finish(font);
        const std::string path = save();
        bool passed = false;
        const std::string check = test::qpdfCheck(path, passed);
        EXPECT_TRUE(passed) << check;
        return path;
    }
    test::TempDir dir;
    int pageNumber = 0;
    PageOfText() {
        for (int i = 0; i < 4; ++i)
            out.newObject();
        out.write("%PDF-1.3\n%\xC0\xC1\xC2\xC3\n");
    }
};

TEST(PdfOutputTest, StandardFontPageReadsBack) {
    PageOfText doc;
    const int font = writePdfFont(doc.out, {"Helvetica", 1252, nullptr, nullptr}).font;
    const auto path = doc.checkedFileOf(font, "Hello \\(PDF\\)");
    const auto fonts = test::pdfFonts(path);
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Type 1"), std::string::npos) << fonts;
    EXPECT_NE(test::pdfText(path).find("Hello (PDF)"), std::string::npos);
}

TEST(PdfOutputTest, EmbeddedTrueTypeWithDifferencesReadsBack) {
    FontFile file;
    std::string error;
    ASSERT_TRUE(findTrueTypeFile("Liberation Sans", false, false, file, error)) << error;
    TrueTypeFace face;
    int ftError = 0;
    ASSERT_TRUE(readTrueTypeFace(file.data, latin1(), face, error, ftError)) << error;
    EXPECT_EQ(face.baseName, "LiberationSans");
    EXPECT_EQ(face.unitsPerEm, 2048);
    EXPECT_EQ(face.widths['A'], 1366); // Helvetica's 667 per mille

    PageOfText doc;
    const int font = writePdfFont(doc.out, {"Arial", 1250, &face, &file.data}).font;
    // 1250: 0x8A is S caron, 0x9A s caron.
    const auto path = doc.checkedFileOf(font, "Mo\x9A\x8A"
                                              "a");
    const auto fonts = test::pdfFonts(path);
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("TrueType"), std::string::npos) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex("TrueType +Custom +yes"))) << fonts;
    EXPECT_NE(test::pdfText(path).find("Mo\u0161\u0160a"), std::string::npos);
}

TEST(PdfOutputTest, StreamsDeflateOnlyWhenSmaller) {
    std::string file;
    PdfOutput out([&](const char* data, size_t size) {
        file.append(data, size);
        return true;
    });
    std::mt19937 random(7);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string repeated(4000, 'a');
    out.writeStream({}, noise.data(), noise.size(), true);
    out.writeStream({}, repeated.data(), repeated.size(), true);
    out.finish(1, 1);
    // Random bytes stay as they are and carry no filter; the repeated ones shrink.
    EXPECT_EQ(file.find("<</Length 4000\n>>\nstream\n"), 0u);
    const auto second = file.find("<<", 4000);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(file.find("/Filter /FlateDecode", second), std::string::npos);
    EXPECT_LT(file.size() - second, 200u);
}

TEST(PdfOutputTest, FailedSinkIsRememberedAndOffsetsPadded) {
    int calls = 0;
    PdfOutput out([&](const char*, size_t) {
        ++calls;
        return false;
    });
    const int n = out.newObject();
    out.beginObject(n);
    out.endObject();
    out.finish(n, n);
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(calls, 1);

    std::string file;
    PdfOutput ok([&](const char* data, size_t size) {
        file.append(data, size);
        return true;
    });
    ok.write("%PDF-1.3\n");
    ok.beginObject(ok.newObject());
    ok.endObject();
    ok.finish(1, 1);
    EXPECT_NE(file.find("xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n"),
              std::string::npos);
}

} // namespace
} // namespace velkora::pprint

namespace velkora::pprint {
namespace {

TEST(TrueTypeFaceTest, UnreadableFontsAreRefusedWithTheirReason) {
    std::array<wchar_t, 256> map{};
    TrueTypeFace face;
    std::string error;
    int ftError = 0;
    const std::vector<unsigned char> garbage(1000, 0x5A);
    EXPECT_FALSE(readTrueTypeFace(garbage, map, face, error, ftError));
    EXPECT_EQ(error, "FT_New_Memory_Face failed");
    EXPECT_NE(ftError, 0);
    // Nimbus Sans holds PostScript (CFF) outlines: no TrueType program.
    const std::string cff =
        test::readFile("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    ASSERT_FALSE(cff.empty());
    EXPECT_FALSE(readTrueTypeFace(std::vector<unsigned char>(cff.begin(), cff.end()), map, face,
                                  error, ftError));
    EXPECT_EQ(error, "This is not a TrueType font");
}

TEST(TrueTypeFaceTest, FontWithoutFaceFallsBackToAStandardFont) {
    PageOfText doc;
    const int font = writePdfFont(doc.out, {"Arial", 1251, nullptr, nullptr}).font;
    const auto path = doc.checkedFileOf(font, "Hello");
    const auto fonts = test::pdfFonts(path);
    EXPECT_TRUE(std::regex_search(fonts, std::regex("Helvetica +Type 1"))) << fonts;
}

} // namespace
} // namespace velkora::pprint
