// Catalogues: text keys padded to the ID length, and the object-ID scope.
#include "EngineTestSupport.h"

using namespace velkora::test;

namespace {

class TextKeys : public ::testing::TestWithParam<Storage> {};

TEST_P(TextKeys, KeysArePaddedComparedBytewiseAndGivenBackWithoutPadding) {
    EngineDatabase db("catalogue.ddq", GetParam());
    const QBHANDLE h = db.handle;
    for (const char* key : {"TSR-125", "KV-100", "TSR-100", "kv-100"}) {
        QBREC rec = qbcreaterec(h, "ASD", key);
        ASSERT_TRUE(rec);
        ASSERT_EQ(qbsaverec(h, rec), 0);
        qbreleaserec(rec);
    }
    std::vector<std::string> keys;
    for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr))
        keys.push_back(db.take(rec));
    EXPECT_EQ(keys,
              (std::vector<std::string>{"ASD:KV-100", "ASD:TSR-100", "ASD:TSR-125", "ASD:kv-100"}));

    // The raw ID is the padded text; qbobjIDtosz drops the blanks in place.
    QBREC rec = qbfindrec(h, "ASD", "TSR-100", QB_EQUAL);
    ASSERT_TRUE(rec);
    char id[QB_IDBUF];
    qbgetID(h, rec, nullptr, id);
    EXPECT_EQ(std::string(id), "TSR-100                 ");
    EXPECT_STREQ(qbobjIDtosz(h, id, id), "TSR-100");
    qbreleaserec(rec);

    // A padded key finds the same record; one too long fits no record.
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, "TSR-100                      ", QB_EQUAL)),
              "ASD:TSR-100");
    EXPECT_EQ(qbfindrec(h, nullptr, "TSR-100-EXTRA-LONG-PRODUCT-CODE", QB_EQUAL), nullptr);
    EXPECT_EQ(db.take(qbfindrec(h, nullptr, "TSR", QB_EQUALORNEXT)), "ASD:TSR-100");
    const float pressure = 12.5f;
    EXPECT_EQ(qbsaveatt(h, "ASD", "KV-100", 1300, &pressure, 1), 0);
    float out = 0;
    EXPECT_TRUE(qbfindatt(h, "", "KV-100                  ", 1300, nullptr, &out, sizeof out));
    EXPECT_EQ(out, 12.5f);
}

TEST_P(TextKeys, ScopeDecidesWhetherAKeyNamesOneRecordOrOnePerClass) {
    for (const auto& [ddq, expected] :
         {std::pair{"catalogue.ddq", 1u}, std::pair{"catalogue-classed.ddq", 2u}}) {
        SCOPED_TRACE(ddq);
        EngineDatabase db(ddq, GetParam());
        const QBHANDLE h = db.handle;
        int16_t size = 0;
        for (const auto& [cls, value] :
             {std::pair{"ASD", int16_t(1)}, std::pair{"AEX", int16_t(2)}}) {
            QBREC rec = qbcreaterec(h, cls, "X-1");
            ASSERT_EQ(qbinsertatt(h, &rec, 1100, &value, 1), 0);
            ASSERT_EQ(qbsaverec(h, rec), 0);
            qbreleaserec(rec);
        }
        unsigned records = 0;
        for (QBREC rec = qbfirstrec(h); rec; rec = qbnextrec(h, nullptr), ++records)
            qbreleaserec(rec);
        EXPECT_EQ(records, expected);
        int16_t value = 0;
        EXPECT_TRUE(qbfindatt(h, "AEX", "X-1", 1100, &size, &value, sizeof value));
        EXPECT_EQ(value, 2);
        // In scope 0 the second save replaced the first record.
        EXPECT_EQ(qbfindatt(h, "ASD", "X-1", 1100, &size, &value, sizeof value) != nullptr,
                  expected == 2u);
        // Without a class the first class under the key ("AEX") answers.
        EXPECT_TRUE(qbfindatt(h, nullptr, "X-1", 1100, &size, &value, sizeof value));
        EXPECT_EQ(value, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, TextKeys, ::testing::Values(Storage::Memory, Storage::File),
                         storageName);

} // namespace
