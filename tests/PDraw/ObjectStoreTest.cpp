#include "PDraw/ObjectStore.h"
#include "PDraw/DrawFixture.h"
#include "PDraw/ProjectObjects.h"
#include "support/TempDir.h"
#include "velkora/PMemoryTrack.h"
#include "velkora/Project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using velkora::draw::objectStore;
using velkora::test::LogCapture;

TEST(ObjectStore, HandlesAreNeverReused) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    EXPECT_EQ(draw.CreateObj(), 10000);
    EXPECT_EQ(draw.CreateObj(), 10001);
    EXPECT_EQ(draw.DeleteObj(10000), 0);
    EXPECT_EQ(draw.DeleteObj(10000), 1);
    EXPECT_EQ(draw.CreateObj(), 10002);
    EXPECT_EQ(draw.DeleteObj(10003), -1);
    EXPECT_EQ(draw.DeleteObj(9999), -1);
    EXPECT_TRUE(log.contains("PDraw::DeleteObj(): hobj too big or too small: hobj== 10003, i==3."));
    EXPECT_TRUE(log.contains("hobj== 9999, i==-1."));

    Pvector<long, 32> list;
    EXPECT_EQ(draw.GetObjList(list), 2);
    EXPECT_EQ(list[0], 10001);
    EXPECT_EQ(list[1], 10002);
    int n = -1;
    long* handles = draw.GetObjList(&n);
    ASSERT_NE(handles, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(handles[0], 10001);
    EXPECT_EQ(handles[1], 10002);
    draw.ReleaseObjList(handles);

    // Emptying the system starts the handles again.
    draw.CreateObjSys();
    n = -1;
    EXPECT_EQ(draw.GetObjList(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(draw.CreateObj(), 10000);
    EXPECT_EQ(log.count("Error"), 2u);
}

TEST(ObjectStore, RefusalsGiveTheirCodes) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long h = draw.CreateObj();
    const long gone = draw.CreateObj();
    draw.DeleteObj(gone);
    const int value = 7;
    struct Case {
        long hobj;
        const void* data;
        int size;
        int code;
        const char* message; // null: no report
    };
    const Case cases[] = {
        {1000001, &value, 4, -1011, "PDraw: Dr_SetAtt : hatt = 5"},
        {h, nullptr, 4, DR_ERR_NODATA, "PDraw::SetAtt(): data=NULL. "},
        {h, &value, 0, DR_ERR_NODATA, "PDraw::SetAtt(): size < 1: size== 0."},
        {10002, &value, 4, DR_ERR_HOBJ, "PDraw::SetAtt(): hobj wrong? hobj== 10002, i==2."},
        {500, &value, 4, DR_ERR_HOBJ, "PDraw::SetAtt(): hobj wrong? hobj== 500, i==-9500."},
        {gone, &value, 4, DR_ERR_DELETED, nullptr},
    };
    for (const Case& c : cases) {
        log.reports.clear();
        EXPECT_EQ(draw.SetAtt(c.hobj, 5, c.data, c.size), c.code);
        if (c.message) {
            ASSERT_EQ(log.reports.size(), 1u);
            EXPECT_EQ(log.reports[0].message, c.message);
        } else {
            EXPECT_TRUE(log.reports.empty());
        }
    }
    log.reports.clear();
    int size = 99;
    EXPECT_EQ(draw.GetAtt(gone, 5, &size), nullptr);
    EXPECT_EQ(draw.GetAtt(h, 5, &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(draw.GetAtt(10009, 5, &size), nullptr);
    EXPECT_EQ(draw.GetAtt(2000000, 5, &size), nullptr);
    EXPECT_EQ(log.count("Error"), 2u);
    EXPECT_EQ(draw.DeleteAtt(10009, 5), DR_ERR_HOBJ);
    EXPECT_EQ(draw.DeleteAtt(gone, 5), DR_ERR_DELETED);
    EXPECT_EQ(draw.SetPointAtt(2000000, 1, nullptr), -1011);
    EXPECT_EQ(draw.GetPointAtt(h, 1, nullptr), -1);
    EXPECT_TRUE(log.contains("PDraw::GetPointAtt(): Input parameter res==NULL."));
}

TEST(ObjectStore, TypedAttributesKeepTheirValues) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long h = draw.CreateObj();
    draw.SetIntAtt(h, 1, -42);
    draw.SetFloatAtt(h, 2, 1.5f);
    draw.SetDoubleAtt(h, 3, 2.25);
    draw.SetStringAtt(h, 4, "duct");
    const double p[3] = {1, 2, 3};
    draw.SetPointAtt(h, 5, p);
    double cs[4][4];
    gm_cs_identity(cs);
    cs[0][3] = 9;
    draw.SetCSAtt(h, 6, cs);

    EXPECT_EQ(draw.GetIntAtt(h, 1), -42);
    EXPECT_EQ(draw.GetFloatAtt(h, 2), 1.5f);
    EXPECT_EQ(draw.GetDoubleAtt(h, 3), 2.25);
    EXPECT_STREQ(draw.GetStringAtt(h, 4), "duct");
    double q[3] = {0, 0, 0};
    EXPECT_EQ(draw.GetPointAtt(h, 5, q), 1);
    EXPECT_EQ(std::memcmp(p, q, sizeof p), 0);
    double cs2[4][4];
    EXPECT_EQ(draw.GetCSAtt(h, 6, cs2), 1);
    EXPECT_EQ(cs2[0][3], 9);

    // Missing values, or values of another size, read as nothing.
    double untouched[3] = {7, 7, 7};
    EXPECT_EQ(draw.GetPointAtt(h, 99, untouched), 0);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(draw.GetIntAtt(h, 3), 0);
    EXPECT_EQ(draw.GetDoubleAtt(h, 1), 0);
    EXPECT_EQ(draw.GetPointAtt(h, 4, untouched), 0);
    const char raw[3] = {'a', 'b', 'c'};
    draw.SetAtt(h, 7, raw, 3);
    EXPECT_EQ(draw.GetStringAtt(h, 7), nullptr);

    // A value that grows moves to fresh space; the size follows it.
    void* before = draw.GetAtt(h, 1, nullptr);
    draw.SetStringAtt(h, 1, "longer than four");
    int size = 0;
    void* after = draw.GetAtt(h, 1, &size);
    EXPECT_NE(before, after);
    EXPECT_EQ(size, 17);
    draw.SetIntAtt(h, 1, 5);
    EXPECT_EQ(draw.GetAtt(h, 1, &size), after);
    EXPECT_EQ(size, 4);

    EXPECT_EQ(draw.DeleteAtt(h, 1), 1);
    EXPECT_EQ(draw.DeleteAtt(h, 1), 0);
    EXPECT_EQ(draw.GetIntAtt(h, 1), 0);
    EXPECT_TRUE(log.reports.empty());
}

// A host holding the state const reads what was written; reading changes
// no object (a project reader only makes the private database).
TEST(ObjectStore, ReadingThroughAConstStateChangesNothing) {
    velkora::test::DataOnSearchPath data;
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long h = draw.CreateObj();
    const double p[3] = {1, 2, 3};
    ASSERT_EQ(draw.SetIntAtt(h, 5, 42), 0);
    ASSERT_EQ(draw.SetPointAtt(h, 6, p), 0);
    ASSERT_EQ(draw.SetStringAtt(h, 7, "text"), 0);
    const PDraw& reader = draw;
    const uint64_t revision = objectStore(draw).revision;

    EXPECT_EQ(reader.GetIntAtt(h, 5), 42);
    double q[3] = {0, 0, 0};
    EXPECT_EQ(reader.GetPointAtt(h, 6, q), 1);
    EXPECT_EQ(q[2], 3);
    EXPECT_STREQ(reader.GetStringAtt(h, 7), "text");
    Pvector<long, 32> list;
    EXPECT_EQ(reader.GetObjList(list), 1);
    EXPECT_EQ(objectStore(draw).hPrj, 0);
    EXPECT_EQ(reader.GetIntAtt(1000001, 5), 0);
    EXPECT_GT(objectStore(draw).hPrj, 0);
    EXPECT_EQ(objectStore(draw).revision, revision);
}

TEST(ObjectStore, ManyObjectsAcrossManyBlocksWithDeletes) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    constexpr int kObjects = 3000;
    for (int i = 0; i < kObjects; ++i) {
        const long h = draw.CreateObj();
        draw.SetIntAtt(h, 1, i);
        draw.SetStringAtt(h, 2, ("object " + std::to_string(i)).c_str());
        const double p[3] = {double(i), -double(i), 0.5};
        draw.SetPointAtt(h, 3, p);
    }
    for (long h = 10000; h < 10000 + kObjects; h += 3)
        draw.DeleteObj(h);
    // Each object holds 4 + about 11 + 24 bytes: a dozen blocks.
    EXPECT_GE(objectStore(draw).data.blockCount(), 10);
    Pvector<long, 32> list;
    EXPECT_EQ(draw.GetObjList(list), kObjects - kObjects / 3);
    for (int k = 0; k < list.count(); ++k) {
        const long h = list[k];
        const int i = static_cast<int>(h - 10000);
        ASSERT_NE(i % 3, 0);
        EXPECT_EQ(draw.GetIntAtt(h, 1), i);
        EXPECT_EQ(draw.GetStringAtt(h, 2), "object " + std::to_string(i));
        double p[3];
        ASSERT_EQ(draw.GetPointAtt(h, 3, p), 1);
        EXPECT_EQ(p[1], -i);
    }
    EXPECT_TRUE(log.reports.empty());
}

TEST(ObjectStore, ValueLargerThanABlockGetsItsOwnBlock) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const long h = draw.CreateObj();
    draw.SetIntAtt(h, 1, 11);
    std::vector<char> big(3 * velkora::draw::kDataBlockValues, 'x');
    big.back() = 0;
    ASSERT_EQ(draw.SetStringAtt(h, 2, big.data()), 0);
    draw.SetIntAtt(h, 3, 33);
    // The big value sits in a block of its own; the first block keeps
    // filling.
    EXPECT_EQ(objectStore(draw).data.blockCount(), 2);
    EXPECT_EQ(std::strlen(draw.GetStringAtt(h, 2)), big.size() - 1);
    EXPECT_EQ(draw.GetIntAtt(h, 1), 11);
    EXPECT_EQ(draw.GetIntAtt(h, 3), 33);
}

bool failAllocation = false;
void* flakyAllocate(size_t bytes) {
    return failAllocation ? nullptr : MT_Alloc(static_cast<unsigned>(bytes), "test", 0);
}
void trackedRelease(void* block) {
    MT_Free(block, "test", 0);
}

TEST(ObjectStore, FailedAllocationChangesNothing) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    velkora::draw::DataArea& area = objectStore(draw).data;
    area.setAllocator(flakyAllocate, trackedRelease);
    const long h = draw.CreateObj();
    draw.SetIntAtt(h, 1, 5);
    // Fill the block to its last byte: any further value needs a new one.
    const std::vector<char> filler(velkora::draw::kDataBlockValues - 4, 'f');
    ASSERT_EQ(draw.SetAtt(h, 2, filler.data(), static_cast<int>(filler.size())), 0);
    ASSERT_EQ(area.blockCount(), 1);

    failAllocation = true;
    EXPECT_EQ(draw.SetStringAtt(h, 1, "grows"), DR_ERR_NOMEMORY);
    EXPECT_EQ(draw.SetIntAtt(h, 3, 7), DR_ERR_NOMEMORY);
    failAllocation = false;
    EXPECT_EQ(log.count("Error"), 2u);
    EXPECT_TRUE(log.contains("PDraw::SetAtt(): Could not allocate memory 6 bytes."));
    int size = 0;
    EXPECT_NE(draw.GetAtt(h, 1, &size), nullptr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(draw.GetIntAtt(h, 1), 5);
    EXPECT_EQ(draw.GetAtt(h, 3, nullptr), nullptr);
    EXPECT_EQ(area.blockCount(), 1);
    // The same value fits where it was: no new space needed.
    EXPECT_EQ(draw.SetIntAtt(h, 1, 6), 0);
}

} // namespace
