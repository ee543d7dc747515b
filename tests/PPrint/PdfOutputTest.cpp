#include "PPrint/PdfOutput.h"
#include "PPrint/FontSource.h"
#include "PPrint/PdfContent.h"
#include "PPrint/TrueTypeFace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace velkora::pprint {
namespace {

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

TEST(PdfContentTest, NumbersAreShortAndExact) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {56.692913, "56.693"},
        {0.5, "0.5"},
        {-0.0004, "0"},
        {-0.25, "-0.25"},
        {841.889764, "841.89"},
        {1234567.0, "1234567"},
        {0.001, "0.001"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(pdfNumber(value), text) << value;
    EXPECT_EQ(pdfNumber(0.70710678, 5), "0.70711");
}

// Texts share a text object and move relative to the last line start; font
// and colour are written once; a path closes the text object.
TEST(PdfContentTest, TextStateIsWrittenOnlyWhenItChanges) {
    std::string bytes;
    PdfOutput out([&](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    PdfContent content(out);
    content.begin();
    content.showText(10, 700, 0, 0, 9, {{5, "a(b"}});
    content.showText(60.5, 700, 0, 0, 9, {{5, "c"}});
    content.showText(10, 688.25, 0, 0xFF, 9, {{5, "d"}, {6, "\r\n"}});
    content.setLineWidth(0.5);
    content.graphics("0 0 m\n1 1 l\nS\n");
    content.setLineWidth(0.5);
    content.end();
    out.finish(1, 1);
    EXPECT_EQ(bytes.substr(0, bytes.find("xref")),
              "BT\n0 0 0 rg\n10 700 Td\n/F5 9 Tf\n(a\\(b)Tj\n50.5 0 Td\n(c)Tj\n"
              "1 0 0 rg\n-50.5 -11.75 Td\n(d)Tj\n/F6 9 Tf\n(\\r\\n)Tj\n"
              "0.5 w\nET\n0 0 m\n1 1 l\nS\n");
}

// A bold font drawn from a regular face: filled and stroked in the text
// colour, then back to filling only.
TEST(PdfContentTest, EmboldenedRunsAreStrokedInTheTextColour) {
    std::string bytes;
    PdfOutput out([&](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    PdfContent content(out);
    content.begin();
    content.showText(0, 0, 0, 0xFF0000, 15, {{5, "a", true}, {6, "b", false}});
    content.end();
    out.finish(1, 1);
    EXPECT_EQ(bytes.substr(0, bytes.find("xref")),
              "BT\n0 0 1 rg\n0 0 Td\n/F5 15 Tf\n0 0 1 RG\n0.5 w\n2 Tr\n(a)Tj\n/F6 15 Tf\n"
              "0 Tr\n(b)Tj\nET\n");
}

TEST(TrueTypeFaceTest, MeasuresTheFaceAndRefusesUnreadableFonts) {
    std::array<wchar_t, 256> latin1{};
    for (int i = 0; i < 256; ++i)
        latin1[static_cast<size_t>(i)] = static_cast<wchar_t>(i);
    FontFile file;
    std::string error;
    int ftError = 0;
    ASSERT_TRUE(findTrueTypeFile("Liberation Sans", false, false, file, error)) << error;
    TrueTypeFace face;
    ASSERT_TRUE(readTrueTypeFace(*file.data, 0, latin1, true, face, error, ftError)) << error;
    EXPECT_EQ(face.baseName, "LiberationSans");
    EXPECT_EQ(face.unitsPerEm, 2048);
    EXPECT_EQ(face.widths['A'], 1366); // Helvetica's 667 per mille
    EXPECT_EQ(face.advanceOf(face.glyphOf(U'A')), 1366);
    EXPECT_EQ(face.glyphOf(U'\u65E5'), 0u); // no ideographs

    const std::vector<unsigned char> garbage(1000, 0x5A);
    EXPECT_FALSE(readTrueTypeFace(garbage, 0, latin1, false, face, error, ftError));
    EXPECT_EQ(error, "FT_New_Memory_Face failed");
    EXPECT_NE(ftError, 0);
    EXPECT_FALSE(readTrueTypeFace(*file.data, 1, latin1, false, face, error, ftError))
        << "a single font has no second face";
    // Nimbus Sans holds PostScript (CFF) outlines: no TrueType program.
    const std::string cff =
        test::readFile("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    ASSERT_FALSE(cff.empty());
    EXPECT_FALSE(readTrueTypeFace(std::vector<unsigned char>(cff.begin(), cff.end()), 0, latin1,
                                  false, face, error, ftError));
    EXPECT_EQ(error, "This is not a TrueType font");
}

} // namespace
} // namespace velkora::pprint
