#include "PTech/IndexFile.h"
#include "PTech/IndexBuilder.h"
#include "PTech/IndexSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace velkora::tech {
namespace {

namespace fs = std::filesystem;

TEST(IndexFilePath, ReplacesTheExtensionOfTheFileNameOnly) {
    EXPECT_EQ(indexFilePath("/data/air.tdb"), "/data/air.ndx");
    EXPECT_EQ(indexFilePath("/data/air.2024.tdb"), "/data/air.2024.ndx");
    EXPECT_EQ(indexFilePath("/data/v1.2/air"), "/data/v1.2/air.ndx");
    EXPECT_EQ(indexFilePath("/data/v1.2/air.tdb"), "/data/v1.2/air.ndx");
    EXPECT_EQ(indexFilePath("air"), "air.ndx");
}

AttributeIndex sampleIndex() {
    PcodeSyntax syntax;
    IndexBuilder builder(syntax);
    builder.add(501, "A-*-1", "SUP");
    builder.add(501, "A-2-1", "SUP");
    builder.add(201, "A-2-1", "SUP");
    builder.add(201, "A-2-1", "EXH"); // same key in another class
    builder.add(501, "B-9", "DMP");
    return builder.finish();
}

TEST(IndexBuilder, StoresPatternsOnceAndRanksReferences) {
    const AttributeIndex index = sampleIndex();
    const std::vector<char> pool = {'A', '-', '*', '-', '1', 0,   'A', '-',
                                    '2', '-', '1', 0,   'B', '-', '9', 0};
    EXPECT_EQ(index.pool, pool);
    ASSERT_EQ(index.entries.size(), 2u);
    EXPECT_EQ(index.entries[0].attId, 201);
    EXPECT_EQ(index.entries[0].refCount, 2u);
    EXPECT_EQ(index.entries[1].attId, 501);
    EXPECT_EQ(index.entries[1].firstRef, 2u);
    EXPECT_EQ(index.entries[1].refCount, 3u);
    // Both classes of A-2-1 point at the one pattern.
    EXPECT_EQ(index.refs[0].patternOffset, index.refs[1].patternOffset);
    // The literal pattern ranks before the wild-card one of the same family.
    std::vector<std::string> order;
    for (uint32_t i = 2; i < 5; ++i)
        order.push_back(index.pattern(index.refs[i]));
    EXPECT_LT(std::find(order.begin(), order.end(), "A-2-1"), order.begin() + 2);
    EXPECT_EQ(order.back(), "A-*-1");
}

TEST(IndexFileFormat, HasTheFixedByteLayout) {
    PcodeSyntax syntax;
    IndexBuilder builder(syntax);
    builder.add(0x1234, "K", "AB");
    const std::vector<uint8_t> expected = {2,    0,    0, 0, 'K', 0, // pool
                                           1,    0,    0, 0,         // entry count
                                           0x34, 0x12, 0, 0, 0,   0,   0, 0, 1, 0, 0, 0, // entry
                                           0,    0,    0, 0, 'A', 'B', 0, 0}; // reference
    EXPECT_EQ(encodeIndex(builder.finish()), expected);
}

TEST(IndexFileFormat, RoundTrips) {
    const AttributeIndex index = sampleIndex();
    AttributeIndex decoded;
    std::string problem;
    ASSERT_TRUE(decodeIndex(encodeIndex(index), decoded, problem)) << problem;
    EXPECT_EQ(encodeIndex(decoded), encodeIndex(index));
}

TEST(IndexFileFormat, RefusesEveryTruncation) {
    const std::vector<uint8_t> bytes = encodeIndex(sampleIndex());
    for (size_t size = 0; size < bytes.size(); ++size) {
        AttributeIndex decoded;
        std::string problem;
        EXPECT_FALSE(decodeIndex({bytes.begin(), bytes.begin() + size}, decoded, problem))
            << "cut at " << size;
        EXPECT_TRUE(decoded.empty() && decoded.pool.empty() && decoded.refs.empty());
    }
}

struct Damage {
    const char* what;
    size_t offset; // into the encoded sampleIndex()
    uint8_t value;
};

class DamagedIndex : public testing::TestWithParam<Damage> {};

// Layout of sampleIndex(): pool size at 0, pool 4..19, entry count at 20,
// entries at 24 and 36, references from 48 (8 bytes each).
TEST_P(DamagedIndex, IsRefused) {
    std::vector<uint8_t> bytes = encodeIndex(sampleIndex());
    ASSERT_EQ(bytes.size(), 88u);
    bytes[GetParam().offset] = GetParam().value;
    AttributeIndex decoded;
    std::string problem;
    EXPECT_FALSE(decodeIndex(bytes, decoded, problem));
    EXPECT_FALSE(problem.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIndex,
    testing::Values(
        Damage{"pool size past the end", 3, 0x7f}, Damage{"pool size one short", 0, 15},
        Damage{"pool unterminated", 19, 'x'}, Damage{"pool out of order", 4, 'Z'},
        Damage{"entry count huge", 23, 0x40}, Damage{"entry count one more", 20, 3},
        Damage{"entries out of order", 25, 0x7f}, Damage{"reference range past the table", 40, 4},
        Damage{"reference count huge", 47, 0x80}, Damage{"pattern offset past the pool", 48, 16},
        Damage{"pattern offset inside a pattern", 48, 1}, Damage{"class unterminated", 55, 'X'}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

class IndexFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velkora-ndx-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(IndexFileOnDisk, WritesAndReadsBack) {
    const std::string path = (dir_ / "air.ndx").string();
    std::string problem;
    ASSERT_TRUE(writeIndexFile(path, sampleIndex(), problem)) << problem;
    AttributeIndex loaded;
    ASSERT_EQ(readIndexFile(path, loaded, problem), IndexReadResult::Loaded) << problem;
    EXPECT_EQ(encodeIndex(loaded), encodeIndex(sampleIndex()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(IndexFileOnDisk, TellsMissingFromDamaged) {
    AttributeIndex loaded;
    std::string problem;
    EXPECT_EQ(readIndexFile((dir_ / "none.ndx").string(), loaded, problem),
              IndexReadResult::Missing);
    std::ofstream((dir_ / "bad.ndx").string()) << "not an index";
    EXPECT_EQ(readIndexFile((dir_ / "bad.ndx").string(), loaded, problem),
              IndexReadResult::Damaged);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(IndexFileOnDisk, AFailedWriteLeavesNoFileBehind) {
    const fs::path target = dir_ / "air.ndx";
    fs::create_directory(target); // rename over a folder fails
    std::string problem;
    EXPECT_FALSE(writeIndexFile(target.string(), sampleIndex(), problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_FALSE(writeIndexFile((dir_ / "no/such/air.ndx").string(), sampleIndex(), problem));
}

// The hashed search must give what walking the references in order gives.
TEST(IndexSearch, FindsTheFirstMatchingReference) {
    PcodeSyntax syntax;
    IndexBuilder builder(syntax);
    const char* patterns[] = {"A-*-1", "A-2-1", "A-*-*", "B-*", "A-2-1", "A/3/1", "*-3-1"};
    const char* classes[] = {"SUP", "SUP", "EXH", "DMP", "EXH", "ACC", "ACC"};
    for (int i = 0; i < 7; ++i)
        builder.add(501, patterns[i], classes[i]);
    const AttributeIndex index = builder.finish();
    IndexSearch search;

    auto walk = [&](const char* classId, const char* code) -> const IndexReference* {
        const IndexEntry& entry = index.entries[0];
        for (uint32_t i = entry.firstRef; i < entry.firstRef + entry.refCount; ++i) {
            const IndexReference& ref = index.refs[i];
            if (classId && *classId && std::strcmp(classId, ref.classId.data()) != 0) continue;
            if (matchPcode(syntax, code, index.pattern(ref))) return &ref;
        }
        return nullptr;
    };
    auto describe = [&](const IndexReference* ref) {
        return ref ? std::string(ref->classId.data()) + " " + index.pattern(*ref) : "none";
    };
    auto checkAll = [&] {
        for (const char* classId : {"", "SUP", "EXH", "ACC", "XYZ"})
            for (const char* code : {"A-2-1", "A-3-1", "A-3-2", "B-1", "A/2/1", "A-3/1", "C-3-1"})
                EXPECT_EQ(describe(search.find(index, syntax, 501, classId, code)),
                          describe(walk(classId, code)))
                    << "class '" << classId << "' code " << code;
    };
    checkAll();
    EXPECT_STREQ(index.pattern(*search.find(index, syntax, 501, nullptr, "A-2-1")), "A-2-1");
    EXPECT_STREQ(index.pattern(*search.find(index, syntax, 501, nullptr, "A-3-1")), "A-*-1");
    EXPECT_EQ(search.find(index, syntax, 502, nullptr, "A-2-1"), nullptr);

    ASSERT_TRUE(syntax.setSeparators("-/")); // the tables follow a changed syntax
    checkAll();
    EXPECT_STREQ(index.pattern(*search.find(index, syntax, 501, "ACC", "A-3-1")), "A/3/1");
}

} // namespace
} // namespace velkora::tech
