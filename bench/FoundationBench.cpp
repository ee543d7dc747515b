// Tracked memory against plain malloc/free, and Pvector appends against
// std::vector, in one run. Compare the pairs with the same argument.
#include "velkora/PMemoryTrack.h"
#include "velkora/PVector.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// One block allocated and freed at a time, with `live` other blocks held, so
// the tracker's lookup is measured with a realistic list behind it.
template <typename Alloc, typename Free>
void allocFree(benchmark::State& state, Alloc alloc, Free release) {
    std::vector<void*> held(static_cast<std::size_t>(state.range(0)));
    for (auto& p : held)
        p = alloc(64);
    for (auto _ : state) {
        void* p = alloc(64);
        benchmark::DoNotOptimize(p);
        release(p);
    }
    for (void* p : held)
        release(p);
}

void BM_MallocFree(benchmark::State& state) {
    allocFree(
        state, [](unsigned n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

void BM_MT_AllocFree(benchmark::State& state) {
    allocFree(
        state, [](unsigned n) { return MT_Alloc(n, "bench", __LINE__); },
        [](void* p) { MT_Free(p, "bench", __LINE__); });
}

BENCHMARK(BM_MallocFree)->Arg(0)->Arg(10000);
BENCHMARK(BM_MT_AllocFree)->Arg(0)->Arg(10000);

void BM_StdVectorAppend(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < state.range(0); ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PvectorAppend(benchmark::State& state) {
    for (auto _ : state) {
        Pvector<int, 32> v;
        for (int i = 0; i < state.range(0); ++i)
            v.append(i);
        benchmark::DoNotOptimize(&v[0]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StdVectorAppend)->Arg(100)->Arg(10000);
BENCHMARK(BM_PvectorAppend)->Arg(100)->Arg(10000);

} // namespace
