// Hidden-line removal on scenes of random boxes (6 faces and 12 edges
// each), seen obliquely from above, at 100, 1,000 and 10,000 boxes:
//  - on a floor: boxes standing about on a square floor that grows with
//    their number (a plant room seen from above), so that a line of sight
//    meets a bounded number of boxes;
//  - in a cube: boxes floating in a cube that grows with their number, so
//    that a line of sight meets more of them as the scene grows.
// Time per box that stays level as the scene grows means linear growth.
//
// Joining into polylines (hidden lines removed, then the pieces joined as
// Active 2D paints them), on 4,096 unit quads in a square grid near the
// origin and 4.6e13 units from it, and on 8,000 copies of one quad; and the
// joining alone on floors of 250 x 250 and 1,000 x 1,000 unit quads, paired
// with the kernel's hiding of the same floor.
#include "ServiceLib/HiddenLine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

enum class Layout { Floor, Cube };

// False when the kernel refuses a box.
bool randomBoxes(int count, Layout layout, Cgm_model& model) {
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> size(1, 3), turn(0, 2 * 3.141592653589793), unit(0, 1);
    // About 16 square units of floor, or 64 cubic units of space, per box.
    const double side = layout == Layout::Floor ? 4 * std::sqrt(count) : 4 * std::cbrt(count);
    Cgm_node node;
    for (int i = 0; i < count; ++i) {
        const double a = turn(rng);
        const double x[3] = {std::cos(a), std::sin(a), 0}, z[3] = {0, 0, 1};
        const double sx = size(rng), sy = size(rng), sz = size(rng);
        const double height = layout == Layout::Floor ? sz / 2 : side * unit(rng);
        const double centre[3] = {side * unit(rng), side * unit(rng), height};
        if (gm_box(&node, centre, x, z, sx, sy, sz) != GM_OK ||
            gm_model_append_node(&model, &node) != GM_OK)
            return false;
    }
    return true;
}

void hideBoxes(benchmark::State& state, Layout layout) {
    Cgm_model model;
    if (!randomBoxes(static_cast<int>(state.range(0)), layout, model)) {
        state.SkipWithError("the kernel refused a box");
        return;
    }
    Cgm_eyeinfo eye;
    const double dir[3] = {1, 2, -1.2}, up[3] = {0, 0, 1};
    gm_eyeinfo_init(&eye, dir, up);
    size_t visible = 0, hidden = 0;
    for (auto _ : state) {
        Cgm_edgepic picture;
        if (gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN) !=
            GM_OK) {
            state.SkipWithError("the hidden lines could not be removed");
            break;
        }
        visible = hidden = 0;
        for (const Cgm_edge& e : picture.edges)
            (e.linetype == GM_LTYPE_HIDDEN ? hidden : visible) += 1;
        benchmark::DoNotOptimize(visible);
    }
    state.counters["boxes"] = static_cast<double>(state.range(0));
    state.counters["visible_pieces"] = static_cast<double>(visible);
    state.counters["hidden_pieces"] = static_cast<double>(hidden);
    state.counters["per_box"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_HiddenLineBoxesOnAFloor(benchmark::State& state) {
    hideBoxes(state, Layout::Floor);
}

void BM_HiddenLineBoxesInACube(benchmark::State& state) {
    hideBoxes(state, Layout::Cube);
}

Cgm_model quadGrid(int side, double origin) {
    Cgm_model model;
    Cgm_node node;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const double x = origin + i, y = origin + j;
            const double a[3] = {x, y, 0}, b[3] = {x + 1, y, 0}, c[3] = {x + 1, y + 1, 0},
                         d[3] = {x, y + 1, 0};
            gm_pface_4(&node, a, b, c, d);
            gm_model_append_node(&model, &node);
        }
    return model;
}

Cgm_model sameQuad(int copies) {
    Cgm_model model;
    Cgm_node node;
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 3, 0}, d[3] = {0, 3, 0};
    gm_pface_4(&node, a, b, c, d);
    for (int i = 0; i < copies; ++i)
        gm_model_append_node(&model, &node);
    return model;
}

// The eye looking straight down, y up.
Cgm_eyeinfo lookingDown() {
    Cgm_eyeinfo eye;
    const double dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    gm_eyeinfo_init(&eye, dir, up);
    return eye;
}

void joinPolylines(benchmark::State& state, const Cgm_model& model) {
    const Cgm_eyeinfo eye = lookingDown();
    size_t nodes = 0;
    for (auto _ : state) {
        Cgm_edgepic picture;
        gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN);
        gm_edgepic_remove_lines(&picture, GM_LTYPE_HIDDEN);
        Cgm_model polylines;
        gm_edgepic_to_polypic(&picture, 5.0, &polylines);
        nodes = polylines.nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["faces"] = static_cast<double>(model.nodes.size());
    state.counters["polyline_nodes"] = static_cast<double>(nodes);
}

void BM_HiddenLineJoinQuadsNearTheOrigin(benchmark::State& state) {
    joinPolylines(state, quadGrid(64, 0));
}

void BM_HiddenLineJoinQuadsFarFromTheOrigin(benchmark::State& state) {
    joinPolylines(state, quadGrid(64, 4.6e13));
}

void BM_HiddenLineJoinIdenticalQuads(benchmark::State& state) {
    joinPolylines(state, sameQuad(8000));
}

// The floor of side x side quads with its hidden lines removed, seen from above.
Cgm_edgepic hiddenFloor(int side) {
    const Cgm_model model = quadGrid(side, 0);
    const Cgm_eyeinfo eye = lookingDown();
    Cgm_edgepic picture;
    gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN);
    gm_edgepic_remove_lines(&picture, GM_LTYPE_HIDDEN);
    return picture;
}

void BM_HiddenLineJoinFloor(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Cgm_edgepic picture = hiddenFloor(side);
    size_t nodes = 0;
    for (auto _ : state) {
        Cgm_model polylines;
        gm_edgepic_to_polypic(&picture, 5.0, &polylines);
        nodes = polylines.nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["faces"] = side * side;
    state.counters["pieces"] = static_cast<double>(picture.edges.size());
    state.counters["polyline_nodes"] = static_cast<double>(nodes);
}

void BM_HiddenLineHideFloor(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Cgm_model model = quadGrid(side, 0);
    const Cgm_eyeinfo eye = lookingDown();
    for (auto _ : state) {
        Cgm_edgepic picture;
        gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN);
        benchmark::DoNotOptimize(picture.edges.data());
    }
    state.counters["faces"] = side * side;
}

BENCHMARK(BM_HiddenLineJoinFloor)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineHideFloor)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineJoinQuadsNearTheOrigin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineJoinQuadsFarFromTheOrigin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineJoinIdenticalQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineBoxesOnAFloor)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenLineBoxesInACube)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
