// Hit testing: 10,000 cursor points, each tested against 10,000 objects
// (turned cubes, tubes and polygons spread over a 1920 x 1080 device), as a
// host finds what lies under the cursor (the index of the objects' device
// extents made once, on the first search); paired with scanning the
// objects' device boxes alone, the floor of any test that visits every
// object.
#include "velkora/GdiBasicTypes.h"
#include "velkora/PDraw.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kObjects = 10000;
constexpr int kPoints = 10000;

struct Scene {
    Scene() : draw(1, DR_MODE_HDC, DR_MODE_HDC) {
        const double devMin[3] = {0, 0, 0}, devMax[3] = {1920, 1080, 0};
        const double centre[3] = {0, 0, 0}, dir[3] = {-0.3, 0.4, -1}, up[3] = {0, 1, 0};
        draw.SetDevice(devMin, devMax, 1);
        draw.SetScale(1);
        draw.SetViewpoint(centre, dir, up);
        std::mt19937 random(21);
        std::uniform_real_distribution<double> x(-900, 900), y(-500, 500), z(-200, 200);
        std::uniform_real_distribution<double> angle(0, 6.28), size(8, 40);
        for (int i = 0; i < kObjects; ++i) {
            const long h = draw.CreateObj();
            const double a = angle(random), c = std::cos(a), s = std::sin(a);
            const double ecs[4][4] = {
                {c, -s, 0, x(random)}, {s, c, 0, y(random)}, {0, 0, 1, z(random)}, {0, 0, 0, 1}};
            draw.SetCSAtt(h, DRATT_ECS, ecs);
            const double w = size(random), d = size(random);
            if (i % 5 < 3) {
                const double dim[3] = {w, d, size(random)};
                draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dCube);
                draw.SetAtt(h, DRATT_DIM, dim, sizeof dim);
                draw.MinMaxSetECSCube(h, dim);
            } else if (i % 5 == 3) {
                const double dim[2] = {3 * w, d / 3};
                draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dTube);
                draw.SetAtt(h, DRATT_DIM, dim, sizeof dim);
                draw.MinMaxSetECSTube(h, dim[0], dim[1]);
            } else {
                const double dim[12] = {0, 0, w, 0, w, d / 3, w / 3, d / 3, w / 3, d, 0, d};
                draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dPolygon);
                draw.SetAtt(h, DRATT_DIM, dim, sizeof dim);
                draw.MinMaxSetECSPolygon(h);
            }
            handles.push_back(h);
        }
        std::uniform_int_distribution<int> px(0, 1919), py(0, 1079);
        for (int i = 0; i < kPoints; ++i)
            points.push_back({px(random), py(random)});
        // The device boxes, as the hit test computes them.
        draw.MinMaxUpdateAllObjects(true, nullptr, true, nullptr, true, nullptr);
        for (long h : handles) {
            DR_MINMAXPOINTS mm;
            std::memcpy(&mm, draw.GetAtt(h, DRATT_MINMAX, nullptr), sizeof mm);
            boxes.push_back(mm.DCS);
        }
    }

    PDraw draw;
    std::vector<long> handles;
    std::vector<velkora::gdi::POINT> points;
    std::vector<DR_MINMAXPOINT> boxes;
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_HitTestPoints(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        long hits = 0;
        Pvector<long, 32> found;
        for (const velkora::gdi::POINT& p : s.points) {
            found.clear();
            hits += s.draw.FindObjsAtPos({p.x, p.y, p.x, p.y}, DR_HIT_POINT, found);
        }
        benchmark::DoNotOptimize(hits);
        state.counters["hits"] = static_cast<double>(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPoints * kObjects);
}
BENCHMARK(BM_HitTestPoints)->Unit(benchmark::kMillisecond);

void BM_BoxScanPoints(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        long inside = 0;
        for (const velkora::gdi::POINT& p : s.points)
            for (const DR_MINMAXPOINT& b : s.boxes)
                inside += p.x >= b.min[0] && p.x <= b.max[0] && p.y >= b.min[1] && p.y <= b.max[1];
        benchmark::DoNotOptimize(inside);
        state.counters["inside"] = static_cast<double>(inside);
    }
    state.SetItemsProcessed(state.iterations() * kPoints * kObjects);
}
BENCHMARK(BM_BoxScanPoints)->Unit(benchmark::kMillisecond);

} // namespace
