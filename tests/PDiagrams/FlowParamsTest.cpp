#include "FlowFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace velkora::test;

namespace {

TEST(ParamStrings, NumericText) {
    struct Case {
        const char* text;
        int result;
        float value;
    };
    const Case cases[] = {{"125", 0, 125},    {"  12.5  ", 0, 12.5f}, {"0.5", 0, 0.5f},
                          {"1.2.3", -200, 0}, {"-5", -200, 0},        {"12a", -200, 0},
                          {"1 2", -200, 0},   {"", -200, 0},          {"  ", -200, 0},
                          {".", -200, 0}};
    for (const auto& c : cases) {
        float value = -1;
        EXPECT_EQ(PFlowData::ParamValueToReal(c.text, value), c.result) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
}

TEST(ParamStrings, ComparisonAndQuotes) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {{"100", "99", 1},          {"99", "100", -200}, {"100", "100.0", 0},
                          {"abc", "ABC", 0},         {"\"B\"", "b", 0},   {"A", "B", -200},
                          {"LENGTH1", "length2", 0}, // six characters count
                          {"b  ", "\"b\"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PFlowData::ParamValueComp(c.a, c.b), c.result) << c.a << " " << c.b;

    char quoted[] = "\"text\"";
    EXPECT_EQ(PFlowData::ParamRemoveQuotes(quoted), 1);
    EXPECT_STREQ(quoted, "text");
    char plain[] = "text";
    EXPECT_EQ(PFlowData::ParamRemoveQuotes(plain), 0);
    char lone[] = "\"";
    EXPECT_EQ(PFlowData::ParamRemoveQuotes(lone), 1);
    EXPECT_STREQ(lone, "");
}

TEST(ParamIndex, NumericRowsBracketTheValue) {
    struct Case {
        const char* value;
        int result, lo, hi;
        float fraction;
    };
    const Case cases[] = {{"140", 0, 1, 2, 15.0f / 35},
                          {"90", 0, 0, 0, 0},
                          {"100", 0, 0, 0, 0},
                          {"200", 0, 2, 2, 0},
                          {"160", 0, 1, 2, 1}};
    for (const auto& c : cases) {
        PFlowData data = flowRecord(FLOW_CONST_K);
        setParameter(data, 0, "SIZE", {paramRow("100", 0), paramRow("125", 0), paramRow("160", 0)});
        EXPECT_EQ(data.ParamSetvalue("SIZE", c.value), 0);
        EXPECT_EQ(data.ParamIndex(0), c.result) << c.value;
        EXPECT_EQ(data.params[0].index_lo, c.lo) << c.value;
        EXPECT_EQ(data.params[0].index_hi, c.hi) << c.value;
        EXPECT_FLOAT_EQ(data.params[0].fraction, c.fraction) << c.value;
    }
}

TEST(ParamIndex, RowsThatDoNotRiseOrMatch) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    setParameter(data, 0, "SIZE", {paramRow("100", 0), paramRow("100", 0)});
    data.ParamSetvalue("SIZE", "110");
    EXPECT_EQ(data.ParamIndex(0), -1);

    setParameter(data, 0, "TYPE", {paramRow("A", 0), paramRow("\"B\"", 0)});
    data.ParamSetvalue("TYPE", "b");
    EXPECT_EQ(data.ParamIndex(0), 0);
    EXPECT_EQ(data.params[0].index_lo, 1);
    data.ParamSetvalue("TYPE", "C");
    EXPECT_EQ(data.ParamIndex(0), FLOW_BAD_PARAMETER);

    data.params[0].row_count = 0;
    EXPECT_EQ(data.ParamIndex(0), FLOW_BAD_PARAMETER);
    EXPECT_EQ(data.ParamIndex(2), FLOW_BAD_PARAMETER);
}

TEST(ParamSetvalue, NamesMatchOnSixCharactersIgnoringCase) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    setParameter(data, 0, "size", {paramRow("100", 0)});
    setParameter(data, 1, "NOZZLES", {paramRow("1", 0)});
    EXPECT_EQ(data.ParamSetvalue("SIZE", "100"), 0);
    EXPECT_STREQ(data.params[0].value, "100");
    EXPECT_EQ(data.ParamSetvalue("size  ", "1234567890"), 0);
    EXPECT_STREQ(data.params[0].value, "123456"); // values keep six characters
    // A stored name longer than six characters never matches.
    EXPECT_EQ(data.ParamSetvalue("NOZZLES", "1"), FLOW_BAD_PARAMETER);
    EXPECT_EQ(data.ParamSetvalue("NOZZLE", "1"), FLOW_BAD_PARAMETER);
    EXPECT_EQ(data.ParamSetvalue("WIDTH", "1"), FLOW_BAD_PARAMETER);
    data.param_count = 0;
    EXPECT_EQ(data.ParamSetvalue("SIZE", "100"), FLOW_BAD_PARAMETER);
}

TEST(ParamCorrections, TwoParametersAddTheirRowsAndMultiplyThrow) {
    PFlowData data = flowRecord(FLOW_CONST_K);
    setParameter(data, 0, "SIZE",
                 {paramRow("100", 0.001f, 2, 1, 1.2f), paramRow("200", 0.003f, 4, 3, 1.4f)});
    setParameter(data, 1, "TYPE", {paramRow("A", 0.01f, -1, 5, 0.5f), paramRow("B", 0, 0, 0, 0)});
    float levels[FLOW_BANDS] = {};
    float dp = 10;
    float length = 4;
    // No value set: nothing changes.
    data.ParamLwCorr(levels);
    data.ParamDpCorr(10, dp);
    data.ParamL2Corr(length);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(dp, 10);
    EXPECT_EQ(length, 4);

    data.ParamSetvalue("SIZE", "150");
    data.ParamSetvalue("TYPE", "a");
    data.ParamLwCorr(levels);
    data.ParamDLwCorr(levels);
    data.ParamDpCorr(10, dp);
    data.ParamL2Corr(length);
    EXPECT_FLOAT_EQ(levels[7], (3 - 1) + (2 + 5));
    EXPECT_FLOAT_EQ(dp, 10 + (0.002f + 0.01f) * 100);
    EXPECT_FLOAT_EQ(length, 4 * 1.3f * 0.5f);

    data.ParamSetvalue("TYPE", "B"); // a throw factor of 0 counts as 1
    length = 4;
    data.ParamL2Corr(length);
    EXPECT_FLOAT_EQ(length, 4 * 1.3f);
}

} // namespace
