// A full logarithmic diagram (main and fine grids, labels on three edges,
// titles, ten smoothed curves with markers) drawn through the canvas to the
// raster context and to the recording context, and its PNG encoding. The
// gap between raster and recording is the cost of painting.
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "velkora/Samples.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkora;

// 200 mm x 130 mm at 150 dots per inch.
constexpr int kWidth = 1181, kHeight = 767, kDpi = 150;
const gdi::RECT kRect{0, 0, kWidth, kHeight};

void BM_LogCanvasRaster(benchmark::State& state) {
    for (auto _ : state) {
        auto dc = gdi::RasterDC::create(kWidth, kHeight, kDpi);
        diagrams::DrawSampleCanvas(dc.get(), kRect, diagrams::SampleScale::Logarithmic, 10);
        benchmark::DoNotOptimize(dc->pixel(kWidth / 2, kHeight / 2));
    }
}

void BM_LogCanvasRecording(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        gdi::RecordingDC dc({kWidth, kHeight, kDpi, kDpi, 24, gdi::DT_RASDISPLAY});
        diagrams::DrawSampleCanvas(&dc, kRect, diagrams::SampleScale::Logarithmic, 10);
        lines = dc.journal().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["journal_lines"] = static_cast<double>(lines);
}

void BM_LogCanvasPng(benchmark::State& state) {
    auto dc = gdi::RasterDC::create(kWidth, kHeight, kDpi);
    diagrams::DrawSampleCanvas(dc.get(), kRect, diagrams::SampleScale::Logarithmic, 10);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = dc->encodePng().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_LogCanvasRaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogCanvasRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogCanvasPng)->Unit(benchmark::kMillisecond);

} // namespace
