// Text look-ups on the sample text table (data/texts.txs, built once into a
// temporary file): the 8-bit and wide forms per look-up, by the screen
// language, the printer language and a given language, in each of the
// table's six languages (Japanese in a double-byte code page), and a
// std::unordered_map look-up of the same texts as the floor any table in
// memory could reach.
#include "PText/TextSource.h"
#include "Platform/Process.h"
#include "velkora/TextAPI.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// data/ of the source tree, wherever the benchmark runs from.
std::string dataFile(const std::string& name) {
    if (const char* data = std::getenv("VELKORA_DATA")) return std::string(data) + "/" + name;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}

// The sample table, opened once for all benchmarks.
class SampleTable {
public:
    SampleTable() {
        std::string pattern = velkora::platform::tempDirectory() + "/velkora-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const std::string table = dir_ + "/texts.vkr";
        std::string error;
        if (!velkora::text::readTextSource(dataFile("texts.txs"), source, error) ||
            !velkora::text::buildTextTable(source, dataFile("texts.ddq"), table, error))
            return;
        handle = TextAPI_Init(table.c_str(), dataFile("texts.ddq").c_str());
        for (const auto& text : source.texts)
            if (text.number != 0 && (numbers.empty() || numbers.back() != text.number))
                numbers.push_back(text.number);
    }
    ~SampleTable() {
        TextAPI_Close(handle);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    velkora::text::TextSource source;
    std::vector<int> numbers;
    int handle = 0;

private:
    std::string dir_;
};

SampleTable& sample() {
    static SampleTable table;
    return table;
}

template <typename LookUp> void lookUps(benchmark::State& state, int16_t language, LookUp lookUp) {
    SampleTable& table = sample();
    if (table.handle == 0 || table.numbers.empty()) {
        state.SkipWithError("the sample text table cannot be built");
        return;
    }
    TextAPI_SetLng(table.handle, language);
    TextAPI_SetPrinterLng(table.handle, language);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookUp(table.handle, table.numbers[i]));
        i = (i + 1) % table.numbers.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextAPI_Str(benchmark::State& state) {
    lookUps(state, static_cast<int16_t>(state.range(0)), TextAPI_Str);
}

void BM_TextAPI_StrW(benchmark::State& state) {
    lookUps(state, static_cast<int16_t>(state.range(0)), TextAPI_StrW);
}

void BM_TextAPI_PrinterStr(benchmark::State& state) {
    lookUps(state, static_cast<int16_t>(state.range(0)), TextAPI_PrinterStr);
}

void BM_TextAPI_PrinterStrW(benchmark::State& state) {
    lookUps(state, static_cast<int16_t>(state.range(0)), TextAPI_PrinterStrW);
}

void BM_TextAPI_StrLng(benchmark::State& state) {
    const auto language = static_cast<int16_t>(state.range(0));
    lookUps(state, language, [language](int h, int n) { return TextAPI_StrLng(h, language, n); });
}

void BM_TextAPI_StrLngW(benchmark::State& state) {
    const auto language = static_cast<int16_t>(state.range(0));
    lookUps(state, language, [language](int h, int n) { return TextAPI_StrLngW(h, language, n); });
}

// The floor: the same texts (UTF-8) in a hash map keyed by number and language.
void BM_UnorderedMapLookUp(benchmark::State& state) {
    std::unordered_map<int64_t, std::string> texts;
    std::vector<int64_t> keys;
    for (const auto& text : sample().source.texts) {
        const int64_t key = int64_t(text.number) << 16 | text.language;
        texts.emplace(key, text.text);
        if (text.language == state.range(0)) keys.push_back(key);
    }
    if (keys.empty()) {
        state.SkipWithError("the sample text source cannot be read");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts.find(keys[i])->second.c_str());
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// English, German, Polish, Russian, Greek and Japanese.
void everyLanguage(benchmark::internal::Benchmark* b) {
    for (const int language : {1512, 1511, 1518, 1528, 1542, 1537})
        b->Arg(language);
}

BENCHMARK(BM_TextAPI_Str)->Apply(everyLanguage);
BENCHMARK(BM_TextAPI_StrW)->Apply(everyLanguage);
BENCHMARK(BM_TextAPI_PrinterStr)->Arg(1512)->Arg(1537);
BENCHMARK(BM_TextAPI_PrinterStrW)->Arg(1512)->Arg(1537);
BENCHMARK(BM_TextAPI_StrLng)->Arg(1512)->Arg(1537);
BENCHMARK(BM_TextAPI_StrLngW)->Arg(1512)->Arg(1537);
BENCHMARK(BM_UnorderedMapLookUp)->Apply(everyLanguage);

} // namespace
