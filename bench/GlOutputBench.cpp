// The drawing engine's sample scene at 1920 x 1080 rendered through OpenGL
// (context made, scene drawn lit, picture copied to the raster context,
// markers and title drawn on it), paired with the same scene drawn on the
// raster context directly.
#include "Gdi/RasterDC.h"
#include "PDraw/DrawSample.h"

#include <benchmark/benchmark.h>

namespace {

void sampleScene(benchmark::State& state, DR_MODE mode) {
    auto dc = velkora::gdi::RasterDC::create(1920, 1080);
    for (auto _ : state)
        if (!velkora::draw::DrawSampleScene(dc.get(), 1920, 1080, mode))
            state.SkipWithError("the sample scene was not drawn");
}

void BM_GlSampleScene(benchmark::State& state) {
    sampleScene(state, DR_MODE_OPENGL);
}
BENCHMARK(BM_GlSampleScene)->Unit(benchmark::kMillisecond);

void BM_DcSampleScene(benchmark::State& state) {
    sampleScene(state, DR_MODE_HDC);
}
BENCHMARK(BM_DcSampleScene)->Unit(benchmark::kMillisecond);

} // namespace
