// The pressure-drop and sound diagram of a damper (five positions, ten
// sound points, equal-level curves found by bisection and smoothed) and a
// throw diagram, drawn to the recording context (the diagram's own work)
// and to the raster context (with painting).
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "PDiagrams/PDiagramDP.h"
#include "PDiagrams/PDiagramL02.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace velkora;

// 180 mm x 120 mm at 150 dots per inch.
constexpr int kWidth = 1063, kHeight = 709, kDpi = 150;
const gdi::RECT kRect{0, 0, kWidth, kHeight};

SoundPoint sound(float q, float dp, uint8_t level) {
    SoundPoint p{q, dp, {}};
    std::fill(p.lw, p.lw + FLOW_BANDS, level);
    return p;
}

PFlowData damper() {
    PFlowData d;
    std::memcpy(d.record_class, "AEX", 4);
    std::strcpy(d.key_text, "VEV-125");
    d.curve_type = FLOW_DAMPER;
    d.header = {120, 125, 0, 5, 35, 10, 250};
    d.header_count = 1;
    const float k[] = {0.4f, 0.1625f, 0.095f, 0.065f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        d.damper_points[i] = {5.0f + 5 * i, 20, k[i] * 400};
        d.sound_points[2 * i] = sound(10, k[i] * 100, static_cast<uint8_t>(30 - 3 * i));
        d.sound_points[2 * i + 1] = sound(30, k[i] * 900, static_cast<uint8_t>(55 - 4 * i));
    }
    d.damper_count = 5;
    d.sound_count = 10;
    return d;
}

PFlowData thrower() {
    PFlowData d;
    std::strcpy(d.key_text, "VKW-400");
    d.curve_type = FLOW_FLOATING;
    d.header = {112, 200, 0, 30, 140, 9, 168};
    d.header_count = 1;
    d.l2_points[0] = {40, 1.8f};
    d.l2_points[1] = {120, 4.6f};
    d.l2_count = 2;
    return d;
}

template <typename Diagram> void drawRecording(benchmark::State& state, const PFlowData& data) {
    Diagram diagram;
    diagram.AddFlowData(data, 0);
    diagram.SetOperationPoint(20, 60);
    size_t lines = 0;
    for (auto _ : state) {
        gdi::RecordingDC dc({kWidth, kHeight, kDpi, kDpi, 24, gdi::DT_RASDISPLAY});
        diagram.Draw(&dc, kRect);
        lines = dc.journal().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["journal_lines"] = static_cast<double>(lines);
}

void BM_DamperDiagramRecording(benchmark::State& state) {
    drawRecording<PDiagramDP>(state, damper());
}

void BM_ThrowDiagramRecording(benchmark::State& state) {
    drawRecording<PDiagramL02>(state, thrower());
}

void BM_DamperDiagramRaster(benchmark::State& state) {
    PDiagramDP diagram;
    diagram.AddFlowData(damper(), 0);
    for (auto _ : state) {
        auto dc = gdi::RasterDC::create(kWidth, kHeight, kDpi);
        diagram.Draw(dc.get(), kRect);
        benchmark::DoNotOptimize(dc->pixel(kWidth / 2, kHeight / 2));
    }
}

BENCHMARK(BM_DamperDiagramRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThrowDiagramRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamperDiagramRaster)->Unit(benchmark::kMillisecond);

} // namespace
