// Visibility of points and lines behind the box-shaped objects.
#include "PDraw/RecordingFixture.h"
#include "ServiceLib/Geometry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using velkora::test::LogCapture;
using velkora::test::Recording;

// A box-shaped object of `size` centred on `centre`, standing for hPart.
long boxObject(PDraw& draw, int type, const double centre[3], const double size[3], int hPart,
               long parent = 0) {
    const long h = draw.CreateObj();
    Cgm_coordsystem ecs;
    gm_cs_identity(ecs);
    gm_cs_set_origo(ecs, centre);
    draw.SetIntAtt(h, DRATT_PRIMTYPE, type);
    draw.SetCSAtt(h, DRATT_ECS, ecs);
    draw.SetPointAtt(h, DRATT_DIM, size);
    if (hPart) draw.SetIntAtt(h, DRATT_HPART, hPart);
    if (parent) draw.SetIntAtt(h, DRATT_PARENT, parent);
    return h;
}

int onlyOthers(long hobj) {
    return hobj != OBJIDBASE;
}

// The eye looks down -z: larger z lies nearer the viewer.
TEST(Visibility, PointsAndLinesBehindBoxesAreHidden) {
    LogCapture log;
    Recording r;
    const double centre[3] = {0, 0, 0}, size[3] = {20, 20, 20};
    const long cube = boxObject(r.draw, p3dCube, centre, size, 0);
    // A part inside the cube whose parent is the cube.
    const double inner[3] = {0, 0, 0}, innerSize[3] = {2, 2, 2};
    boxObject(r.draw, 1000, inner, innerSize, 7, cube);
    ASSERT_EQ(r.draw.InitVisibilityCheck(0, 0, nullptr), 0);
    const double inside[3] = {0, 0, 0}, below[3] = {5, 5, -30}, above[3] = {5, 5, 30};
    const double onTop[3] = {5, 5, 10}, beside[3] = {15, 0, -30};
    EXPECT_EQ(r.draw.GetWCSPointVisibility(inside), 2);
    EXPECT_EQ(r.draw.GetWCSPointVisibility(below), 2);
    EXPECT_NE(r.draw.GetWCSPointVisibility(above), 2);
    EXPECT_NE(r.draw.GetWCSPointVisibility(onTop), 2);
    EXPECT_NE(r.draw.GetWCSPointVisibility(beside), 2);
    // A line under the cube and out beside it is hidden in part only.
    EXPECT_EQ(r.draw.GetWCSLineVisibility(below, below), 2);
    EXPECT_EQ(r.draw.GetWCSLineVisibility(below, beside), 1);
    EXPECT_NE(r.draw.GetWCSLineVisibility(above, onTop), 2);

    // Seen from the side the point under the cube is in the open.
    const double side[3] = {1, 0, 0}, up[3] = {0, 0, 1};
    r.lookFrom(side, up);
    EXPECT_NE(r.draw.GetWCSPointVisibility(below), 2);
    EXPECT_EQ(r.draw.GetWCSPointVisibility(inside), 2);

    // Passing the inner part leaves its parent, the cube, out.
    ASSERT_EQ(r.draw.InitVisibilityCheck(7, 0, nullptr), 0);
    EXPECT_NE(r.draw.GetWCSPointVisibility(inside), 2);
    // So does a filter; an emptied check hides nothing.
    ASSERT_EQ(r.draw.InitVisibilityCheck(0, 0, onlyOthers), 0);
    EXPECT_NE(r.draw.GetWCSPointVisibility(inside), 2);
    r.draw.InitVisibilityCheck(0, 0, nullptr);
    r.draw.ReleaseVisibilityCheck();
    EXPECT_NE(r.draw.GetWCSPointVisibility(inside), 2);
    EXPECT_TRUE(log.reports.empty());
}

TEST(Visibility, OnlyBoxShapedObjectsHide) {
    Recording r;
    const double centre[3] = {0, 0, 0}, size[3] = {20, 20, 20};
    boxObject(r.draw, p3dTube, centre, size, 0);
    boxObject(r.draw, p3dRectDuctConn, centre, size, 0);
    r.draw.InitVisibilityCheck(0, 0, nullptr);
    const double below[3] = {0, 0, -30};
    EXPECT_EQ(r.draw.GetWCSPointVisibility(below), 2);
    r.draw.DeleteObj(OBJIDBASE + 1);
    r.draw.InitVisibilityCheck(0, 0, nullptr);
    EXPECT_NE(r.draw.GetWCSPointVisibility(below), 2);
}

TEST(Visibility, MissingPointsAreRefused) {
    LogCapture log;
    Recording r;
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(r.draw.GetWCSPointVisibility(nullptr), -1);
    EXPECT_EQ(r.draw.GetWCSLineVisibility(p, nullptr), -1);
    EXPECT_TRUE(log.contains("PDraw::GetWCSPointVisibility(): snappoint_wcs==NULL."));
    EXPECT_TRUE(log.contains("PDraw::GetWCSLineVisibility(): snappoint_wcs2==NULL."));
    EXPECT_TRUE(log.contains("PDraw::GetWCSLineVisibility(): NULL parameters."));
}

} // namespace
