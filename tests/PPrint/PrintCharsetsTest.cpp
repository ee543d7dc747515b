#include "PPrint/PrintCharsets.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velkora::pprint {
namespace {

TEST(PrintCharsetsTest, AcceptsTheCodePagesItHasFontsFor) {
    for (int cp : {1250, 1251, 1252, 1253, 1254, 1256, 1257, 932, 936, 949, 950}) {
        EXPECT_EQ(checkCodePage(cp), 0) << cp;
        EXPECT_EQ(isDoubleByteCodePage(cp), cp < 1000) << cp;
    }
    for (int cp : {1255, 874, 0, 65001}) {
        test::LogCapture log;
        EXPECT_EQ(checkCodePage(cp), kErrWrongCodePage) << cp;
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_EQ(log.reports[0].kind, "Error");
        EXPECT_EQ(log.reports[0].message, "PPrint: Wrong code page " + std::to_string(cp));
    }
}

TEST(PrintCharsetsTest, CharsetsMapBothWays) {
    const std::pair<int, int> pairs[] = {{1250, 238}, {1251, 204}, {1253, 161}, {1254, 162},
                                         {1256, 178}, {1257, 186}, {932, 128},  {936, 134},
                                         {949, 129},  {950, 136}};
    for (auto [cp, charset] : pairs) {
        EXPECT_EQ(charsetOfCodePage(cp), charset);
        EXPECT_EQ(codePageOfCharset(charset), cp);
    }
    EXPECT_EQ(charsetOfCodePage(1252), 0);
    EXPECT_EQ(charsetOfCodePage(437), 0);
    EXPECT_EQ(codePageOfCharset(0), 1252);
    EXPECT_EQ(codePageOfCharset(77), 1252);
}

TEST(PrintCharsetsTest, GlyphNamesFollowTheGlyphList) {
    struct Case {
        int codePage;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {1252, 0, ".notdef"},
        {1252, 1, "controlSTX"},
        {1252, 31, "controlUS"},
        {1252, 127, "controlDEL"},
        {1252, 32, "space"},
        {1252, 126, "asciitilde"},
        {1252, 128, "Euro"},
        {1252, 130, "quotesinglbase"},
        {1252, 131, "florin"},
        {1252, 138, "Scaron"},
        {1252, 160, "nonbreakingspace"},
        {1252, 173, "softhyphen"},
        {1252, 181, "mu"},
        {1252, 223, "germandbls"},
        {1250, 138, "Scaron"},
        {1250, 129, "arrowvertex"},
        {1251, 128, "afii10051"},
        {1251, 129, "afii10052"},
        {1251, 192, "afii10017"},
        {1256, 129, "afii57506"},
        {1256, 192, "hehaltonearabic"},
        {1253, 193, "Alpha"},
        {1253, 194, "Beta"},
        // Code pages without a table of their own use 1252's.
        {932, 128, "Euro"},
        {1255, 223, "germandbls"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(glyphNames(c.codePage)[c.code], c.name) << c.codePage << " " << c.code;
}

TEST(PrintCharsetsTest, UndefinedBytesAreArrowvertex) {
    const std::pair<int, std::set<int>> undefined[] = {
        {1250, {129, 131, 136, 144, 152}},
        {1251, {152}},
        {1252, {129, 141, 143, 144, 157}},
        {1253,
         {129, 136, 138, 140, 141, 142, 143, 144, 152, 154, 156, 157, 158, 159, 170, 210, 255}},
        {1254, {129, 141, 142, 143, 144, 157, 158}},
        {1256, {}},
        {1257, {129, 131, 136, 138, 140, 144, 152, 154, 156, 159, 161, 165}},
    };
    for (const auto& [cp, bytes] : undefined)
        for (int code = 128; code < 256; ++code)
            EXPECT_EQ(std::string(glyphNames(cp)[code]) == "arrowvertex", bytes.count(code) == 1)
                << cp << " " << code;
}

} // namespace
} // namespace velkora::pprint
