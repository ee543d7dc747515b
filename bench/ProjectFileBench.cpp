// Opening and saving a project of 100,000 records (ten attributes each, one
// in ten with a 1 KB attachment), against the same reads and writes made on
// the SQLite file directly: the limit of the record file container.
#include "ServiceLib/QBase.h"
#include "velkora/Project.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kAttachmentSize = 1024;

std::string dictionaryPath() {
    if (const char* data = std::getenv("VELKORA_DATA")) return std::string(data) + "/project.ddq";
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data/project.ddq")
        .string();
}

// A project of kRecords parts in one page, saved once to a file in a
// temporary folder; the same file serves the direct SQLite runs.
class BenchProject {
public:
    static BenchProject& get() {
        static BenchProject project;
        return project;
    }

    int handle = 0;
    std::string path;
    std::string sqlitePath;

private:
    BenchProject() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velkora-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : ".";
        path = dir_ + "/project.vkr";
        sqlitePath = dir_ + "/direct.sqlite";
        Proj_CreateDb(&handle, dictionaryPath().c_str(), 0);
        fill();
        Proj_SaveAsFile(handle, path.c_str());
    }
    ~BenchProject() {
        Proj_ReleaseDb(handle);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Ten attributes of every type a part carries.
    void fill() const {
        const QBHANDLE db = Proj_GetDbHandle(handle);
        const int32_t page = 1000000;
        QBREC pageRecord = qbcreaterec(db, "PPG", &page);
        qbsaverec(db, pageRecord);
        qbreleaserec(pageRecord);
        const std::vector<char> attachment(kAttachmentSize, 'a');
        for (int32_t id = page + 1; id <= page + kRecords; ++id) {
            QBREC rec = qbcreaterec(db, id % 3 ? "PSA" : "PEA", &id);
            const int8_t flag = 1;
            const int16_t unit = static_cast<int16_t>(id % 7);
            const int32_t owner = page + 1, links[4] = {id - 1, id + 1, 0, page};
            const float flow = 0.1f * static_cast<float>(id % 500);
            const float sound[8] = {31, 35, 38, 40, 41, 39, 34, 28};
            const double pressure = 12.5 + id % 100;
            double cs[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            cs[12] = id;
            const std::string name = "VKS-" + std::to_string(id % 1000) + "-S";
            const std::string note = "Supply air device in room " + std::to_string(id % 250);
            qbinsertatt(db, &rec, 1010, &flag, 1);
            qbinsertatt(db, &rec, 1100, &unit, 1);
            qbinsertatt(db, &rec, 1203, &owner, 1);
            qbinsertatt(db, &rec, 1202, links, 4);
            qbinsertatt(db, &rec, 1300, &flow, 1);
            qbinsertatt(db, &rec, 1301, sound, 8);
            qbinsertatt(db, &rec, 1400, &pressure, 1);
            qbinsertatt(db, &rec, 1401, cs, 16);
            qbinsertatt(db, &rec, 1510, name.data(), static_cast<int>(name.size()));
            qbinsertatt(db, &rec, 1511, note.data(), static_cast<int>(note.size()));
            if (id % 10 == 0)
                qbsaverecwithahm(db, rec, attachment.data(), kAttachmentSize);
            else
                qbsaverec(db, rec);
            qbreleaserec(rec);
        }
        Proj_ReleaseDbHandle(handle);
    }

    std::string dir_;
};

// One record as the direct runs hold it: key and the two blobs, owned.
struct Row {
    int64_t id;
    std::string cls;
    std::vector<unsigned char> attributes;
    std::vector<unsigned char> attachment;
};

std::vector<Row> readRows(const std::string& path) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, class, attributes, attachment FROM records ORDER BY id, class",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(stmt, 0);
        row.cls = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        auto blob = [&](int column, std::vector<unsigned char>& out) {
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
            out.assign(data, data + sqlite3_column_bytes(stmt, column));
        };
        blob(2, row.attributes);
        blob(3, row.attachment);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return rows;
}

// The same file layout and settings as a project save, written from rows
// in memory, then renamed into place.
void writeRows(const std::string& path, const std::vector<Row>& rows) {
    const std::string temporary = path + ".new";
    std::remove(temporary.c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL;"
                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA application_id = 1447776836;"
                 "PRAGMA user_version = 1; BEGIN;"
                 "CREATE TABLE dictionary(name TEXT NOT NULL, source TEXT NOT NULL);"
                 "INSERT INTO dictionary VALUES('VelkoraProject', '');"
                 "CREATE TABLE records(id NOT NULL, class TEXT NOT NULL, attributes BLOB NOT NULL,"
                 " attachment BLOB, PRIMARY KEY(id, class)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    for (const Row& row : rows) {
        sqlite3_bind_int64(insert, 1, row.id);
        sqlite3_bind_text(insert, 2, row.cls.data(), static_cast<int>(row.cls.size()),
                          SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, row.attributes.data(), static_cast<int>(row.attributes.size()),
                          SQLITE_STATIC);
        if (!row.attachment.empty())
            sqlite3_bind_blob(insert, 4, row.attachment.data(),
                              static_cast<int>(row.attachment.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    std::rename(temporary.c_str(), path.c_str());
}

void BM_ProjectOpen(benchmark::State& state) {
    BenchProject& project = BenchProject::get();
    for (auto _ : state)
        if (Proj_OpenFile(project.handle, project.path.c_str(), PROJ_MODE_READ) != 0)
            state.SkipWithError("open failed");
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ProjectSave(benchmark::State& state) {
    BenchProject& project = BenchProject::get();
    Proj_OpenFile(project.handle, project.path.c_str(), PROJ_MODE_RDWR);
    for (auto _ : state)
        if (Proj_SaveFile(project.handle) != 0) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SqliteProjectRead(benchmark::State& state) {
    BenchProject& project = BenchProject::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(project.path));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SqliteProjectWrite(benchmark::State& state) {
    BenchProject& project = BenchProject::get();
    const std::vector<Row> rows = readRows(project.path);
    for (auto _ : state)
        writeRows(project.sqlitePath, rows);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SqliteProjectRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SqliteProjectWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
