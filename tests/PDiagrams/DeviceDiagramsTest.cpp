// DrawDeviceDiagram on the sample catalogue into a recording context and a
// metafile (as a report embeds it), with what it reads at the flow, and its
// refusals.
#include "velkora/DeviceDiagrams.h"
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
    const std::vector<std::string> tooMany(31, "VKQ-600-250");
    EXPECT_EQ(DrawDeviceDiagram(&dc, {0, 0, 100, 100}, h, request(tooMany, 10)),
              DEVICE_DIAGRAM_TOO_MANY);
    EXPECT_TRUE(log.contains("DrawDeviceDiagram() : 31 devices, a diagram shows at most 30"));
    EXPECT_TRUE(log.contains("DrawDeviceDiagram() : no product NOPE"));
    EXPECT_TRUE(dc.journal().empty());
}

// A text of the journal with where it lies on the page (top is the larger y).
struct DrawnText {
    std::string text;
    bool red;
    RECT box;
};

// Every level text of the journal and every other text, each measured in its
// font on the context (in the diagram's mapping) from its alignment.
std::vector<DrawnText> drawnTexts(RecordingDC& dc) {
    std::vector<DrawnText> texts;
    long height = 0, escapement = 0, weight = 0, italic = 0, charSet = 0;
    char face[64] = "";
    unsigned align = 0;
    bool red = false;
    const std::vector<std::string> journal = dc.journal();
    dc.SetMapMode(MM_HIMETRIC);
    for (const std::string& line : journal) {
        int x = 0, y = 0, n = 0;
        char text[128] = "";
        if (std::sscanf(line.c_str(), "SelectObject(font %ld %ld %ld %ld %ld \"%63[^\"]\")",
                        &height, &escapement, &weight, &italic, &charSet, face) == 6)
            continue;
        if (std::sscanf(line.c_str(), "SetTextAlign(%u)", &align) == 1) continue;
        if (line.rfind("SetTextColor(", 0) == 0) {
            red = line == "SetTextColor(#ff0000)";
            continue;
        }
        if (std::sscanf(line.c_str(), "TextOutA(%d, %d, \"%127[^\"]\"%n", &x, &y, text, &n) < 3 ||
            escapement != 0)
            continue;
        const HFONT font =
            CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, charSet, 0, 0, 0, 0, face);
        const HGDIOBJ old = dc.SelectObject(font);
        SIZE size{};
        TEXTMETRICA metrics{};
        EXPECT_TRUE(dc.GetTextExtentPoint32A(text, static_cast<int>(std::strlen(text)), &size));
        EXPECT_TRUE(dc.GetTextMetricsA(&metrics));
        dc.SelectObject(old);
        DeleteObject(font);
        RECT box{x, y, x + size.cx, y - size.cy};
        if ((align & TA_CENTER) == TA_CENTER)
            box.left = x - size.cx / 2, box.right = box.left + size.cx;
        else if (align & TA_RIGHT)
            box.left = x - size.cx, box.right = x;
        if ((align & TA_BASELINE) == TA_BASELINE)
            box.top = y + metrics.tmAscent, box.bottom = y - metrics.tmDescent;
        else if (align & TA_BOTTOM)
            box.bottom = y, box.top = y + size.cy;
        texts.push_back({text, red, box});
    }
    return texts;
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The level tags of a damper sit at the ends of their curves, where the
// position labels and the flow axis labels are: none may cover another text.
TEST_F(DeviceDiagrams, DamperLevelTagsCoverNoOtherText) {
    const int h = openAir();
    struct Page {
        int width, height, dpi;
        float flow;
    };
    for (const Page page : {Page{1063, 708, 150, 150}, Page{850, 566, 120, 200}}) {
        RecordingDC dc({page.width, page.height, page.dpi, page.dpi, 24, DT_RASDISPLAY});
        ASSERT_EQ(DrawDeviceDiagram(&dc, {0, 0, page.width, page.height}, h,
                                    request({"VDM-200-B"}, page.flow)),
                  0);
        const std::vector<DrawnText> texts = drawnTexts(dc);
        int tags = 0;
        for (const DrawnText& tag : texts) {
            if (!tag.red) continue;
            ++tags;
            for (const DrawnText& other : texts) {
                if (&other == &tag) continue;
                EXPECT_FALSE(overlap(tag.box, other.box))
                    << page.dpi << " dpi: \"" << tag.text << "\" covers \"" << other.text << "\"";
            }
        }
        EXPECT_GE(tags, 5); // 35 ... 55 dB(A)
    }
}

} // namespace
