#include "SampleCatalogues.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace velkora::test {
namespace {

using TechAttributes = SampleCatalogues;

TEST_F(TechAttributes, TypedGettersReadEachWidth) {
    for (bool memory : {false, true}) {
        const int h = openAir(false, memory);
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-200-W", 10, -9), 6);       // 8-bit
        EXPECT_EQ(Tech_GetIntAtt(h, "EXH", "VEX-160", 12, -9), -1);        // 0xFF
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-160-W", 101, -9), 160);    // 16-bit
        EXPECT_EQ(Tech_GetIntAtt(h, "DMP", "VDM-125-M", 102, -9), -32768); // 0x8000
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-160-W", 201, -9), 410160); // 32-bit
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, "SUP", "VKS-125-W", 301, -9), double(0.0085f));
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, "SUP", "VKS-125-W", 401, -9), 3.62);
        EXPECT_STREQ(Tech_GetStringAtt(h, "SUP", "VKS-125-W", 501, nullptr),
                     "Round ceiling diffuser 125, white");
        // Missing record or attribute: the default, without a report.
        LogCapture log;
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-999-W", 201, -9), -9);
        EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-*-S", 101, -9), -9);
        char def[] = "none";
        EXPECT_EQ(Tech_GetStringAtt(h, "SUP", "VKS-*-S", 599, def), def);
        EXPECT_TRUE(log.reports.empty());
    }
}

TEST_F(TechAttributes, RawValuesAndRecordForms) {
    const int h = openAir();
    int length = -1;
    unsigned char colour[8];
    ASSERT_NE(Tech_GetAtt(h, "SUP", "VKS-125-W", 960, &length, colour, sizeof colour), nullptr);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(colour[0], 0x3a);
    EXPECT_EQ(colour[3], 0); // zeroed before the copy

    void* adapter = Tech_GetAtt(h, "ACC", "VAD-125-160", 101, &length, nullptr, 0);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(length, 4); // two 16-bit elements
    EXPECT_EQ(Tech_ReleaseAtt(adapter), nullptr);
    EXPECT_EQ(Tech_GetAtt(h, "ACC", "VAD-125-160", 999, &length, nullptr, 0), nullptr);
    EXPECT_EQ(length, 0);

    char* rec = Tech_EqualRec(h, "EXH", "VEX-125");
    EXPECT_EQ(Tech_GetIntAtt(h, 201, rec, -1), 510125);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, 401, rec, -1), 1.85);
    EXPECT_STREQ(Tech_GetStringAtt(h, 501, rec, nullptr), "Exhaust valve 125");
    EXPECT_EQ(Tech_ExistAtt(h, rec, 301), 1);
    EXPECT_EQ(Tech_ExistAtt(h, rec, 302), 0);
    EXPECT_EQ(Tech_ExistAtt(h, "EXH", "VEX-125", 301), 1);
    EXPECT_EQ(Tech_ExistAtt(h, "EXH", "VEX-125", 302), 0);
    Tech_ReleaseRec(rec);
}

// A buffer too small for the value holds what fits, terminated, and the
// length is the whole value's, so the caller can tell the value was cut.
TEST_F(TechAttributes, SmallBuffersGiveTheWholeLength) {
    const int h = openAir();
    const std::string whole = "Round ceiling diffuser 125, white";
    int length = -1;
    char text[8];
    ASSERT_NE(Tech_GetAtt(h, "SUP", "VKS-125-W", 501, &length, text, sizeof text), nullptr);
    EXPECT_EQ(length, int(whole.size()));
    EXPECT_EQ(std::string(text), whole.substr(0, 7));
    char* rec = Tech_EqualRec(h, "SUP", "VKS-125-W");
    ASSERT_NE(Tech_GetAtt(h, 501, rec, &length, text, sizeof text), nullptr);
    EXPECT_EQ(length, int(whole.size()));
    Tech_ReleaseRec(rec);
    int16_t adapter[1] = {};
    ASSERT_NE(Tech_GetAtt(h, "ACC", "VAD-125-160", 101, &length, adapter, sizeof adapter), nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(adapter[0], 125);
}

TEST_F(TechAttributes, IllegalIdsWarnAndGiveTheDefault) {
    const int h = openAir();
    LogCapture log;
    EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-125-W", 60, 77), 77);
    EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-125-W", -5, 77), 77);
    EXPECT_EQ(Tech_GetFloatAtt(h, "SUP", "VKS-125-W", 201, 7.5), 7.5);
    char def[] = "d";
    EXPECT_EQ(Tech_GetStringAtt(h, "SUP", "VKS-125-W", 401, def), def);
    EXPECT_EQ(log.count("Warning"), 4u);
    EXPECT_TRUE(log.contains("PTech: Illegal attribute ID. Tech_GetIntAtt() : attid=60"));
    EXPECT_TRUE(log.contains("PTech: Illegal attribute ID. Tech_GetIntAtt() : attid=-5"));
}

TEST_F(TechAttributes, StringRingMovesByEachResultAndWraps) {
    const int h = openAir();
    auto description = [&] { return Tech_GetStringAtt(h, "SUP", "VKS-125-W", 501, nullptr); };
    // Run the ring round to its start.
    char* previous = description();
    char* ring = description();
    while (ring > previous) {
        previous = ring;
        ring = description();
    }
    ASSERT_STREQ(ring, "Round ceiling diffuser 125, white"); // 33 characters

    // Each result follows the previous one's terminator, until less than
    // 1024 bytes are left after the cursor.
    previous = ring;
    for (char* next = description(); next != ring; next = description()) {
        ASSERT_EQ(next, previous + 34);
        previous = next;
    }
    const long lastOffset = previous - ring;
    EXPECT_LE(lastOffset, 10240 - 1024);
    EXPECT_GT(lastOffset + 34, 10240 - 1024);

    char* rec = Tech_EqualRec(h, "SUP", "VKS-125-W");
    char* fromRecord = Tech_GetStringAtt(h, 502, rec, nullptr);
    EXPECT_TRUE(fromRecord < ring || fromRecord >= ring + 10240); // a ring of its own
    Tech_ReleaseRec(rec);
}

// Strings longer than the room left, or than the whole ring, never run past
// it: the ring starts over for them, and one longer than the ring is cut.
TEST_F(TechAttributes, LongStringsStayInsideTheRing) {
    tech::CatalogueSource source;
    source.dictionary = airDictionary;
    for (size_t length : {5000u, 12000u}) {
        const std::string text(length, 'x');
        source.records.push_back(
            {"ACC", "L" + std::to_string(length), {{501, {text.begin(), text.end()}, 0}}, 0});
    }
    const std::string data = dir.file("long.tdb");
    std::string error;
    ASSERT_TRUE(tech::buildCatalogue(source, airDictionary, data, error)) << error;
    const int h = open(airDictionary, data);
    std::vector<char*> results;
    for (int i = 0; i < 6; ++i) {
        results.push_back(Tech_GetStringAtt(h, "ACC", "L5000", 501, nullptr));
        ASSERT_NE(results.back(), nullptr);
        EXPECT_EQ(std::strlen(results.back()), 5000u);
    }
    // Once the ring has started over (by the third call at the latest), two
    // fit one after the other and the next starts over again.
    char* start = *std::min_element(results.begin() + 2, results.end());
    for (size_t i = 2; i < results.size(); ++i)
        EXPECT_TRUE(results[i] == start || results[i] == start + 5001);
    EXPECT_NE(results[4], results[5]);
    char* longest = Tech_GetStringAtt(h, "ACC", "L12000", 501, nullptr);
    EXPECT_EQ(longest, start);
    EXPECT_EQ(std::strlen(longest), 10239u);
    EXPECT_EQ(Tech_GetStringAtt(h, "ACC", "L5000", 501, nullptr), start);
}

TEST_F(TechAttributes, ProductCodesResolveThroughTheIndex) {
    const int h = openAir(true);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS-250-S", 201, -1), 410900); // VKS-*-S
    EXPECT_EQ(Tech_GetIntAtt(h, "VKR-400-W", 201, -1), 420400); // the exact record first
    EXPECT_EQ(Tech_GetIntAtt(h, "VKR-600-B", 201, -1), 420000); // VKR-*-*
    EXPECT_EQ(Tech_GetIntAtt(h, "VKR-600-B", 101, -1), -1);     // the family has no size
    EXPECT_EQ(Tech_GetIntAtt(h, "VDM-315-E", 12, -9), 3);
    EXPECT_STREQ(Tech_GetStringAtt(h, "VTR-315", 503, nullptr), "white");
    EXPECT_EQ(Tech_GetIntAtt(h, "SUP", "VKS-250-S", 201, -1), 410900);
    EXPECT_EQ(Tech_GetIntAtt(h, "EXH", "VKS-250-S", 201, -1), -1); // other class skipped
    EXPECT_EQ(Tech_ExistAtt(h, nullptr, "VEX-315", 301), 0);
    EXPECT_EQ(Tech_ExistAtt(h, nullptr, "VEX-315", 201), 1);

    const int plain = openAir(false);
    EXPECT_EQ(Tech_GetIntAtt(plain, "VKS-250-S", 201, -1), -1);
    EXPECT_EQ(Tech_GetIntAtt(plain, "VKS-*-S", 201, -1), 410900);
}

TEST_F(TechAttributes, PerClassKeysNeedAClassWithoutIndex) {
    const int h = open(sizesDictionary, sizes);
    LogCapture log;
    EXPECT_EQ(Tech_GetIntAtt(h, "125", 101, -1), -1);
    EXPECT_EQ(Tech_GetAtt(h, "125", 101, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(log.contains("PTech: Class can't be NULL, when objIDscope is Class."));
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, "SUP", "125", 401, -1), 3.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, "EXH", "125", 401, -1), 2.5);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, "DMP", "160", 401, -1), -1);

    const int indexed = open(sizesDictionary, sizes, true);
    log.reports.clear();
    EXPECT_GT(Tech_GetFloatAtt(indexed, "125", 401, -1), 0); // some class's record
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(indexed, "EXH", "125", 401, -1), 2.5);
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(TechAttributes, MatchingSetsPerDatabase) {
    const int h = openAir(true);
    char buf[128];
    LogCapture log;
    EXPECT_EQ(Tech_GetFieldSeparators(h, buf, 1), -1081);
    EXPECT_TRUE(log.contains("PTech: Too many separators. Maximum separators = 127."));
    EXPECT_EQ(Tech_GetFieldSeparators(h, buf, 2), 0);
    EXPECT_STREQ(buf, "-");
    EXPECT_EQ(Tech_SetWildCards(h, std::string(128, '?').c_str()), -1082);
    EXPECT_EQ(Tech_GetWildCards(h, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "*");
    EXPECT_EQ(Tech_SetWildCards(h, std::string(127, '*').c_str()), 0);
    EXPECT_EQ(Tech_SetWildCards(h, "*"), 0);

    EXPECT_EQ(Tech_MatchPcode(h, "VKS/250/S", "VKS-*-S", 0), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS/250/S", 201, -1), -1);
    EXPECT_EQ(Tech_SetFieldSeparators(h, "-/"), 0);
    EXPECT_EQ(Tech_MatchPcode(h, "VKS/250/S", "VKS-*-S", 0), 1);
    EXPECT_EQ(Tech_GetIntAtt(h, "VKS/250/S", 201, -1), 410900);

    const int position = open(airDictionary, air, true, false, 1);
    EXPECT_EQ(Tech_MatchPcode(position, "VKS-250-S", "VKS-*-S", 0), 0);
    EXPECT_EQ(Tech_GetIntAtt(position, "VTR-3", 201, -1), 730000);

    log.reports.clear();
    EXPECT_EQ(Tech_MatchPcode(0, "A", "A", 0), -1000);
    EXPECT_TRUE(log.contains("not found. Tech_MatchPcode() : TechDb=0"));
    Tech_GetDbHandle(h);
    EXPECT_EQ(Tech_SetFieldSeparators(h, "+"), 0);
    Tech_ReleaseDbHandle(h);
    EXPECT_EQ(Tech_GetFieldSeparators(h, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-/"); // the blocked call changed nothing
}

} // namespace
} // namespace velkora::test
