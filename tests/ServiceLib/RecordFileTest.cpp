// Record files: round trips, whole-file replacement, and refusing files that
// are not sound.
#include "EngineTestSupport.h"
#include "support/LogCapture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace velkora::test;

namespace {

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

class RecordFile : public ::testing::Test {
protected:
    // Writes a project file of `records` parts with an attribute and, for
    // every other one, an attachment.
    int write(const std::string& path, int records, int32_t stamp) {
        const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_CREATE);
        if (h < 0) return h;
        for (int32_t id = 1; id <= records; ++id) {
            QBREC rec = qbcreaterec(h, "PPA", &id);
            qbinsertatt(h, &rec, 1200, &stamp, 1);
            if (id % 2)
                qbsaverecwithahm(h, rec, "attachment", 10);
            else
                qbsaverec(h, rec);
            qbreleaserec(rec);
        }
        return qbclosedatabase(h);
    }

    // Reads the stamps of every record back; -1 entries for failures.
    std::vector<int32_t> read(const std::string& path) {
        std::vector<int32_t> stamps;
        const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_OPEN);
        if (h < 0) return {h};
        for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr)) {
            int32_t stamp = -1;
            qbcopyatt(h, rec, 1200, nullptr, &stamp, sizeof stamp);
            stamps.push_back(stamp);
            qbreleaserec(rec);
        }
        if (qberror(h)) stamps.push_back(qberror(h));
        qbclosedatabase(h);
        return stamps;
    }

    TempDir dir;
    const std::string ddq = dataFile("project.ddq");
    const std::string path = dir.file("project.vkr");
};

TEST_F(RecordFile, SqliteReadsWhatWeWrite) {
    ASSERT_EQ(write(path, 3, 77), 0);
    EXPECT_EQ(read(path), (std::vector<int32_t>{77, 77, 77}));
    // The sqlite3 shell is an independent reader of the container.
    EXPECT_EQ(run("sqlite3 '" + path + "' 'PRAGMA integrity_check'"), "ok\n");
    EXPECT_EQ(run("sqlite3 '" + path +
                  "' 'PRAGMA user_version; SELECT name FROM dictionary;"
                  " SELECT id, class, length(attachment) FROM records'"),
              "1\nVelkoraProject\n1|PPA|10\n2|PPA|\n3|PPA|10\n");
}

TEST_F(RecordFile, ANewFileReplacesTheOldOneOnlyWhenClosed) {
    ASSERT_EQ(write(path, 2, 1), 0);
    const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_CREATE);
    ASSERT_GT(h, 0);
    const int32_t id = 9;
    QBREC rec = qbcreaterec(h, "PPA", &id);
    ASSERT_EQ(qbsaverec(h, rec), 0);
    qbreleaserec(rec);
    EXPECT_EQ(read(path), (std::vector<int32_t>{1, 1})); // still the old file
    EXPECT_EQ(qbclosedatabase(h), 0);
    EXPECT_EQ(read(path), (std::vector<int32_t>{-1}));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(RecordFile, WritesToAnOpenFileStayInIt) {
    ASSERT_EQ(write(path, 2, 5), 0);
    const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_OPEN);
    ASSERT_EQ(qbbeginquickupdate(h), 0);
    const int32_t id = 2, stamp = 6;
    EXPECT_EQ(qbsaveatt(h, nullptr, &id, 1200, &stamp, 1), 0);
    // An attachment larger than the whole file was.
    const std::string large(4 * std::filesystem::file_size(path), 'x');
    QBREC rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    ASSERT_TRUE(rec);
    EXPECT_EQ(qbsaverecwithahm(h, rec, large.data(), static_cast<int>(large.size())), 0);
    qbreleaserec(rec);
    EXPECT_EQ(qbendquick(h), 0);
    EXPECT_EQ(qbclosedatabase(h), 0);
    EXPECT_EQ(read(path), (std::vector<int32_t>{5, 6}));
    EXPECT_GT(std::filesystem::file_size(path), large.size());
}

TEST_F(RecordFile, BoundFilesOpenForReadingOrWriting) {
    ASSERT_EQ(write(path, 1, 5), 0);
    LogCapture log;
    const QBHANDLE ddqHandle = ddq_opendatabase(ddq.c_str());
    const QBHANDLE file = ddq_initfile(ddqHandle, path.c_str());
    ASSERT_GT(file, 0);
    const int32_t id = 1, stamp = 8;
    EXPECT_EQ(qbfindrec(file, nullptr, &id, QB_EQUAL), nullptr); // not open yet
    EXPECT_EQ(qbopenfile(file, QB_READ), 0);
    int32_t out = 0;
    EXPECT_TRUE(qbfindatt(file, nullptr, &id, 1200, nullptr, &out, sizeof out));
    EXPECT_EQ(out, 5);
    EXPECT_EQ(qbsaveatt(file, nullptr, &id, 1200, &stamp, 1), QB_E_READONLY);
    EXPECT_EQ(qbopenfile(file, QB_WRITE), 0);
    EXPECT_EQ(qbsaveatt(file, nullptr, &id, 1200, &stamp, 1), 0);
    EXPECT_EQ(qbclosefile(file), 0);
    EXPECT_EQ(qbclosefile(file), 0);
    EXPECT_EQ(qbreleasefile(file), 0);
    EXPECT_EQ(ddq_releasedatabase(ddqHandle), 0);
    EXPECT_EQ(read(path), (std::vector<int32_t>{8}));
    EXPECT_EQ(log.count("Error"), 2u); // the closed file and the read-only write

    ::chmod(path.c_str(), 0444);
    if (::access(path.c_str(), W_OK) != 0) { // not when running as root
        const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_OPEN);
        EXPECT_EQ(qbsaveatt(h, nullptr, &id, 1200, &stamp, 1), QB_E_READONLY);
        qbclosedatabase(h);
    }
}

TEST_F(RecordFile, UnsoundFilesAreRefusedWithACodeAndAReport) {
    ASSERT_EQ(write(path, 200, 5), 0);
    const auto size = std::filesystem::file_size(path);
    auto copyWith = [&](const std::string& name, auto change) {
        const std::string target = dir.file(name);
        std::filesystem::copy_file(path, target);
        change(target);
        return target;
    };
    const std::string truncated = copyWith(
        "truncated.vkr", [&](const std::string& p) { std::filesystem::resize_file(p, size / 2); });
    const std::string garbage = copyWith("garbage.vkr", [](const std::string& p) {
        std::ofstream(p, std::ios::trunc) << "This is not a record file, just some text.\n";
    });
    const std::string empty =
        copyWith("empty.vkr", [](const std::string& p) { std::filesystem::resize_file(p, 0); });
    const std::string plainSqlite = dir.file("plain.sqlite");
    run("sqlite3 '" + plainSqlite + "' 'CREATE TABLE t(x)'");
    // Files made by hand whose schema would run other queries than the
    // engine's: a recursive view never ends, a view of a huge value fills the
    // memory.
    auto alteredBy = [&](const std::string& name, const std::string& sql) {
        return copyWith(name,
                        [&](const std::string& p) { run("sqlite3 '" + p + "' \"" + sql + "\""); });
    };
    const std::string endlessView = alteredBy(
        "view.vkr", "DROP TABLE records; CREATE VIEW records(id, class, attributes, attachment) AS"
                    " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                    " SELECT i, 'PPA', x'', NULL FROM n");
    const std::string hugeView =
        alteredBy("huge.vkr", "DROP TABLE dictionary; CREATE VIEW dictionary(name, source) AS"
                              " SELECT 'VelkoraProject', zeroblob(900000000)");
    const std::string trigger =
        alteredBy("trigger.vkr", "CREATE TRIGGER t AFTER DELETE ON records BEGIN SELECT 1; END");
    const std::string index = alteredBy("index.vkr", "CREATE INDEX i ON records(class)");
    const std::string extraTable = alteredBy("table.vkr", "CREATE TABLE notes(text)");
    const std::string writeAheadLog = alteredBy("wal.vkr", "PRAGMA journal_mode = WAL");

    struct Case {
        std::string ddq;
        std::string file;
        int code;
        const char* report;
    };
    const Case cases[] = {
        {ddq, truncated, QB_E_FORMAT, "truncated"},
        {ddq, garbage, QB_E_FORMAT, "not a record file"},
        {ddq, empty, QB_E_FORMAT, "not a record file"},
        {ddq, plainSqlite, QB_E_FORMAT, "not a record file"},
        {ddq, endlessView, QB_E_FORMAT, "holds other tables or objects"},
        {ddq, hugeView, QB_E_FORMAT, "holds other tables or objects"},
        {ddq, trigger, QB_E_FORMAT, "holds other tables or objects"},
        {ddq, index, QB_E_FORMAT, "holds other tables or objects"},
        {ddq, extraTable, QB_E_FORMAT, "holds other tables or objects"},
        {ddq, writeAheadLog, QB_E_FORMAT, "write-ahead log"},
        {dataFile("PDraw.ddq"), path, QB_E_FOREIGN, "belongs to dictionary \"VelkoraProject\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(qbopendatabase(c.ddq.c_str(), c.file.c_str(), QB_OPEN), c.code);
        EXPECT_TRUE(log.contains(c.report));
    }
    LogCapture log;
    EXPECT_EQ(qbopendatabase(ddq.c_str(), dir.file("missing.vkr").c_str(), QB_OPEN), QB_E_NOFILE);
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(RecordFile, AFileCutShortInPlaceWhileItIsReadGivesAnErrorNotACrash) {
    constexpr int kRecords = 60000;
    ASSERT_EQ(write(path, kRecords, 6), 0);
    LogCapture log;
    const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_OPEN_READ);
    ASSERT_GT(h, 0);
    qbbeginquickread(h);
    int records = 0;
    for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr), ++records) {
        if (records == 100) ::truncate(path.c_str(), 64 * 1024);
        qbreleaserec(rec);
    }
    EXPECT_LT(records, kRecords);
    EXPECT_NE(qberror(h), 0);
    qbendquick(h);
    qbclosedatabase(h);
}

TEST_F(RecordFile, ADamagedRecordEndsTheWalkAndIsKeptAsTheDatabaseError) {
    ASSERT_EQ(write(path, 3, 5), 0);
    run("sqlite3 '" + path + "' \"UPDATE records SET attributes = x'0102' WHERE id = 2\"");
    LogCapture log;
    EXPECT_EQ(read(path), (std::vector<int32_t>{5, QB_E_FORMAT}));
    EXPECT_TRUE(log.contains("record 2: attribute block is cut short"));
}

TEST_F(RecordFile, ANewFileWithAFailedWriteNeverReplacesTheOldOne) {
    ASSERT_EQ(write(path, 2, 4), 0);
    LogCapture log;
    const QBHANDLE texts = qbopendatabase(dataFile("texts.ddq").c_str(), nullptr, QB_CREATE);
    const int32_t id = 1;
    QBREC foreign = qbcreaterec(texts, "A0", &id);
    const QBHANDLE h = qbopendatabase(ddq.c_str(), path.c_str(), QB_CREATE);
    EXPECT_EQ(qbsaverec(h, foreign), QB_E_ARGUMENT);
    EXPECT_EQ(qberror(h), QB_E_ARGUMENT);
    EXPECT_EQ(qbclosedatabase(h), QB_E_ARGUMENT);
    qbreleaserec(foreign);
    qbclosedatabase(texts);
    EXPECT_TRUE(log.contains("cannot be stored in \"VelkoraProject\""));
    EXPECT_EQ(read(path), (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(RecordFile, AFailedNewFileLeavesTheOldOneAndNoTemporaryFile) {
    ASSERT_EQ(write(path, 2, 3), 0);
    LogCapture log;
    // The target is a directory: the rename must fail.
    const std::string target = dir.file("subdir");
    std::filesystem::create_directory(target);
    std::filesystem::copy_file(path, target + "/keep.vkr");
    const QBHANDLE h = qbopendatabase(ddq.c_str(), target.c_str(), QB_CREATE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(qbclosedatabase(h), QB_E_FILE);
    EXPECT_TRUE(log.contains("cannot replace the file"));
    EXPECT_EQ(read(target + "/keep.vkr"), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

} // namespace
