#include "PDraw/DrawFixture.h"
#include "PDraw/ProjectObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using velkora::test::LogCapture;

DR_MINMAXPOINTS extentsOf(PDraw& draw, long hobj) {
    DR_MINMAXPOINTS mm;
    int size = 0;
    const void* data = draw.GetAtt(hobj, DRATT_MINMAX, &size);
    EXPECT_EQ(size, static_cast<int>(sizeof mm));
    if (data) std::memcpy(&mm, data, sizeof mm);
    return mm;
}

void expectBox(const DR_MINMAXPOINT& box, const double min[3], const double max[3]) {
    ASSERT_TRUE(box.fIsValid);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.min[k], min[k], 1e-12) << "min " << k;
        EXPECT_NEAR(box.max[k], max[k], 1e-12) << "max " << k;
    }
}

// A cube of the given size whose ECS is turned 90 degrees about z.
long rotatedCube(PDraw& draw, const double size[3]) {
    const long h = draw.CreateObj();
    double cs[4][4];
    gm_cs_identity(cs);
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
    gm_cs_set_x(cs, x);
    gm_cs_set_y(cs, y);
    draw.SetCSAtt(h, DRATT_ECS, cs);
    draw.MinMaxSetECSCube(h, size);
    return h;
}

TEST(Extents, PointsWidenTheBox) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    DR_MINMAXPOINT box;
    box.fIsValid = true;
    draw.MinMaxReset(&box);
    EXPECT_FALSE(box.fIsValid);
    const double a[3] = {1, 2, 3}, b[3] = {-1, 5, 0};
    draw.MinMaxPoint(&box, a);
    draw.MinMaxPoint(&box, b);
    const double min[3] = {-1, 2, 0}, max[3] = {1, 5, 3};
    expectBox(box, min, max);
    EXPECT_EQ(draw.MinMaxReset(nullptr), -1);
    EXPECT_EQ(draw.MinMaxPoint(&box, nullptr), -1);
    EXPECT_EQ(log.count("Error"), 2u);
}

TEST(Extents, LevelsOfARotatedCube) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double size[3] = {2, 4, 6};
    const long h = rotatedCube(draw, size);
    DR_MINMAXPOINT totWCS, totVPCS, totDCS;
    // Without a view only the world level can be had.
    EXPECT_EQ(draw.MinMaxUpdateAllObjects(true, &totWCS, true, &totVPCS, true, &totDCS), 0);
    const double wMin[3] = {-2, -1, -3}, wMax[3] = {2, 1, 3};
    expectBox(totWCS, wMin, wMax);
    EXPECT_FALSE(totVPCS.fIsValid);
    EXPECT_FALSE(totDCS.fIsValid);

    const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
    const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(2);
    draw.SetViewpoint(centre, dir, up);
    EXPECT_EQ(draw.MinMaxUpdateAllObjects(false, nullptr, true, &totVPCS, true, &totDCS), 0);
    expectBox(totVPCS, wMin, wMax);
    const double dMin[3] = {96, 48, -6}, dMax[3] = {104, 52, 6};
    expectBox(totDCS, dMin, dMax);
    expectBox(extentsOf(draw, h).DCS, dMin, dMax);

    // A view change leaves the world level and invalidates the others.
    draw.SetScale(3);
    const DR_MINMAXPOINTS mm = extentsOf(draw, h);
    EXPECT_TRUE(mm.ECS.fIsValid);
    EXPECT_TRUE(mm.WCS.fIsValid);
    EXPECT_FALSE(mm.VPCS.fIsValid);
    EXPECT_FALSE(mm.DCS.fIsValid);
    draw.MinMaxResetAllObjects(true, false, false);
    EXPECT_FALSE(extentsOf(draw, h).WCS.fIsValid);
    EXPECT_TRUE(log.reports.empty());
}

// An object whose system or size holds a number that is not finite would
// make a total not finite (or, coming after others, be skipped unseen):
// it is left out with a warning wherever it stands.
TEST(Extents, ObjectsThatAreNotFiniteAreLeftOutWhereverTheyStand) {
    LogCapture log;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Fault {
        double axis, origin, size; // of the object's x
    };
    const Fault faults[] = {{nan, 0, 2}, {1, inf, 2}, {1, 0, nan}, {-inf, 0, 2}};
    for (const Fault& fault : faults)
        for (const bool faultFirst : {true, false}) {
            PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
            const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
            const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
            draw.SetDevice(devMin, devMax, 1);
            draw.SetScale(2);
            draw.SetViewpoint(centre, dir, up);
            const auto cube = [&](bool faulty) {
                const long h = draw.CreateObj();
                double cs[4][4];
                gm_cs_identity(cs);
                const double size[3] = {faulty ? fault.size : 2, 4, 6};
                if (faulty) {
                    cs[0][0] = fault.axis;
                    cs[0][3] = fault.origin;
                }
                draw.SetCSAtt(h, DRATT_ECS, cs);
                draw.MinMaxSetECSCube(h, size);
                return h;
            };
            const long first = cube(faultFirst), second = cube(!faultFirst);
            const long faulty = faultFirst ? first : second;
            log.reports.clear();
            DR_MINMAXPOINT totWCS, totVPCS, totDCS;
            EXPECT_EQ(draw.MinMaxUpdateAllObjects(true, &totWCS, true, &totVPCS, true, &totDCS), 0);
            const double wMin[3] = {-1, -2, -3}, wMax[3] = {1, 2, 3};
            const double dMin[3] = {98, 46, -6}, dMax[3] = {102, 54, 6};
            expectBox(totWCS, wMin, wMax);
            expectBox(totVPCS, wMin, wMax);
            expectBox(totDCS, dMin, dMax);
            ASSERT_EQ(log.reports.size(), 1u);
            EXPECT_EQ(log.reports[0].message,
                      "PDraw::MinMaxUpdateAllObjects(): hobj== " + std::to_string(faulty) +
                          " has extents that are not finite; left out.");
            EXPECT_FALSE(extentsOf(draw, faulty).WCS.fIsValid);
        }
    // A point that is not finite does not widen a box.
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    DR_MINMAXPOINT box;
    const double p[3] = {1, 2, 3}, q[3] = {0, nan, 0};
    EXPECT_EQ(draw.MinMaxPoint(&box, q), -1);
    EXPECT_FALSE(box.fIsValid);
    draw.MinMaxPoint(&box, p);
    EXPECT_EQ(draw.MinMaxPoint(&box, q), -1);
    expectBox(box, p, p);
    EXPECT_TRUE(log.contains("PDraw::MinMaxPoint(): the point is not finite; left out."));
}

TEST(Extents, VpcsToDcsFlipsY) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(2);
    DR_MINMAXPOINTS mm;
    mm.VPCS.fIsValid = true;
    mm.VPCS.max[1] = 10;
    ASSERT_EQ(draw.MinMaxVPCStoDCS(&mm), 0);
    EXPECT_EQ(mm.DCS.min[1], 30);
    EXPECT_EQ(mm.DCS.max[1], 50);
    EXPECT_EQ(mm.DCS.min[0], 100);

    struct Refusal {
        int code;
        int got;
    };
    DR_MINMAXPOINTS invalid;
    double cs[4][4];
    gm_cs_identity(cs);
    const Refusal refusals[] = {
        {-19001, draw.MinMaxECStoWCS(nullptr, cs)}, {-19002, draw.MinMaxECStoWCS(&invalid, cs)},
        {-19101, draw.MinMaxWCStoVPCS(nullptr)},    {-19102, draw.MinMaxWCStoVPCS(&invalid)},
        {-19201, draw.MinMaxVPCStoDCS(nullptr)},    {-19202, draw.MinMaxVPCStoDCS(&invalid)},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(r.got, r.code);
    invalid.ECS.fIsValid = true;
    EXPECT_EQ(draw.MinMaxECStoWCS(&invalid, nullptr), -19003);
    invalid.WCS.fIsValid = true;
    EXPECT_EQ(draw.MinMaxWCStoVPCS(&invalid), -19103);
    EXPECT_EQ(log.count("Error"), 8u);
}

TEST(Extents, NoObjects) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    DR_MINMAXPOINT total;
    total.fIsValid = true;
    EXPECT_EQ(draw.MinMaxUpdateAllObjects(true, &total, false, nullptr, false, nullptr), 1);
    EXPECT_FALSE(total.fIsValid);
    EXPECT_EQ(draw.MinMaxResetAllObjects(true, true, true), 1);
}

TEST(Extents, PolygonTubeAndParent) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    // A polygon far from the origin keeps its own box.
    const long poly = draw.CreateObj();
    const double points[6] = {500, 600, 520, 640, 510, 700};
    draw.SetAtt(poly, DRATT_DIM, points, sizeof points);
    ASSERT_EQ(draw.MinMaxSetECSPolygon(poly), 0);
    const double pMin[3] = {500, 600, 0}, pMax[3] = {520, 700, 0};
    expectBox(extentsOf(draw, poly).ECS, pMin, pMax);
    // Without points the box stays invalid.
    const long empty = draw.CreateObj();
    ASSERT_EQ(draw.MinMaxSetECSPolygon(empty), 0);
    EXPECT_FALSE(extentsOf(draw, empty).ECS.fIsValid);

    // A tube hangs on the rotated cube: its world box follows the parent.
    const double size[3] = {2, 4, 6};
    const long cube = rotatedCube(draw, size);
    const long tube = draw.CreateObj();
    draw.MinMaxSetECSTube(tube, 10, 1);
    double cs[4][4];
    gm_cs_identity(cs);
    const double at[3] = {5, 0, 0};
    gm_cs_set_origo(cs, at);
    draw.SetCSAtt(tube, DRATT_ECS, cs);
    draw.SetIntAtt(tube, DRATT_PARENT, cube);
    draw.MinMaxUpdateAllObjects(true, nullptr, false, nullptr, false, nullptr);
    const double tMin[3] = {-1, 0, -1}, tMax[3] = {1, 10, 1};
    expectBox(extentsOf(draw, tube).WCS, tMin, tMax);
    // Objects without an ECS get no world box.
    EXPECT_FALSE(extentsOf(draw, poly).WCS.fIsValid);

    EXPECT_EQ(draw.MinMaxSetECSCube(5, size), -1);
    EXPECT_EQ(draw.MinMaxSetECSCube(tube, nullptr), -1);
    EXPECT_EQ(draw.MinMaxSetECSTube(5, 1, 1), -1);
    EXPECT_EQ(draw.MinMaxSetECSPolygon(5), -1);
    EXPECT_TRUE(log.contains("PDraw::MinMaxSetECSCube(): hobj<OBJIDBASE."));
    EXPECT_TRUE(log.contains("PDraw::MinMaxSetECSCube(): dim==NULL."));
    EXPECT_TRUE(log.contains("PDraw::MinMaxSetECSPolygon(): NULL or wrong parameters."));
}

TEST(Extents, DimensionLineGrowsByItsStyleMargin) {
    velkora::test::DataOnSearchPath path;
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long line = draw.CreateObj();
    const double p1[3] = {0, 0, 0}, p2[3] = {100, 0, 0};
    draw.SetPointAtt(line, DRATT_DIMP1, p1);
    draw.SetPointAtt(line, DRATT_DIMP2, p2);
    ASSERT_EQ(draw.MinMaxSetECSDimLine_v2(line), 0);
    expectBox(extentsOf(draw, line).ECS, p1, p2);

    const long style = velkora::draw::createProjObj(draw);
    ASSERT_GT(style, DR_LOCAL_OBJID_MAX);
    draw.SetDoubleAtt(style, 1422, 0.5);
    draw.SetIntAtt(line, DRATT_DIMSTYLE, static_cast<int>(style));
    ASSERT_EQ(draw.MinMaxSetECSDimLine_v2(line), 0);
    const double min[3] = {-5, -5, -5}, max[3] = {105, 5, 5};
    expectBox(extentsOf(draw, line).ECS, min, max);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(draw.MinMaxSetECSDimLine_v2(draw.CreateObj()), -1);
}

} // namespace
