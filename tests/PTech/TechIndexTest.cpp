#include "SampleCatalogues.h"

#include "PTech/IndexBuilder.h"
#include "PTech/IndexFile.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace velkora::test {
namespace {

namespace fs = std::filesystem;

class TechIndex : public SampleCatalogues {
protected:
    const std::string index = dir.file("air_devices.ndx");

    void age(const std::string& path, int seconds) {
        fs::last_write_time(path, fs::last_write_time(air) + std::chrono::seconds(seconds));
    }
    tech::AttributeIndex readIndex() {
        tech::AttributeIndex loaded;
        std::string problem;
        EXPECT_EQ(tech::readIndexFile(index, loaded, problem), tech::IndexReadResult::Loaded)
            << problem;
        return loaded;
    }
};

TEST_F(TechIndex, IsBuiltWhenMissingWithEveryRecordAndAttribute) {
    ASSERT_FALSE(fs::exists(index));
    const int h = openAir(true);
    ASSERT_TRUE(fs::exists(index));
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    const tech::AttributeIndex built = readIndex();
    const tech::IndexEntry* article = built.find(201);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->refCount, 24u); // every record has an article number
    EXPECT_NE(built.find(960), nullptr);
    // The literal record comes before the family pattern it belongs to.
    std::vector<std::string> order;
    for (uint32_t i = article->firstRef; i < article->firstRef + article->refCount; ++i)
        order.push_back(built.pattern(built.refs[i]));
    const auto exact = std::find(order.begin(), order.end(), "VKR-400-W");
    const auto family = std::find(order.begin(), order.end(), "VKR-*-*");
    EXPECT_LT(exact, family);
}

TEST_F(TechIndex, IsReusedWhileCurrentAndRebuiltWhenStale) {
    Tech_CloseDb(openAir(true));
    // A current index file is what look-ups go by: replace it by one that
    // knows only the exhaust valves' article numbers.
    tech::PcodeSyntax syntax;
    tech::IndexBuilder builder(syntax);
    builder.add(201, "VEX-*", "EXH");
    std::string problem;
    ASSERT_TRUE(tech::writeIndexFile(index, builder.finish(), problem)) << problem;
    age(index, 5);
    int h = openAir(true);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), -1);
    EXPECT_EQ(Tech_GetIntAtt(h, "VEX-315", 201, -1), 510000);
    EXPECT_EQ(readIndex().refs.size(), 1u);
    Tech_CloseDb(h);

    age(index, 0); // as old as the data file: still current
    h = openAir();
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    age(index, -5); // a newer catalogue
    EXPECT_TRUE(Tech_IndexUpdateNeeded(h));
    Tech_CloseDb(h);

    h = openAir(true);
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), 410900);
    EXPECT_GT(readIndex().refs.size(), 16u);
}

TEST_F(TechIndex, ADamagedIndexIsRebuiltNotRead) {
    Tech_CloseDb(openAir(true));
    std::string bytes = readFile(index);
    bytes[0] = '\x7f'; // pool size far past the end
    writeFile(index, bytes);
    age(index, 5);
    LogCapture log;
    const int h = openAir(true);
    EXPECT_TRUE(log.contains("PTech: Index file is damaged and will be rebuilt."));
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), 410900);
    readIndex();

    writeFile(index, "garbage");
    age(index, 5);
    EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKR-600-B", 201, -1), 420000);
}

TEST_F(TechIndex, RebuildsOnRequestLeavingOutAttributes) {
    const int h = openAir(true);
    int excluded[] = {201, 501};
    EXPECT_EQ(Tech_UseIndex(h, true, excluded, 2), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), -1);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 10, -1), 4);
    const tech::AttributeIndex built = readIndex();
    EXPECT_EQ(built.find(201), nullptr);
    EXPECT_EQ(built.find(501), nullptr);
    EXPECT_NE(built.find(502), nullptr);
}

TEST_F(TechIndex, LivesBesideTheDataFileWhateverTheFolderIsCalled) {
    fs::create_directory(dir.file("v1.2"));
    const std::string data = dir.file("v1.2/air");
    fs::copy_file(air, data);
    const int h = open(airDictionary, data, true);
    EXPECT_TRUE(fs::exists(dir.file("v1.2/air.ndx")));
    EXPECT_FALSE(fs::exists(dir.file("v1.ndx")));
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), 410900);
}

TEST_F(TechIndex, AnIndexThatCannotBeWrittenLeavesTheDatabaseUsable) {
    fs::create_directory(index); // the index's name is taken by a folder
    LogCapture log;
    const int h = openAir(true);
    EXPECT_TRUE(log.contains("PTech: File not found. Tech_UseIndex() : " + index));
    EXPECT_EQ(Tech_UseIndex(h, true, nullptr, 0), -1002);
    EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-*-S", 201, -1), 410900);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);

    log.reports.clear();
    EXPECT_FALSE(Tech_IndexUpdateNeeded(0));
    EXPECT_TRUE(log.contains("not found.Tech_fIndexNeedsUpdate() : TechDb=0"));
}

// A walk that ends at a damaged record gives no index, which would lead
// look-ups of the records after it to wild-card patterns.
TEST_F(TechIndex, ACatalogueWithADamagedRecordGetsNoIndex) {
    std::system(("sqlite3 '" + air +
                 "' \"UPDATE records SET attributes = x'01' WHERE class = 'EXH' AND CAST(id AS "
                 "TEXT) LIKE 'VEX-125%'\"")
                    .c_str());
    LogCapture log;
    const int h = openAir(true);
    EXPECT_TRUE(log.contains("PTech: Damaged record in the catalogue, no index made."));
    EXPECT_FALSE(fs::exists(index));
    EXPECT_EQ(Tech_GetIntAtt(h, "EXH", "VEX-125", 201, -1), -1) << "not the VEX-* record's";
}

} // namespace
} // namespace velkora::test
