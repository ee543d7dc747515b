// Attribute look-ups per second in a catalogue of 100,000 records: through
// the technical database from the file, loaded to memory, and through the
// attribute index (product code only, no class), against the same point
// query made on the SQLite file directly.
#include "PTech/CatalogueBuild.h"
#include "velkora/PTech.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kArticle = 201;
constexpr size_t kKeyLength = 24;
const char* const kClasses[] = {"SUP", "EXH", "DMP", "ACC"};

struct Product {
    std::string classId;
    std::string key;
};

// The catalogue, built once into a temporary folder, and the look-up order.
class BenchCatalogue {
public:
    static BenchCatalogue& get() {
        static BenchCatalogue catalogue;
        return catalogue;
    }

    std::string dictionary;
    std::string data;
    std::vector<Product> order; // products in a random order

private:
    BenchCatalogue() {
        char folder[] = "/tmp/velkora-bench-XXXXXX";
        dir_ = ::mkdtemp(folder);
        dictionary = dir_ + "/bench.ddq";
        data = dir_ + "/bench.tdb";
        std::ofstream(dictionary) << "dictionary VelkoraBenchCatalogue\nid text 24\nclass 3\n"
                                     "scope 0\nevery 100-199 int16\nevery 200-249 int32\n"
                                     "every 300-399 float\nevery 500-599 text\n";
        velkora::tech::CatalogueSource source;
        source.dictionary = dictionary;
        for (int i = 0; i < kRecords; ++i) {
            velkora::tech::SourceRecord record;
            record.classId = kClasses[i % 4];
            record.key =
                "VB" + std::string(1, record.classId[0]) + "-" + std::to_string(100000 + i) + "-W";
            auto add = [&](int attId, const void* bytes, size_t size) {
                const auto* p = static_cast<const uint8_t*>(bytes);
                record.attributes.push_back({attId, {p, p + size}, 0});
            };
            const int16_t size = static_cast<int16_t>(100 + i % 400);
            const int32_t article = 1000000 + i;
            const float area = 0.001f * static_cast<float>(i % 97);
            const std::string text = "Bench device " + std::to_string(i);
            add(101, &size, sizeof size);
            add(kArticle, &article, sizeof article);
            add(301, &area, sizeof area);
            add(501, text.data(), text.size());
            order.push_back({record.classId, record.key});
            source.records.push_back(std::move(record));
        }
        std::string error;
        if (!velkora::tech::buildCatalogue(source, dictionary, data, error)) {
            std::fprintf(stderr, "bench catalogue: %s\n", error.c_str());
            std::abort();
        }
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
    }
    ~BenchCatalogue() { std::filesystem::remove_all(dir_); }

    std::string dir_;
};

int openCatalogue(bool useIndex, bool loadToMemory) {
    const BenchCatalogue& c = BenchCatalogue::get();
    int h = 0;
    if (Tech_OpenDb(&h, c.dictionary.c_str(), c.data.c_str(), 0, useIndex, loadToMemory, 0) != 0)
        std::abort();
    return h;
}

void lookUp(benchmark::State& state, bool useIndex, bool loadToMemory) {
    const BenchCatalogue& c = BenchCatalogue::get();
    const int h = openCatalogue(useIndex, loadToMemory);
    size_t next = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        const Product& p = c.order[next++ % c.order.size()];
        sum += useIndex ? Tech_GetIntAtt(h, p.key.c_str(), kArticle, -1)
                        : Tech_GetIntAtt(h, p.classId.c_str(), p.key.c_str(), kArticle, -1);
    }
    benchmark::DoNotOptimize(sum);
    if (sum < 0) state.SkipWithError("a look-up failed");
    state.SetItemsProcessed(state.iterations());
    Tech_CloseDb(h);
}

void BM_TechFromFile(benchmark::State& state) {
    lookUp(state, false, false);
}
void BM_TechLoadedToMemory(benchmark::State& state) {
    lookUp(state, false, true);
}
void BM_TechIndexFromFile(benchmark::State& state) {
    lookUp(state, true, false);
}
void BM_TechIndexLoadedToMemory(benchmark::State& state) {
    lookUp(state, true, true);
}

// The 32-bit value of attribute `attId` in a packed attribute block
// (per attribute: number int16, count int16, byte length uint32, data).
bool findInBlock(const uint8_t* block, size_t size, int attId, int32_t& value) {
    for (size_t at = 0; at + 8 <= size;) {
        int16_t number;
        uint32_t bytes;
        std::memcpy(&number, block + at, 2);
        std::memcpy(&bytes, block + at + 4, 4);
        if (number == attId && bytes >= 4 && at + 8 + 4 <= size) {
            std::memcpy(&value, block + at + 8, 4);
            return true;
        }
        at += 8 + bytes;
    }
    return false;
}

// `inTransaction`: hold one read transaction over all queries, as the
// technical database holds its quick-read bracket, instead of one per query.
void sqliteDirect(benchmark::State& state, bool inTransaction) {
    const BenchCatalogue& c = BenchCatalogue::get();
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(c.data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT attributes FROM records WHERE id = ?1 AND class = ?2", -1,
                           &stmt, nullptr) != SQLITE_OK ||
        (inTransaction && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK))
        std::abort();
    size_t next = 0;
    int64_t sum = 0;
    std::string id;
    for (auto _ : state) {
        const Product& p = c.order[next++ % c.order.size()];
        id = p.key;
        id.resize(kKeyLength, ' ');
        sqlite3_bind_blob(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, p.classId.data(), static_cast<int>(p.classId.size()),
                          SQLITE_STATIC);
        int32_t value = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            findInBlock(static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)), kArticle, value);
        sqlite3_reset(stmt);
        sum += value;
    }
    benchmark::DoNotOptimize(sum);
    if (sum < 0) state.SkipWithError("a look-up failed");
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(stmt);
    if (inTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_SqliteDirect(benchmark::State& state) {
    sqliteDirect(state, false);
}
void BM_SqliteDirectInTransaction(benchmark::State& state) {
    sqliteDirect(state, true);
}

} // namespace

BENCHMARK(BM_SqliteDirect);
BENCHMARK(BM_SqliteDirectInTransaction);
BENCHMARK(BM_TechFromFile);
BENCHMARK(BM_TechLoadedToMemory);
BENCHMARK(BM_TechIndexFromFile);
BENCHMARK(BM_TechIndexLoadedToMemory);
