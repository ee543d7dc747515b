// Pages: numbering, deletion with their parts, lists, the current page, and
// copies within and between projects with their part references re-based.
#include "ProjectTestSupport.h"
#include "RecordDump.h"
#include "support/LogCapture.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <functional>
#include <string>
#include <vector>

using namespace velkora::test;

namespace {

std::vector<int> pages(int h) {
    Pvector<int, 32> list;
    const int count = Proj_GetPages(h, &list);
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list[i]);
    EXPECT_EQ(count, static_cast<int>(result.size()));
    return result;
}

std::vector<int> parts(int h, int page) {
    Pvector<int, 32> list;
    Proj_GetParts(h, &list, page);
    std::vector<int> result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list[i]);
    return result;
}

// A page of three parts: a case, a part in it that also refers to the
// case's accessory, and that accessory with an attachment.
class PageWithParts : public ::testing::Test {
protected:
    PageWithParts() {
        EXPECT_EQ(Proj_CreatePage(h, true, 2000000), 2000000);
        EXPECT_EQ(Proj_CreatePart(h, "CAS", -1, 0), 2000001);
        EXPECT_EQ(Proj_CreatePart(h, "SUP", -1, 0), 2000002);
        EXPECT_EQ(Proj_CreatePart(h, "ACC", -1, 0), 2000003);
        Proj_SetIntAtt(h, 2000000, 1210, 77);
        Proj_SetIntAtt(h, 2000002, PROJ_ATT_CASE, 2000001);
        Proj_SetIntAtt(h, 2000002, PROJ_ATT_PARTREF, 2000003);
        Proj_SetIntAtt(h, 2000003, PROJ_ATT_OWNER, 2000001);
        const QBHANDLE db = Proj_GetDbHandle(h);
        const int32_t id = 2000003;
        QBREC rec = qbfindrec(db, nullptr, &id, QB_EQUAL);
        qbsaverecwithahm(db, rec, "drawing", 7);
        qbreleaserec(rec);
        Proj_ReleaseDbHandle(h);
    }

    static std::string attachment(int hPrj, int32_t id) {
        const QBHANDLE db = Proj_GetDbHandle(hPrj);
        QBREC rec = qbfindrec(db, nullptr, &id, QB_EQUAL);
        int32_t length = 0;
        void* block = rec ? qbgetahm(db, rec, &length) : nullptr;
        std::string text(static_cast<const char*>(block ? block : ""), static_cast<size_t>(length));
        qbreleaseahm(block);
        qbreleaserec(rec);
        Proj_ReleaseDbHandle(hPrj);
        return text;
    }

    // The copy on `page` keeps classes and numbers; its references point to it.
    void expectCopyOn(int hPrj, int page) {
        EXPECT_EQ(parts(hPrj, page), (std::vector<int>{page + 1, page + 2, page + 3}));
        EXPECT_EQ(Proj_GetIntAtt(hPrj, page, 1210, 0), 77);
        EXPECT_EQ(Proj_GetIntAtt(hPrj, page + 2, PROJ_ATT_CASE, 0), page + 1);
        EXPECT_EQ(Proj_GetIntAtt(hPrj, page + 2, PROJ_ATT_PARTREF, 0), page + 3);
        EXPECT_EQ(Proj_GetIntAtt(hPrj, page + 3, PROJ_ATT_OWNER, 0), page + 1);
        EXPECT_EQ(attachment(hPrj, page + 3), "drawing");
        char cls[3];
        Proj_GetClass(hPrj, page + 1, cls);
        EXPECT_EQ(std::string(cls, 3), "CAS");
    }

    Project project;
    int h = project.handle;
};

TEST(Pages, NumberingFollowsTheHighestPage) {
    LogCapture log;
    Project project;
    const int h = project.handle;
    EXPECT_EQ(Proj_CreatePage(h, false, 0), 1000000);
    EXPECT_EQ(Proj_CreatePage(h, false, 0), 2000000);
    EXPECT_EQ(Proj_DeletePage(h, 1000000), 0);
    EXPECT_EQ(Proj_CreatePage(h, false, 0), 3000000);
    EXPECT_EQ(Proj_CreatePage(h, false, 998000000), 998000000);
    EXPECT_TRUE(log.reports.empty());

    EXPECT_EQ(Proj_CreatePage(h, false, 0), PROJ_ERR_WRONGPAGE);
    EXPECT_TRUE(log.contains("PProj: Too many pages in project."));
    for (const int wrong : {999000000, 1500000, -2000000}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(Proj_CreatePage(h, false, wrong), PROJ_ERR_WRONGPAGE);
    }
    log.reports.clear();
    EXPECT_EQ(Proj_CreatePage(h, false, 2000000), PROJ_ERR_WRONGPAGE);
    EXPECT_TRUE(log.contains("Page with whis handler already exists"));
    EXPECT_EQ(pages(h), (std::vector<int>{2000000, 3000000, 998000000}));
}

TEST(Pages, ListsAndCurrentPage) {
    LogCapture log;
    Project project;
    const int h = project.handle;
    for (const int page : {3000000, 1000000, 7000000})
        Proj_CreatePage(h, false, page);
    EXPECT_EQ(Proj_NPage(h), 3);
    int array[3] = {};
    EXPECT_EQ(Proj_GetPagesInt(h, array, 2), 0);
    EXPECT_EQ(Proj_GetPagesInt(h, array, 3), 3);
    EXPECT_EQ(std::vector<int>(array, array + 3), (std::vector<int>{1000000, 3000000, 7000000}));
    EXPECT_EQ(Proj_IthPage(h, 2), 7000000);
    EXPECT_EQ(Proj_IthPage(h, Proj_NPage(h)), 0);
    EXPECT_EQ(Proj_IthPage(h, -1), 0);
    EXPECT_EQ(Proj_GetPageIndex(h, 3000000), 1);
    EXPECT_EQ(Proj_GetPageIndex(h, 2000000), -1);
    EXPECT_EQ(Proj_GetPageIndex(h, -1), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_EQ(Proj_GetPages(h, nullptr), PROJ_ERR_NULLLIST);

    struct Case {
        int page;
        int result;
        int current;
    };
    for (const Case c :
         {Case{3000000, 0, 3000000}, Case{2000000, PROJ_ERR_PAGENOTFOUND, 3000000},
          Case{3000001, PROJ_ERR_WRONGPAGE, 3000000}, Case{-1, 0, -1}, Case{7000000, 0, 7000000}}) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Proj_SetCurrentPage(h, c.page), c.result);
        EXPECT_EQ(Proj_GetCurrentPage(h), c.current);
    }
    EXPECT_EQ(Proj_GetPageIndex(h, -1), 2);
    EXPECT_EQ(Proj_DeletePage(h, -1), 0);
    EXPECT_EQ(Proj_GetCurrentPage(h), -1);
    EXPECT_EQ(Proj_DeletePage(h, -1), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_EQ(Proj_GetCurrentPage(0), PROJ_ERR_NOPROJECT);
    EXPECT_TRUE(log.contains("Proj_GetCurrentPage() : hPrj = 0"));
}

TEST_F(PageWithParts, DeletingAPageDeletesItsPartsOnly) {
    Proj_CreatePage(h, false, 1000000);
    Proj_CreatePart(h, "SUP", 1000000, 0);
    Proj_CreatePage(h, false, 3000000);
    Proj_CreatePart(h, "SUP", 3000000, 0);
    EXPECT_EQ(Proj_DeletePage(h, 2000000), 0);
    EXPECT_EQ(pages(h), (std::vector<int>{1000000, 3000000}));
    EXPECT_EQ(dumpProject(h).find(" 200000"), std::string::npos);
    EXPECT_EQ(parts(h, 1000000), std::vector<int>{1000001});
    EXPECT_EQ(parts(h, 3000000), std::vector<int>{3000001});
    EXPECT_EQ(Proj_GetCurrentPage(h), -1);
}

TEST_F(PageWithParts, CopyWithinTheProjectMovesReferencesOntoTheNewPage) {
    EXPECT_EQ(Proj_CopyPage(h, 0, -1), 0);
    EXPECT_EQ(pages(h), (std::vector<int>{2000000, 3000000}));
    expectCopyOn(h, 3000000);
    expectCopyOn(h, 2000000);

    // An existing destination is replaced whole.
    Proj_CreatePart(h, "XTR", 3000000, 3000009);
    EXPECT_EQ(Proj_CopyPage(h, 3000000, 2000000), 0);
    expectCopyOn(h, 3000000);
}

TEST_F(PageWithParts, CopyIntoAnotherProject) {
    LogCapture log;
    Project other;
    EXPECT_EQ(Proj_CopyPage(other.handle, 5000000, h, 2000000), 0);
    EXPECT_TRUE(log.contains("PProj: Can't delete record. Proj_DeletePage()"));
    expectCopyOn(other.handle, 5000000);
    EXPECT_EQ(pages(other.handle), std::vector<int>{5000000});
}

TEST_F(PageWithParts, CopyPartReplacesAPartOrAppends) {
    EXPECT_EQ(Proj_CopyPart(h, -1, 2000002), 2000004);
    EXPECT_EQ(Proj_GetIntAtt(h, 2000004, PROJ_ATT_PARTREF, 0), 2000003);
    EXPECT_EQ(Proj_CopyPart(h, 2000001, 2000003), 2000001);
    EXPECT_EQ(attachment(h, 2000001), "drawing");
    EXPECT_EQ(parts(h, 2000000), (std::vector<int>{2000001, 2000002, 2000003, 2000004}));

    Project other;
    Proj_CreatePage(other.handle, true, 4000000);
    EXPECT_EQ(Proj_CopyPart(other.handle, -1, h, 2000002), 0);
    EXPECT_EQ(Proj_GetIntAtt(other.handle, 4000001, PROJ_ATT_CASE, 0), 4000001);
}

// Every refusal reports and leaves the project exactly as it was.
TEST_F(PageWithParts, RefusalsChangeNothing) {
    Proj_CreatePage(h, false, 3000000);
    Proj_CreatePart(h, "SUP", 3000000, 3999999);
    Proj_CreatePage(h, false, 998000000); // the last page: no new one after it
    Project empty;
    struct Refusal {
        const char* what;
        std::function<int()> call;
        int code;
        const char* report;
    };
    const std::vector<Refusal> refusals = {
        {"copy of a missing page", [&] { return Proj_CopyPage(h, 3000000, 5000000); },
         PROJ_ERR_PAGENOTFOUND, "Page not found. Proj_CopyPage() : hpage = 5000000"},
        {"copy into a new page of a full project", [&] { return Proj_CopyPage(h, 0, 2000000); },
         PROJ_ERR_WRONGPAGE, "Too many pages in project."},
        {"copy of a page onto itself", [&] { return Proj_CopyPage(h, 2000000, 2000000); },
         PROJ_ERR_WRONGPAGE, "Wrong page handler. Proj_CopyPage() : hpage = 2000000"},
        {"copy from a project without current page",
         [&] { return Proj_CopyPage(h, 3000000, empty.handle, -1); }, PROJ_ERR_NOCURRENTPAGE,
         "No current page in project. Proj_CopyPage()"},
        {"copy onto a part handle", [&] { return Proj_CopyPage(h, 2000001, 2000000); },
         PROJ_ERR_WRONGPAGE, "hpage = 2000001"},
        {"copy from a part handle", [&] { return Proj_CopyPage(h, 3000000, 2000001); },
         PROJ_ERR_WRONGPAGE, "hpage = 2000001"},
        {"part copied onto the project record", [&] { return Proj_CopyPart(h, 0, 2000002); },
         PROJ_ERR_WRONGPART, "Wrong part handler. Proj_CopyPart() : hpart = 0"},
        {"part copied onto a page", [&] { return Proj_CopyPart(h, 3000000, 2000002); },
         PROJ_ERR_WRONGPART, "hpart = 3000000"},
        {"part copied onto a missing part", [&] { return Proj_CopyPart(h, 2000009, 2000002); },
         PROJ_ERR_PARTNOTFOUND, "Part not found. Proj_CopyPart() : hpart = 2000009"},
        {"missing part copied", [&] { return Proj_CopyPart(h, 2000001, 2000009); },
         PROJ_ERR_PARTNOTFOUND, "hpart = 2000009"},
        {"page copied as a part", [&] { return Proj_CopyPart(h, 2000001, 3000000); },
         PROJ_ERR_WRONGPART, "hpart = 3000000"},
        {"part copied to a full page",
         [&] {
             Proj_SetCurrentPage(h, 3000000);
             const int rc = Proj_CopyPart(h, -1, 2000002);
             Proj_SetCurrentPage(h, 2000000);
             return rc;
         },
         PROJ_ERR_TOOMANYPARTS, "Too many parts in a page. hpart = 4000000"},
        {"part 1,000,000 of a page", [&] { return Proj_CreatePart(h, "SUP", 3000000, 0); },
         PROJ_ERR_CREATERECORD, "Too many parts in a page. hpart = 4000000"},
        {"part on a page handle", [&] { return Proj_CreatePart(h, "SUP", 2000000, 3000000); },
         PROJ_ERR_CREATERECORD, "Wrong part handler. CreatePart() : hpart = 3000000"},
        {"existing part created", [&] { return Proj_CreatePart(h, "SUP", 2000000, 2000001); },
         PROJ_ERR_CREATERECORD, "Part with whis handler already exists"},
        {"part on a missing page", [&] { return Proj_CreatePart(h, "SUP", 5000000, 0); },
         PROJ_ERR_CREATERECORD, "Too many parts in a page. hpart = 1"},
        {"part of a class that is no part's", [&] { return Proj_CreatePart(h, "PSP", 2000000, 0); },
         PROJ_ERR_CREATERECORD, "Class \"PSP\" is no part class. CreatePart()"},
        {"page deleted by a part handle", [&] { return Proj_DeletePage(h, 2000001); },
         PROJ_ERR_DELETERECORD, "Can't delete record. Proj_DeletePage()"},
        {"page deleted as a part", [&] { return Proj_DeletePart(h, 2000000, true); },
         PROJ_ERR_WRONGPART, "Wrong part handler. Proj_DeletePart() : hpart = 2000000"},
        {"project record deleted as a part", [&] { return Proj_DeletePart(h, 0, false); },
         PROJ_ERR_WRONGPART, "hpart = 0"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const std::string before = dumpProject(h);
        LogCapture log;
        EXPECT_EQ(refusal.call(), refusal.code);
        EXPECT_TRUE(log.contains(refusal.report))
            << (log.reports.empty() ? "" : log.reports[0].message);
        EXPECT_EQ(dumpProject(h), before);
    }
}

} // namespace
