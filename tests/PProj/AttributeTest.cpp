// Typed attributes of project records: every type through save and reopen,
// the range checks, the rotating string buffer, wide texts, classes and the
// re-basing of part references.
#include "PProj/PartReferences.h"
#include "PProj/ProjectObject.h"
#include "Platform/CodePage.h"
#include "ProjectTestSupport.h"
#include "support/LogCapture.h"
#include "velkora/ProjectAttributes.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using namespace velkora::test;

namespace {

// A project with a page and a part record made directly in its database.
class Attributes : public ::testing::Test {
protected:
    // Writes a page record of class "PPG" and a part record of class "PPA" directly into the
    // database, so the attribute calls have records to address.
    Attributes() {
        const QBHANDLE db = Proj_GetDbHandle(project.handle);
        for (const auto& [cls, id] : {std::pair{"PPG", kPage}, std::pair{"PPA", kPart}}) {
            QBREC rec = qbcreaterec(db, cls, &id);
            qbsaverec(db, rec);
            qbreleaserec(rec);
        }
        Proj_ReleaseDbHandle(project.handle);
    }

    // Saves the project, then opens the file in a second project.
    int reopened() {
        const std::string path = dir.file("attributes.vkr");
        // Values read through the returned handle come from the file, not from project's memory.
        EXPECT_EQ(Proj_SaveAsFile(project.handle, path.c_str()), 0);
        EXPECT_EQ(Proj_OpenFile(copy.handle, path.c_str(), PROJ_MODE_READ), 0);
        return copy.handle;
    }

    TempDir dir;
    Project project;
    Project copy;
    int h = project.handle;
};

TEST_F(Attributes, EveryTypeSurvivesSaveAndReopen) {
    // Sixteen doubles for the CS attribute, compared byte for byte after the reopen.
    const double cs[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 2500.5, -120.25, 3000, 1};
    // Twelve bytes of non-text values ending in a zero; 7701 has 12-byte elements, so the whole
    // block travels as one element, its zero included.
    const char block[12] = {'T', 'E', 'S', 'T', 1, 2, 3, 4, 5, 6, 7, 0};
    const std::wstring polish = L"Pomieszczenie \u0142azienki";
    const std::wstring japanese = L"\u8868\u793a\u30c0\u30af\u30c8";
    // Part 0 addresses the project itself, so project, page and part attributes are each written
    // and then reread.
    for (const int part : {0, kPage, kPart}) {
        EXPECT_EQ(Proj_SetIntAtt(h, part, 1020, 300), 0); // cut to 8 bits: 44
        EXPECT_EQ(Proj_SetIntAtt(h, part, 1150, -12345), 0);
        EXPECT_EQ(Proj_SetIntAtt(h, part, 1210, 123456789), 0);
        // 1310 keeps single precision and 1410 double, so they read back as double(0.1f) and 0.1.
        EXPECT_EQ(Proj_SetFloatAtt(h, part, 1310, 0.1), 0);
        EXPECT_EQ(Proj_SetFloatAtt(h, part, 1410, 0.1), 0);
        EXPECT_EQ(Proj_SetStringAtt(h, part, 1510, "Room 12"), 0);
        EXPECT_EQ(Proj_SetStringAtt(h, part, 7701, block), 0);
        // Wide texts are written and read with the same conversion number as first argument.
        EXPECT_EQ(Proj_SetStringAttUnicode(h, 1518, part, 1520, polish.c_str()), 0);
        EXPECT_EQ(Proj_SetStringAttUnicode(h, 1537, part, 1521, japanese.c_str()), 0);
        EXPECT_EQ(Proj_SetCSAtt(h, part, 1420, cs), 0);
        const int ints[] = {-200, 127, 40000};
        const double doubles[] = {1.5, -2.25, 1e-3};
        EXPECT_EQ(Proj_SetIntAtt_Vector(h, part, 1030, 3, ints), 0);
        EXPECT_EQ(Proj_SetIntAtt_Vector(h, part, 1160, 3, ints), 0);
        EXPECT_EQ(Proj_SetIntAtt_Vector(h, part, 1220, 3, ints), 0);
        EXPECT_EQ(Proj_SetFloatAtt_Vector(h, part, 1320, 3, doubles), 0);
        EXPECT_EQ(Proj_SetFloatAtt_Vector(h, part, 1430, 3, doubles), 0);
    }
    // r is the copy project's handle; nothing below reads through h.
    const int r = reopened();
    for (const int part : {0, kPage, kPart}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(Proj_GetIntAtt(r, part, 1020, 0), 44);
        EXPECT_EQ(Proj_GetIntAtt(r, part, 1150, 0), -12345);
        EXPECT_EQ(Proj_GetIntAtt(r, part, 1210, 0), 123456789);
        EXPECT_EQ(Proj_GetFloatAtt(r, part, 1310, 0), double(0.1f));
        EXPECT_EQ(Proj_GetFloatAtt(r, part, 1410, 0), 0.1);
        EXPECT_STREQ(Proj_GetStringAtt(r, part, 1510, "-"), "Room 12");
        EXPECT_EQ(std::memcmp(Proj_GetStringAtt(r, part, 7701, "-"), block, 12), 0);
        wchar_t wide[32];
        // The return counts the terminator, so it is the text length plus one.
        EXPECT_EQ(Proj_GetStringAttUnicode(r, 1518, part, 1520, wide, 32), int(polish.size()) + 1);
        EXPECT_EQ(wide, polish);
        EXPECT_EQ(Proj_GetStringAttUnicode(r, 1537, part, 1521, wide, 32),
                  int(japanese.size()) + 1);
        EXPECT_EQ(wide, japanese);
        double back[16] = {};
        // On success the getter returns the caller's buffer.
        EXPECT_EQ(Proj_GetCSAtt(r, part, 1420, back), back);
        EXPECT_EQ(std::memcmp(back, cs, sizeof cs), 0);
        int ints[3] = {};
        // For 1030 each element is cut to 8 bits: -200+256 = 56 and 40000-156*256 = 64, while 127
        // fits.
        EXPECT_EQ(Proj_GetIntAtt_Vector(r, part, 1030, 3, ints), 3);
        EXPECT_EQ(std::vector<int>(ints, ints + 3), (std::vector<int>{56, 127, 64})); // 8 bits
        // 1160 keeps 16 signed bits: 40000-65536 = -25536; 1220 below keeps all three values.
        EXPECT_EQ(Proj_GetIntAtt_Vector(r, part, 1160, 3, ints), 3);
        EXPECT_EQ(std::vector<int>(ints, ints + 3), (std::vector<int>{-200, 127, -25536}));
        EXPECT_EQ(Proj_GetIntAtt_Vector(r, part, 1220, 3, ints), 3);
        EXPECT_EQ(std::vector<int>(ints, ints + 3), (std::vector<int>{-200, 127, 40000}));
        double doubles[3] = {};
        // 1320 stores floats, so 1e-3 returns as double(1e-3f); 1430 returns it exactly.
        EXPECT_EQ(Proj_GetFloatAtt_Vector(r, part, 1320, 3, doubles), 3);
        EXPECT_EQ(doubles[2], double(1e-3f));
        EXPECT_EQ(Proj_GetFloatAtt_Vector(r, part, 1430, 3, doubles), 3);
        EXPECT_EQ(doubles[2], 1e-3);
    }
}

// Each setter refuses an ID outside its type with the range code and a log line, while each getter
// returns the caller's default instead.
TEST_F(Attributes, NumbersOutsideTheirTypeAreRefused) {
    LogCapture log;
    EXPECT_EQ(Proj_SetIntAtt(h, 0, 1060, 1), PROJ_ERR_ATTRIBUTERANGE);
    EXPECT_TRUE(log.contains("PProj: Illegal attribute ID. Attribute ID is not in proper range "
                             "for this data type. Proj_SetIntAtt() : attid = 1060"));
    EXPECT_EQ(Proj_GetIntAtt(h, 0, 1060, 7), 7);
    EXPECT_EQ(log.count("Warning"), 1u);
    EXPECT_EQ(Proj_SetFloatAtt(h, 0, 1210, 1.0), PROJ_ERR_ATTRIBUTERANGE);
    EXPECT_EQ(Proj_GetFloatAtt(h, 0, 1510, 2.5), 2.5);
    EXPECT_EQ(Proj_SetStringAtt(h, 0, 1450, "x"), PROJ_ERR_ATTRIBUTERANGE);
    EXPECT_STREQ(Proj_GetStringAtt(h, 0, 1210, "default"), "default");
    EXPECT_EQ(Proj_SetCSAtt(h, 0, 7701, nullptr), PROJ_ERR_ATTRIBUTERANGE); // blocks of 12 bytes
    const int ints[2] = {1, 2};
    // The vector calls return -1 rather than a named code when the ID's type does not match.
    EXPECT_EQ(Proj_SetIntAtt_Vector(h, 0, 1310, 2, ints), -1);
    EXPECT_EQ(Proj_GetFloatAtt_Vector(h, 0, 1210, 2, nullptr), -1);
    // Without a project the float getter gives -1000.0 and the string getter null, both ignoring
    // the default.
    EXPECT_EQ(Proj_GetFloatAtt(0, 0, 1410, 2.5), -1000.0);
    EXPECT_EQ(Proj_GetStringAtt(0, 0, 1510, "default"), nullptr);
}

// A negative count on any of the three setters returns a negative code and leaves the stored
// two-element vectors as they were, as the reads below show.
TEST_F(Attributes, NegativeCountsAreRefusedAndKeepTheValue) {
    const int ints[2] = {1, 2};
    const double doubles[2] = {0.5, 1.5};
    ASSERT_EQ(Proj_SetIntAtt_Vector(h, kPart, 1220, 2, ints), 0);
    ASSERT_EQ(Proj_SetFloatAtt_Vector(h, kPart, 1430, 2, doubles), 0);
    LogCapture log;
    EXPECT_LT(Proj_SetAtt(h, kPart, 1220, -1, ints), 0);
    EXPECT_LT(Proj_SetIntAtt_Vector(h, kPart, 1220, -1, ints), 0);
    EXPECT_LT(Proj_SetFloatAtt_Vector(h, kPart, 1430, -3, doubles), 0);
    // The float-vector refusal logs the bad count.
    EXPECT_TRUE(log.contains("count = -3"));
    int readInts[2] = {};
    double readDoubles[2] = {};
    EXPECT_EQ(Proj_GetIntAtt_Vector(h, kPart, 1220, 2, readInts), 2);
    EXPECT_EQ(readInts[1], 2);
    EXPECT_EQ(Proj_GetFloatAtt_Vector(h, kPart, 1430, 2, readDoubles), 2);
    EXPECT_EQ(readDoubles[1], 1.5);
}

TEST_F(Attributes, CurrentPageAndWrongRecords) {
    LogCapture log;
    // -1 needs a current page, which is not set yet; -7 and 2000000 both give the wrong-part code.
    EXPECT_EQ(Proj_SetIntAtt(h, -1, 1210, 5), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_EQ(Proj_GetAtt(h, -1, 1210, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(Proj_DeleteAtt(h, -1, 1210), PROJ_ERR_NOCURRENTPAGE);
    EXPECT_TRUE(log.contains("PProj: No current page in project. Proj_SetAtt()"));
    EXPECT_EQ(Proj_SetIntAtt(h, -7, 1210, 5), PROJ_ERR_WRONGPART);
    EXPECT_EQ(Proj_SetIntAtt(h, 2000000, 1210, 5), PROJ_ERR_WRONGPART);
    EXPECT_TRUE(log.contains("PProj: Wrong part handler. SetAtt : hpart = 2000000"));

    // Setting currentPage on the project object makes -1 resolve to kPage for set, get and delete
    // alike.
    ProjectFind(h)->currentPage = kPage;
    EXPECT_EQ(Proj_SetIntAtt(h, -1, 1210, 5), 0);
    EXPECT_EQ(Proj_GetIntAtt(h, kPage, 1210, 0), 5);
    EXPECT_EQ(Proj_DeleteAtt(h, -1, 1210), 0);
    // After the delete the getter falls back to the default 9.
    EXPECT_EQ(Proj_GetIntAtt(h, kPage, 1210, 9), 9);
}

TEST_F(Attributes, EmptyTextDeletesAndCopiesBelongToTheCaller) {
    ASSERT_EQ(Proj_SetStringAtt(h, kPart, 1510, "Supply"), 0);
    int16_t count = 0;
    // A null buffer of size 0 makes Proj_GetAtt return a separate copy the caller hands to
    // Proj_ReleaseAtt; count is 6, the text without a terminator.
    char* copy = static_cast<char*>(Proj_GetAtt(h, kPart, 1510, &count, nullptr, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(copy, 6), "Supply");
    // Proj_ReleaseAtt returns null both for a copy and for null.
    EXPECT_EQ(Proj_ReleaseAtt(copy), nullptr);
    EXPECT_EQ(Proj_ReleaseAtt(nullptr), nullptr);
    // Setting an empty text removes the attribute, so the default comes back.
    EXPECT_EQ(Proj_SetStringAtt(h, kPart, 1510, ""), 0);
    EXPECT_STREQ(Proj_GetStringAtt(h, kPart, 1510, "none"), "none");
}

TEST_F(Attributes, GettersNeverWritePastTheirBuffers) {
    // Forty ints, each equal to its index, so every element read shows its position.
    std::vector<int> many(40);
    for (int i = 0; i < 40; ++i)
        many[i] = i;
    ASSERT_EQ(Proj_SetIntAtt_Vector(h, kPart, 1220, 40, many.data()), 0);
    // Five slots with a -1 sentinel in the last; a read capped at 4 must leave it alone.
    int four[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(Proj_GetIntAtt_Vector(h, kPart, 1220, 4, four), 4);
    EXPECT_EQ(four[3], 3);
    EXPECT_EQ(four[4], -1);
    EXPECT_EQ(Proj_GetIntAtt_Vector(h, kPart, 1220, 0, four), 0);

    wchar_t wide[4];
    ASSERT_EQ(Proj_SetStringAtt(h, kPart, 1510, "Exhaust"), 0);
    // Reading a narrow text as wide with room for 4 gives three characters and the terminator, and
    // returns 4.
    EXPECT_EQ(Proj_GetStringAttUnicode(h, 1512, kPart, 1510, wide, 4), 4);
    EXPECT_STREQ(wide, L"Exh");
    // A zero-sized buffer gives -1 and an absent attribute (1511) gives -3.
    EXPECT_EQ(Proj_GetStringAttUnicode(h, 1512, kPart, 1510, wide, 0), -1);
    EXPECT_EQ(Proj_GetStringAttUnicode(h, 1512, kPart, 1511, wide, 4), -3);
}

// Strings read without a caller buffer come from the rotating buffer; twelve rounds of a 5000- and
// a 9000-byte text plus two 12-byte blocks each make it wrap many times.
TEST_F(Attributes, TheRotatingBufferNeverOverruns) {
    const std::string medium(5000, 'm');
    const std::string large(9000, 'L');
    ASSERT_EQ(Proj_SetStringAtt(h, kPart, 1510, medium.c_str()), 0);
    ASSERT_EQ(Proj_SetStringAtt(h, kPart, 1511, large.c_str()), 0);
    const char block[12] = {'A', 'B', 'C', 'D', 1, 1, 1, 1, 2, 2, 2, 2};
    ASSERT_EQ(Proj_SetStringAtt(h, kPart, 7701, block), 0);
    for (int round = 0; round < 12; ++round) {
        const char* m = Proj_GetStringAtt(h, kPart, 1510, nullptr);
        const char* l = Proj_GetStringAtt(h, kPart, 1511, nullptr);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(l, nullptr);
        // Each result is whole or cut to what fits, and always terminated.
        EXPECT_EQ(large.compare(0, std::strlen(l), l), 0);
        // Even when cut, the large text keeps more than 1000 characters.
        EXPECT_GT(std::strlen(l), 1000u);
        const char* b1 = Proj_GetStringAtt(h, kPart, 7701, nullptr);
        const char* b2 = Proj_GetStringAtt(h, kPart, 7701, nullptr);
        EXPECT_GE(b2 - b1, 13); // a 12-byte block and its terminator
        // The block reads back whole, with a terminator right after its twelve bytes.
        EXPECT_EQ(std::memcmp(b1, block, 12), 0);
        EXPECT_EQ(b1[12], '\0');
    }
}

TEST_F(Attributes, LongWideTextsAreCutNotDeleted) {
    // Twenty thousand copies of one non-ASCII letter; the stored narrow text is cut to 10239 bytes
    // rather than refused.
    const std::wstring polish(20000, L'\u0142');
    ASSERT_EQ(Proj_SetStringAttUnicode(h, 1518, kPart, 1510, polish.c_str()), 0);
    int16_t count = 0;
    char* stored = static_cast<char*>(Proj_GetAtt(h, kPart, 1510, &count, nullptr, 0));
    EXPECT_EQ(count, 10239);
    Proj_ReleaseAtt(stored);
    // Six thousand two-byte characters make 12000 bytes; 10238 is 5119 whole characters, the
    // largest even count not above 10239.
    const std::wstring japanese(6000, L'\u8868');
    ASSERT_EQ(Proj_SetStringAttUnicode(h, 1537, kPart, 1511, japanese.c_str()), 0);
    stored = static_cast<char*>(Proj_GetAtt(h, kPart, 1511, &count, nullptr, 0));
    EXPECT_EQ(count, 10238); // whole double-byte characters only
    // The stored bytes begin with the code page 932 form of the character.
    EXPECT_EQ(std::string(stored, 2), velkora::platform::fromWide(L"\u8868", 932));
    Proj_ReleaseAtt(stored);
    // 7701 holds 12-byte blocks and refuses wide text.
    EXPECT_EQ(Proj_SetStringAttUnicode(h, 1512, kPart, 7701, L"x"), PROJ_ERR_ATTRIBUTERANGE);
}

TEST_F(Attributes, ClassesChangeAndKeepTheRest) {
    // The attribute shows that changing the class keeps attributes.
    ASSERT_EQ(Proj_SetIntAtt(h, kPart, 1210, 77), 0);
    const QBHANDLE db = Proj_GetDbHandle(h);
    QBREC rec = qbfindrec(db, nullptr, &kPart, QB_EQUAL);
    // Saves the record with an 8-byte attached block, which must also survive the class change.
    ASSERT_EQ(qbsaverecwithahm(db, rec, "attached", 8), 0);
    qbreleaserec(rec);
    Proj_ReleaseDbHandle(h);

    char cls[4] = {};
    // Proj_GetClass fills the three-letter class and its terminator and returns 1; Proj_SetClass
    // also returns 1 on success.
    EXPECT_EQ(Proj_GetClass(h, kPart, cls), 1);
    EXPECT_STREQ(cls, "PPA");
    EXPECT_EQ(Proj_SetClass(h, kPart, "PSP"), 1);
    const int r = reopened();
    EXPECT_EQ(Proj_GetClass(r, kPart, cls), 1);
    EXPECT_STREQ(cls, "PSP");
    EXPECT_EQ(Proj_GetIntAtt(r, kPart, 1210, 0), 77);
    const QBHANDLE copyDb = Proj_GetDbHandle(r);
    rec = qbfindrec(copyDb, "PSP", &kPart, QB_EQUAL);
    int32_t length = 0;
    void* block = qbgetahm(copyDb, rec, &length);
    EXPECT_EQ(std::string(static_cast<char*>(block), static_cast<size_t>(length)), "attached");
    qbreleaseahm(block);
    qbreleaserec(rec);
    // No record remains under the old class, so the record moved rather than being copied.
    EXPECT_EQ(qbfindrec(copyDb, "PPA", &kPart, QB_EQUAL), nullptr);
    Proj_ReleaseDbHandle(r);

    LogCapture log;
    EXPECT_EQ(Proj_SetClass(h, 3000001, "PSP"), PROJ_ERR_PARTNOTFOUND);
    EXPECT_EQ(Proj_GetClass(h, 3000001, cls), PROJ_ERR_PARTNOTFOUND);
    // On a missing part the class buffer is emptied as well.
    EXPECT_EQ(cls[0], '\0');
    EXPECT_TRUE(log.contains("PProj: Part not found. Proj_GetClass() : hpart = 3000001"));
}

TEST_F(Attributes, PartReferencesAreRebasedToTheNewPage) {
    LogCapture log;
    // 1202 is already registered, so registering it again fails; 1230 is newly registered here.
    EXPECT_EQ(Proj_RegisterHPartAtt(h, 1202), PROJ_ERR_PARTATTREGISTERED);
    EXPECT_TRUE(log.contains("PProj: Attribute with this id already registered as a part. "
                             "attribute id = 1202"));
    EXPECT_EQ(Proj_RegisterHPartAtt(h, 1230), 0);

    // A part copied from page 2,000,000 to 5,000,000 with references, one of
    // them no part handle, and a list longer than one buffer of 32764 bytes.
    const QBHANDLE db = Proj_GetDbHandle(h);
    const int32_t id = 5000017;
    QBREC rec = qbcreaterec(db, "PPA", &id);
    const int32_t refs[] = {2000005, 0, 2999999};
    // 9000 int32 values are 36000 bytes, so this list spans more than one buffer.
    std::vector<int32_t> many(9000);
    for (int i = 0; i < 9000; ++i)
        many[i] = 2000001 + i;
    ASSERT_EQ(qbinsertatt(db, &rec, 1202, refs, 3), 0);
    ASSERT_EQ(qbinsertatt(db, &rec, 1230, many.data(), 9000), 0);
    // Each reference in the registered attributes keeps its offset within its old page and takes
    // the record's page: 2000005 becomes 5000005 and 2999999 becomes 5999999, while 0 is kept and
    // reported.
    velkora::proj::rebasePartReferences(*ProjectFind(h), db, &rec);
    int32_t back[3] = {};
    int16_t count = 0;
    qbcopyatt(db, rec, 1202, &count, back, sizeof back);
    EXPECT_EQ(std::vector<int32_t>(back, back + 3), (std::vector<int32_t>{5000005, 0, 5999999}));
    EXPECT_EQ(log.count("Error"), 2u); // the registration, and element 0 once
    EXPECT_TRUE(log.contains("PProj: Wrong part handler. GetPartsHPAGE() : hpart = 0"));
    auto* all = static_cast<int32_t*>(qbcopyatt(db, rec, 1230, &count, nullptr, 0));
    ASSERT_EQ(count, 9000);
    EXPECT_EQ(all[0], 5000001);
    // The last of the 9000 values, 2009000, becomes 5009000.
    EXPECT_EQ(all[8999], 5009000);
    qbreleaseatt(all);
    qbreleaserec(rec);
    Proj_ReleaseDbHandle(h);
}

TEST_F(Attributes, ListsAndElementSizesFollowTheRecordAndTheDictionary) {
    EXPECT_EQ(Proj_SetFloatAtt(h, kPart, 401, 1.5), 0);
    EXPECT_EQ(Proj_SetStringAtt(h, kPart, 501, "VKQ-600-250"), 0);
    EXPECT_EQ(Proj_SetIntAtt(h, kPart, 120, 7), 0);
    // ids has room for two; the return still counts all three attributes.
    int ids[2] = {};
    EXPECT_EQ(Proj_GetAttIDList(h, kPart, ids, 2), 3); // all counted, the first two stored
    // The IDs come back in ascending order: 120 was set last yet comes first.
    EXPECT_EQ(std::vector<int>(ids, ids + 2), (std::vector<int>{120, 401}));
    // A record without attributes gives 0, and a null list is accepted when its size is 0.
    EXPECT_EQ(Proj_GetAttIDList(h, kPage, nullptr, 0), 0);

    LogCapture log;
    // A missing record, a null list with a nonzero size and an unknown project handle each give
    // their own code and one error line.
    EXPECT_EQ(Proj_GetAttIDList(h, kPart + 5, ids, 2), PROJ_ERR_PARTNOTFOUND);
    EXPECT_EQ(Proj_GetAttIDList(h, kPart, nullptr, 2), PROJ_ERR_NULLLIST);
    EXPECT_EQ(Proj_GetAttIDList(h + 99, kPart, ids, 2), PROJ_ERR_NOPROJECT);
    EXPECT_EQ(log.count("Error"), 3u);

    // Element size in bytes for each ID as the project reports it; 650 gives 0.
    const std::pair<int, int> sizes[] = {{10, 1},  {120, 2},   {210, 4},  {301, 4}, {401, 8},
                                         {501, 1}, {7701, 12}, {7702, 8}, {650, 0}};
    for (const auto& [attribute, size] : sizes)
        EXPECT_EQ(Proj_GetAttElementSize(h, attribute), size) << attribute;
    EXPECT_EQ(Proj_GetAttElementSize(h + 99, 401), PROJ_ERR_NOPROJECT);
}

} // namespace
