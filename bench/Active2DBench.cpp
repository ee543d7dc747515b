// Drawing 100,000 boxes standing on a floor, seen obliquely from above,
// end to end through the drawing engine in Active 2D mode (each box drawn
// into the hidden-line model, then hidden and painted on a 1920 x 1080
// raster context), with the peak memory the drawing adds; paired with the
// same boxes drawn on the raster context directly (every edge, none hidden).
#include "Gdi/RasterDC.h"
#include "PeakMemory.h"
#include "velkora/PDraw.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kBoxes = 100000;

// A state on the raster context that fits the floor of the boxes into the
// device, pen 1 selected.
struct BoxFloor {
    explicit BoxFloor(DR_MODE mode)
        : dc(velkora::gdi::RasterDC::create(1920, 1080)), draw(1, mode, mode) {
        const double devMin[3] = {0, 0, 0}, devMax[3] = {1920, 1080, 0};
        const double centre[3] = {side / 2, side / 2, 0}, dir[3] = {1, 2, -1.2}, up[3] = {0, 0, 1};
        draw.SetDevice(devMin, devMax, 1);
        draw.SetScale(1080 / (1.5 * side));
        draw.SetViewpoint(centre, dir, up);
        draw.SetHDC(dc.get());
        draw.SetPen(1);
    }

    // Boxes of 1 to 3 units a side, about 16 square units of floor each.
    void drawBoxes() {
        std::mt19937 rng(20);
        std::uniform_real_distribution<double> size(1, 3), unit(0, 1);
        for (int i = 0; i < kBoxes; ++i) {
            const double dim[3] = {size(rng), size(rng), size(rng)};
            const double centre[3] = {side * unit(rng), side * unit(rng), dim[2] / 2};
            draw.DrawCube(centre, dim);
        }
    }

    const double side = 4 * std::sqrt(kBoxes);
    std::unique_ptr<velkora::gdi::RasterDC> dc;
    PDraw draw;
};

void BM_Active2DBoxes(benchmark::State& state) {
    BoxFloor floor(DR_MODE_ACTIVE2D);
    const auto drawAndPaint = [&] {
        floor.draw.A2InitActive2D();
        floor.drawBoxes();
        if (floor.draw.A2DrawHDC() != 0) state.SkipWithError("the boxes were not painted");
        floor.draw.A2CloseActive2D();
    };
    for (auto _ : state)
        drawAndPaint();
    state.counters["boxes"] = kBoxes;
    state.counters["peak_MB"] = velkora::bench::peakMegabytesOf(drawAndPaint);
}
BENCHMARK(BM_Active2DBoxes)->Unit(benchmark::kMillisecond);

void BM_DcBoxes(benchmark::State& state) {
    BoxFloor floor(DR_MODE_HDC);
    for (auto _ : state)
        floor.drawBoxes();
    state.counters["boxes"] = kBoxes;
    state.counters["peak_MB"] = velkora::bench::peakMegabytesOf([&] { floor.drawBoxes(); });
}
BENCHMARK(BM_DcBoxes)->Unit(benchmark::kMillisecond);

} // namespace
