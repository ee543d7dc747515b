// The drawing engine: creating drawing objects with five attributes each
// and reading them back (10,000 and 100,000 objects, to show the growth;
// paired with the same values in a plain map per object), taking 1,000,000
// points from an entity system through a view to device pixels, and
// drawing 100,000 lines and 10,000 line-font texts to the recording and the
// raster context (the texts paired with their strokes stroked by cairo
// itself, the floor of any raster context on cairo).
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "PDraw/ViewPipeline.h"
#include "velkora/PDraw.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

struct Values {
    int type = 1001;
    double width = 0;
    char text[12] = "duct 400";
    double point[3] = {0, 0, 0};
    double cs[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

void BM_DrawObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    Values v;
    for (auto _ : state) {
        draw.CreateObjSys();
        for (int i = 0; i < n; ++i) {
            const long h = draw.CreateObj();
            v.width = i;
            v.point[0] = i;
            draw.SetIntAtt(h, DRATT_PRIMTYPE, v.type);
            draw.SetDoubleAtt(h, 401, v.width);
            draw.SetStringAtt(h, 501, v.text);
            draw.SetPointAtt(h, 32102, v.point);
            draw.SetCSAtt(h, DRATT_ECS, v.cs);
        }
        double sum = 0;
        Pvector<long, 32> list;
        draw.GetObjList(list);
        for (int k = 0; k < list.count(); ++k) {
            const long h = list[k];
            double p[3], cs[4][4];
            sum += draw.GetIntAtt(h, DRATT_PRIMTYPE) + draw.GetDoubleAtt(h, 401);
            sum += static_cast<double>(std::strlen(draw.GetStringAtt(h, 501)));
            sum += draw.GetPointAtt(h, 32102, p) + p[0];
            sum += draw.GetCSAtt(h, DRATT_ECS, cs) + cs[3][3];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same values as byte strings in a map per object.
void BM_StdMapObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Values v;
    auto put = [](std::map<long, std::vector<char>>& o, long id, const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        o[id].assign(bytes, bytes + size);
    };
    for (auto _ : state) {
        std::vector<std::map<long, std::vector<char>>> objects;
        for (int i = 0; i < n; ++i) {
            auto& o = objects.emplace_back();
            v.width = i;
            v.point[0] = i;
            put(o, DRATT_PRIMTYPE, &v.type, sizeof v.type);
            put(o, 401, &v.width, sizeof v.width);
            put(o, 501, v.text, std::strlen(v.text) + 1);
            put(o, 32102, v.point, sizeof v.point);
            put(o, DRATT_ECS, v.cs, sizeof v.cs);
        }
        double sum = 0;
        for (auto& o : objects) {
            int type;
            double width, p[3], cs[4][4];
            std::memcpy(&type, o[DRATT_PRIMTYPE].data(), sizeof type);
            std::memcpy(&width, o[401].data(), sizeof width);
            std::memcpy(p, o[32102].data(), sizeof p);
            std::memcpy(cs, o[DRATT_ECS].data(), sizeof cs);
            sum += type + width + static_cast<double>(std::strlen(o[501].data())) + p[0] + cs[3][3];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdMapObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DrawTransformPoints(benchmark::State& state) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double devMin[3] = {0, 0, 0}, devMax[3] = {1920, 1080, 0};
    const double centre[3] = {500, 500, 0}, dir[3] = {-1, -1, -0.7}, up[3] = {0, 0, 1};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(0.5);
    draw.SetViewpoint(centre, dir, up);
    const double shift[3] = {100, 200, 300};
    draw.TranslateCS(shift);
    draw.ScaleCS(2, 2, 2);
    constexpr int kPoints = 1000000;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kPoints; ++i) {
            const double p[3] = {double(i % 1000), double(i / 1000), double(i % 7)};
            double d[3];
            velkora::draw::ecsToDcs(draw, p, d);
            sum += d[0] + d[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DrawTransformPoints)->Unit(benchmark::kMillisecond);

// A state drawing on `dc` (1200 x 800 pixels) from an oblique eye.
void obliqueView(PDraw& draw, velkora::gdi::HDC dc) {
    const double devMin[3] = {0, 0, 0}, devMax[3] = {1200, 800, 0};
    const double centre[3] = {500, 500, 0}, dir[3] = {-1, 1, -0.7}, up[3] = {0, 0, 1};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(0.5);
    draw.SetViewpoint(centre, dir, up);
    draw.SetHDC(dc);
    draw.SetPen(1);
}

void drawLines(benchmark::State& state, velkora::gdi::HDC dc, velkora::gdi::RecordingDC* journal) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    obliqueView(draw, dc);
    constexpr int kLines = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const double a[3] = {double(i % 1000), double(i / 100), 0};
            const double b[3] = {a[0] + 40, a[1] + 30, 20};
            draw.DrawLine(a, b);
        }
        if (journal) journal->clearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

constexpr int kTexts = 10000;

void drawTexts(PDraw& draw) {
    for (int i = 0; i < kTexts; ++i) {
        const double p[3] = {double(i % 100) * 10, double(i / 100) * 10, 0};
        draw.DrawTextA(p, "Supply 400 x 300");
    }
}

void drawTexts(benchmark::State& state, velkora::gdi::HDC dc, velkora::gdi::RecordingDC* journal) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    obliqueView(draw, dc);
    draw.SetFont(2);
    for (auto _ : state) {
        drawTexts(draw);
        if (journal) journal->clearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_DrawLinesRecording(benchmark::State& state) {
    velkora::gdi::RecordingDC dc({1200, 800, 96, 96, 24, velkora::gdi::DT_RASDISPLAY});
    drawLines(state, &dc, &dc);
}
BENCHMARK(BM_DrawLinesRecording)->Unit(benchmark::kMillisecond);

void BM_DrawLinesRaster(benchmark::State& state) {
    auto dc = velkora::gdi::RasterDC::create(1200, 800);
    drawLines(state, dc.get(), nullptr);
}
BENCHMARK(BM_DrawLinesRaster)->Unit(benchmark::kMillisecond);

void BM_DrawLineFontTextsRecording(benchmark::State& state) {
    velkora::gdi::RecordingDC dc({1200, 800, 96, 96, 24, velkora::gdi::DT_RASDISPLAY});
    drawTexts(state, &dc, &dc);
}
BENCHMARK(BM_DrawLineFontTextsRecording)->Unit(benchmark::kMillisecond);

void BM_DrawLineFontTextsRaster(benchmark::State& state) {
    auto dc = velkora::gdi::RasterDC::create(1200, 800);
    drawTexts(state, dc.get(), nullptr);
}
BENCHMARK(BM_DrawLineFontTextsRaster)->Unit(benchmark::kMillisecond);

// The strokes of each text in device pixels, as a raster context receives them.
class StrokeCapture : public velkora::gdi::DeviceContext {
public:
    StrokeCapture() : DeviceContext({1200, 800, 96, 96, 24, velkora::gdi::DT_RASDISPLAY}) {}

    std::vector<std::vector<std::vector<velkora::gdi::DevicePoint>>> texts;

protected:
    void paintPolylines(const std::vector<std::vector<velkora::gdi::DevicePoint>>& polylines,
                        const velkora::gdi::DevicePaint&) override {
        texts.push_back(polylines);
    }
};

// The same strokes stroked by cairo into an image of the same size, a path
// for each text, with a pen one pixel wide and cairo's default smoothing.
void BM_CairoLineFontTexts(benchmark::State& state) {
    StrokeCapture capture;
    {
        PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
        obliqueView(draw, &capture);
        draw.SetFont(2);
        drawTexts(draw);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 800);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    for (auto _ : state)
        for (const auto& text : capture.texts) {
            cairo_new_path(cr);
            for (const auto& polyline : text) {
                cairo_new_sub_path(cr);
                for (const velkora::gdi::DevicePoint& p : polyline)
                    cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
            }
            cairo_stroke(cr);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_CairoLineFontTexts)->Unit(benchmark::kMillisecond);

} // namespace
