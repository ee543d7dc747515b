#include "Platform/CodePage.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace velkora::platform;

// Known texts with the bytes Windows gives for them.
struct KnownText {
    int codePage;
    const wchar_t* wide;
    const char* bytes;
};

const KnownText kKnownTexts[] = {
    {1250, L"\x0141\x00F3\x0064\x017A \x0161\x0159 \x20AC", "\xA3\xF3\x64\x9F \x9A\xF8 \x80"},
    {1251, L"\x041F\x0440\x0438\x0432\x0435\x0442 \x0401\x0451\x2116",
     "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8\xB9"},
    {1253, L"\x03A9\x03BC\x03AD\x03B3\x03B1 \x0386", "\xD9\xEC\xDD\xE3\xE1 \xA2"},
    {1252, L"\x00E9\x20AC\x0081\x008D", "\xE9\x80\x81\x8D"},
    {874, L"\x0E01\x0E3F\xF8C1", "\xA1\xDF\xDB"},
    // Japanese: kanji, hiragana, half-width katakana, NEC circled digit, and
    // the wave dash that code page 932 reads as the full-width tilde.
    {932, L"\x65E5\x672C\x3042\xFF71\x2460\xFF5E\\~",
     "\x93\xFA\x96\x7B\x82\xA0\xB1\x87\x40\x81\x60\\~"},
    {936, L"\x4E2D\x6587\x20AC", "\xD6\xD0\xCE\xC4\x80"},
    {949, L"\xD55C\xAE00", "\xC7\xD1\xB1\xDB"},
    {950, L"\x4E2D\x6587", "\xA4\xA4\xA4\xE5"},
    {65001, L"\x00E9\x65E5\x0001F600", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
};

TEST(CodePage, KnownTextsConvertBothWays) {
    for (const auto& known : kKnownTexts) {
        SCOPED_TRACE(known.codePage);
        EXPECT_EQ(toWide(known.bytes, known.codePage), known.wide);
        EXPECT_EQ(fromWide(known.wide, known.codePage), known.bytes);
    }
}

// The host's UTF-8 goes to a code page and comes back unchanged.
TEST(CodePage, Utf8ConvertsToEveryCodePageAndBack) {
    for (const auto& known : kKnownTexts) {
        SCOPED_TRACE(known.codePage);
        const std::string utf8 = fromWide(known.wide, kCodePageUtf8);
        EXPECT_EQ(convertCodePage(utf8, kCodePageUtf8, known.codePage), known.bytes);
        EXPECT_EQ(convertCodePage(known.bytes, known.codePage, kCodePageUtf8), utf8);
    }
    EXPECT_EQ(convertCodePage("caf\xE9", 1252, 1251), "caf?");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    struct Case {
        int codePage;
        const wchar_t* wide;
        const char* bytes;
    };
    const Case cases[] = {
        {1252, L"A\x0100Z", "A?Z"}, // no best-fit 'A' for A-macron
        {1250, L"\x65E5", "?"},     {1251, L"\x00E9", "?"},
        {1253, L"x\x0416y", "x?y"}, {932, L"\xD55C\x65E5", "?\x93\xFA"},
        {932, L"\x0001F600", "?"},  {65001, L"a\xD800z", "a?z"}, // a lone surrogate is no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(fromWide(c.wide, c.codePage), c.bytes);
    }
}

TEST(CodePage, SingleByteTablesRoundTripEveryAssignedByte) {
    for (const int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(codePage);
        for (int byte = 1; byte < 256; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            const std::wstring wide = toWide(text, codePage);
            ASSERT_EQ(wide.size(), 1u);
            if (wide[0] == 0xFFFD) continue;
            EXPECT_EQ(fromWide(wide, codePage), text) << "byte " << byte;
        }
    }
}

TEST(CodePage, UndefinedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(toWide("a\xD2z", 1253), L"a\xFFFDz");
    EXPECT_EQ(toWide("\x93", 932), L"\xFFFD"); // lead byte cut off
    EXPECT_EQ(toWide("\xA0"
                     "a",
                     932),
              L"\xFFFD"
              L"a");                                         // no lead byte in 932
    EXPECT_EQ(toWide("\xC3(\xFF", 65001), L"\xFFFD(\xFFFD"); // broken UTF-8
}

// Every upper-half byte of every single-byte code page against Python's
// codecs, a table we did not write. Where Python leaves a byte undefined, the
// library gives U+FFFD, or what Windows gives such bytes: the C1 control code
// of the same value, or a private-use character in code page 874.
TEST(CodePage, SingleByteTablesAgreeWithAnIndependentTable) {
    const std::string table = velkora::test::runTool(
        "/usr/bin/python3 -c '"
        "for cp in (874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258):\n"
        "  for b in range(128, 256):\n"
        "    try: c = ord(bytes([b]).decode(\"cp%d\" % cp))\n"
        "    except UnicodeDecodeError: c = -1\n"
        "    print(cp, b, c)'");
    std::istringstream lines(table);
    int codePage, byte, expected, count = 0;
    while (lines >> codePage >> byte >> expected) {
        ++count;
        const std::wstring wide = toWide(std::string(1, static_cast<char>(byte)), codePage);
        ASSERT_EQ(wide.size(), 1u);
        const long got = wide[0];
        if (expected >= 0) {
            EXPECT_EQ(got, expected) << "code page " << codePage << " byte " << byte;
        } else {
            const bool windowsUndefined = got == 0xFFFD || (got == byte && byte <= 0x9F) ||
                                          (codePage == 874 && got >= 0xF8C1 && got <= 0xF8C8);
            EXPECT_TRUE(windowsUndefined)
                << "code page " << codePage << " byte " << byte << " gives U+" << std::hex << got;
        }
    }
    EXPECT_EQ(count, 10 * 128);
}

TEST(CodePage, UnsupportedCodePagesGiveNothing) {
    for (const int codePage : {0, 437, 1200, 65000}) {
        EXPECT_FALSE(isSupportedCodePage(codePage));
        EXPECT_EQ(toWide("abc", codePage), L"");
        EXPECT_EQ(fromWide(L"abc", codePage), "");
        EXPECT_EQ(convertCodePage("abc", codePage, kCodePageUtf8), "");
        EXPECT_EQ(convertCodePage("abc", kCodePageUtf8, codePage), "");
    }
    for (const int codePage : {874, 1250, 1258, 932, 936, 949, 950, 65001})
        EXPECT_TRUE(isSupportedCodePage(codePage));
}

TEST(CodePage, LeadBytesOfDoubleByteCodePages) {
    EXPECT_TRUE(isLeadByte(932, 0x81));
    EXPECT_TRUE(isLeadByte(932, 0xFC));
    EXPECT_FALSE(isLeadByte(932, 0xA0)); // between the two lead ranges
    EXPECT_FALSE(isLeadByte(932, 0xB1)); // half-width katakana
    EXPECT_TRUE(isLeadByte(936, 0xFE));
    EXPECT_FALSE(isLeadByte(949, 0x80));
    EXPECT_TRUE(isLeadByte(950, 0xA4));
    EXPECT_FALSE(isLeadByte(1252, 0x81));
    EXPECT_FALSE(isLeadByte(65001, 0xC3));
}

TEST(CodePage, FitLengthNeverSplitsACharacter) {
    const std::string japanese = "a\x93\xFA\x96\x7B"; // "a" and two kanji
    EXPECT_EQ(fitLength(japanese, 932, 10), 5u);
    EXPECT_EQ(fitLength(japanese, 932, 4), 3u);
    EXPECT_EQ(fitLength(japanese, 932, 2), 1u);
    EXPECT_EQ(fitLength(japanese, 1252, 2), 2u);
    const std::string utf8 = "\xC3\xA9\xE6\x97\xA5"; // e-acute and a kanji
    EXPECT_EQ(fitLength(utf8, 65001, 4), 2u);
    EXPECT_EQ(fitLength(utf8, 65001, 1), 0u);
}

TEST(CodePage, Utf16LittleEndian) {
    const std::wstring wide = L"A\x00E9\x0001F600";
    const std::string bytes("A\0\xE9\0\x3D\xD8\x00\xDE", 8);
    EXPECT_EQ(toUtf16le(wide), bytes);
    EXPECT_EQ(fromUtf16le(bytes), wide);
    EXPECT_EQ(fromUtf16(u"\xDC00x\xD800"), L"\xFFFDx\xFFFD"); // unpaired surrogates
    EXPECT_EQ(fromUtf16le(std::string("A\0B", 3)), L"A\xFFFD");
    EXPECT_EQ(toUtf16(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\xFFFD");
}

} // namespace
