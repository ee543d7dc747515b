// Behaviour of databases that callers rely on, in memory and in record files
// alike.
#include "EngineTestSupport.h"
#include "support/LogCapture.h"

#include <cstring>

using namespace velkora::test;

namespace {

class Engine : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        ASSERT_GT(db.handle, 0);
        for (const auto& [cls, id] : std::vector<std::pair<const char*, int32_t>>{
                 {"PUN", 5}, {"PPG", 3}, {"PPA", -2}, {"PPG", 1000000}, {"PPA", 1000001}})
            ASSERT_EQ(db.add(cls, id), 0);
    }

    std::vector<std::string> walkForward() {
        std::vector<std::string> keys;
        for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr))
            keys.push_back(db.take(rec));
        return keys;
    }

    EngineDatabase db{"project.ddq", GetParam()};
    const QBHANDLE h = db.handle;
};

TEST_P(Engine, RecordsComeInIdOrderWhateverTheirClass) {
    EXPECT_EQ(walkForward(),
              (std::vector<std::string>{"PPA:-2", "PPG:3", "PUN:5", "PPG:1000000", "PPA:1000001"}));
    std::vector<std::string> backward;
    for (QBREC rec = qbprevrec(h, nullptr); rec; rec = qbprevrec(h, nullptr))
        backward.push_back(db.take(rec));
    // The cursor stood on the last record: the backward walk starts before it.
    EXPECT_EQ(backward, (std::vector<std::string>{"PPG:1000000", "PUN:5", "PPG:3", "PPA:-2"}));

    EXPECT_EQ(db.take(qbfirstmember(h, "PPG")), "PPG:3");
    EXPECT_EQ(db.take(qbnextmember(h, nullptr)), "PPG:1000000");
    EXPECT_EQ(db.take(qbnextmember(h, nullptr)), "");
    EXPECT_EQ(db.take(qbprevmember(h, nullptr)), "PPG:3");
}

TEST_P(Engine, NavigationStartsFromUnsavedAndDeletedRecords) {
    int32_t id = 4;
    QBREC unsaved = qbcreaterec(h, "PPA", &id);
    EXPECT_EQ(db.take(qbnextrec(h, unsaved)), "PUN:5");
    EXPECT_EQ(db.take(qbprevrec(h, unsaved)), "PPG:3");
    qbreleaserec(unsaved);

    // The next free page: an unsaved probe at the top, then its previous page.
    id = 0x7FFFFFFF;
    QBREC probe = qbcreaterec(h, "PPG", &id);
    EXPECT_EQ(db.take(qbprevmember(h, probe)), "PPG:1000000");
    qbreleaserec(probe);

    id = 5;
    QBREC deleted = qbfindrec(h, nullptr, &id, QB_EQUAL);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(qbdeleterec(h, nullptr, &id), 0);
    EXPECT_EQ(qbfindrec(h, nullptr, &id, QB_EQUAL), nullptr);
    EXPECT_EQ(db.take(qbnextrec(h, deleted)), "PPG:1000000");
    EXPECT_EQ(db.take(qbprevrec(h, deleted)), "PPG:3");
    qbreleaserec(deleted);
}

TEST_P(Engine, AWalkGoesOnFromTheCursorWhileTheCallerWrites) {
    // Copy every record to ID + 100,000,000 while walking with null records:
    // neither the saves nor qbsetID may move the walk.
    std::vector<std::string> visited;
    for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr)) {
        int32_t id = 0;
        qbgetID(h, rec, nullptr, &id);
        if (id >= 50000000) {
            qbreleaserec(rec);
            break;
        }
        visited.push_back(std::to_string(id));
        const int32_t copy = id + 100000000;
        EXPECT_EQ(qbsetID(h, rec, nullptr, &copy), 0);
        EXPECT_EQ(qbsaverec(h, rec), 0);
        qbreleaserec(rec);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"-2", "3", "5", "1000000", "1000001"}));
    EXPECT_EQ(walkForward().size(), 10u);
}

TEST_P(Engine, APlainSaveKeepsTheStoredAttachment) {
    int32_t id = 3;
    QBREC rec = qbfindrec(h, "PPG", &id, QB_EQUAL);
    ASSERT_TRUE(rec);
    ASSERT_EQ(qbsaverecwithahm(h, rec, "block", 5), 0);
    qbreleaserec(rec);

    // A fresh copy of the same key, saved plain with a new attribute.
    rec = qbcreaterec(h, "PPG", &id);
    const int16_t flag = 1;
    ASSERT_EQ(qbinsertatt(h, &rec, 1102, &flag, 1), 0);
    ASSERT_EQ(qbsaverec(h, rec), 0);
    qbreleaserec(rec);

    rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    int32_t length = 0;
    void* block = qbgetahm(h, rec, &length);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(block, "block", 5), 0);
    qbreleaseahm(block);
    int16_t count = 0, value = 0;
    EXPECT_TRUE(qbcopyatt(h, rec, 1102, &count, &value, sizeof value));
    EXPECT_EQ(value, 1);

    // A new class replaces the record of the same ID and keeps its block.
    EXPECT_EQ(qbsetID(h, rec, "PUN", nullptr), 0);
    EXPECT_EQ(qbsaverec(h, rec), 0);
    qbreleaserec(rec);
    EXPECT_EQ(qbfindrec(h, "PPG", &id, QB_EQUAL), nullptr);
    rec = qbfindrec(h, "PUN", &id, QB_EQUAL);
    block = qbgetahm(h, rec, &length);
    EXPECT_EQ(length, 5);
    qbreleaseahm(block);

    EXPECT_EQ(qbdeleteahm(h, rec), 0);
    qbreleaserec(rec);
    rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    EXPECT_EQ(qbgetahm(h, rec, &length), nullptr);
    EXPECT_EQ(length, 0);
    qbreleaserec(rec);
}

TEST_P(Engine, AttributeCountsAreInElements) {
    int32_t id = 1000001;
    QBREC rec = qbfindrec(h, "PPA", &id, QB_EQUAL);
    ASSERT_TRUE(rec);
    const int16_t shorts[3] = {7, -8, 9};
    double cs[16];
    for (int i = 0; i < 16; ++i)
        cs[i] = i * 0.5;
    ASSERT_EQ(qbinsertatt(h, &rec, 1102, shorts, 3), 0);
    ASSERT_EQ(qbinsertatt(h, &rec, 1400, cs, 16), 0);
    ASSERT_EQ(qbinsertatt(h, &rec, 1510, "Hello", 5), 0);
    ASSERT_EQ(qbsaverec(h, rec), 0);
    qbreleaserec(rec);

    int16_t count = 0;
    int16_t shortsOut[4] = {};
    EXPECT_TRUE(qbfindatt(h, "PPA", &id, 1102, &count, shortsOut, sizeof shortsOut));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shortsOut[1], -8);

    // A buffer of 20 bytes holds two doubles; the rest is not touched.
    double doubles[3] = {-1, -1, -1};
    EXPECT_EQ(qbfindatt(h, nullptr, &id, 1400, &count, doubles, 20), doubles);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(doubles[1], 0.5);
    EXPECT_EQ(doubles[2], -1);
    auto* whole = static_cast<double*>(qbfindatt(h, nullptr, &id, 1400, &count, nullptr, 0));
    EXPECT_EQ(count, 16);
    EXPECT_EQ(whole[15], 7.5);
    qbreleaseatt(whole);

    // Texts: the owned copy and a short buffer are both terminated.
    auto* text = static_cast<char*>(qbfindatt(h, nullptr, &id, 1510, &count, nullptr, 0));
    EXPECT_EQ(count, 5);
    EXPECT_STREQ(text, "Hello");
    qbreleaseatt(text);
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(qbfindatt(h, nullptr, &id, 1510, &count, small, sizeof small), small);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(small, "Hel");

    EXPECT_EQ(qbfindatt(h, nullptr, &id, 1511, &count, nullptr, 0), nullptr);
    EXPECT_EQ(count, 0);
    const int32_t absent = 77;
    EXPECT_EQ(qbfindatt(h, nullptr, &absent, 1510, &count, small, sizeof small), nullptr);
}

TEST_P(Engine, TextWidensWithItsCodePage) {
    int32_t id = 3;
    QBREC rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    ASSERT_EQ(qbinsertatt(h, &rec, 1518, "\xA3\xF3\x64\x9F", 4), 0); // "Łódź" in 1250
    ASSERT_EQ(qbinsertatt(h, &rec, 1537, "\x93\xFA\x96\x7B", 4), 0); // "日本" in 932
    wchar_t* polish = qbcopywsz(h, rec, 1518, nullptr, 0, 1250);
    EXPECT_STREQ(polish, L"\u0141\u00F3d\u017A");
    qbreleaseatt(polish);
    wchar_t buffer[2] = {L'x', L'x'};
    EXPECT_EQ(qbcopywsz(h, rec, 1537, buffer, 2, 932), buffer);
    EXPECT_STREQ(buffer, L"\u65E5");
    EXPECT_EQ(qbcopywsz(h, rec, 1536, buffer, 2, 932), nullptr);
    qbreleaserec(rec);
}

TEST_P(Engine, AttributesWalkInNumberOrderAndEndWithCountZero) {
    int32_t id = 3;
    QBREC rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    const int32_t value = 42;
    const float f = 1.5f;
    ASSERT_EQ(qbinsertatt(h, &rec, 1300, &f, 1), 0);
    ASSERT_EQ(qbinsertatt(h, &rec, 1200, &value, 1), 0);
    ASSERT_EQ(qbinsertatt(h, &rec, 7701, "MODEtimestamp", 1), 0);
    int16_t attribute = 0, count = 0;
    std::vector<int> numbers;
    for (void* v = qbcopyfirstatt(h, rec, &attribute, &count, nullptr, 0); v;
         v = qbcopynextatt(h, rec, &attribute, &count, nullptr, 0)) {
        numbers.push_back(attribute);
        qbreleaseatt(v);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1200, 1300, 7701}));
    EXPECT_EQ(count, 0);

    EXPECT_EQ(qbremoveatt(h, rec, 1300), 0);
    EXPECT_EQ(qbremoveatt(h, rec, 1300), QB_E_NOTFOUND);
    EXPECT_EQ(qbcopyatt(h, rec, 1300, &count, nullptr, 0), nullptr);
    qbreleaserec(rec);
}

TEST_P(Engine, StoredAttributesChangeInPlace) {
    const int32_t id = 5;
    const int32_t value = 1234;
    EXPECT_EQ(qbsaveatt(h, nullptr, &id, 1201, &value, 1), 0);
    int32_t out = 0;
    int16_t count = 0;
    EXPECT_TRUE(qbfindatt(h, "PUN", &id, 1201, &count, &out, sizeof out));
    EXPECT_EQ(out, 1234);
    EXPECT_EQ(qbdeleteatt(h, nullptr, &id, 1201), 0);
    EXPECT_EQ(qbdeleteatt(h, nullptr, &id, 1201), QB_E_NOTFOUND);
    const int32_t absent = 6;
    EXPECT_EQ(qbsaveatt(h, nullptr, &absent, 1201, &value, 1), QB_E_NOTFOUND);
}

TEST_P(Engine, FindsExactlyOrTheNextRecord) {
    const int32_t five = 5, four = 4, big = 2000000;
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, &five, QB_EQUAL)), "PUN:5");
    EXPECT_EQ(db.take(qbfindrec(h, "PUN", &five, QB_EQUAL)), "PUN:5");
    EXPECT_EQ(db.take(qbfindrec(h, "PPG", &five, QB_EQUAL)), "");
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, &four, QB_EQUAL)), "");
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, &four, QB_EQUALORNEXT)), "PUN:5");
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, &big, QB_EQUALORNEXT)), "");
    // A find moves the cursor.
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, &five, QB_EQUAL)), "PUN:5");
    EXPECT_EQ(db.take(qbnextrec(h, nullptr)), "PPG:1000000");
}

TEST_P(Engine, QuickBracketsNest) {
    LogCapture log;
    EXPECT_EQ(qbbeginquickread(h), 0);
    EXPECT_EQ(qbbeginquickupdate(h), 0);
    EXPECT_EQ(db.add("PPA", 17), 0);
    EXPECT_EQ(qbendquick(h), 0);
    EXPECT_EQ(db.add("PPA", 18), 0);
    EXPECT_EQ(qbendquick(h), 0);
    EXPECT_EQ(qbendquick(h), QB_E_BRACKET);
    EXPECT_EQ(log.count("Error"), 1u);
    EXPECT_EQ(walkForward().size(), 7u);
}

TEST_P(Engine, ACopyStoresEveryRecordAsSavesWould) {
    int32_t id = 3;
    QBREC rec = qbfindrec(h, "PPG", &id, QB_EQUAL);
    ASSERT_EQ(qbsaverecwithahm(h, rec, "block", 5), 0);
    qbreleaserec(rec);
    EngineDatabase target("project.ddq", Storage::Memory);
    ASSERT_EQ(target.add("PPG", 5), 0); // replaced by PUN 5: IDs are unique in scope 0
    ASSERT_EQ(target.add("PPG", 7), 0); // kept

    EXPECT_EQ(qbcopyrecords(h, target.handle), 0);
    std::vector<std::string> copied;
    for (QBREC r = qbfirstrec(target.handle); r; r = qbnextrec(target.handle, nullptr))
        copied.push_back(target.take(r));
    EXPECT_EQ(copied, (std::vector<std::string>{"PPA:-2", "PPG:3", "PUN:5", "PPG:7", "PPG:1000000",
                                                "PPA:1000001"}));
    rec = qbfindrec(target.handle, "PPG", &id, QB_EQUAL);
    int32_t length = 0;
    void* block = qbgetahm(target.handle, rec, &length);
    EXPECT_EQ(std::string(static_cast<char*>(block), size_t(length)), "block");
    qbreleaseahm(block);
    qbreleaserec(rec);
    id = 1000001;
    EXPECT_EQ(target.take(qbfindrec(target.handle, "PPA", &id, QB_EQUAL)), "PPA:1000001");
    EXPECT_EQ(db.take(qbnextrec(h, nullptr)), ""); // the cursor is on the last record

    LogCapture log;
    EXPECT_EQ(qbcopyrecords(h, 12345), QB_E_HANDLE);
    EXPECT_EQ(qbcopyrecords(12345, target.handle), QB_E_HANDLE);
}

TEST_P(Engine, BadArgumentsAreReportedAndRefused) {
    LogCapture log;
    const int32_t id = 5;
    QBREC rec = qbfindrec(h, nullptr, &id, QB_EQUAL);
    const int8_t byte = 1;
    EXPECT_EQ(qbinsertatt(h, &rec, 1060, &byte, 1), QB_E_ATTRIBUTE); // 50-99: no type
    EXPECT_EQ(qbinsertatt(h, &rec, 1010, &byte, 0), QB_E_ARGUMENT);
    EXPECT_EQ(qbinsertatt(h, &rec, 1010, nullptr, 1), QB_E_ARGUMENT);
    EXPECT_EQ(qbinsertatt(h, &rec, 40000, &byte, 1), QB_E_ATTRIBUTE);
    EXPECT_EQ(qbsaverecwithahm(h, rec, "x", 0), QB_E_ARGUMENT);
    EXPECT_EQ(qbcreaterec(h, "", &id), nullptr);
    EXPECT_EQ(qbfindrec(h, nullptr, &id, 7), nullptr);
    EXPECT_EQ(qbsaverec(12345, rec), QB_E_HANDLE);
    qbreleaserec(rec);
    qbreleaserec(rec); // a second release is refused, not a double free
    EXPECT_EQ(qbsaverec(h, rec), QB_E_HANDLE);
    EXPECT_EQ(log.count("Error"), 10u);
}

INSTANTIATE_TEST_SUITE_P(Storage, Engine, ::testing::Values(Storage::Memory, Storage::File),
                         storageName);

} // namespace
