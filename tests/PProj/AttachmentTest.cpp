// Attachments and access marks of project records.
#include "PProj/ProjectObject.h"
#include "Platform/Clock.h"
#include "ProjectTestSupport.h"
#include "support/LogCapture.h"
#include "velkora/ProjectAttachments.h"
#include "velkora/ProjectAttributes.h"

#include <cstring>
#include <string>

using namespace velkora::test;
using velkora::platform::setClock;
using velkora::platform::SystemTime;

namespace {

// ID of a third record, used as a part with no attachment and as the second side of the mark
// comparisons.
constexpr int kOther = 1000002;

// Fixture whose constructor writes the records straight into the project database, so the Proj_
// calls under test find them without creating pages or parts through the API.
class Records : public ::testing::Test {
protected:
    Records() {
        const QBHANDLE db = Proj_GetDbHandle(h);
        for (const int32_t id : {kPage, kPart, kOther}) {
            // kPage gets class "PPG" and the other two "PPA"; each record is saved before release,
            // and the database handle is released once all three exist.
            QBREC rec = qbcreaterec(db, id == kPage ? "PPG" : "PPA", &id);
            qbsaverec(db, rec);
            qbreleaserec(rec);
        }
        Proj_ReleaseDbHandle(h);
    }
    // Hands setClock an empty callable so the fixed time from at() does not reach the next test.
    ~Records() override { setClock({}); }

    // Fixes the clock at the given day and time of one month; the lambda captures by value, so the
    // time stays put until the next call.
    static void at(int day, int hour, int minute, int second) {
        setClock([=] { return SystemTime{2026, 12, day, hour, minute, second, 0}; });
    }

    // Returns the stored attachment as text, or "(none)" when the getter gives no block; the bytes
    // are copied by the returned length before the block is released.
    std::string attachment(int project, int part) {
        int32_t length = -1;
        void* block = Proj_GetAttachment(project, part, &length);
        if (!block) return "(none)";
        std::string text(static_cast<char*>(block), static_cast<size_t>(length));
        Proj_ReleaseAttachment(block);
        return text;
    }

    TempDir dir;
    Project project;
    // Declared after project, so it reads the handle once project has been constructed.
    int h = project.handle;
};

TEST_F(Records, AttachmentsTravelThroughTheFile) {
    EXPECT_EQ(attachment(h, kPart), "(none)");
    ASSERT_EQ(Proj_SetAttachment(h, kPart, "duct layout", 11), 0);
    ASSERT_EQ(Proj_SetAttachment(h, 0, "project notes", 13), 0);
    ASSERT_EQ(Proj_SetIntAtt(h, kPart, 1210, 5), 0); // attributes keep the block
    const std::string path = dir.file("p.vkr");
    ASSERT_EQ(Proj_SaveAsFile(h, path.c_str()), 0);
    // Closing without saving empties the project, so what is read after the reopen came from the
    // file.
    ASSERT_EQ(Proj_CloseFile(h, false), 0);
    ASSERT_EQ(Proj_OpenFile(h, path.c_str(), PROJ_MODE_READ), 0);
    EXPECT_EQ(attachment(h, kPart), "duct layout");
    // Part 0 carries the project's own attachment, apart from any record's.
    EXPECT_EQ(attachment(h, 0), "project notes");
    EXPECT_EQ(attachment(h, kOther), "(none)");

    LogCapture log;
    EXPECT_EQ(Proj_SetAttachment(h, kPart, "x", 0), 0); // reported, nothing stored
    EXPECT_TRUE(log.contains("PProj:Proj_SetAttachment() Wrong parameter attachment_length = 0"));
    // The zero-length call left the earlier block in place.
    EXPECT_EQ(attachment(h, kPart), "duct layout");
    EXPECT_EQ(Proj_DeleteAttachment(h, kPart), 0);
    EXPECT_EQ(attachment(h, kPart), "(none)");
}

TEST_F(Records, AttachmentFaultsAreReported) {
    LogCapture log;
    // A negative length and a null block both give the length code; a null length pointer on the
    // getter is only logged and yields null.
    EXPECT_EQ(Proj_SetAttachment(h, kPart, "x", -4), PROJ_ERR_ATTACHMENTLENGTH);
    EXPECT_EQ(Proj_SetAttachment(h, kPart, nullptr, 4), PROJ_ERR_ATTACHMENTLENGTH);
    EXPECT_EQ(Proj_ReleaseAttachment(nullptr), PROJ_ERR_NULLATTACHMENT);
    EXPECT_EQ(Proj_GetAttachment(h, kPart, nullptr), nullptr);
    EXPECT_TRUE(
        log.contains("PProj:Proj_GetAttachment() Wrong parameter attachment_length == NULL"));
    EXPECT_EQ(Proj_SetAttachment(h, 3000001, "x", 1), PROJ_ERR_WRONGPART);
    EXPECT_TRUE(log.contains("PProj: Wrong part handler. Proj_SetAttachment : hpart = 3000001"));
    // Part -1 means the current page; with none set, delete, get and set all fail on it.
    EXPECT_EQ(Proj_DeleteAttachment(h, -1), PROJ_ERR_NOCURRENTPAGE);
    int32_t length = 0;
    EXPECT_EQ(Proj_GetAttachment(h, -1, &length), nullptr);
    EXPECT_TRUE(log.contains("PProj: No current page in project. Proj_GetAttachment()"));
    EXPECT_EQ(Proj_SetAttachment(0, kPart, "x", 1), PROJ_ERR_NOPROJECT);
    // Once a current page is set, -1 reaches kPage.
    ProjectFind(h)->currentPage = kPage;
    EXPECT_EQ(Proj_SetAttachment(h, -1, "page", 4), 0);
    EXPECT_EQ(attachment(h, kPage), "page");
}

// Each mark is a 12-byte entry: a four-character mode word padded with spaces ("CAL "), an int32
// date at offset 4 and an int32 time at offset 8. "PRINTED" keeps only "PRIN", so the later "PRIN"
// mark overwrites that entry instead of adding a third, and count stays 2.
TEST_F(Records, MarksKeepOneEntryPerModeWord) {
    at(13, 1, 2, 3);
    ASSERT_EQ(Proj_MarkAccess(h, kPart, "CAL"), 0);
    ASSERT_EQ(Proj_MarkAccess(h, kPart, "PRINTED"), 0);
    at(14, 8, 0, 0);
    ASSERT_EQ(Proj_MarkAccess(h, kPart, "PRIN"), 0); // the same word as "PRINTED"
    int16_t count = 0;
    char marks[36] = {};
    ASSERT_NE(Proj_GetAtt(h, kPart, 7701, &count, marks, sizeof marks), nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(marks, 4), "CAL ");
    EXPECT_EQ(std::string(marks + 12, 4), "PRIN");
    // Time is packed as hour*10000+minute*100+second: 8:00:00 gives 80000 and 1:02:03 gives 10203;
    // the date packs year, month and day the same way.
    int32_t date = 0, time = 0;
    std::memcpy(&date, marks + 16, 4);
    std::memcpy(&time, marks + 20, 4);
    EXPECT_EQ(date, 20261214);
    EXPECT_EQ(time, 80000);
    std::memcpy(&time, marks + 8, 4);
    EXPECT_EQ(time, 10203);
}

// The result is 1 when the first record's mark is later, -1 when earlier, and 0 when equal or when
// neither record has its mode; a missing mark counts as earlier than a present one.
TEST_F(Records, MarksCompareByDateThenTime) {
    at(13, 10, 0, 0);
    ASSERT_EQ(Proj_MarkAccess(h, kPart, "A"), 0);
    ASSERT_EQ(Proj_MarkAccess(h, kOther, "B"), 0);
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "A", kOther, "B"), 0);
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "A", kOther, "A"), 1); // only the first has the mode
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "B", kOther, "B"), -1);
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "X", kOther, "Y"), 0);
    EXPECT_EQ(Proj_CmpAccess(h, kPage, "A", kOther, "B"), -1); // no marks at all
    EXPECT_EQ(Proj_CmpAccess(h, kOther, "B", kPage, "A"), 1);
    at(13, 10, 0, 1);
    ASSERT_EQ(Proj_MarkAccess(h, kOther, "B"), 0);
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "A", kOther, "B"), -1);
    at(12, 23, 59, 59);
    ASSERT_EQ(Proj_MarkAccess(h, kPart, "A"), 0); // an earlier day beats a later hour
    // kOther's mark is now the later one: day 13 beats day 12 although its time 100001 is below
    // 235959, so the date is compared first.
    EXPECT_EQ(Proj_CmpAccess(h, kOther, "B", kPart, "A"), 1);
}

TEST_F(Records, MarkFailuresAreReturned) {
    LogCapture log;
    EXPECT_EQ(Proj_MarkAccess(h, kPart, nullptr), PROJ_ERR_ACCESSMODE);
    EXPECT_TRUE(log.contains("PProj: Wrong mode for access flag. Proj_MarkAccess() : mode = "));
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "A", kOther, nullptr), PROJ_ERR_ACCESSMODE);
    // -1 names the current page, which this fixture never sets.
    EXPECT_EQ(Proj_MarkAccess(h, -1, "A"), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_EQ(Proj_CmpAccess(h, kPart, "A", -1, "A"), PROJ_ERR_NOCURRENTPAGE);
    // No record 3000001: the failed store is returned, not hidden.
    EXPECT_EQ(Proj_MarkAccess(h, 3000001, "A"), PROJ_ERR_WRONGPART);
    // Project handle 0 names no project.
    EXPECT_EQ(Proj_MarkAccess(0, kPart, "A"), PROJ_ERR_NOPROJECT);
}

} // namespace
