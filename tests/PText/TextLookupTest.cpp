#include "Platform/CodePage.h"
#include "TextTableFixture.h"
#include "support/LogCapture.h"

#include <cstring>
#include <cwchar>
#include <set>

using velkora::test::LogCapture;
using velkora::test::TextTable;
namespace platform = velkora::platform;

namespace {

class SampleTable : public ::testing::Test {
protected:
    TextTable table{velkora::test::sampleSource()};
    int h = table.handle;
};

TEST_F(SampleTable, TextsOfEveryCodePageComeBackAsTheirUnicode) {
    struct Case {
        int16_t language;
        int codePage;
        int textNo;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {1512, 1252, 212, L"Air flow"},
        {1511, 1252, 210, L"Baugr\u00f6\u00dfe"},
        {1518, 1250, 201, L"Dob\u00f3r produkt\u00f3w"},
        {1518, 1250, 218, L"Po\u0142o\u017cenie przepustnicy"},
        {1528, 1251, 213,
         L"\u041f\u043e\u0442\u0435\u0440\u0438 \u0434\u0430\u0432\u043b\u0435"
         L"\u043d\u0438\u044f"},
        {1542, 1253, 207, L"\u03a0\u03c1\u03bf\u03c3\u03b1\u03b3\u03c9\u03b3\u03ae"},
        {1537, 932, 216, L"\u5230\u9054\u8ddd\u96e2"},
        {1537, 932, 108, L"\u8868\u793a"}, // the second byte of U+8868 is a backslash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextAPI_GetCodePage(c.language), c.codePage);
        const wchar_t* wide = TextAPI_StrLngW(h, c.language, c.textNo);
        ASSERT_NE(wide, nullptr) << c.language;
        EXPECT_STREQ(wide, c.expected) << c.language;
        const char* bytes = TextAPI_StrLng(h, c.language, c.textNo);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes, platform::fromWide(c.expected, c.codePage)) << c.language;
        wchar_t buffer[64];
        EXPECT_EQ(TextAPI_StrLngUnicode(h, c.language, c.textNo, buffer, 64),
                  static_cast<int>(std::wcslen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(SampleTable, CurrentPrinterAndDefaultLanguages) {
    EXPECT_EQ(TextAPI_GetLng(h), 1512);
    EXPECT_STREQ(TextAPI_Str(h, 222), "Page");
    EXPECT_EQ(TextAPI_SetLng(h, 1511), 1512);
    EXPECT_EQ(TextAPI_SetPrinterLng(h, 1528), 1512);
    EXPECT_EQ(TextAPI_GetPrinterLng(h), 1528);
    EXPECT_STREQ(TextAPI_Str(h, 222), "Seite");
    EXPECT_STREQ(TextAPI_StrW(h, 222), L"Seite");
    EXPECT_STREQ(TextAPI_PrinterStrW(h, 222), L"\u0421\u0442\u0440\u0430\u043d\u0438\u0446\u0430");
    EXPECT_EQ(std::string(TextAPI_PrinterStr(h, 222)),
              platform::fromWide(L"\u0421\u0442\u0440\u0430\u043d\u0438\u0446\u0430", 1251));
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 405),
                 platform::fromWide(L"Der Schallpegel ist zu hoch.\nW\u00e4hlen Sie eine "
                                    L"gr\u00f6\u00dfere Baugr\u00f6\u00dfe.",
                                    1252)
                     .c_str());
}

TEST_F(SampleTable, LanguageListsAndNames) {
    int16_t ids[4] = {-1, -1, -1, -1};
    EXPECT_EQ(TextAPI_GetLanguageIDList(h, ids, 2), 6);
    EXPECT_EQ(ids[0], 1512);
    EXPECT_EQ(ids[1], 1511);
    EXPECT_EQ(ids[2], -1); // only maxIds entries are touched
    EXPECT_EQ(TextAPI_GetPrinterLanguageIDList(h, ids, 4), 6);
    EXPECT_EQ(ids[3], 1528);

    char names[128];
    EXPECT_EQ(TextAPI_GetLanguages(h, TEXTAPI_ATT_SCREEN_LANGUAGES, names, sizeof names), 6);
    std::vector<std::string> list;
    for (const char* name = names; *name; name += std::strlen(name) + 1)
        list.push_back(name);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], "English");
    EXPECT_EQ(list[2], "Polski");
    EXPECT_EQ(list[3], platform::fromWide(L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", 1251));
    EXPECT_EQ(list[5], platform::fromWide(L"\u65e5\u672c\u8a9e", 932));

    // "English" and "Deutsch" take 16 bytes with terminators; the list's final
    // NUL needs one more.
    char small[17];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(TextAPI_GetLanguages(h, TEXTAPI_ATT_SCREEN_LANGUAGES, small, 17), 6);
    EXPECT_STREQ(small, "English");
    EXPECT_STREQ(small + 8, "Deutsch");
    EXPECT_EQ(small[16], '\0');
    EXPECT_EQ(TextAPI_GetLanguages(h, TEXTAPI_ATT_SCREEN_LANGUAGES, small, 16), 6);
    EXPECT_EQ(small[8], '\0');
    EXPECT_EQ(TextAPI_GetLanguages(h, 1512, small, 16), 0); // not a list
}

TEST_F(SampleTable, RawAttributesOfTextRecords) {
    int16_t language = 0;
    int16_t count = 0;
    EXPECT_EQ(TextAPI_GetAtt(h, 0, TEXTAPI_ATT_DEFAULT_LANGUAGE, &count, &language, 2), &language);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(language, 1512);
    auto* text = static_cast<char*>(TextAPI_GetAtt(h, 202, 1511, &count, nullptr, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Projekt");
    EXPECT_EQ(count, 7);
    EXPECT_EQ(TextAPI_ReleaseAtt(text), 0);
    EXPECT_EQ(TextAPI_GetAtt(h, 4711, 1511, &count, nullptr, 0), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(SampleTable, TheRingKeepsTenResults) {
    std::set<const char*> slots;
    const char* first = TextAPI_StrLng(h, 1512, 101);
    for (int i = 0; i < 9; ++i)
        slots.insert(TextAPI_StrLng(h, 1512, 102 + i));
    EXPECT_EQ(slots.size(), 9u);
    EXPECT_EQ(slots.count(first), 0u);
    EXPECT_STREQ(first, "File"); // still valid after nine more
    const char* eleventh = TextAPI_StrLng(h, 1512, 212);
    EXPECT_EQ(eleventh, first);
    EXPECT_STREQ(first, "Air flow");

    const wchar_t* wideFirst = TextAPI_StrW(h, 101);
    for (int i = 0; i < 9; ++i) // owned forms advance the ring too
        TextAPI_StrLngReleaseW(TextAPI_StrLngAllocW(h, 1512, 101));
    EXPECT_NE(wideFirst, nullptr);
    EXPECT_EQ(TextAPI_StrW(h, 222), wideFirst);
}

TEST_F(SampleTable, AFileIsNeverOpenedForALookUp) {
    EXPECT_EQ(velkora::test::openDescriptors(table.path()), 0);
    ASSERT_TRUE(std::filesystem::remove(table.path()));
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 201), "Product selection");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1537, 201), L"\u88fd\u54c1\u9078\u5b9a");
    int16_t ids[1];
    EXPECT_EQ(TextAPI_GetLanguageIDList(h, ids, 1), 6);
}

TEST_F(SampleTable, UnicodeBufferIsCutWithinBounds) {
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1512, 209, buffer, 4), 3); // "Product code"
    EXPECT_STREQ(buffer, L"Pro");
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1537, 214, buffer, 3), 2); // Japanese, never half a char
    EXPECT_STREQ(buffer, L"\u97f3\u97ff");
    std::wmemset(buffer, L'#', 8);
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1512, 209, buffer, 0), -1);
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1512, 209, buffer, -5), -1);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1512, 209, nullptr, 8), -1);
    EXPECT_EQ(TextAPI_StrLngUnicode(h, 1512, 4711, buffer, 8), -1);
    EXPECT_EQ(buffer[0], L'\0');
}

// A table with gaps: text 10 lacks German, text 20 carries escapes.
constexpr const char* kSmallSource = R"(dictionary texts.ddq
screen-languages 1512 1511
default-language 1511
0 1512 English
10 1512 Only English
20 1511 Zeile\nzwei\tTab \\ Ende\q\
30 1511 Deutsch
120 1512 Save
)";

class SmallTable : public ::testing::Test {
protected:
    TextTable table{kSmallSource};
    int h = table.handle;
};

TEST_F(SmallTable, MissingTextModes) {
    EXPECT_EQ(TextAPI_GetMode(h, TEXTAPI_MODE_MISSING), 0);
    EXPECT_EQ(TextAPI_Str(h, 4711), nullptr);
    EXPECT_EQ(TextAPI_StrW(h, 4711), nullptr);
    EXPECT_EQ(TextAPI_StrLngAlloc(h, 1512, 4711), nullptr);
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_MISSING, 2), 0);
    EXPECT_STREQ(TextAPI_Str(h, 4711), "str(4711) not found");
    EXPECT_STREQ(TextAPI_StrW(h, 4711), L"str(4711) not found");
    char* owned = TextAPI_StrLngAlloc(h, 1512, 4711);
    EXPECT_STREQ(owned, "str(4711) not found"); // a copy the caller may release
    EXPECT_EQ(TextAPI_StrLngRelease(owned), 0);
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_MISSING, 1), 2);
    EXPECT_STREQ(TextAPI_Str(h, 4711), "");
    wchar_t* wideOwned = TextAPI_StrLngAllocW(h, 1512, 4711);
    EXPECT_STREQ(wideOwned, L"");
    TextAPI_StrLngReleaseW(wideOwned);
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_MISSING, 7), 1);
    EXPECT_EQ(TextAPI_Str(h, 4711), nullptr);
}

TEST_F(SmallTable, MissingTranslationAndFallBack) {
    // The default language is read from the table: German here.
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 30), "");
    EXPECT_EQ(TextAPI_StrLngAlloc(h, 1512, 30), nullptr);
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_FALLBACK, 1), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 30), "Deutsch");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1528, 30), L"Deutsch");
    char* owned = TextAPI_StrLngAlloc(h, 1518, 30);
    EXPECT_STREQ(owned, "Deutsch");
    TextAPI_StrLngRelease(owned);
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 10), ""); // no default translation either
}

TEST_F(SmallTable, NumberPrefixOnlyOnRingResults) {
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_NUMBER, 1), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 120), "120:Save");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1512, 120), L"120:Save");
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 120), "120:");
    char* owned = TextAPI_StrLngAlloc(h, 1512, 120);
    EXPECT_STREQ(owned, "Save");
    TextAPI_StrLngRelease(owned);
}

TEST_F(SmallTable, EscapesAreReplaced) {
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 20), "Zeile\nzwei\tTab \\ Endeq");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1511, 20), L"Zeile\nzwei\tTab \\ Endeq");
    char* owned = TextAPI_StrLngAlloc(h, 1511, 20);
    EXPECT_STREQ(owned, "Zeile\nzwei\tTab \\ Endeq");
    TextAPI_StrLngRelease(owned);
}

TEST_F(SmallTable, ModesAndHandlesAreChecked) {
    LogCapture log;
    EXPECT_EQ(TextAPI_SetMode(h, 3, 1), -1);
    EXPECT_EQ(TextAPI_GetMode(h, 3), 0);
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_AMPERSAND, 1), 0);
    EXPECT_EQ(TextAPI_GetMode(h, TEXTAPI_MODE_AMPERSAND), 1);
    EXPECT_TRUE(log.reports.empty());

    const int stale = h + 1;
    EXPECT_EQ(TextAPI_GetMode(stale, 0), -1);
    EXPECT_EQ(TextAPI_SetLng(stale, 1511), -1);
    EXPECT_EQ(TextAPI_Str(stale, 10), nullptr);
    EXPECT_EQ(TextAPI_SetStringValue(stale, 1512, 10, "x"), TEXTAPI_E_HANDLE);
    EXPECT_EQ(TextAPI_Close(0), -1);
    EXPECT_TRUE(log.contains("PText: GetPTextPtr Illegal file handle (0)"));
    EXPECT_TRUE(log.contains("PText: GetPTextPtr Illegal file handle (" + std::to_string(stale) +
                             ") tag=0"));
    EXPECT_EQ(log.count("Error"), 5u);

    EXPECT_EQ(TextAPI_Close(h), 0);
    EXPECT_EQ(TextAPI_Str(h, 10), nullptr);
    EXPECT_EQ(TextAPI_Close(h), -1);
    table.handle = 0;
    EXPECT_EQ(TextAPI_CloseAll(), 0);
}

TEST(TextTableLongTexts, CutWhereADoubleByteCharacterEnds) {
    TextTable table("dictionary texts.ddq\n50 1537 x\n");
    // Two single bytes, then 600 two-byte characters: 1202 bytes.
    const std::wstring wide = L"ab" + std::wstring(600, L'\u8868');
    const std::string bytes = platform::fromWide(wide, 932);
    ASSERT_EQ(bytes.size(), 1202u);
    ASSERT_EQ(TextAPI_SetStringValue(table.handle, 1537, 50, bytes.c_str()), 0);
    const char* cut = TextAPI_StrLng(table.handle, 1537, 50);
    ASSERT_EQ(std::strlen(cut), 1022u); // 1023 would end in half a character
    EXPECT_EQ(std::string(cut), bytes.substr(0, 1022));
    EXPECT_EQ(TextAPI_StrLngW(table.handle, 1537, 50), wide); // 602 wide characters fit
    TextAPI_SetMode(table.handle, TEXTAPI_MODE_NUMBER, 1);
    EXPECT_EQ(std::string(TextAPI_StrLng(table.handle, 1537, 50)),
              "50:" + bytes.substr(0, 1020)); // room 1020 bytes: 2 + 509 characters
    char* owned = TextAPI_StrLngAlloc(table.handle, 1537, 50);
    EXPECT_EQ(owned, bytes);
    TextAPI_StrLngRelease(owned);
}

} // namespace
