#include "DrawFixture.h"
#include "ObjectScene.h"
#include "PDraw/HitTestGeometry.h"
#include "RecordingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velkora;
using namespace velkora::test;
using gdi::RECT;

namespace {

// A drawing state on a recording context (device 200 x 100, 2 pixels a
// world unit, looking down -z: world (x, y) lands on (100 + 2x, 50 - 2y)).
struct HitTest : ::testing::Test {
    long object(int type, const void* dim, int dimBytes, const Cgm_coordsystem ecs) {
        const long h = rec.draw.CreateObj();
        rec.draw.SetIntAtt(h, DRATT_PRIMTYPE, type);
        rec.draw.SetCSAtt(h, DRATT_ECS, ecs);
        rec.draw.SetAtt(h, DRATT_DIM, dim, dimBytes);
        return h;
    }
    long cube(const double size[3], const Cgm_coordsystem ecs) {
        const long h = object(p3dCube, size, 3 * sizeof(double), ecs);
        rec.draw.MinMaxSetECSCube(h, size);
        return h;
    }
    long tube(double length, double radius, const Cgm_coordsystem ecs) {
        const double dim[2] = {length, radius};
        const long h = object(p3dTube, dim, sizeof dim, ecs);
        rec.draw.MinMaxSetECSTube(h, length, radius);
        return h;
    }
    bool at(long h, RECT r, int mode) { return rec.draw.IsObjAtPos(h, r, mode); }
    int intersections() {
        int n = 0;
        while (n < DR_MAX_INTERSECTIONS &&
               rec.draw.GetIntersection(n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            ++n;
        return n;
    }

    Recording rec;
    Cgm_coordsystem identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

} // namespace

TEST_F(HitTest, APointPickOnACubeRecordsTheFrontAndTheBackFace) {
    const double size[3] = {20, 10, 6};
    const long h = cube(size, identity);
    // Mode 3 answers and records nothing.
    EXPECT_TRUE(at(h, {104, 46, 0, 0}, DR_HIT_POINT));
    EXPECT_EQ(intersections(), 0);
    // Mode 4 at world (2, 2): the front face (+z) and the back face behind it.
    EXPECT_TRUE(at(h, {104, 46, 0, 0}, DR_HIT_POINT_INTERSECTIONS));
    ASSERT_EQ(intersections(), 2);
    int kind = 0;
    double fcs[3], ecs[3], wcs[3], vpcs[3], dcs[3];
    ASSERT_TRUE(rec.draw.GetIntersection(0, &kind, fcs, ecs, wcs, vpcs, dcs));
    EXPECT_EQ(kind, DR_FACE_ZPOS);
    EXPECT_NEAR(fcs[0], 2, 1e-9);
    EXPECT_NEAR(fcs[1], 2, 1e-9);
    EXPECT_NEAR(ecs[2], 3, 1e-9);
    EXPECT_NEAR(wcs[0], 2, 1e-9);
    EXPECT_NEAR(dcs[0], 104, 1e-9);
    EXPECT_NEAR(dcs[1], 46, 1e-9);
    ASSERT_TRUE(rec.draw.GetIntersection(1, &kind, fcs, ecs, wcs, vpcs, dcs));
    EXPECT_EQ(kind, DR_FACE_ZNEG);
    EXPECT_NEAR(ecs[2], -3, 1e-9);
    EXPECT_FALSE(rec.draw.GetIntersection(2, &kind, fcs, ecs, wcs, vpcs, dcs));
    // Off the cube (it spans device x 80 to 120, y 40 to 60).
    EXPECT_FALSE(at(h, {121, 50, 0, 0}, DR_HIT_POINT_INTERSECTIONS));
    EXPECT_EQ(intersections(), 0);
}

TEST_F(HitTest, WindowsAndCrossingsOfATurnedCube) {
    // Turned 45 degrees about z: a diamond reaching 20·√2 pixels out.
    const double s = std::sqrt(0.5);
    const Cgm_coordsystem turned = {{s, -s, 0, 0}, {s, s, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const double size[3] = {20, 20, 20};
    const long h = cube(size, turned);
    struct Case {
        RECT r;
        bool crossing, window;
    };
    const Case cases[] = {
        {{60, 5, 140, 95}, true, true},    // holds the whole extents
        {{140, 95, 60, 5}, true, true},    // corners in any order
        {{75, 45, 90, 55}, true, false},   // cuts the left corner
        {{95, 45, 105, 55}, true, false},  // wholly inside the diamond
        {{72, 20, 80, 28}, false, false},  // within the extents, beside the diamond
        {{130, 45, 140, 55}, false, false} // outside the extents
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(h, c.r, DR_HIT_WINDOW_OR_CROSSING), c.crossing) << c.r.left << "," << c.r.top;
        EXPECT_EQ(at(h, c.r, DR_HIT_WINDOW), c.window) << c.r.left << "," << c.r.top;
    }
}

TEST_F(HitTest, SegmentsAgainstRectangles) {
    const RECT r{10, 10, 20, 20};
    struct Case {
        double a[3], b[3];
        bool crosses;
    };
    const Case cases[] = {
        {{15, 0, 0}, {15, 30, 0}, true},   // vertical, through
        {{15, 12, 0}, {15, 18, 0}, true},  // vertical, inside
        {{25, 0, 0}, {25, 30, 0}, false},  // vertical, beside
        {{15, 0, 0}, {15, 5, 0}, false},   // vertical, above
        {{25, 15, 0}, {40, 15, 0}, false}, // horizontal, wholly to the right
        {{0, 15, 0}, {12, 15, 0}, true},   // horizontal, into it
        {{0, 0, 0}, {30, 30, 0}, true},    // diagonal through
        {{0, 25, 0}, {25, 0, 0}, true},    // diagonal across a corner
        {{0, 5, 0}, {5, 0, 0}, false},     // diagonal short of it
        {{15, 15, 0}, {15, 15, 0}, false}, // a point
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw::segmentCrossesRect(c.a, c.b, r), c.crosses)
            << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
}

TEST_F(HitTest, RectanglesCoverTheirWholeArea) {
    // 20 x 10 around the origin: device x 80 to 120, y 40 to 60.
    const double dim[2] = {20, 10};
    const long h = object(p3dRectangle, dim, sizeof dim, identity);
    const double box[3] = {20, 10, 0};
    rec.draw.MinMaxSetECSCube(h, box);
    for (int x : {82, 100, 118})
        EXPECT_TRUE(at(h, {x, 45, 0, 0}, DR_HIT_POINT)) << x;
    EXPECT_FALSE(at(h, {121, 45, 0, 0}, DR_HIT_POINT));
    // Mode 4 gives the point in the rectangle's plane.
    EXPECT_TRUE(at(h, {110, 45, 0, 0}, DR_HIT_POINT_INTERSECTIONS));
    int kind = 0;
    double ecs[3];
    ASSERT_TRUE(rec.draw.GetIntersection(0, &kind, nullptr, ecs, nullptr, nullptr, nullptr));
    EXPECT_EQ(kind, DR_FACE_ZPOS);
    EXPECT_NEAR(ecs[0], 5, 1e-9);
    EXPECT_NEAR(ecs[1], 2.5, 1e-9);
    // A crossing window over the right edge.
    EXPECT_TRUE(at(h, {115, 45, 125, 50}, DR_HIT_WINDOW_OR_CROSSING));
}

TEST_F(HitTest, TubesAreMetOnTheirSideAndOnTheirEnds) {
    // Along world x, 40 long, radius 5: device x 60 to 140, y 40 to 60.
    const long h = tube(40, 5, identity);
    EXPECT_TRUE(at(h, {100, 44, 0, 0}, DR_HIT_POINT_INTERSECTIONS));
    ASSERT_EQ(intersections(), 2); // in at the front, out at the back
    int kind = 0;
    double ecs[3];
    rec.draw.GetIntersection(0, &kind, nullptr, ecs, nullptr, nullptr, nullptr);
    EXPECT_EQ(kind, DR_INTERSECTION_ECS);
    EXPECT_NEAR(ecs[1], 3, 1e-9);
    EXPECT_NEAR(std::fabs(ecs[2]), 4, 1e-9);
    // Point picks record in mode 3 as well.
    EXPECT_TRUE(at(h, {100, 44, 0, 0}, DR_HIT_POINT));
    EXPECT_EQ(intersections(), 2);
    EXPECT_FALSE(at(h, {100, 39, 0, 0}, DR_HIT_POINT));

    // Seen along its axis the pick ray misses the side and meets both ends.
    const double eyeAlongAxis[3] = {-1, 0, 0}, up[3] = {0, 0, 1};
    rec.lookFrom(eyeAlongAxis, up);
    EXPECT_TRUE(at(h, {102, 48, 0, 0}, DR_HIT_POINT_INTERSECTIONS));
    ASSERT_EQ(intersections(), 2);
    double fcs[3];
    rec.draw.GetIntersection(0, &kind, fcs, ecs, nullptr, nullptr, nullptr);
    EXPECT_EQ(kind, DR_FACE_XNEG);
    EXPECT_NEAR(ecs[0], -20, 1e-9);
    rec.draw.GetIntersection(1, &kind, fcs, ecs, nullptr, nullptr, nullptr);
    EXPECT_EQ(kind, DR_FACE_XPOS);
    EXPECT_NEAR(ecs[0], 20, 1e-9);
}

TEST_F(HitTest, ATubeTurnedTowardsTheViewerKeepsItsWidthInWindows) {
    // Its axis 60 degrees out of the screen: the axis shows from device x 80
    // to 120, the side 10 pixels either side of it (y 40 to 60), the ends
    // as ellipses 8.7 pixels wide.
    const double c = 0.5, s = std::sqrt(0.75);
    const Cgm_coordsystem tilted = {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}};
    const long h = tube(40, 5, tilted);
    EXPECT_TRUE(at(h, {95, 40, 105, 43}, DR_HIT_WINDOW_OR_CROSSING));
    EXPECT_TRUE(at(h, {95, 57, 105, 59}, DR_HIT_WINDOW_OR_CROSSING));
    // Within the extents but beside the end's ellipse.
    EXPECT_FALSE(at(h, {71, 40, 73, 41}, DR_HIT_WINDOW_OR_CROSSING));
    EXPECT_TRUE(at(h, {71, 49, 73, 51}, DR_HIT_WINDOW_OR_CROSSING));
}

// A window wholly holding an object's outline holds the object in mode 1,
// also where the object's extents (its ECS box turned with it) reach beyond
// the window, so that mode 2 says no.
TEST_F(HitTest, AWindowHoldingATurnedOutlineHoldsItsObject) {
    Cgm_coordsystem turned30, turnedIn3D, tiltedX;
    const double origin[3] = {0, 0, 0};
    turnedSystem(turned30, origin, 2, 30);
    turnedSystem(tiltedX, origin, 0, 40);
    gm_cs_multiply(turned30, tiltedX, turnedIn3D);
    const double triangle[6] = {0, 0, 10, 0, 0, 10};
    const long t = object(p3dTriangle, triangle, sizeof triangle, turned30);
    rec.draw.MinMaxSetECSPolygon(t);
    // An L, turned 45 degrees.
    Cgm_coordsystem turned45;
    turnedSystem(turned45, origin, 2, 45);
    const double ell[12] = {0, 0, 11.25, 0, 11.25, 3, 3, 3, 3, 10, 0, 10};
    const long l = object(p3dPolygon, ell, sizeof ell, turned45);
    rec.draw.MinMaxSetECSPolygon(l);
    struct Case {
        long h;
        RECT window; // holds the outline, not the extents
    };
    const Case cases[] = {
        {t, {88, 31, 119, 52}},                       // extents up to y 22.7
        {l, {85, 29, 116, 51}},                       // extents up to y 19.9
        {tube(20, 2, turnedIn3D), {80, 36, 120, 64}}, // extents x 79.9 to 120.1
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(at(c.h, c.window, DR_HIT_WINDOW_OR_CROSSING)) << c.h;
        EXPECT_FALSE(at(c.h, c.window, DR_HIT_WINDOW)) << c.h;
    }
}

TEST_F(HitTest, ShapesWithoutAHitTestAndRefusals) {
    LogCapture log;
    const double wcs[3] = {0, 0, 0}, along[3] = {1, 0, 0};
    const long arrow = rec.draw.CreateArrowObj(wcs, along, false, 3, 20);
    EXPECT_FALSE(at(arrow, {110, 50, 0, 0}, DR_HIT_POINT));
    EXPECT_TRUE(at(arrow, {60, 10, 160, 90}, DR_HIT_WINDOW)); // its extents still count
    EXPECT_TRUE(log.reports.empty());

    EXPECT_FALSE(at(9999, {0, 0, 0, 0}, DR_HIT_POINT));
    EXPECT_TRUE(log.contains("PDraw::IsObjAtPos(): hobj== 9999 <OBJIDBASE."));
    EXPECT_FALSE(at(arrow, {0, 0, 0, 0}, 5));
    EXPECT_TRUE(log.contains("PDraw::IsObjAtPos Unknown mode=5"));
    EXPECT_FALSE(
        rec.draw.GetIntersection(10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.contains("PDraw::GetIntersection(): i== 10 (>=10 OR <0)."));

    const double badDim[3] = {20, 10, 0};
    const long rectangle = object(p3dRectangle, badDim, sizeof badDim, identity);
    rec.draw.MinMaxSetECSCube(rectangle, badDim);
    EXPECT_FALSE(at(rectangle, {100, 50, 0, 0}, DR_HIT_POINT));
    EXPECT_TRUE(log.contains("PDraw::objatposInsideRectangle ndim=24 != 2 * sizeof(double)"));
    // A point pick follows the pick ray, which a flattened tube cannot take.
    Cgm_coordsystem flat = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    EXPECT_FALSE(at(tube(20, 5, flat), {100, 50, 0, 0}, DR_HIT_POINT));
    EXPECT_TRUE(log.contains("lies in a system without inverse: no pick ray meets it."));
    const double shortDim[1] = {20};
    const long thin = object(p3dTube, shortDim, sizeof shortDim, identity);
    rec.draw.MinMaxSetECSTube(thin, 20, 5);
    EXPECT_FALSE(at(thin, {100, 50, 0, 0}, DR_HIT_POINT));
    EXPECT_TRUE(log.contains("PDraw::objatposInsideTube ndim=8 < 2*sizeof(double)"));
    // Without extents there is nothing to test.
    const long bare = object(p3dCube, badDim, sizeof badDim, identity);
    EXPECT_FALSE(at(bare, {100, 50, 0, 0}, DR_HIT_POINT));
}
