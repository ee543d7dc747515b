#include "SampleCatalogues.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkora::test {
namespace {

std::string keyOf(int h, char* rec) {
    char classId[4] = {};
    char key[64] = {};
    EXPECT_EQ(Tech_GetClassID(h, rec, classId, key, sizeof key), 0);
    return std::string(classId) + " " + key;
}

// Keys of the records a walk visits, each record released.
template <typename Step> std::vector<std::string> walk(int h, char* rec, Step step) {
    std::vector<std::string> keys;
    while (rec) {
        keys.push_back(keyOf(h, rec));
        char* next = step(rec);
        Tech_ReleaseRec(rec);
        rec = next;
    }
    return keys;
}

using TechOpen = SampleCatalogues;

TEST_F(TechOpen, RefusesBadArgumentsAndFiles) {
    LogCapture log;
    EXPECT_EQ(Tech_OpenDb(nullptr, airDictionary.c_str(), air.c_str(), 0, false, false, 0), -1061);
    EXPECT_TRUE(log.contains("PTech: Pointer to technical database handler can't be NULL."));

    int h = 7;
    const std::string missing = dir.file("missing.tdb");
    EXPECT_EQ(Tech_OpenDb(&h, airDictionary.c_str(), missing.c_str(), 0, false, false, 0), -1002);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(log.contains("PTech: File not found. Tech_OpenDB() : " + missing));
    EXPECT_EQ(Tech_OpenDb(&h, "no-such.ddq", air.c_str(), 0, false, false, 0), -1002);
    EXPECT_EQ(Tech_OpenDb(&h, airDictionary.c_str(), nullptr, 0, false, false, 0), -1002);

    const std::string bogus = dir.file("bogus.tdb");
    writeFile(bogus, "not a catalogue at all");
    for (bool memory : {false, true}) {
        EXPECT_EQ(Tech_OpenDb(&h, airDictionary.c_str(), bogus.c_str(), 0, false, memory, 0),
                  -1063);
        EXPECT_EQ(h, 0);
    }
    EXPECT_TRUE(log.contains("PTech: Can't open database. Tech_QBInit()"));
    EXPECT_TRUE(log.contains("PTech: Can't initialize QBase database."));
}

TEST_F(TechOpen, HandlesNameOnlyLiveDatabases) {
    const int h = openAir();
    EXPECT_EQ(Tech_ExistsDb(h), 1);
    EXPECT_EQ(Tech_CloseDb(h), 0);
    LogCapture log;
    for (int value : {h, 0, 12345, -1})
        EXPECT_EQ(Tech_ExistsDb(value), 0);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(Tech_CloseDb(h), -1000);
    EXPECT_TRUE(log.contains("PTech: Technical database with this handler is not found. "
                             "Tech_CloseDb() : TechDb="));
    EXPECT_EQ(Tech_FirstRec(h), nullptr);
    EXPECT_TRUE(log.contains("not found.Tech_FirstRec() : TechDb="));
}

TEST_F(TechOpen, LendingTheHandleBlocksTheDatabase) {
    const int h = openAir();
    EXPECT_GT(Tech_GetDbHandle(h), 0);
    {
        LogCapture log;
        EXPECT_EQ(Tech_FirstRec(h), nullptr);
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-125-W", 201, -1), 0);
        EXPECT_TRUE(log.contains("PTech: QBase DB handler blocked by Tech_GetDbHandle(). "
                                 "Tech_FirstRec()"));
    }
    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0);
    char* rec = Tech_FirstRec(h);
    EXPECT_NE(rec, nullptr);
    Tech_ReleaseRec(rec);

    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0); // unmatched: the count goes to -1
    {
        LogCapture log;
        EXPECT_EQ(Tech_FirstRec(h), nullptr);
    }
    Tech_GetDbHandle(h);
    EXPECT_GT(Tech_GetDbHandle(h), 0);
    EXPECT_EQ(Tech_CloseDb(h), 0); // closing ignores the lending
}

TEST_F(TechOpen, WalksRecordsInKeyOrderAndByClass) {
    const int h = openAir();
    const auto all = walk(h, Tech_FirstRec(h), [&](char* r) { return Tech_NextRec(h, r); });
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all.front(), "ACC VAD-125-160");
    EXPECT_EQ(all[1], "DMP VDM-*-E");
    EXPECT_EQ(all.back(), "ACC VTR-*");

    char* first = Tech_FirstRec(h);
    char* second = Tech_NextRec(h, static_cast<char*>(nullptr)); // from the cursor
    EXPECT_EQ(keyOf(h, second), all[1]);
    Tech_ReleaseRec(first);
    Tech_ReleaseRec(second);

    char* last = Tech_EqualRec(h, "ACC", "VTR-*");
    auto backwards = walk(h, last, [&](char* r) { return Tech_PrevRec(h, r); });
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, all);

    const auto exhaust =
        walk(h, Tech_FirstMember(h, "EXH"), [&](char* r) { return Tech_NextMember(h, r); });
    EXPECT_EQ(exhaust,
              (std::vector<std::string>{"EXH VEX-*", "EXH VEX-100", "EXH VEX-125", "EXH VEX-160"}));
    char* lastExhaust = Tech_EqualRec(h, "EXH", "VEX-160");
    const auto exhaustBack = walk(h, lastExhaust, [&](char* r) { return Tech_PrevMember(h, r); });
    EXPECT_EQ(exhaustBack.size(), 4u);
}

TEST_F(TechOpen, FindsRecordsByClassAndKey) {
    const int h = openAir();
    char* rec = Tech_EqualRec(h, "SUP", "VKS-160-W");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(keyOf(h, rec), "SUP VKS-160-W");
    Tech_ReleaseRec(rec);
    EXPECT_EQ(Tech_EqualRec(h, "EXH", "VKS-160-W"), nullptr);
    EXPECT_EQ(Tech_EqualRec(h, "SUP", "VKS-170-W"), nullptr);

    rec = Tech_EqualOrNextRec(h, "SUP", "VKS-170-W");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(keyOf(h, rec), "SUP VKS-200-W");
    Tech_ReleaseRec(rec);

    EXPECT_EQ(Tech_NextRec(h, "SUP", "VKS-170-W"), nullptr); // no exact record
    rec = Tech_NextRec(h, "SUP", "VKS-160-W");
    EXPECT_EQ(keyOf(h, rec), "SUP VKS-200-W");
    Tech_ReleaseRec(rec);
    rec = Tech_PrevRec(h, "SUP", "VKS-160-W");
    EXPECT_EQ(keyOf(h, rec), "SUP VKS-125-W");
    Tech_ReleaseRec(rec);
}

TEST_F(TechOpen, ListsRecordsWhosePatternMatchesACode) {
    const int h = openAir();
    QBRECLIST list;
    EXPECT_EQ(Tech_GetAllRecs(h, "EXH", &list), 4);
    EXPECT_EQ(Tech_GetAllRecs(h, nullptr, "VDM-125-M", &list), 6); // VDM-*-M and VDM-125-M
    EXPECT_EQ(keyOf(h, list[4]), "DMP VDM-*-M");
    EXPECT_EQ(Tech_GetAllRecs(h, "SUP", "VKR-400-W", &list), 8); // VKR-*-* and VKR-400-W
    EXPECT_EQ(Tech_GetAllRecs(h, "EXH", "VKR-400-W", &list), 8);
    for (int i = 0; i < list.count(); ++i)
        Tech_ReleaseRec(list[i]);

    LogCapture log;
    EXPECT_EQ(Tech_GetAllRecs(h, nullptr, nullptr), 0);
    EXPECT_TRUE(log.contains("PTech: Pointer to list could not be NULL. Tech_GetAllRecs()"));
}

TEST_F(TechOpen, ClassIdNeedsRoomForTheKeyAndItsEnd) {
    const int h = openAir();
    char* rec = Tech_EqualRec(h, "SUP", "VKS-125-W"); // 9 characters
    char classId[4];
    char key[16] = "untouched";
    LogCapture log;
    EXPECT_EQ(Tech_GetClassID(h, rec, classId, key, 9), -1090);
    EXPECT_STREQ(key, "untouched");
    EXPECT_TRUE(log.contains("PTech: Class ID doesn't fit into given buffer. lenght = 9, given "
                             "lenght = 9."));
    EXPECT_EQ(Tech_GetClassID(h, rec, classId, key, 10), 0);
    EXPECT_STREQ(classId, "SUP");
    EXPECT_STREQ(key, "VKS-125-W");
    EXPECT_EQ(Tech_GetClassID(h, rec, classId, nullptr, 0), 0);
    Tech_ReleaseRec(rec);
}

TEST_F(TechOpen, ALoadedCopyDoesNotSeeTheFileChange) {
    const int memory = openAir(false, true);
    EXPECT_EQ(Tech_GetIntAtt(memory, "SUP", "VKS-125-W", 201, -1), 410125);
    // Replace the catalogue file by the sizes catalogue's records' source.
    const std::string source = dir.file("changed.tcs");
    writeFile(source, "dictionary " + airDictionary + "\nrecord SUP VKS-125-W\n201 1\n");
    tech::CatalogueSource parsed;
    std::string error;
    ASSERT_TRUE(tech::readCatalogueSource(source, parsed, error)) << error;
    ASSERT_TRUE(tech::buildCatalogue(parsed, airDictionary, air, error)) << error;

    EXPECT_EQ(Tech_GetIntAtt(memory, "SUP", "VKS-125-W", 201, -1), 410125);
    const int file = openAir();
    EXPECT_EQ(Tech_GetIntAtt(file, "SUP", "VKS-125-W", 201, -1), 1);
    EXPECT_EQ(Tech_GetIntAtt(memory, "SUP", "VKS-160-W", 201, -1), 410160);
}

} // namespace
} // namespace velkora::test
