// Operating points per second for the three sound-power families: a device
// of constant k-value, a damper of five positions (grouping of its sound
// points by k-value) and a constant flow controller (grouping by flow); and
// the dew-point search, the one iterative psychrometric function.
#include "velkora/FlowOperatingPoint.h"
#include "velkora/Psychrometrics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

PFlowData device(int16_t type, float qmin, float qmax, float dpmin, float dpmax) {
    PFlowData d;
    std::memcpy(d.record_class, "DMP", 4);
    d.curve_type = type;
    d.header = {static_cast<int16_t>(type + 100), 200, 0, qmin, qmax, dpmin, dpmax};
    d.header_count = 1;
    d.duct_area = PFlowData::DuctAreaM2(200, 0);
    return d;
}

void addSound(PFlowData& d, float flow, float dp, uint8_t level) {
    SoundPoint& p = d.sound_points[d.sound_count++];
    p.flow = flow;
    p.dp = dp;
    std::fill(p.lw, p.lw + FLOW_BANDS, level);
}

PFlowData constantK() {
    PFlowData d = device(FLOW_CONST_K, 40, 200, 3.5f, 88);
    d.k_point = {100, 22};
    d.k_point_count = 1;
    for (int i = 0; i < 4; ++i)
        addSound(d, 60.0f + 45 * i, 22 * (0.6f + 0.45f * i) * (0.6f + 0.45f * i),
                 static_cast<uint8_t>(28 + 9 * i));
    return d;
}

PFlowData damper() {
    PFlowData d = device(FLOW_DAMPER, 50, 400, 5, 1000);
    const float dp[5] = {2400, 440, 95, 22, 7};
    for (int i = 0; i < 5; ++i) {
        d.damper_points[d.damper_count++] = {60.0f - 15 * i, 200, dp[i]};
        addSound(d, 100, dp[i] / 4, static_cast<uint8_t>(62 - 7 * i));
        addSound(d, 200, dp[i], static_cast<uint8_t>(78 - 7 * i));
    }
    return d;
}

PFlowData constantFlow() {
    PFlowData d = device(FLOW_CONST_FLOW, 30, 150, 50, 600);
    const float flows[3] = {30, 80, 150};
    const float dps[3] = {50, 200, 600};
    for (float q : flows)
        for (float dp : dps)
            addSound(d, q, dp, static_cast<uint8_t>(20 + q / 10 + dp / 50));
    return d;
}

void operatingPoints(benchmark::State& state, const PFlowData& d, float dp) {
    float q = 60;
    for (auto _ : state) {
        const FlowOperatingPoint p = FlowOperatingPointAt(d, q, dp, nullptr);
        benchmark::DoNotOptimize(p);
        q = q >= 140 ? 60 : q + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_OperatingPointConstantK(benchmark::State& state) {
    operatingPoints(state, constantK(), 0);
}
void BM_OperatingPointDamper(benchmark::State& state) {
    operatingPoints(state, damper(), 60);
}
void BM_OperatingPointConstantFlow(benchmark::State& state) {
    operatingPoints(state, constantFlow(), 150);
}

void BM_DewPoint(benchmark::State& state) {
    double x = 0.001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ix_xfii100_t(x));
        x = x > 0.03 ? 0.001 : x + 0.0001;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OperatingPointConstantK);
BENCHMARK(BM_OperatingPointDamper);
BENCHMARK(BM_OperatingPointConstantFlow);
BENCHMARK(BM_DewPoint);

} // namespace
