// DrawDeviceDiagram on the sample catalogue into a recording context and a
// metafile (as a report embeds it), with what it reads at the flow, and its
// refusals.
#include "PDiagrams/DeviceDiagrams.h"
#include "PLib/Metafile.h"
#include "PTech/SampleCatalogues.h"
#include "Platform/MetafileDC.h"
#include "Platform/RasterDC.h"
#include "Platform/RecordingDC.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkora::diagrams;
using namespace velkora::gdi;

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
    EXPECT_NE(journal.find("\"25 LpA10, dB(A)\""), std::string::npos);
    EXPECT_NE(journal.find("\"dpt [Pa]\""), std::string::npos);
    // Five level marks (25 ... 45 dB(A)) and the three rings of the operating point.
    EXPECT_EQ(count(journal, "Ellipse("), 5u + 3u);

    DeviceDiagramRequest inM3h = request({"VKQ-600-250"}, 100);
    inM3h.flow_unit = 3;
    RecordingDC m3h({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    ASSERT_EQ(DrawDeviceDiagram(&m3h, {0, 0, 1800, 1200}, h, inM3h), 0);
    EXPECT_NE(m3h.journalText().find("\"qv [m3/h]\""), std::string::npos);
    EXPECT_NE(m3h.journalText().find("\"360\""), std::string::npos); // 100 l/s

    RecordingDC throwDc({1800, 1200, 254, 254, 24, DT_RASDISPLAY});
    ASSERT_EQ(DrawDeviceDiagram(&throwDc, {0, 0, 1800, 1200}, h,
                                request({"VKW-400-200"}, 100, DeviceDiagramKind::Throw), &info),
              0);
    EXPECT_NEAR(info.throw_length, 3.94, 0.005);
    EXPECT_NE(throwDc.journalText().find("\"L02 [m]\""), std::string::npos);
    EXPECT_NE(throwDc.journalText().find("\"45\""), std::string::npos);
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
    EXPECT_TRUE(log.contains("DrawDeviceDiagram() : no product NOPE"));
    EXPECT_TRUE(dc.journal().empty());
}

} // namespace
