// DrawDeviceDiagram on the sample catalogue into a recording context and a
// metafile (as a report embeds it), with what it reads at the flow, and its
// refusals.
#include "velkora/DeviceDiagrams.h"
#include "DrawnTexts.h"
#include "Gdi/Metafile.h"
#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "PTech/SampleCatalogues.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace velkora::diagrams;
using namespace velkora::gdi;
using velkora::test::DrawnText;
using velkora::test::drawnTexts;
using velkora::test::overlap;

namespace {

class DeviceDiagrams : public velkora::test::SampleCatalogues {
protected:
    DeviceDiagramRequest request(std::vector<std::string> codes, float flow,
                                 DeviceDiagramKind kind = DeviceDiagramKind::PressureDropSound) {
        DeviceDiagramRequest r;
        r.codes = std::move(codes);
        r.flow = flow;
        r.kind = kind;
        return r;
    }
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(DeviceDiagrams, DrawsEitherDiagramOnARecordingContext) {
    const int h = openAir();
    RecordingDC dc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    DeviceDiagramInfo info;
    ASSERT_EQ(DrawDeviceDiagram(&dc, {0, 0, 1800, 1200}, h, request({"VKQ-600-250"}, 100), &info),
              0);
    EXPECT_EQ(info.header, "VKQ 600x600 / 250");
    EXPECT_NEAR(info.dp, 24.5, 0.05);
    const std::string journal = dc.journalText();
    EXPECT_NE(journal.find("\"VKQ 600x600 / 250\""), std::string::npos);
    // The level tags carry numbers, their caption stands below the plot.
    EXPECT_NE(journal.find("\"25\""), std::string::npos);
    EXPECT_NE(journal.find("\"LpA10, dB(A)\""), std::string::npos);
    EXPECT_NE(journal.find("\"dpt [Pa]\""), std::string::npos);
    // Five level marks (25 ... 45 dB(A)) and the three rings of the operating point.
    EXPECT_EQ(count(journal, "Ellipse("), 5u + 3u);

    DeviceDiagramRequest inM3h = request({"VKQ-600-250"}, 100);
    inM3h.flow_unit = 3;
    RecordingDC m3h({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    ASSERT_EQ(DrawDeviceDiagram(&m3h, {0, 0, 1800, 1200}, h, inM3h), 0);
    EXPECT_NE(m3h.journalText().find("\"qv [m3/h]\""), std::string::npos);
    // Lines at round values of m3/h, not at converted l/s values.
    EXPECT_NE(m3h.journalText().find("\"300\""), std::string::npos);
    EXPECT_EQ(m3h.journalText().find("\"360\""), std::string::npos); // 100 l/s

    RecordingDC throwDc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    ASSERT_EQ(DrawDeviceDiagram(&throwDc, {0, 0, 1800, 1200}, h,
                                request({"VKW-400-200"}, 100, DeviceDiagramKind::Throw), &info),
              0);
    EXPECT_NEAR(info.throw_length, 3.94, 0.005);
    EXPECT_NE(throwDc.journalText().find("\"L02 [m]\""), std::string::npos);
    EXPECT_NE(throwDc.journalText().find("\"45\\xb0\""), std::string::npos); // degrees
}

// An operating point at the first or last flow of a device's data lies on
// the plot's edge and is drawn there: three rings, or a line where the
// throw is off the chart.
TEST_F(DeviceDiagrams, OperatingPointAtTheEndsOfTheDataIsDrawn) {
    const int h = openAir();
    struct Case {
        std::string code;
        float flow;
        DeviceDiagramKind kind;
    };
    const Case cases[] = {
        {"VKQ-600-250", 40, DeviceDiagramKind::PressureDropSound},
        {"VKQ-600-250", 200, DeviceDiagramKind::PressureDropSound},
        {"VKQ-600-250", 200, DeviceDiagramKind::Throw},
        {"VJN-160", 2, DeviceDiagramKind::Throw},
        {"VJN-160", 12, DeviceDiagramKind::Throw},
    };
    for (const Case& c : cases) {
        const auto marks = [&](float flow) {
            RecordingDC dc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
            EXPECT_EQ(
                DrawDeviceDiagram(&dc, {0, 0, 1800, 1200}, h, request({c.code}, flow, c.kind)), 0);
            const std::string journal = dc.journalText();
            return count(journal, "Ellipse(") + count(journal, "LineTo(") +
                   count(journal, "Polyline(");
        };
        EXPECT_GE(marks(c.flow), marks(0) + 1) << c.code << " at " << c.flow;
    }
}

// Every level line of a flow controller's diagram carries its level, those
// that leave the plot through its lower or upper edge too.
TEST_F(DeviceDiagrams, EveryLevelLineCarriesItsLabel) {
    const int h = openAir();
    DeviceDiagramRequest r = request({"VFC-160"}, 90);
    r.dp = 150;
    RecordingDC dc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    ASSERT_EQ(DrawDeviceDiagram(&dc, {0, 0, 1800, 1200}, h, r), 0);
    const std::string journal = dc.journalText();
    for (const char* level : {"\"25\"", "\"35\"", "\"45\""})
        EXPECT_NE(journal.find(level), std::string::npos) << level;
}

// Names in the host's language stand before the diagram's own symbols
// and units, which follow the data (kPa for the older damper data, m/s for
// a nozzle rated by velocity); the level lines take the host's caption.
TEST_F(DeviceDiagrams, CaptionsInTheHostsLanguage) {
    const int h = openAir();
    struct Case {
        std::string code;
        DeviceDiagramKind kind;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"VKQ-600-250",
         DeviceDiagramKind::PressureDropSound,
         {"\"Volumenstrom qv [l/s]\"", "\"Druckverlust dpt [Pa]\"", "\"Pegel LpA10\""}},
        {"VDM-200-B", DeviceDiagramKind::PressureDropSound, {"\"Druckverlust dpt [kPa]\""}},
        {"VJN-160", DeviceDiagramKind::PressureDropSound, {"\"Volumenstrom v [m/s]\""}},
        {"VKQ-600-250", DeviceDiagramKind::Throw, {"\"Druckverlust L02 [m]\""}},
    };
    for (const Case& c : cases) {
        DeviceDiagramRequest r = request({c.code}, 0, c.kind);
        r.flow_name = "Volumenstrom";
        r.value_name = "Druckverlust";
        r.level_caption = "Pegel LpA10";
        RecordingDC dc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
        ASSERT_EQ(DrawDeviceDiagram(&dc, {0, 0, 1800, 1200}, h, r), 0) << c.code;
        for (const std::string& caption : c.captions)
            EXPECT_NE(dc.journalText().find(caption), std::string::npos) << c.code << caption;
    }
}

TEST_F(DeviceDiagrams, MetafileOfTheDiagramPlaysBackAsDrawn) {
    const int h = openAir();
    const DeviceCaps caps{1200, 800, 150, 150, 24, DT_RASDISPLAY};
    MetafileDC metafile(caps);
    ASSERT_EQ(DrawDeviceDiagram(&metafile, {0, 0, 1200, 800}, h,
                                request({"VEV-125"}, 20, DeviceDiagramKind::PressureDropSound)),
              0);
    const std::vector<uint8_t> wmf = metafile.close();
    EXPECT_EQ(velkora::metafileKind(wmf.data(), wmf.size()), velkora::MetafileKind::Plain);

    auto raster = RasterDC::create(1200, 800, 150);
    auto direct = RasterDC::create(1200, 800, 150);
    ASSERT_TRUE(velkora::PlayMetafile(*raster, wmf.data(), wmf.size()));
    ASSERT_EQ(DrawDeviceDiagram(direct.get(), {0, 0, 1200, 800}, h, request({"VEV-125"}, 20)), 0);
    // The red sound curves reach the picture either way.
    int red = 0, same = 0;
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 1200; x += 2) {
            const COLORREF c = raster->pixel(x, y);
            red += c == RGB(255, 0, 0);
            same += c == direct->pixel(x, y);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(same, 1200 * 800 / 4 * 95 / 100);
}

TEST_F(DeviceDiagrams, RefusalsNameTheDevice) {
    velkora::test::LogCapture log;
    const int h = openAir();
    RecordingDC dc;
    DeviceDiagramInfo info;
    EXPECT_EQ(
        DrawDeviceDiagram(&dc, {0, 0, 100, 100}, h, request({"VKQ-600-250", "NOPE"}, 10), &info),
        DEVICE_DIAGRAM_NO_PRODUCT);
    EXPECT_EQ(info.failed_code, "NOPE");
    EXPECT_EQ(DrawDeviceDiagram(&dc, {0, 0, 100, 100}, h, request({"VKS-125-W"}, 10), &info),
              DEVICE_DIAGRAM_NO_DATA);
    EXPECT_EQ(info.failed_code, "VKS-125-W");
    EXPECT_EQ(DrawDeviceDiagram(nullptr, {0, 0, 100, 100}, h, request({"VKQ-600-250"}, 10)),
              DEVICE_DIAGRAM_NO_CANVAS);
    EXPECT_EQ(DrawDeviceDiagram(&dc, {0, 0, 100, 100}, h, request({}, 10)),
              DEVICE_DIAGRAM_NO_CANVAS);
    const std::vector<std::string> tooMany(31, "VKQ-600-250");
    EXPECT_EQ(DrawDeviceDiagram(&dc, {0, 0, 100, 100}, h, request(tooMany, 10)),
              DEVICE_DIAGRAM_TOO_MANY);
    EXPECT_TRUE(log.contains("DrawDeviceDiagram() : 31 devices, a diagram shows at most 30"));
    EXPECT_TRUE(log.contains("DrawDeviceDiagram() : no product NOPE"));
    EXPECT_TRUE(dc.journal().empty());
}

// Every text of every diagram stands clear of the others and inside its
// picture: each sample device, alone and with others, in both diagrams, at
// the report's size and the pictures', with the flow axis in l/s and cfm
// and the decimal point or comma of the report's languages (en, ja; de, pl,
// ru, el).
TEST_F(DeviceDiagrams, EveryTextStandsClearOfTheOthersAndInsideThePicture) {
    const int h = openAir();
    struct Devices {
        std::vector<std::string> codes;
        float flow, dp;
        bool throwData;
    };
    const Devices devices[] = {
        {{"VKQ-600-250"}, 100, 0, true},
        {{"VKW-400-200"}, 80, 0, true},
        {{"VGR-425-125"}, 120, 0, true},
        {{"VEV-125"}, 20, 60, false},
        {{"VEV-125"}, 30, 200, false},
        {{"VDM-200-B"}, 150, 40, false},
        {{"VDM-200-B"}, 60, 500, false},
        {{"VFC-160"}, 90, 150, false},
        {{"VJN-160"}, 8, 0, true},
        {{"VLD-1200"}, 60, 50, true},
        {{"VKQ-600-250", "VGR-425-125"}, 100, 0, true},
        {{"VKQ-600-250", "VGR-425-125", "VKW-400-200", "VLD-1200"}, 80, 0, true},
    };
    struct Picture {
        int width, height, dpi;
    };
    int drawn = 0;
    for (const Picture picture : {Picture{1200, 800, 254}, Picture{945, 630, 200}})
        for (const Devices& d : devices)
            for (const DeviceDiagramKind kind :
                 {DeviceDiagramKind::PressureDropSound, DeviceDiagramKind::Throw})
                for (const int unit : {0, 4})
                    for (const char separator : {'.', ','}) {
                        if (kind == DeviceDiagramKind::Throw && !d.throwData) continue;
                        DeviceDiagramRequest r = request(d.codes, d.flow, kind);
                        r.dp = d.dp;
                        r.flow_unit = unit;
                        r.decimal_separator = separator;
                        RecordingDC dc({picture.width, picture.height, picture.dpi, picture.dpi, 24,
                                        DT_RASDISPLAY});
                        ASSERT_EQ(
                            DrawDeviceDiagram(&dc, {0, 0, picture.width, picture.height}, h, r), 0);
                        ++drawn;
                        const SIZE size{picture.width * 2540 / picture.dpi,
                                        picture.height * 2540 / picture.dpi};
                        const std::vector<DrawnText> texts = drawnTexts(dc);
                        const std::string where =
                            d.codes.front() + (d.codes.size() > 1 ? "+" : "") +
                            (kind == DeviceDiagramKind::Throw ? " throw" : "") + " unit " +
                            std::to_string(unit) + " '" + separator + "' " +
                            std::to_string(picture.dpi) + " dpi: \"";
                        for (size_t i = 0; i < texts.size(); ++i) {
                            const RECT& b = texts[i].box;
                            EXPECT_TRUE(b.left >= 0 && b.bottom >= 0 && b.right <= size.cx &&
                                        b.top <= size.cy)
                                << where << texts[i].text << "\" leaves the picture";
                            for (size_t j = i + 1; j < texts.size(); ++j)
                                EXPECT_FALSE(overlap(b, texts[j].box))
                                    << where << texts[i].text << "\" covers \"" << texts[j].text
                                    << "\"";
                        }
                    }
    EXPECT_EQ(drawn, 2 * (12 + 7) * 2 * 2);
}

} // namespace
