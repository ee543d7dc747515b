// Project objects: creation with the dictionary check, handles, clearing and
// lending the database.
#include "ProjectTestSupport.h"
#include "ServiceLib/QBase.h"
#include "support/LogCapture.h"

using namespace velkora::test;

namespace {

TEST(Project, CreationChecksTheDictionary) {
    struct Case {
        const char* ddq;
        int code;
        std::vector<const char*> reports;
    };
    const Case cases[] = {
        {"missing.ddq",
         PROJ_ERR_FILENOTFOUND,
         {"PProj: File not found. PProj: Proj_CreateDb() : filename = \""}},
        {"texts.ddq",
         PROJ_ERR_WRONGDDQ,
         {"PProj: ClassID lenght must be 3. IDtype = 2",
          "PProj: Wrong DDQ file. Check requirements."}},
        {"catalogue.ddq",
         PROJ_ERR_WRONGDDQ,
         {"PProj: ID must be of type DWORD. IDtype = 1",
          "PProj: Wrong DDQ file. Check requirements."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ddq);
        LogCapture log;
        int handle = 77;
        EXPECT_EQ(Proj_CreateDb(&handle, dataFile(c.ddq).c_str(), 0), c.code);
        EXPECT_EQ(handle, 0);
        ASSERT_EQ(log.reports.size(), c.reports.size());
        for (size_t i = 0; i < c.reports.size(); ++i)
            EXPECT_NE(log.reports[i].message.find(c.reports[i]), std::string::npos)
                << log.reports[i].message;
    }
    LogCapture log;
    EXPECT_EQ(Proj_CreateDb(nullptr, projectDictionary().c_str(), 0), PROJ_ERR_NULLHANDLEPTR);
    EXPECT_TRUE(log.contains("PProj: Pointer to database handler can't be NULL."));
}

// Whether the project's database holds the project record ("PPR", ID 0).
bool hasProjectRecord(int hPrj) {
    const QBHANDLE db = Proj_GetDbHandle(hPrj);
    const int32_t zero = 0;
    QBREC record = qbfindrec(db, "PPR", &zero, QB_EQUAL);
    qbreleaserec(record);
    EXPECT_EQ(Proj_ReleaseDbHandle(hPrj), 0);
    return record != nullptr;
}

TEST(Project, TwoProjectsAreIndependentAndStartWithAProjectRecord) {
    Project a, b;
    ASSERT_GT(a.handle, 0);
    ASSERT_GT(b.handle, 0);
    EXPECT_NE(a.handle, b.handle);
    a.fill(3, 1);
    EXPECT_EQ(a.stamps().size(), 3u);
    EXPECT_TRUE(b.stamps().empty());

    EXPECT_TRUE(hasProjectRecord(b.handle));
    EXPECT_EQ(Proj_GetUnits(b.handle, 1, 2), 0);
}

TEST(Project, AReleasedHandleIsDeadEverywhere) {
    int handle = 0;
    ASSERT_EQ(Proj_CreateDb(&handle, projectDictionary().c_str(), 0), 0);
    EXPECT_TRUE(Proj_ExistsDb(handle));
    EXPECT_EQ(Proj_ReleaseDb(handle), 0);
    EXPECT_FALSE(Proj_ExistsDb(handle));
    EXPECT_FALSE(Proj_ExistsDb(0));

    LogCapture log;
    EXPECT_EQ(Proj_ReleaseDb(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_ClearDb(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_GetDbHandle(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_ReleaseDbHandle(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_OpenFile(handle, "x", PROJ_MODE_READ), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_SaveFile(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_SaveAsFile(handle, "x"), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_CloseFile(handle, false), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_FileInUse(handle, "x"), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_GetFileOpenMode(handle), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(Proj_GetFileName(handle), nullptr);
    EXPECT_EQ(log.reports.size(), 11u);
    EXPECT_TRUE(log.contains("PProj: Project with this handler is not found. Proj_ClearDb() : "
                             "hPrj = " +
                             std::to_string(handle)));
}

TEST(Project, ClearingLeavesOnlyAFreshProjectRecord) {
    Project p;
    p.fill(5, 3);
    EXPECT_EQ(Proj_ClearDb(p.handle), 0);
    EXPECT_TRUE(p.stamps().empty());
    EXPECT_TRUE(hasProjectRecord(p.handle));
}

} // namespace
