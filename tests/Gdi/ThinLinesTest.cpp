// Thin solid open lines on the raster context (PolyPolyline, Polyline,
// LineTo) are painted by the context itself; cairo stroking the same course
// at its finest smoothing is the judge of what they cover.
#include "Gdi/RasterDC.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace velkora::gdi;

namespace thin_lines_test {

constexpr int kSize = 64;
// Logical units a device pixel: the courses take tenths of pixels.
constexpr int kTenths = 10;
constexpr COLORREF kPaper = RGB(250, 240, 200);
constexpr COLORREF kInk = RGB(20, 60, 160);

using Course = std::vector<POINT>; // in tenths of a pixel

// How the courses are handed to the context: all in one call, one call a
// course, or a line at a time from a moved-to start.
enum class Call { PolyPolyline, Polyline, LineTo };

// The polylines drawn on a raster context by `call`, inside `clip` (device
// pixels) when given.
std::unique_ptr<RasterDC> drawnByContext(const std::vector<Course>& courses,
                                         Call call = Call::PolyPolyline,
                                         const RECT* clip = nullptr) {
    auto dc = RasterDC::create(kSize, kSize);
    const HBRUSH paper = CreateSolidBrush(kPaper);
    dc->SelectObject(paper);
    dc->SelectObject(GetStockObject(NULL_PEN));
    dc->Rectangle(0, 0, kSize + 1, kSize + 1);
    if (clip) dc->IntersectClipRect(clip->left, clip->top, clip->right, clip->bottom);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExtEx(kTenths, kTenths);
    dc->SetViewportExtEx(1, 1);
    const HPEN pen = CreatePen(PS_SOLID, 0, kInk);
    dc->SelectObject(pen);
    std::vector<POINT> points;
    std::vector<uint32_t> counts;
    for (const Course& course : courses) {
        points.insert(points.end(), course.begin(), course.end());
        counts.push_back(static_cast<uint32_t>(course.size()));
        if (call == Call::Polyline) {
            EXPECT_TRUE(dc->Polyline(course.data(), static_cast<int>(course.size())));
        } else if (call == Call::LineTo) {
            dc->MoveToEx(course[0].x, course[0].y);
            for (size_t i = 1; i < course.size(); ++i)
                dc->LineTo(course[i].x, course[i].y);
        }
    }
    if (call == Call::PolyPolyline) {
        EXPECT_TRUE(
            dc->PolyPolyline(points.data(), counts.data(), static_cast<int>(counts.size())));
    }
    dc->SelectObject(GetStockObject(BLACK_PEN));
    dc->SelectObject(GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(paper);
    return dc;
}

// The same polylines stroked by cairo one pixel wide with its default
// smoothing (pixel centres at half pixels, as the context places them).
std::vector<uint32_t> strokedByCairo(const std::vector<Course>& courses) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, GetRValue(kPaper) / 255.0, GetGValue(kPaper) / 255.0,
                         GetBValue(kPaper) / 255.0);
    cairo_paint(cr);
    for (const Course& course : courses) {
        cairo_new_sub_path(cr);
        for (const POINT& p : course)
            cairo_line_to(cr, p.x / double(kTenths) + 0.5, p.y / double(kTenths) + 0.5);
    }
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, GetRValue(kInk) / 255.0, GetGValue(kInk) / 255.0,
                         GetBValue(kInk) / 255.0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[y * kSize + x] =
                reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface))[x];
    cairo_surface_destroy(surface);
    return pixels;
}

// How far a pixel is from the paper towards the ink (0 to 1), by its red.
double inkOf(COLORREF c) {
    return (GetRValue(kPaper) - GetRValue(c)) / double(GetRValue(kPaper) - GetRValue(kInk));
}
double inkOfWord(uint32_t word) {
    return inkOf(RGB(uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)));
}

// An arc of `segments` chords around (32, 32) in tenths, as a line-font
// glyph is made of.
Course arc(double radius, double from, double to, int segments) {
    Course course;
    for (int i = 0; i <= segments; ++i) {
        const double a = from + (to - from) * i / segments;
        course.push_back(
            {static_cast<int32_t>(std::lround(kTenths * (32.3 + radius * std::cos(a)))),
             static_cast<int32_t>(std::lround(kTenths * (31.6 + radius * std::sin(a))))});
    }
    return course;
}

} // namespace thin_lines_test

using namespace thin_lines_test;

TEST(ThinLinesTest, ThinPolylinesCoverWhatCairoStrokesOfThem) {
    const double pi = std::numbers::pi;
    // The most a pixel's ink may differ: the ends are cut across the main
    // axis instead of square to the line, crossings add up, and sharp
    // joints are not mitred (cairo's mitres reach beyond the joint). Lines
    // drawn one at a time are single segments: their joints would be
    // painted twice, as cairo stroking each one alone paints them.
    struct Case {
        const char* name;
        std::vector<Course> courses;
        double worst;
        std::vector<Call> calls;
    };
    const std::vector<Call> all{Call::PolyPolyline, Call::Polyline, Call::LineTo};
    const std::vector<Call> polylines{Call::PolyPolyline, Call::Polyline};
    const Case cases[] = {
        {"shallow", {{{23, 105}, {587, 183}}}, 0.1, all},
        {"diagonal", {{{37, 41}, {551, 555}}}, 0.2, all},
        {"steep, leaning back", {{{402, 18}, {311, 597}}}, 0.1, all},
        {"short and slanted", {{{300, 300}, {318, 309}}}, 0.2, all},
        {"sharp zigzag",
         {{{50, 500}, {150, 120}, {260, 480}, {370, 130}, {480, 470}}},
         0.55,
         polylines},
        {"circle", {arc(22, 0, 2 * pi, 48)}, 0.25, polylines},
        {"crossing arcs",
         {arc(15, 0, pi, 16), arc(9.5, pi / 2, 2 * pi, 24)},
         0.25,
         {Call::PolyPolyline}},
    };
    for (const Case& c : cases)
        for (const Call call : c.calls) {
            SCOPED_TRACE(testing::Message() << c.name << ", call " << static_cast<int>(call));
            auto dc = drawnByContext(c.courses, call);
            const std::vector<uint32_t> cairo = strokedByCairo(c.courses);
            double ours = 0, theirs = 0, worst = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const double a = inkOf(dc->pixel(x, y)), b = inkOfWord(cairo[y * kSize + x]);
                    ours += a;
                    theirs += b;
                    worst = std::max(worst, std::abs(a - b));
                }
            EXPECT_GT(theirs, 1); // the course lies in the picture
            EXPECT_NEAR(ours, theirs, theirs * 0.02);
            EXPECT_LT(worst, c.worst);
        }
}

TEST(ThinLinesTest, ThinPolylinesStayInsideTheClipArea) {
    const std::vector<Course> courses = {arc(20, 0, 6.3, 40), {{40, 20}, {600, 610}}};
    const RECT clip{10, 14, 40, 50};
    auto whole = drawnByContext(courses);
    auto clipped = drawnByContext(courses, Call::PolyPolyline, &clip);
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside =
                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            EXPECT_EQ(clipped->pixel(x, y), inside ? whole->pixel(x, y) : kPaper) << x << "," << y;
            inked += inside && whole->pixel(x, y) != kPaper;
        }
    EXPECT_GT(inked, 20);
}
