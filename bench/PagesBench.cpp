// Pages and part lists: building a project of 1,000 pages with 100 parts
// each, listing the supply parts of every page in airside order, and the
// growth of listing and copying one page of 100, 1,000 and 10,000 parts.
#include "velkora/Project.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string projectDictionary() {
    if (const char* data = std::getenv("VELKORA_DATA")) return std::string(data) + "/project.ddq";
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data/project.ddq")
        .string();
}

int newProject() {
    int h = 0;
    Proj_CreateDb(&h, projectDictionary().c_str(), 0);
    return h;
}

// `parts` supply parts on a new page, their airside indexes in reverse
// order of their handles, every part referring to its neighbour.
int fillPage(int h, int parts) {
    const int page = Proj_CreatePage(h, false, 0);
    for (int i = 0; i < parts; ++i) {
        const int part = Proj_CreatePart(h, "SUP", page, 0);
        const PROJ_AIRSIDE airside{1, static_cast<int16_t>((parts - 1 - i) % 32767), 0, 0};
        Proj_SetAtt(h, part, PROJ_ATT_AIRSIDE, 1, &airside);
        Proj_SetIntAtt(h, part, PROJ_ATT_PARTREF, i ? part - 1 : part);
    }
    return page;
}

void BM_ProjBuild1000Pages(benchmark::State& state) {
    for (auto _ : state) {
        const int h = newProject();
        for (int p = 0; p < 1000; ++p)
            fillPage(h, 100);
        state.PauseTiming();
        Proj_ReleaseDb(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ProjBuild1000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProjSupPartsOf1000Pages(benchmark::State& state) {
    const int h = newProject();
    for (int p = 0; p < 1000; ++p)
        fillPage(h, 100);
    Pvector<int, 32> pages, parts;
    Proj_GetPages(h, &pages);
    for (auto _ : state) {
        int listed = 0;
        for (int p = 0; p < pages.count(); ++p)
            listed += Proj_GetSupParts(h, 1, &parts, pages[p]);
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    Proj_ReleaseDb(h);
}
BENCHMARK(BM_ProjSupPartsOf1000Pages)->Unit(benchmark::kMillisecond);

void BM_ProjSupPartsOfPage(benchmark::State& state) {
    const int h = newProject();
    const int page = fillPage(h, static_cast<int>(state.range(0)));
    Pvector<int, 32> parts;
    for (auto _ : state)
        benchmark::DoNotOptimize(Proj_GetSupParts(h, 1, &parts, page));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Proj_ReleaseDb(h);
}
BENCHMARK(BM_ProjSupPartsOfPage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each copy replaces the previous one: the old page and its parts are
// deleted, the source page copied with its references re-based.
void BM_ProjCopyPage(benchmark::State& state) {
    const int h = newProject();
    const int page = fillPage(h, static_cast<int>(state.range(0)));
    const int copy = Proj_CreatePage(h, false, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Proj_CopyPage(h, copy, page));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Proj_ReleaseDb(h);
}
BENCHMARK(BM_ProjCopyPage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
