// Searching every object at once through the index of device extents finds
// what testing each object finds, in the same order with the same
// intersections, also after objects and the view change.
#include "ObjectScene.h"
#include "support/LogCapture.h"
#include "velkora/PDraw.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

using namespace velkora;
using namespace velkora::test;
using gdi::RECT;

namespace {

// An intersection as GetIntersection gives it: kind and device point.
using Intersection = std::tuple<int, double, double, double>;

struct Found {
    std::vector<long> objects;
    std::vector<std::vector<Intersection>> intersections; // one list per object

    bool operator==(const Found&) const = default;
};

std::vector<Intersection> intersectionsOf(PDraw& draw) {
    std::vector<Intersection> points;
    int kind = 0;
    double dcs[3];
    for (int i = 0; draw.GetIntersection(i, &kind, nullptr, nullptr, nullptr, nullptr, dcs); ++i)
        points.emplace_back(kind, dcs[0], dcs[1], dcs[2]);
    return points;
}

// Every object in use tested on its own.
Found eachObject(PDraw& draw, const RECT& r, int mode) {
    Found found;
    Pvector<long, 32> handles;
    draw.GetObjList(handles);
    for (int k = 0; k < handles.count(); ++k)
        if (draw.IsObjAtPos(handles[k], r, mode)) {
            found.objects.push_back(handles[k]);
            found.intersections.push_back(intersectionsOf(draw));
        }
    return found;
}

Found search(PDraw& draw, const RECT& r, int mode) {
    Found found;
    Pvector<long, 32> hits;
    const int n = draw.FindObjsAtPos(
        r, mode, hits,
        [](PDraw& d, long, void* context) {
            static_cast<Found*>(context)->intersections.push_back(intersectionsOf(d));
        },
        &found);
    EXPECT_EQ(n, hits.count());
    for (int k = 0; k < hits.count(); ++k)
        found.objects.push_back(hits[k]);
    return found;
}

// Points all over the device and beyond its edges, and rectangles of
// several sizes (some given corner first, some reaching off the device),
// each in every mode.
void expectSearchesAgree(PDraw& draw) {
    std::vector<RECT> probes;
    for (int y = -20; y < kSceneHeight + 20; y += 12)
        for (int x = -20; x < kSceneWidth + 20; x += 12)
            probes.push_back({x, y, x, y});
    for (int size : {6, 40, 300})
        for (int y = -30; y < kSceneHeight; y += 37)
            for (int x = -30; x < kSceneWidth; x += 41)
                probes.push_back(size == 40 ? RECT{x + size, y + size, x, y}
                                            : RECT{x, y, x + size, y + size});
    // Every search first: testing each object brings extents up to date,
    // which would make an index left out of date look current.
    std::vector<Found> found;
    for (int mode = DR_HIT_WINDOW_OR_CROSSING; mode <= DR_HIT_POINT_INTERSECTIONS; ++mode)
        for (const RECT& r : probes)
            found.push_back(search(draw, r, mode));
    int met = 0;
    auto searched = found.begin();
    for (int mode = DR_HIT_WINDOW_OR_CROSSING; mode <= DR_HIT_POINT_INTERSECTIONS; ++mode)
        for (const RECT& r : probes) {
            const Found expected = eachObject(draw, r, mode);
            ASSERT_EQ(*searched++, expected) << "mode " << mode << " at " << r.left << "," << r.top
                                             << " " << r.right << "," << r.bottom;
            met += !expected.objects.empty();
        }
    EXPECT_GT(met, static_cast<int>(probes.size()));
}

// The shapes of the object scene again and again, turned and moved at
// random over the device and beyond it, with one large object, one without
// extents and one deleted among them.
class VariedScene {
public:
    explicit VariedScene(PDraw& draw) : draw_(draw) {
        setSceneView(draw);
        for (int i = 0; i < 8; ++i)
            addCopies();
        const double wide[3] = {500, 400, 10};
        object(p3dCube, wide, sizeof wide);
        draw.MinMaxSetECSCube(handles.back(), wide);
        const double plain[3] = {20, 20, 20};
        object(p3dCube, plain, sizeof plain); // no extents: never found
        draw.DeleteObj(handles[7]);
    }

    // The scene's five shapes, each at a random place and turn.
    void addCopies() {
        const ObjectScene shapes(draw_);
        std::uniform_real_distribution<double> x(-160, 160), y(-110, 110), z(-80, 80), turn(0, 360);
        for (const SceneObject& o : shapes.objects) {
            const double at[3] = {x(random_), y(random_), z(random_)};
            Cgm_coordsystem ecs;
            turnedSystem(ecs, at, static_cast<int>(random_() % 3), turn(random_));
            draw_.SetCSAtt(o.handle, DRATT_ECS, ecs);
            handles.push_back(o.handle);
        }
    }

    void object(int type, const void* dim, int bytes) {
        const long h = draw_.CreateObj();
        const Cgm_coordsystem identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        draw_.SetIntAtt(h, DRATT_PRIMTYPE, type);
        draw_.SetCSAtt(h, DRATT_ECS, identity);
        draw_.SetAtt(h, DRATT_DIM, dim, bytes);
        handles.push_back(h);
    }

    std::vector<long> handles;

private:
    PDraw& draw_;
    std::mt19937 random_{7};
};

} // namespace

TEST(HitTestSearch, FindsWhatTestingEachObjectFinds) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    VariedScene scene(draw);
    expectSearchesAgree(draw);
}

TEST(HitTestSearch, StaysCurrentWhenObjectsOrTheViewChange) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    VariedScene scene(draw);
    expectSearchesAgree(draw);
    scene.addCopies();
    expectSearchesAgree(draw);
    draw.DeleteObj(scene.handles[3]);
    draw.DeleteObj(scene.handles[12]);
    expectSearchesAgree(draw);
    // A moved object, its extents made again.
    Cgm_coordsystem moved;
    const double at[3] = {30, -20, 5};
    turnedSystem(moved, at, 2, 45);
    draw.SetCSAtt(scene.handles[20], DRATT_ECS, moved);
    draw.MinMaxResetAllObjects(true, true, true);
    expectSearchesAgree(draw);
    const double centre[3] = {40, 10, 0}, dir[3] = {0.5, -0.2, -1}, up[3] = {0, 1, 0};
    draw.SetViewpoint(centre, dir, up);
    expectSearchesAgree(draw);
    draw.SetScale(0.6);
    expectSearchesAgree(draw);
    draw.DeleteObjSys();
    Pvector<long, 32> hits;
    EXPECT_EQ(draw.FindObjsAtPos({120, 80, 120, 80}, DR_HIT_POINT, hits), 0);
    EXPECT_EQ(hits.count(), 0);
}

TEST(HitTestSearch, AnUnknownModeIsRefused) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    VariedScene scene(draw);
    Pvector<long, 32> hits;
    EXPECT_EQ(draw.FindObjsAtPos({0, 0, 10, 10}, 5, hits), -1);
    EXPECT_EQ(hits.count(), 0);
    EXPECT_TRUE(log.contains("PDraw::FindObjsAtPos Unknown mode=5"));
}
