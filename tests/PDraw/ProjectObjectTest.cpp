#include "PDraw/DrawFixture.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ProjectObjects.h"
#include "support/TempDir.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace velkora::draw;
using velkora::draw::objectStore;
using velkora::test::LogCapture;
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
        EXPECT_EQ(objectStore(draw).hPrj, 0);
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
        ASSERT_EQ(Proj_SaveAsFile(objectStore(draw).hPrj, file.c_str()), 0);
    }
    PDraw draw(2, DR_MODE_HDC, DR_MODE_HDC);
    ASSERT_EQ(CheckOrInit_PProj(draw), 0);
    const int hPrj = objectStore(draw).hPrj;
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

TEST(ProjectObjects, NumbersBeyond32BitsAreRefusedBeforeUse) {
    velkora::test::DataOnSearchPath path;
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long local = draw.CreateObj();
    const long project = createProjObj(draw);
    draw.SetIntAtt(local, 1210, 7);
    draw.SetIntAtt(project, 1210, 7);
    const int hPrj = objectStore(draw).hPrj;
    // Cut to 32 bits these would name the two objects, and LONG_MAX the
    // project's current page (-1).
    constexpr long kWrap = 1L << 32;
    const long wide[] = {local + kWrap, project + kWrap, LONG_MAX, LONG_MIN};
    struct Call {
        const char* function; // named by the report
        std::function<long(PDraw&, long)> run;
        long refused;
    };
    const int value = 42;
    const double point[3] = {0, 0, 0};
    const Call calls[] = {
        {"SetIntAtt", [](PDraw& d, long h) { return d.SetIntAtt(h, 1210, 42); }, DR_ERR_HOBJ},
        {"SetFloatAtt", [](PDraw& d, long h) { return d.SetFloatAtt(h, 1210, 4.2f); }, DR_ERR_HOBJ},
        {"SetStringAtt", [](PDraw& d, long h) { return d.SetStringAtt(h, 1210, "42"); },
         DR_ERR_HOBJ},
        {"SetAtt", [&](PDraw& d, long h) { return d.SetAtt(h, 1210L, &value, 4); }, DR_ERR_HOBJ},
        {"SetAtt", [&](PDraw& d, long h) { return d.SetAtt(h, 1210, short{1}, &value); },
         DR_ERR_HOBJ},
        {"DeleteAtt", [](PDraw& d, long h) { return d.DeleteAtt(h, 1210); }, DR_ERR_HOBJ},
        {"GetIntAtt", [](PDraw& d, long h) { return d.GetIntAtt(h, 1210); }, 0},
        {"GetFloatAtt", [](PDraw& d, long h) { return long(d.GetFloatAtt(h, 1210)); }, 0},
        {"GetAtt", [](PDraw& d, long h) { return long(d.GetAtt(h, 1210L, nullptr) != nullptr); },
         0},
        {"DeleteObj", [](PDraw& d, long h) { return d.DeleteObj(h); }, -1},
        {"IsObjAtPos",
         [](PDraw& d, long h) {
             return long(d.IsObjAtPos(h, {0, 0, 9, 9}, 1));
         },
         0},
        {"MinMaxSetECSTube", [](PDraw& d, long h) { return d.MinMaxSetECSTube(h, 1, 1); }, -1},
        {"DrawArrow", [](PDraw& d, long h) { return d.DrawArrow(h); }, -1},
        {"DimDrawDimLine_v2", [](PDraw& d, long h) { return d.DimDrawDimLine_v2(h, 0, 0, 0); }, -1},
        {"DimDeleteDimension", [](PDraw& d, long h) { return d.DimDeleteDimension(h); }, -1},
        {"DimInsertHOBJDimensions",
         [](PDraw& d, long h) { return d.DimInsertHOBJDimensions(h, DR_FACE_NONE, 0, 0); }, -1},
        // Style handles.
        {"DimInsertDimension",
         [](PDraw& d, long h) {
             return d.DimInsertSimpleDimension(1, DRSNAPPOINT_CORNER1, DRSNAPPOINT_CORNER2,
                                               DR_FACE_NONE, 0, h);
         },
         -1},
        {"DimInsert_v2",
         [&](PDraw& d, long h) { return d.DimInsert_v2(point, point, "", h, 0, nullptr); }, -1},
    };
    for (const long h : wide)
        for (const Call& c : calls) {
            log.reports.clear();
            EXPECT_EQ(c.run(draw, h), c.refused) << c.function << " " << h;
            ASSERT_EQ(log.reports.size(), 1u) << c.function << " " << h;
            EXPECT_EQ(log.reports[0].message.rfind(std::string("PDraw::") + c.function + "(): ", 0),
                      0u)
                << log.reports[0].message;
            EXPECT_NE(log.reports[0].message.find(" out of range: "), std::string::npos);
        }
    // Attribute ids are numbers of 32 bits too.
    for (const long h : {local, project}) {
        EXPECT_EQ(draw.SetIntAtt(h, 1210 + kWrap, 42), DR_ERR_HOBJ);
        EXPECT_EQ(draw.GetIntAtt(h, 1210 + kWrap), 0);
        EXPECT_EQ(draw.DeleteAtt(h, 1210 + kWrap), DR_ERR_HOBJ);
    }
    EXPECT_TRUE(log.contains("PDraw::SetIntAtt(): attid out of range: attid== 4294968506."));
    // Nothing was written, deleted or made.
    EXPECT_EQ(draw.GetIntAtt(local, 1210), 7);
    EXPECT_EQ(draw.GetIntAtt(project, 1210), 7);
    EXPECT_EQ(Proj_GetIntAtt(hPrj, -1, 1210, 0), 0);
    Pvector<long, 32> locals;
    EXPECT_EQ(draw.GetObjList(locals), 1);
    Pvector<int, 32> projects;
    EXPECT_EQ(getProjObjList(draw, &projects), 1);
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
    EXPECT_EQ(objectStore(draw).hPrj, 0);
    setenv("VELKORA_DATA", data.c_str(), 1);
}

} // namespace
