// Record files made by the engine, read with the dictionary they carry by a
// host and by velkora db dump and db check.
#include "ServiceLib/QBase.h"
#include "support/DataFile.h"
#include "support/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "velkora/RecordFiles.h"

#include <gtest/gtest.h>

namespace velkora::test {
namespace {

class DbCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QBHANDLE h = qbopendatabase(dataFile("project.ddq").c_str(), path.c_str(), QB_CREATE);
        ASSERT_GT(h, 0);
        int32_t id = 0;
        QBREC rec = qbcreaterec(h, "PPR", &id);
        const int16_t flag = 1;
        qbinsertatt(h, &rec, 1102, &flag, 1);
        qbsaverec(h, rec);
        qbreleaserec(rec);
        id = 1000001;
        rec = qbcreaterec(h, "PPA", &id);
        const int32_t links[2] = {1000002, -1};
        const float area = 0.25f;
        qbinsertatt(h, &rec, 1201, links, 2);
        qbinsertatt(h, &rec, 1300, &area, 1);
        qbinsertatt(h, &rec, 1510, "Grille \"A\"\n", 11);
        qbinsertatt(h, &rec, 7701, "MODE\x01\x02\x03\x04\x05\x06\x07\x08", 1);
        qbsaverecwithahm(h, rec, "abc", 3);
        qbreleaserec(rec);
        ASSERT_EQ(qbclosedatabase(h), 0);
    }

    TempDir dir;
    const std::string path = dir.file("project.vkr");
};

TEST_F(DbCommand, ReaderGivesTheRecordsWithTheirAttributesAsText) {
    std::string error;
    RecordFileDictionary dictionary;
    ASSERT_TRUE(readRecordFileDictionary(path, dictionary, error)) << error;
    EXPECT_EQ(dictionary.name, "VelkoraProject");
    EXPECT_FALSE(dictionary.textIds);
    EXPECT_EQ(dictionary.classLength, 3);
    EXPECT_EQ(dictionary.scope, 0);

    const auto reader = RecordFileReader::open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->dictionary().name, "VelkoraProject");
    EXPECT_TRUE(reader->integrityProblems().empty());
    RecordFileRecord record;
    ASSERT_TRUE(reader->next(record));
    EXPECT_EQ(record.classId + " " + record.id, "PPR 0");
    ASSERT_TRUE(reader->next(record));
    EXPECT_EQ(record.classId + " " + record.id, "PPA 1000001");
    EXPECT_EQ(record.attachmentSize, 3u);
    ASSERT_EQ(record.attributes.size(), 4u);
    const RecordFileAttribute& links = record.attributes[0];
    EXPECT_EQ(links.number, 1201);
    EXPECT_EQ(links.type, "int32");
    EXPECT_EQ(links.count, 2);
    EXPECT_EQ(links.values, (std::vector<std::string>{"1000002", "-1"}));
    EXPECT_EQ(record.attributes[2].values, (std::vector<std::string>{"\"Grille \\\"A\\\"\\x0a\""}));
    EXPECT_FALSE(reader->next(record));
    EXPECT_FALSE(reader->damaged());
    EXPECT_FALSE(reader->next(record)); // the walk stays at its end
}

TEST_F(DbCommand, ReaderTellsADamagedRecordAndRefusesWhatIsNoRecordFile) {
    std::system(
        ("sqlite3 '" + path + "' \"UPDATE records SET attributes = x'b004' WHERE class = 'PPA'\"")
            .c_str());
    std::string error;
    const auto reader = RecordFileReader::open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    RecordFileRecord record;
    EXPECT_TRUE(reader->next(record));
    EXPECT_FALSE(reader->next(record));
    EXPECT_TRUE(reader->damaged());

    const std::string garbage = dir.file("garbage.vkr");
    writeFile(garbage, "no records here");
    for (const std::string& file : {garbage, dir.file("none.vkr")}) {
        error.clear();
        EXPECT_EQ(RecordFileReader::open(file, error), nullptr);
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        RecordFileDictionary dictionary;
        EXPECT_FALSE(readRecordFileDictionary(file, dictionary, error));
    }
}

TEST_F(DbCommand, DumpShowsEveryRecordWithTypedAttributes) {
    const CliResult result = runCli({"db", "dump", path});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "# dictionary VelkoraProject: 32-bit IDs, class length 3, scope 0\n"
                          "record PPR 0\n"
                          "  1102 int16 [1] 1\n"
                          "  attachment 0 bytes\n"
                          "record PPA 1000001\n"
                          "  1201 int32 [2] 1000002 -1\n"
                          "  1300 float [1] 0.25\n"
                          "  1510 text [11] \"Grille \\\"A\\\"\\x0a\"\n"
                          "  7701 bytes 12 [1] 4d4f44450102030405060708\n"
                          "  attachment 3 bytes\n"
                          "# 2 records\n");
}

TEST_F(DbCommand, CheckSaysWhetherAFileIsSound) {
    CliResult result = runCli({"db", "check", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, path + ": sound, 2 records of dictionary VelkoraProject\n");

    const std::string garbage = dir.file("garbage.vkr");
    writeFile(garbage, "no records here");
    std::system(
        ("sqlite3 '" + path + "' \"UPDATE records SET attributes = x'b004' WHERE class = 'PPA'\"")
            .c_str());
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"db", "check", garbage}, "velkora: " + garbage + ": not a record file\n"},
        {{"db", "check", dir.file("none.vkr")},
         "velkora: " + dir.file("none.vkr") + ": no such file\n"},
        {{"db", "check", path}, "velkora: " + path + ": damaged record after 1 records\n"},
        {{"db", "dump", garbage}, "velkora: " + garbage + ": not a record file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        result = runCli(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_EQ(runCli({"db", "check", "--help"}).status, 0);
    EXPECT_NE(runCli({"db", "check"}).status, 0);
}

// Two records under one ID (the file's key is ID and class, so a file
// altered by hand can hold them) make a project file unsound.
TEST_F(DbCommand, CheckRefusesTwoRecordsUnderOneId) {
    std::system(("sqlite3 '" + path +
                 "' \"INSERT INTO records SELECT id, 'PXX', attributes, attachment FROM records "
                 "WHERE id = 1000001\"")
                    .c_str());
    const CliResult result = runCli({"db", "check", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velkora: " + path +
                              ": two records under ID 1000001 (classes PPA and PXX), where an ID "
                              "names one record\n");
}

// A file SQLite finds damaged: one line saying so, the problems themselves
// with --verbose.
TEST_F(DbCommand, DamagedFilesGetOneLineAndTheDetailsOnRequest) {
    const int root = std::stoi(runTool(
        "sqlite3 '" + path + "' \"SELECT rootpage FROM sqlite_master WHERE name = 'records'\""));
    const size_t pageSize =
        size_t(std::stoi(runTool("sqlite3 '" + path + "' \"PRAGMA page_size\"")));
    std::string bytes = readFile(path);
    const size_t page = size_t(root - 1) * pageSize;
    ASSERT_LT(page + 3, bytes.size());
    bytes[page + 1] = '\x0f', bytes[page + 2] = '\xf0'; // a free block far out of the page
    writeFile(path, bytes);
    CliResult result = runCli({"db", "check", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velkora: " + path +
                              ": the file is damaged (SQLite's integrity check finds 1 problem; "
                              "--verbose lists them)\n");
    result = runCli({"db", "check", "--verbose", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, path + ": Page " + std::to_string(root) +
                              ": free space corruption\nvelkora: " + path +
                              ": the file is damaged (SQLite's integrity check finds 1 problem)\n");
}

} // namespace
} // namespace velkora::test
