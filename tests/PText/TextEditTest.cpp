#include "TextTableFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstring>
#include <filesystem>

using velkora::test::LogCapture;
using velkora::test::openDescriptors;
using velkora::test::TextTable;

namespace {

constexpr const char* kSource = "dictionary texts.ddq\n"
                                "0 1512 English\n"
                                "10 1512 Air flow\n"
                                "10 1511 Luftvolumenstrom\n"
                                "20 1512 Room\n";

class TextEdit : public ::testing::Test {
protected:
    // The text after closing and reopening the table.
    std::string reopened(int16_t lng, int textNo) {
        const int h = TextAPI_Init(table.path().c_str(), TextTable::ddq().c_str());
        const char* text = TextAPI_StrLng(h, lng, textNo);
        std::string result = text ? text : "(null)";
        TextAPI_Close(h);
        return result;
    }

    TextTable table{kSource};
    int h = table.handle;
};

TEST_F(TextEdit, SetAndDeleteReachFileAndMemory) {
    EXPECT_EQ(TextAPI_SetStringValue(h, 1518, 10, "Strumie\xf1 powietrza"), 0); // code page 1250
    EXPECT_STREQ(TextAPI_StrLngW(h, 1518, 10), L"Strumie\u0144 powietrza");
    EXPECT_EQ(reopened(1518, 10), "Strumie\xf1 powietrza");
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 10, "Airflow"), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 10), "Airflow");

    EXPECT_EQ(TextAPI_DeleteStringValue(h, 1511, 10), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 10), "");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1511, 10), L"");
    EXPECT_EQ(reopened(1511, 10), "");
    EXPECT_EQ(TextAPI_DeleteStringValue(h, 1511, 10), TEXTAPI_E_NOTEXT);
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 20, nullptr), 0); // a null text deletes
    EXPECT_EQ(reopened(1512, 20), "");
    EXPECT_EQ(openDescriptors(table.path()), 0);
}

// An empty translation is a translation: with fall-back on, the look-ups give
// the empty text the host set, not the default language's, before and after
// the table is read again.
TEST_F(TextEdit, AnEmptyTextIsStoredNotDeleted) {
    EXPECT_EQ(TextAPI_SetMode(h, TEXTAPI_MODE_FALLBACK, 1), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 20), "Room"); // no German text yet: the default
    EXPECT_EQ(TextAPI_SetStringValue(h, 1511, 20, ""), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 20), "");
    EXPECT_STREQ(TextAPI_StrLngW(h, 1511, 20), L"");
    char* owned = TextAPI_StrLngAlloc(h, 1511, 20);
    ASSERT_NE(owned, nullptr);
    EXPECT_STREQ(owned, "");
    TextAPI_StrLngRelease(owned);

    const int again = TextAPI_Init(table.path().c_str(), TextTable::ddq().c_str());
    EXPECT_EQ(TextAPI_SetMode(again, TEXTAPI_MODE_FALLBACK, 1), 0);
    EXPECT_STREQ(TextAPI_StrLng(again, 1511, 20), "");
    EXPECT_EQ(TextAPI_DeleteStringValue(again, 1511, 20), 0);
    EXPECT_STREQ(TextAPI_StrLng(again, 1511, 20), "Room");
    TextAPI_Close(again);
}

TEST_F(TextEdit, NoNewTextRecordAndTheFileIsClosedOnEveryPath) {
    LogCapture log;
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 4711, "New"), TEXTAPI_E_NOTEXT);
    EXPECT_EQ(openDescriptors(table.path()), 0);
    EXPECT_EQ(TextAPI_DeleteStringValue(h, 1512, 4711), TEXTAPI_E_NOTEXT);
    EXPECT_EQ(openDescriptors(table.path()), 0);
    EXPECT_EQ(TextAPI_DeleteStringValue(h, 1537, 10), TEXTAPI_E_NOTEXT);
    EXPECT_EQ(openDescriptors(table.path()), 0);
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 10, std::string(40000, 'x').c_str()),
              TEXTAPI_E_WRITE); // longer than an attribute holds
    EXPECT_EQ(openDescriptors(table.path()), 0);
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 10), "Air flow");
    EXPECT_EQ(reopened(1512, 4711), "(null)");
    EXPECT_EQ(reopened(1512, 10), "Air flow");
}

TEST_F(TextEdit, AFileThatCannotBeWrittenChangesNothing) {
    LogCapture log;
    ASSERT_TRUE(std::filesystem::remove(table.path()));
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 10, "Airflow"), TEXTAPI_E_WRITE);
    EXPECT_EQ(TextAPI_DeleteStringValue(h, 1511, 10), TEXTAPI_E_WRITE);
    EXPECT_STREQ(TextAPI_StrLng(h, 1512, 10), "Air flow");
    EXPECT_STREQ(TextAPI_StrLng(h, 1511, 10), "Luftvolumenstrom");
    EXPECT_FALSE(std::filesystem::exists(table.path()));
}

TEST(TextTableOpening, FailuresAreReportedAndGiveNoHandle) {
    TextTable good(kSource);
    const std::string ddq = TextTable::ddq();
    const std::string missing = good.dir().file("missing.vkr");
    const std::string notATable = good.dir().file("plain.txt");
    velkora::test::writeFile(notATable, "just some text\n");
    const std::string longName(300, 'a');
    struct Case {
        const char* textFile;
        const char* defFile;
        std::string message;
    };
    const Case cases[] = {
        {nullptr, ddq.c_str(), "PText: TextAPI_Init. File is not specified"},
        {good.path().c_str(), nullptr, "PText: TextAPI_Init. File is not specified"},
        {longName.c_str(), ddq.c_str(), "PText: TextAPI_Init. Filename is to long"},
        {good.path().c_str(), longName.c_str(), "PText: TextAPI_Init. Filename is to long"},
        {good.path().c_str(), missing.c_str(),
         "PText: TextAPI_Init. Cannot open DDQ file (" + missing + ")"},
        {missing.c_str(), ddq.c_str(), "PText: Cannot qbopenfile(" + missing + ")"},
        {notATable.c_str(), ddq.c_str(), "PText: Cannot qbopenfile(" + notATable + ")"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(TextAPI_Init(c.textFile, c.defFile), 0) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    EXPECT_EQ(openDescriptors(notATable), 0);
}

TEST(TextCodePages, CharacterSetsAndConversions) {
    const std::pair<int16_t, int> charsets[] = {{1512, 0}, {1537, 1}, {1539, 1}, {1542, 2},
                                                {1538, 3}, {1536, 5}, {1525, 6}, {1518, 7},
                                                {1528, 8}, {1600, 0}};
    for (const auto& [language, charset] : charsets)
        EXPECT_EQ(TextAPI_GetQBCharset(language), charset) << language;
    EXPECT_EQ(TextAPI_GetCodePage(1537), 932);
    EXPECT_EQ(TextAPI_GetCodePage(1600), 1252);

    wchar_t wide[8];
    EXPECT_EQ(utilToUnicode(1528, "\xcf\xe0", nullptr, 0), 3); // size needed
    EXPECT_EQ(utilToUnicode(1528, "\xcf\xe0", wide, 3), 3);
    EXPECT_STREQ(wide, L"\u041f\u0430");
    wide[0] = L'#';
    EXPECT_EQ(utilToUnicode(1528, "\xcf\xe0", wide, 2), 0); // too small: nothing written
    EXPECT_EQ(wide[0], L'#');
    EXPECT_EQ(utilToUnicode(1528, nullptr, wide, 8), 0);

    char bytes[8];
    EXPECT_EQ(utilFromUnicode(1518, L"\u0142\u03a9", bytes, 8), 3);
    EXPECT_STREQ(bytes, "\xb3?"); // Greek omega has no place in code page 1250
    EXPECT_EQ(utilFromUnicode(1537, L"\u8868", bytes, 8), 3);
    EXPECT_STREQ(bytes, "\x95\x5c");
    EXPECT_EQ(utilFromUnicode(1537, L"\u8868", bytes, 2), 0);
    EXPECT_EQ(utilFromUnicode(1537, L"\u8868", nullptr, 0), 3);
}

} // namespace
