#include "PDraw/DrawFixture.h"
#include "PDraw/ProjectObjects.h"
#include "support/TempDir.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace velkora::draw;
using velkora::test::LogCapture;
using velkora::test::stateOf;
using velkora::test::TempDir;

TEST(ProjectObjects, SurviveASaveAndReopenOfThePrivateDatabase) {
    velkora::test::DataOnSearchPath path;
    velkora::test::TempDir dir;
    LogCapture log;
    const std::string file = dir.file("drawing.vpr");
    const double points[3] = {1.5, 2.5, 3.5};
    int kept = 0;
    int deleted = 0;
    {
        PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
        EXPECT_EQ(stateOf(draw).hPrj, 0);
        const int first = createProjObj(draw);
        EXPECT_EQ(first, 1000001);
        kept = createProjObj(draw);
        deleted = createProjObj(draw);
        EXPECT_EQ(draw.SetIntAtt(kept, 1115, 2), 0);
        EXPECT_EQ(draw.SetDoubleAtt(kept, 1422, 0.25), 0);
        EXPECT_EQ(draw.SetStringAtt(kept, 1501, "1200"), 0);
        EXPECT_EQ(draw.SetAtt(static_cast<long>(kept), 1401, short{3}, points), 0);
        EXPECT_EQ(draw.DeleteObj(deleted), 0);
        draw.SetIntAtt(first, 1115, 1);
        EXPECT_EQ(draw.DeleteAtt(first, 1115), 0);
        EXPECT_EQ(draw.GetIntAtt(first, 1115), 0);
        ASSERT_EQ(Proj_SaveAsFile(stateOf(draw).hPrj, file.c_str()), 0);
    }
    PDraw draw(2, DR_MODE_HDC, DR_MODE_HDC);
    ASSERT_EQ(CheckOrInit_PProj(draw), 0);
    const int hPrj = stateOf(draw).hPrj;
    ASSERT_EQ(Proj_OpenFile(hPrj, file.c_str(), PROJ_MODE_READ), 0);
    ASSERT_EQ(Proj_SetCurrentPage(hPrj, 1000000), 0);
    Pvector<int, 32> list;
    ASSERT_EQ(getProjObjList(draw, &list), 2);
    EXPECT_EQ(list[1], kept);
    EXPECT_EQ(draw.GetIntAtt(kept, 1115), 2);
    EXPECT_EQ(draw.GetDoubleAtt(kept, 1422), 0.25);
    EXPECT_FLOAT_EQ(draw.GetFloatAtt(kept, 1422), 0.25f);
    EXPECT_STREQ(draw.GetStringAtt(kept, 1501), "1200");
    double read[3] = {0, 0, 0};
    short count = 0;
    ASSERT_NE(draw.GetAtt(static_cast<long>(kept), 1401, &count, read, sizeof read), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read[2], 3.5);
    EXPECT_TRUE(log.reports.empty());

    EXPECT_EQ(deleteAllProjObj(draw), 0);
    EXPECT_EQ(getProjObjList(draw, &list), 0);
}

TEST(ProjectObjects, LocalAndProjectHandlesAreKeptApart) {
    velkora::test::DataOnSearchPath path;
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long local = draw.CreateObj();
    const int project = createProjObj(draw);
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(draw.SetAtt(local, 1401, short{3}, p), -1012);
    EXPECT_TRUE(log.contains("PDraw: Dr_SetAtt() : hatt = 1401"));
    short count = 0;
    EXPECT_EQ(draw.GetAtt(local, 1401, &count, nullptr, 0), nullptr);
    EXPECT_EQ(draw.SetPointAtt(project, 5, p), -1011);
    EXPECT_EQ(draw.SetCSAtt(project, 5, nullptr), -1011);
    EXPECT_EQ(draw.GetPointAtt(project, 5, nullptr), -1011);
    // A local handle with no type reads the local value.
    draw.SetIntAtt(local, 3, 77);
    int value = 0;
    std::memcpy(&value, draw.GetAtt(local, 3, nullptr, nullptr, 0), sizeof value);
    EXPECT_EQ(value, 77);
}

TEST(ProjectObjects, UnopenableDatabaseGivesNegativeCodes) {
    LogCapture log;
    // PDraw.ddq is not on the search path here: the data folder is an empty one.
    TempDir empty;
    const std::string data = std::getenv("VELKORA_DATA") ? std::getenv("VELKORA_DATA") : "";
    setenv("VELKORA_DATA", empty.path().c_str(), 1);
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    Pvector<int, 32> list;
    EXPECT_EQ(createProjObj(draw), -1000);
    EXPECT_EQ(deleteProjObj(draw, 1000001), -1000);
    EXPECT_EQ(deleteAllProjObj(draw), -1000);
    EXPECT_EQ(getProjObjList(draw, &list), -1000);
    EXPECT_EQ(draw.DeleteObj(1000001), -1000);
    EXPECT_EQ(draw.SetIntAtt(1000001, 1115, 1), -1000);
    EXPECT_EQ(draw.GetIntAtt(1000001, 1115), 0);
    EXPECT_EQ(draw.GetStringAtt(1000001, 1501), nullptr);
    EXPECT_TRUE(log.contains("PDraw: CheckOrInit_PProj : hPrj = 0"));
    EXPECT_EQ(stateOf(draw).hPrj, 0);
    setenv("VELKORA_DATA", data.c_str(), 1);
}

} // namespace
