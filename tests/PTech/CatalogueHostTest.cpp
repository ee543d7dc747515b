// The catalogue functions a host calls without naming internal parts:
// building a catalogue and its index from the source, opening it with the
// dictionary it carries, its records' attribute IDs and values as text.
#include "SampleCatalogues.h"

#include "support/LogCapture.h"
#include "velkora/CatalogueBuild.h"
#include "velkora/CatalogueValues.h"
#include "velkora/TextTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace velkora::test {
namespace {

using CatalogueHost = SampleCatalogues;

// Class and key of every record, in walk order.
std::vector<std::string> keys(int h) {
    std::vector<std::string> found;
    for (char* rec = Tech_FirstRec(h); rec;) {
        char classId[4] = {};
        char key[64] = {};
        Tech_GetClassID(h, rec, classId, key, sizeof key);
        found.push_back(std::string(classId) + " " + key);
        char* next = Tech_NextRec(h, rec);
        Tech_ReleaseRec(rec);
        rec = next;
    }
    return found;
}

TEST_F(CatalogueHost, StoredDictionaryOpensAsTheNamedOne) {
    const std::vector<std::string> expected = keys(openAir());
    ASSERT_FALSE(expected.empty());
    for (const bool memory : {false, true}) {
        int h = 0;
        ASSERT_EQ(Tech_OpenStoredDb(&h, air.c_str(), 0, false, memory), 0);
        opened.push_back(h);
        EXPECT_EQ(keys(h), expected) << "in memory: " << memory;
        EXPECT_EQ(Tech_GetDbError(h), 0);
    }
}

TEST_F(CatalogueHost, StoredDictionaryOpenRefusesWhatIsNoCatalogue) {
    const std::string texts = dir.file("texts.vkr");
    TextTableCounts counts;
    std::string error;
    ASSERT_TRUE(buildTextTableFile(dataPath("texts.txs"), texts, counts, error)) << error;
    const std::string bogus = dir.file("bogus.tdb");
    writeFile(bogus, "not a catalogue at all");
    struct Case {
        std::string file;
        int result;
        std::string report;
    };
    const Case cases[] = {
        {texts, TECH_E_INITDB, "PTech: Not a catalogue (keyed by number): " + texts},
        {bogus, TECH_E_INITDB, "PTech: Can't read the dictionary of " + bogus},
        {dir.file("missing.tdb"), TECH_E_FILENOTFOUND, "PTech: File not found."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int h = 7;
        EXPECT_EQ(Tech_OpenStoredDb(&h, c.file.c_str(), 0, false, false), c.result) << c.file;
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(log.contains(c.report)) << c.file;
    }
    EXPECT_EQ(Tech_OpenStoredDb(nullptr, air.c_str(), 0, false, false), TECH_E_NULLHANDLEPTR);
}

TEST_F(CatalogueHost, AttributeIdsOfARecordInAscendingOrder) {
    const int h = openAir();
    char* rec = Tech_EqualRec(h, "ACC", "VAD-125-160");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Tech_GetAttIDList(h, rec, nullptr, 0), 4);
    int ids[8] = {};
    EXPECT_EQ(Tech_GetAttIDList(h, rec, ids, 8), 4);
    EXPECT_EQ(std::vector<int>(ids, ids + 4), (std::vector<int>{101, 201, 501, 502}));
    int first[2] = {};
    EXPECT_EQ(Tech_GetAttIDList(h, rec, first, 2), 4); // the count, the first two given
    EXPECT_EQ(std::vector<int>(first, first + 2), (std::vector<int>{101, 201}));
    {
        LogCapture log;
        EXPECT_LT(Tech_GetAttIDList(h, nullptr, ids, 8), 0);
        EXPECT_LT(Tech_GetAttIDList(h, rec, nullptr, 8), 0);
        EXPECT_EQ(Tech_GetAttIDList(0, rec, ids, 8), TECH_E_NOTFOUND);
        EXPECT_EQ(Tech_GetDbError(0), TECH_E_NOTFOUND);
    }
    Tech_ReleaseRec(rec);
}

TEST_F(CatalogueHost, ValuesAsTheSourceWritesThemAndAsAPersonReadsThem) {
    const int h = openAir();
    struct Case {
        const char* classId;
        const char* key;
        int attId;
        std::string source;
        std::string text;
    };
    const Case cases[] = {
        {"ACC", "VAD-125-160", 101, "125 160", "125 160"},
        {"ACC", "VAD-125-160", 501, "\"Adapter 125 to 160\"", "Adapter 125 to 160"},
        {"ASD", "VKQ-600-250", 1650, "@flow-header 10 250 0 40 200 3.5 88",
         "@flow-header 10 250 0 40 200 3.5 88"},
    };
    for (const Case& c : cases) {
        int length = 0;
        void* value = Tech_GetAtt(h, c.classId, c.key, c.attId, &length, nullptr, 0);
        ASSERT_NE(value, nullptr) << c.attId;
        EXPECT_EQ(catalogueSourceValue(c.attId, value, static_cast<size_t>(length)), c.source);
        EXPECT_EQ(catalogueValueText(c.attId, value, static_cast<size_t>(length)), c.text);
        Tech_ReleaseAtt(value);
    }
    const unsigned char odd[] = {1, 2, 3};
    EXPECT_EQ(catalogueSourceValue(101, odd, sizeof odd), "hex 01 02 03"); // no whole int16
    EXPECT_EQ(catalogueValueText(950, odd, sizeof odd), "hex 01 02 03");
}

TEST_F(CatalogueHost, BuildsACatalogueAndItsIndex) {
    const std::string built = dir.file("sub/built.tdb");
    std::filesystem::create_directories(dir.file("sub"));
    std::string error;
    ASSERT_TRUE(buildCatalogueFile(dataPath("catalogues/air_devices.tcs"), built, error)) << error;
    ASSERT_TRUE(buildCatalogueIndex(built, error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("sub/built.ndx")));
    int h = 0;
    ASSERT_EQ(Tech_OpenStoredDb(&h, built.c_str(), 0, true, false), 0);
    opened.push_back(h);
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    // A product code found through the index among the records of patterns.
    EXPECT_NE(Tech_GetStringAtt(h, nullptr, "VDM-250-E", 501, nullptr), nullptr);

    LogCapture log;
    const std::string missing = dir.file("missing.tcs");
    EXPECT_FALSE(buildCatalogueFile(missing, dir.file("m.tdb"), error));
    EXPECT_EQ(error.rfind(missing + ":", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.tdb")));
    EXPECT_FALSE(buildCatalogueIndex(dir.file("m.tdb"), error));
    EXPECT_EQ(error, dir.file("m.tdb") + ": cannot be opened as a catalogue (see the log)");
}

} // namespace
} // namespace velkora::test
