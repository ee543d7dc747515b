// Parts and part lists: numbering on a page, supply and exhaust lists in
// airside order, search by keys, accessories, cases and parts in a case.
#include "ProjectTestSupport.h"
#include "support/LogCapture.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <vector>

using namespace velkora::test;

namespace {

constexpr int kListPage = 3000000;

std::vector<int> items(const Pvector<int, 32>& list) {
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list[i]);
    return result;
}

class PartLists : public ::testing::Test {
protected:
    PartLists() { Proj_CreatePage(h, true, kListPage); }

    // A part with an airside block (and no block when all four are 0).
    int part(PROJ_AIRSIDE airside, int caseHandle = 0) {
        const int handle = Proj_CreatePart(h, "SUP", kListPage, 0);
        if (airside.supUnit || airside.supIndex || airside.exhUnit || airside.exhIndex)
            Proj_SetAtt(h, handle, PROJ_ATT_AIRSIDE, 1, &airside);
        if (caseHandle) Proj_SetIntAtt(h, handle, PROJ_ATT_CASE, caseHandle);
        return handle;
    }

    std::vector<int> supply(int16_t unit) {
        Pvector<int, 32> list;
        const int count = Proj_GetSupParts(h, unit, &list, -1);
        EXPECT_EQ(count, list.count());
        return items(list);
    }
    std::vector<int> exhaust(int16_t unit) {
        Pvector<int, 32> list;
        const int count = Proj_GetExhParts(h, unit, &list, kListPage);
        EXPECT_EQ(count, list.count());
        return items(list);
    }

    Project project;
    int h = project.handle;
};

TEST_F(PartLists, NumberingOnAPage) {
    LogCapture log;
    EXPECT_EQ(Proj_CreatePart(h, "ABC", kListPage, 0), 3000001);
    EXPECT_EQ(Proj_CreatePart(h, "ABC", kListPage, 0), 3000002);
    EXPECT_EQ(Proj_DeletePart(h, 3000002, false), 0);
    EXPECT_EQ(Proj_CreatePart(h, "ABC", -1, 0), 3000002);
    EXPECT_EQ(Proj_DeletePart(h, 3000001, false), 0);
    EXPECT_EQ(Proj_CreatePart(h, "ABC", kListPage, 0), 3000003);
    EXPECT_EQ(Proj_NPart(h, -1), 2);
    int array[2];
    EXPECT_EQ(Proj_GetPartsInt(h, array, 1, kListPage), 0);
    EXPECT_EQ(Proj_GetPartsInt(h, array, 2, kListPage), 2);
    EXPECT_EQ(array[1], 3000003);
    EXPECT_TRUE(log.reports.empty());

    EXPECT_EQ(Proj_CreatePart(h, "ABC", kListPage, 3999999), 3999999);
    EXPECT_EQ(Proj_CreatePart(h, "ABC", kListPage, 0), PROJ_ERR_CREATERECORD);
    EXPECT_TRUE(log.contains("PProj: Too many parts in a page. hpart = 4000000"));
    Pvector<int, 32> list;
    EXPECT_EQ(Proj_GetParts(h, &list, 2000000), PROJ_ERR_PAGENOTFOUND);
    EXPECT_EQ(Proj_GetParts(h, nullptr, kListPage), PROJ_ERR_NULLLIST);
    Proj_SetCurrentPage(h, -1);
    EXPECT_EQ(Proj_GetParts(h, &list, -1), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_EQ(Proj_CreatePart(h, "ABC", -1, 0), PROJ_ERR_CREATERECORD);
    EXPECT_TRUE(log.contains("PProj: No current page in project. CreatePart()"));
}

TEST_F(PartLists, SupplyAndExhaustFollowTheAirsideIndex) {
    const int s5 = part({1, 5, 0, 0});
    const int s0 = part({1, 0, 2, 7});
    const int other = part({2, 1, 0, 0});
    const int s2 = part({1, 2, 2, 3});
    const int e1 = part({0, 0, 2, 1});
    part({});
    EXPECT_EQ(supply(1), (std::vector<int>{s0, s2, s5}));
    EXPECT_EQ(supply(2), std::vector<int>{other});
    EXPECT_EQ(exhaust(2), (std::vector<int>{e1, s2, s0}));
    EXPECT_EQ(Proj_NPartSup(h, 1, -1), 3);
    EXPECT_EQ(Proj_NPartExh(h, 2, -1), 3);
    EXPECT_EQ(Proj_IthSupPart(h, 1, 2, -1), s2);
    EXPECT_EQ(Proj_IthSupPart(h, 1, 3, -1), 0);
    EXPECT_EQ(Proj_IthExhPart(h, 2, 7, kListPage), s0);
}

TEST_F(PartLists, RepeatedAndWrongIndexesWarn) {
    LogCapture log;
    part({1, 4, 0, 0});
    const int later = part({1, 4, 0, 0});
    part({1, -1, 0, 0});
    part({1, 32767, 0, 0}); // beyond the indexes a unit can hold
    const int first = part({1, 0, 0, 0});
    EXPECT_EQ(supply(1), (std::vector<int>{first, later}));
    EXPECT_EQ(log.count("Warning"), 3u);
    EXPECT_TRUE(log.contains("PProj: Repeated airside index. There are two parts with equal "
                             "airside indexes for the same unit. GetSupExhParts(), SupIndex : "
                             "index = 4"));
    EXPECT_TRUE(
        log.contains("PProj: Wrong airside index. GetSupExhParts(), SupIndex : index = -1"));
    EXPECT_TRUE(log.contains("index = 32767"));
}

TEST_F(PartLists, FindByKeys) {
    const int a = part({1, 1, 0, 0});
    const int b = part({1, 0, 0, 0});
    const int c = part({1, 2, 0, 0});
    for (const auto& [handle, key1, key2] :
         {std::tuple{a, 10, 1}, std::tuple{b, 10, 2}, std::tuple{c, 20, 1}}) {
        Proj_SetIntAtt(h, handle, PROJ_ATT_KEY1, key1);
        Proj_SetIntAtt(h, handle, PROJ_ATT_KEY2, key2);
    }
    // Supply order is b, a, c.
    EXPECT_EQ(Proj_FindPart(h, 10, 0, PROJ_AIRSIDE_SUP, 1, 0), b);
    EXPECT_EQ(Proj_FindPart(h, 10, 0, PROJ_AIRSIDE_SUP, 1, 1), a);
    EXPECT_EQ(Proj_FindPart(h, 10, 1, PROJ_AIRSIDE_SUP, 1, 0), a);
    EXPECT_EQ(Proj_FindPart(h, 10, 0, PROJ_AIRSIDE_SUP, 1, 2), 0);
    EXPECT_EQ(Proj_FindPart(h, 10, 0, PROJ_AIRSIDE_SUP, 1, -1), 0);
    EXPECT_EQ(Proj_FindPart(h, 10, 0, PROJ_AIRSIDE_NONE, 0, 2), a); // all parts, from 0
    EXPECT_EQ(Proj_FindPartIndex(h, 20, 0, PROJ_AIRSIDE_SUP, 1, 0), 2);
    EXPECT_EQ(Proj_FindPartIndex(h, 0, 2, PROJ_AIRSIDE_SUP, 1, 0), 0);
    EXPECT_EQ(Proj_FindPartIndex(h, 10, 0, PROJ_AIRSIDE_NONE, 0, 0), -1);
}

TEST_F(PartLists, AccessoriesOnEveryLevel) {
    const int p = part({});
    const int a = part({});
    const int b = part({});
    const int c = part({});
    Proj_SetIntAtt(h, a, PROJ_ATT_OWNER, p);
    Proj_SetIntAtt(h, b, PROJ_ATT_OWNER, a);
    Proj_SetIntAtt(h, c, PROJ_ATT_OWNER, p);
    Proj_SetIntAtt(h, p, PROJ_ATT_OWNER, b); // a loop back to p ends the walk
    Proj_SetIntAtt(h, c, PROJ_ATT_ACCESSORIES, 99);
    Pvector<int, 32> list;
    EXPECT_EQ(Proj_GetAccessories(h, p, &list, true), 3);
    EXPECT_EQ(items(list), (std::vector<int>{a, b, c}));
    EXPECT_EQ(Proj_GetAccessories(h, p, &list, false), 2);
    EXPECT_EQ(items(list), (std::vector<int>{a, c}));
    for (const int handle : {kListPage, p, a, b, c})
        EXPECT_EQ(Proj_GetIntAtt(h, handle, PROJ_ATT_ACCESSORIES, -1), -1);
    EXPECT_EQ(Proj_IsAccessory(h, b), 1);
    Proj_DeleteAtt(h, p, PROJ_ATT_OWNER);
    EXPECT_EQ(Proj_IsAccessory(h, p), 0);

    EXPECT_EQ(Proj_DeletePart(h, p, true), 0);
    EXPECT_EQ(Proj_NPart(h, kListPage), 0);
}

// More accessories than one attribute array of 32,764 bytes could hold.
TEST_F(PartLists, ManyAccessoriesOfOnePart) {
    const int owner = part({});
    constexpr int kAccessories = 9000;
    std::vector<int> expected;
    for (int i = 0; i < kAccessories; ++i) {
        expected.push_back(part({}));
        Proj_SetIntAtt(h, expected.back(), PROJ_ATT_OWNER, owner);
    }
    Pvector<int, 32> list;
    EXPECT_EQ(Proj_GetAccessories(h, owner, &list, true), kAccessories);
    EXPECT_EQ(items(list), expected);
}

TEST_F(PartLists, CasesInOrderOfTheirFirstPart) {
    const int caseB = part({});
    const int caseA = part({});
    const int free = part({1, 9, 0, 0});
    part({1, 1, 0, 0}, caseA);
    part({2, 1, 3, 1}, caseB);
    part({1, 2, 0, 0}, caseA);
    part({}); // neither airside nor case
    Pvector<int, 32> list;
    EXPECT_EQ(Proj_GetCases(h, &list, true, -1), 3);
    EXPECT_EQ(items(list), (std::vector<int>{free, caseA, caseB}));
    EXPECT_EQ(Proj_GetCases(h, &list, false, -1), 2);
    EXPECT_EQ(items(list), (std::vector<int>{caseA, caseB}));
    EXPECT_EQ(Proj_GetSupCases(h, 1, &list, false, kListPage), 1);
    EXPECT_EQ(items(list), std::vector<int>{caseA});
    EXPECT_EQ(Proj_GetExhCases(h, 3, &list, true, kListPage), 1);
    EXPECT_EQ(items(list), std::vector<int>{caseB});
    EXPECT_EQ(Proj_GetCases(h, nullptr, true, -1), PROJ_ERR_NULLLIST);
}

TEST_F(PartLists, PartsInsideACaseSortedByAirside) {
    const int box = part({});
    const int none2 = part({}, box);
    const int exh = part({0, 0, 1, 1}, box);
    const int sup3 = part({1, 3, 0, 0}, box);
    const int none1 = part({}, box);
    const int supExh = part({1, 1, 1, 9}, box);
    const int sup2unit = part({2, 0, 0, 0}, box);
    part({1, 2, 0, 0}); // outside the case
    Pvector<int, 32> list;
    EXPECT_EQ(Proj_GetPartsInsideCase(h, box, &list, PROJ_AIRSIDE_NONE), 6);
    EXPECT_EQ(items(list), (std::vector<int>{supExh, sup3, sup2unit, exh, none2, none1}));
    EXPECT_EQ(Proj_GetPartsInsideCase(h, box, nullptr, 0), PROJ_ERR_NULLLIST);
}

} // namespace
