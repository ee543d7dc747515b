// Selection by duty over a catalogue of 10,000 supply devices with flow
// data (sizes, pressure, sound and throw varied per product), built once
// from a generated catalogue source: one duty ranked against every
// product, the catalogue read from its file and loaded to memory.
#include "PDiagrams/FlowSourceFormats.h"
#include "PTech/CatalogueBuild.h"
#include "velkora/PTech.h"
#include "velkora/Selection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kProducts = 10000;

std::string catalogueDictionary() {
    if (const char* data = std::getenv("VELKORA_DATA")) return std::string(data) + "/catalogue.ddq";
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data/catalogue.ddq")
        .string();
}

// The catalogue file, built once into a temporary folder.
class BenchCatalogue {
public:
    static const BenchCatalogue& get() {
        static const BenchCatalogue catalogue;
        return catalogue;
    }
    std::string file;

private:
    BenchCatalogue() {
        char folder[] = "/tmp/velkora-select-bench-XXXXXX";
        dir_ = ::mkdtemp(folder);
        const std::string source = dir_ + "/devices.tcs";
        file = dir_ + "/devices.tdb";
        std::ofstream out(source);
        out << "dictionary " << catalogueDictionary() << "\n";
        for (int i = 0; i < kProducts; ++i) {
            const int size = 100 + 5 * (i % 60);         // connection, mm
            const double qmax = 0.02 * size * size / 10; // l/s
            const double dp = 10 + i % 40;               // Pa at half the range
            const int level = 20 + i % 25;               // dB at the low end
            out << "record ASD VBS-" << size << "-" << i << "\n"
                << "1650 @flow-header 110 " << size << " 0 " << qmax / 10 << " " << qmax
                << " 1 500\n"
                << "1651 @flow-points " << qmax / 2 << " " << dp << "\n"
                << "1653 @sound-points " << qmax / 10 << " " << dp / 25;
            for (int band = 0; band < 8; ++band)
                out << " " << level - 2 * band;
            out << "; " << qmax << " " << dp * 4;
            for (int band = 0; band < 8; ++band)
                out << " " << level + 30 - 2 * band;
            out << "\n1659 @throw-points " << qmax / 10 << " " << 0.5 + i % 7 * 0.2 << "; " << qmax
                << " " << 4 + i % 9 << "\n";
        }
        out.close();
        std::string error;
        velkora::flow::registerSourceFormats();
        if (!velkora::tech::buildCatalogueFile(source, file, error)) {
            std::fprintf(stderr, "selection bench catalogue: %s\n", error.c_str());
            std::abort();
        }
    }
    ~BenchCatalogue() { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

void runSelection(benchmark::State& state, bool loadToMemory) {
    int hTech = 0;
    if (Tech_OpenDb(&hTech, catalogueDictionary().c_str(), BenchCatalogue::get().file.c_str(), 0,
                    false, loadToMemory, 0) != 0) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    SelectionDuty duty;
    duty.flow = 100;
    duty.maxPressureDrop = 40;
    duty.maxNR = 30;
    duty.room.wallDistance = 6;
    const SelectionFilter filter{SelectionKind::Supply, {}, {}};
    size_t fitting = 0, candidates = 0;
    for (auto _ : state) {
        SelectionResult result;
        Selection_Run(hTech, filter, duty, SelectionOrder::Quietest, result);
        fitting = result.fitting;
        candidates = result.candidates.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["fitting"] = static_cast<double>(fitting);
    Tech_CloseDb(hTech);
}

void BM_SelectionFromFile(benchmark::State& state) {
    runSelection(state, false);
}
BENCHMARK(BM_SelectionFromFile)->Unit(benchmark::kMillisecond);

void BM_SelectionLoadedToMemory(benchmark::State& state) {
    runSelection(state, true);
}
BENCHMARK(BM_SelectionLoadedToMemory)->Unit(benchmark::kMillisecond);

} // namespace
