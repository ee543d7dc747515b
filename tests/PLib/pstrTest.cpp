#include "velkora/pstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(pstr, Utf8AndCodePageText) {
    pstr s = pstr::fromutf8("caf\xC3\xA9");
    EXPECT_STREQ(s.tochar(1252), "caf\xE9");
    EXPECT_STREQ(s.toutf8(), "caf\xC3\xA9");
    EXPECT_EQ(s.tostring(1252), "caf\xC3\xA9"); // always UTF-8
    EXPECT_STREQ(s.tochar(1251), "caf?");
    EXPECT_STREQ(s.towchar_t(), L"caf\x00E9");

    pstr cyrillic = pstr::fromchar("\xCF\xF0\xE8", 1251);
    EXPECT_STREQ(cyrillic.towchar_t(), L"\x041F\x0440\x0438");
    EXPECT_EQ(cyrillic.codePage(), 1251);
    pstr japanese = pstr::fromstring("\x93\xFA\x96\x7B", 932);
    EXPECT_STREQ(japanese.toTCHAR(65001), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(pstr, FailedConversionsLeaveTheObjectUsable) {
    pstr s = pstr::fromwchar_t(L"abc");
    EXPECT_EQ(s.tochar(437), nullptr);
    EXPECT_STREQ(s.tochar(1252), "abc");
    EXPECT_STREQ(pstr::fromchar("abc", 437).towchar_t(), L"");
    EXPECT_STREQ(pstr::fromchar(nullptr, 1252).towchar_t(), L"");
    EXPECT_STREQ(pstr().tochar(1252), "");
}

TEST(pstr, CopiesAreDeep) {
    pstr a = pstr::fromchar("\xE9t\xE9", 1252);
    a.tochar(1252);
    pstr b(a);
    pstr c = pstr::fromwchar_t(L"old text");
    c = a;
    const pstr& same = c;
    c = same;   // assigned to itself, it keeps its text
    a = pstr(); // an empty source empties the target
    EXPECT_STREQ(a.towchar_t(), L"");
    for (pstr* copy : {&b, &c}) {
        EXPECT_STREQ(copy->towchar_t(), L"\x00E9t\x00E9");
        EXPECT_EQ(copy->codePage(), 1252);
        EXPECT_STREQ(copy->tochar(1252), "\xE9t\xE9");
    }
}

TEST(pstr, BstrHasTheTextsLengthAndContent) {
    struct Case {
        const wchar_t* text;
        std::u16string units;
    };
    const Case cases[] = {
        {L"", u""},
        {L"Hello", u"Hello"},
        {L"\x00E9\x0001F600", u"\x00E9\xD83D\xDE00"}, // beyond U+FFFF: a surrogate pair
    };
    for (const auto& c : cases) {
        pstr s = pstr::fromwchar_t(c.text);
        BSTR b = s.toBSTR();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(SysStringLen(b), c.units.size());
        EXPECT_EQ(SysStringByteLen(b), 2 * c.units.size());
        EXPECT_EQ(std::u16string(b, SysStringLen(b)), c.units);
        EXPECT_EQ(b[c.units.size()], u'\0');
        EXPECT_STREQ(pstr::fromBSTR(b).towchar_t(), c.text);
        SysFreeString(b);
    }
    BSTR empty = pstr().toBSTR();
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
    BSTR none = nullptr;
    EXPECT_STREQ(pstr::fromBSTR(none).towchar_t(), L"");
}

} // namespace
