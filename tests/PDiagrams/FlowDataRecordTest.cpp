#include "FlowRecordFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace velkora::test;

namespace {

Bytes header(int16_t code, int16_t size1, int16_t size2, float qmin, float qmax, float dpmin,
             float dpmax) {
    return ByteBuilder().i16(code).i16(size1).i16(size2).f32(qmin).f32(qmax).f32(dpmin).f32(dpmax);
}

Bytes sound(std::initializer_list<std::pair<float, float>> points) {
    ByteBuilder b;
    uint8_t level = 20;
    for (const auto& [flow, dp] : points) {
        b.f32(flow).f32(dp).u8({level, uint8_t(level + 1), uint8_t(level + 2), uint8_t(level + 3),
                                uint8_t(level + 4), uint8_t(level + 5), uint8_t(level + 6),
                                uint8_t(level + 7)});
        level = static_cast<uint8_t>(level + 10);
    }
    return b;
}

Bytes text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

// A damper record holding every element type the loader reads.
std::vector<RawAttribute> fullDamper() {
    return {
        {1650, header(120, 250, 0, 20, 300, 2.5f, 400)},
        {1652, ByteBuilder().f32(0).f32(100).f32(200).f32(45).f32(100).f32(60).f32(90).f32(100).f32(
                   12.5f)},
        {1653, sound({{50, 50}, {150, 450}, {50, 3.125f}, {150, 28.125f}})},
        {1655, ByteBuilder()
                   .f32(0)
                   .u8({20, 18, 16, 14, 12, 10, 8, 6})
                   .f32(90)
                   .u8({2, 2, 2, 2, 2, 2, 2, 2})},
        {1659, ByteBuilder().f32(100).f32(4).f32(300).f32(9.5f)},
        {1660, ByteBuilder()
                   .text("0", 6)
                   .f32(100)
                   .f32(4)
                   .text("0", 6)
                   .f32(300)
                   .f32(9)
                   .text("45", 6)
                   .f32(100)
                   .f32(3)},
        {1661, ByteBuilder()
                   .text("100", 6)
                   .f32(0.001f)
                   .i16(1)
                   .i16(-2)
                   .f32(1.1f)
                   .text("200", 6)
                   .f32(0.002f)
                   .i16(3)
                   .i16(-4)
                   .f32(1.3f)},
        {1662, ByteBuilder()
                   .text("A", 6)
                   .f32(0)
                   .i16(0)
                   .i16(0)
                   .f32(1)
                   .text("\"B\"", 6)
                   .f32(0.01f)
                   .i16(2)
                   .i16(1)
                   .f32(0.8f)},
        {1514, text("SIZE,TYPE")},
        {1670, ByteBuilder().i16(25).i16(45)},
        {1671, ByteBuilder().f32(0.5f).f32(12)},
        {1302, ByteBuilder().f32(1.5f)},
    };
}

TEST(FlowDataRecord, LoadsEveryElementAndSavesItByteForByte) {
    FlowCatalogue catalogue;
    ASSERT_GT(catalogue.db(), 0);
    catalogue.put("DMP", "VDM-250", fullDamper());
    short result = -1;
    PFlowData data = catalogue.load("DMP", "VDM-250", &result);
    ASSERT_EQ(result, 0);
    EXPECT_STREQ(data.record_class, "DMP");
    EXPECT_STREQ(data.key_text, "VDM-250");
    EXPECT_EQ(data.curve_type, FLOW_DAMPER);
    EXPECT_EQ(data.header.type_code, 120);
    EXPECT_FLOAT_EQ(data.duct_area, PFlowData::DuctAreaM2(250, 0));
    EXPECT_EQ(data.damper_count, 3);
    EXPECT_FLOAT_EQ(data.damper_points[2].dp, 12.5f);
    EXPECT_EQ(data.sound_count, 4);
    EXPECT_EQ(data.sound_points[3].lw[7], 57);
    EXPECT_EQ(data.dlw_count, 2);
    EXPECT_EQ(data.dlw_points[1].dlw[0], 2);
    EXPECT_EQ(data.l2_count, 2);
    EXPECT_EQ(data.l2_keyed_count, 3);
    EXPECT_EQ(data.param_count, 2);
    EXPECT_STREQ(data.params[0].name, "SIZE");
    EXPECT_STREQ(data.params[1].name, "TYPE");
    EXPECT_EQ(data.params[1].row_count, 2);
    EXPECT_EQ(data.lp_range[1], 45);
    EXPECT_FLOAT_EQ(data.l2_range[1], 12);
    EXPECT_FLOAT_EQ(data.lw_area_coef, 1.5f);

    // The loaded record answers with its own data.
    float position = 0;
    EXPECT_EQ(data.DamperPos(100, 60, position), 0);
    EXPECT_FLOAT_EQ(position, 45);
    EXPECT_EQ(data.ParamSetvalue("type", "b"), 0); // 0.01 Pa per (l/s)^2, throw factor 0.8
    EXPECT_EQ(data.DamperPos(100, 160, position), 0);
    EXPECT_FLOAT_EQ(position, 45);
    EXPECT_FLOAT_EQ(data.L2Isothermal(300, "0"), 9 * 0.8f);

    const auto before = fullDamper();
    ASSERT_EQ(data.SaveFlowData(catalogue.db()), 0);
    for (const auto& a : before)
        EXPECT_EQ(catalogue.stored("DMP", "VDM-250", a.id), a.bytes) << a.id;

    PFlowData again = catalogue.load("DMP", "VDM-250");
    EXPECT_EQ(std::memcmp(again.sound_points, data.sound_points, sizeof data.sound_points), 0);
    EXPECT_EQ(again.header.type_code, data.header.type_code);
}

TEST(FlowDataRecord, EveryPressureTableRoundTrips) {
    struct Case {
        const char* key;
        int16_t code;
        int table;
        Bytes bytes;
    };
    const Case cases[] = {
        {"K", 110, 1651, ByteBuilder().f32(100).f32(25)},
        {"KV", 111, 1651, ByteBuilder().f32(4).f32(30)},
        {"F", 112, 1657, ByteBuilder().f32(50).f32(10).f32(100).f32(38).f32(150).f32(90)},
        {"DV", 122, 1652, ByteBuilder().f32(0).f32(3).f32(80).f32(90).f32(3).f32(8)},
        {"R", 113, 0, {}},
        {"C", 130, 0, {}},
    };
    for (const auto& c : cases) {
        FlowCatalogue catalogue;
        std::vector<RawAttribute> attributes = {
            {1650, header(c.code, 160, 0, 10, 200, 5, 300)},
            {1653, sound({{50, 10}, {150, 90}})},
            {1654, ByteBuilder().u8({9, 8, 7, 6, 5, 4, 3, 2})},
        };
        if (c.table) attributes.push_back({c.table, c.bytes});
        catalogue.put("XYZ", c.key, attributes);
        PFlowData data = catalogue.load("XYZ", c.key);
        EXPECT_EQ(data.curve_type, c.code - 100) << c.key;
        EXPECT_EQ(data.velocity_based, c.code == 111 || c.code == 122) << c.key;
        EXPECT_EQ(data.duct_area == 0, data.velocity_based) << c.key;
        EXPECT_EQ(data.dlw_fixed_count, 1);
        ASSERT_EQ(data.SaveFlowData(catalogue.db()), 0) << c.key;
        for (const auto& a : attributes)
            EXPECT_EQ(catalogue.stored("XYZ", c.key, a.id), a.bytes) << c.key << " " << a.id;
    }
}

TEST(FlowDataRecord, StaticPressuresBecomeTotalOnce) {
    struct Case {
        const char* cls;
        int sign;
    };
    const Case cases[] = {{"ASD", 1}, {"CCB", 1}, {"AEX", -1}, {"aex", 0}, {"ASX", 0}};
    const float pdyn = PFlowData::PDyn(100, PFlowData::DuctAreaM2(200, 0), 0);
    for (const auto& c : cases) {
        FlowCatalogue catalogue;
        catalogue.put(c.cls, "D1",
                      {{1650, header(12, 200, 0, 50, 200, 10, 200)},
                       {1657, ByteBuilder().f32(100).f32(50).f32(200).f32(180)},
                       {1653, sound({{100, 50}, {200, 180}})}});
        PFlowData data = catalogue.load(c.cls, "D1");
        EXPECT_EQ(data.curve_type, FLOW_FLOATING) << c.cls;
        EXPECT_EQ(data.header.type_code, 112) << c.cls;
        EXPECT_NEAR(data.floating_points[0].dp, 50 + c.sign * pdyn, 1e-4) << c.cls;
        EXPECT_NEAR(data.floating_points[1].dp, 180 + c.sign * 4 * pdyn, 1e-4) << c.cls;
        EXPECT_NEAR(data.sound_points[0].dp, 50 + c.sign * pdyn, 1e-4) << c.cls;

        ASSERT_EQ(data.SaveFlowData(catalogue.db()), 0);
        PFlowData again = catalogue.load(c.cls, "D1");
        EXPECT_EQ(again.floating_points[0].dp, data.floating_points[0].dp) << c.cls;
        EXPECT_EQ(again.sound_points[1].dp, data.sound_points[1].dp) << c.cls;
    }
    EXPECT_NEAR(pdyn, 0.6 * std::pow(0.1 / (0.01 * M_PI), 2), 1e-4);
}

TEST(FlowDataRecord, OlderHeaderInKilopascalStaysOlder) {
    FlowCatalogue catalogue;
    const Bytes older = ByteBuilder().i16(20).i16(160).f32(20).f32(250).f32(0.005f).f32(0.75f);
    const Bytes dampers = ByteBuilder().f32(60).f32(100).f32(0.5f).f32(0).f32(100).f32(0.0125f);
    const Bytes points = sound({{50, 0.125f}, {150, 1.125f}, {50, 0.003125f}, {150, 0.028125f}});
    catalogue.put("DMP", "OLD", {{1649, older}, {1652, dampers}, {1653, points}});
    PFlowData data = catalogue.load("DMP", "OLD");
    EXPECT_TRUE(data.converted_older);
    EXPECT_EQ(data.curve_type, FLOW_DAMPER);
    EXPECT_EQ(data.header.type_code, 120);
    EXPECT_EQ(data.header.size2, 0);
    EXPECT_FLOAT_EQ(data.header.dptot_min, 5);
    EXPECT_FLOAT_EQ(data.header.dptot_max, 750);
    EXPECT_FLOAT_EQ(data.damper_points[0].dp, 500);
    EXPECT_FLOAT_EQ(data.sound_points[3].dp, 28.125f);
    EXPECT_FLOAT_EQ(data.DptotMin(100), 12.5f);

    ASSERT_EQ(data.SaveFlowData(catalogue.db()), 0);
    EXPECT_EQ(catalogue.stored("DMP", "OLD", 1649), older);
    EXPECT_TRUE(catalogue.stored("DMP", "OLD", 1650).empty());
    EXPECT_EQ(catalogue.stored("DMP", "OLD", 1652), dampers);
    EXPECT_EQ(catalogue.stored("DMP", "OLD", 1653), points);
    PFlowData again = catalogue.load("DMP", "OLD");
    EXPECT_TRUE(again.converted_older);
    EXPECT_FLOAT_EQ(again.damper_points[0].dp, 500);
    EXPECT_FLOAT_EQ(again.header.dptot_max, 750);
}

TEST(FlowDataRecord, ParameterNamesAreCutToTheirFields) {
    struct Case {
        const char* names; // null: no names attribute
        bool second;
        int count;
        const char* first;
        const char* other;
    };
    const Case cases[] = {
        {"SIZE,TYPE", true, 2, "SIZE", "TYPE"},
        {"SIZE  ,TYPE  ", true, 2, "SIZE", "TYPE"},
        {"SIZE", true, 1, "SIZE", ""},
        {"SIZE,", true, 1, "SIZE", ""},
        {",TYPE", true, 0, "", ""},
        {"SIZE,TYPE", false, 1, "SIZE,TYPE", ""},
        {"NOMINALSIZE", false, 1, "NOMINALSI", ""},
        {"NOMINALSIZE,CONNECTIONTYPE", true, 2, "NOMINALSI", "CONNECTIO"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789X", false,
         1, "123456789", ""},
        {nullptr, false, 0, "", ""},
    };
    for (const auto& c : cases) {
        FlowCatalogue catalogue;
        const Bytes row = ByteBuilder().text("1", 6).f32(0).i16(0).i16(0).f32(1);
        std::vector<RawAttribute> attributes = {{1650, header(110, 160, 0, 10, 200, 5, 300)},
                                                {1661, row}};
        if (c.second) attributes.push_back({1662, row});
        if (c.names) attributes.push_back({1514, text(c.names)});
        catalogue.put("XYZ", "P", attributes);
        PFlowData data = catalogue.load("XYZ", "P");
        const std::string label = c.names ? c.names : "(none)";
        EXPECT_EQ(data.param_count, c.count) << label;
        EXPECT_STREQ(data.params[0].name, c.first) << label;
        EXPECT_STREQ(data.params[1].name, c.other) << label;
    }
}

TEST(FlowDataRecord, EndReflectionIsNeverSavedAsMeasured) {
    FlowCatalogue catalogue;
    const Bytes points = sound({{50, 50}, {150, 450}});
    catalogue.put("DMP", "ER",
                  {{1650, header(110, 160, 0, 10, 200, 5, 500)},
                   {1651, ByteBuilder().f32(100).f32(200)},
                   {1653, points}});
    PFlowData data = catalogue.load("DMP", "ER");
    data.CheckEndReflection();
    ASSERT_LT(data.sound_points[0].lw[0], 20);
    ASSERT_EQ(data.SaveFlowData(catalogue.db()), 0);
    EXPECT_EQ(catalogue.stored("DMP", "ER", 1653), points);
    PFlowData again = catalogue.load("DMP", "ER");
    EXPECT_EQ(again.sound_points[0].lw[0], 20);
    again.CheckEndReflection();
    EXPECT_EQ(std::memcmp(again.sound_points, data.sound_points, sizeof data.sound_points), 0);
}

TEST(FlowDataRecord, MissingHeaderKeepsTheIdentity) {
    FlowCatalogue catalogue;
    catalogue.put("XYZ", "NOHEADER", {{1651, ByteBuilder().f32(100).f32(25)}});
    short result = 0;
    PFlowData data = catalogue.load("XYZ", "NOHEADER", &result);
    EXPECT_EQ(result, FLOW_NO_HEADER);
    EXPECT_STREQ(data.record_class, "XYZ");
    EXPECT_STREQ(data.key_text, "NOHEADER");
    EXPECT_EQ(data.header_count, 0);
    EXPECT_EQ(data.k_point_count, 0);
}

TEST(FlowDataRecord, FailedSaveIsReportedAndChangesNothing) {
    TempDir dir;
    // A dictionary that holds the header and the k-point but not the ranges.
    std::ofstream(dir.file("partial.ddq")) << "dictionary Partial\nid text 24\nclass 3\nscope 0\n"
                                              "att 1650 bytes 22\natt 1651 bytes 8\n";
    FlowCatalogue catalogue(dir.file("partial.ddq"));
    ASSERT_GT(catalogue.db(), 0);
    const Bytes head = header(110, 160, 0, 10, 200, 5, 300);
    catalogue.put("XYZ", "S", {{1650, head}, {1651, ByteBuilder().f32(100).f32(25)}});
    PFlowData data = catalogue.load("XYZ", "S");
    data.header.qmax = 999;
    {
        LogCapture log;
        EXPECT_LT(data.SaveFlowData(catalogue.db()), 0);
        EXPECT_TRUE(log.contains("cannot set attribute 1670 of record XYZ S"));
    }
    EXPECT_EQ(catalogue.stored("XYZ", "S", 1650), head);

    FlowCatalogue other;
    {
        LogCapture log;
        EXPECT_LT(data.SaveFlowData(other.db()), 0);
        EXPECT_TRUE(log.contains("record XYZ S not found"));
    }
    data.key_cut = true;
    {
        LogCapture log;
        EXPECT_EQ(data.SaveFlowData(catalogue.db()), FLOW_INVALID);
        EXPECT_TRUE(log.contains("longer than 31 characters"));
    }
}

TEST(FlowDataRecord, PressureDropDiagramNeedsKPointOrDampers) {
    FlowCatalogue catalogue;
    catalogue.put("XYZ", "K", {{1651, ByteBuilder().f32(100).f32(25)}});
    catalogue.put("XYZ", "D", {{1652, ByteBuilder().f32(0).f32(100).f32(25)}});
    catalogue.put("XYZ", "F", {{1657, ByteBuilder().f32(100).f32(25)}});
    EXPECT_TRUE(HasPressureDropDiagram(catalogue.db(), "XYZ", "K"));
    EXPECT_TRUE(HasPressureDropDiagram(catalogue.db(), "XYZ", "D"));
    EXPECT_FALSE(HasPressureDropDiagram(catalogue.db(), "XYZ", "F"));
    EXPECT_FALSE(HasPressureDropDiagram(catalogue.db(), "XYZ", "NONE"));
}

} // namespace
