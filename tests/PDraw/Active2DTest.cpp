// Active 2D output: primitives kept as a hidden-line model and painted on a
// recording context (see RecordingFixture.h for the view: 2 pixels a unit,
// the world origin at device (100, 50), looking down -z).
#include "PDraw/A2Paint.h"
#include "PDraw/Backend.h"
#include "PDraw/ClipLine.h"
#include "PDraw/RecordingFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velkora::test::LogCapture;
using velkora::test::Recording;

struct Active2D : Recording {
    Active2D() : Recording(DR_MODE_ACTIVE2D) {}
    std::string paint() {
        EXPECT_EQ(draw.A2DrawHDC(), 0);
        return lines(journal());
    }
    // The journal's lines that draw, without pen and font selections.
    static std::string lines(const std::string& journal) {
        std::istringstream in(journal);
        std::string line, kept;
        while (std::getline(in, line))
            if (line.rfind("MoveToEx", 0) == 0 || line.rfind("LineTo", 0) == 0 ||
                line.rfind("TextOutA", 0) == 0)
                kept += line + "\n";
        return kept;
    }
};

struct DevicePoint {
    double x = 0, y = 0;
};
using DevicePath = std::vector<DevicePoint>;

// The paths a journal draws: MoveToEx starts one, LineTo goes on, Polyline
// is one of its own.
std::vector<DevicePath> pathsOf(const std::string& journal) {
    std::vector<DevicePath> paths;
    std::istringstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string op = line.substr(0, open);
        std::string numbers = line.substr(open + 1, close - open - 1);
        for (char& c : numbers)
            if (c == ',') c = ' ';
        std::istringstream values(numbers);
        DevicePath points;
        for (DevicePoint p; values >> p.x >> p.y;)
            points.push_back(p);
        if (op == "MoveToEx" || op == "Polyline")
            paths.push_back(points);
        else if (op == "LineTo" && !paths.empty())
            paths.back().insert(paths.back().end(), points.begin(), points.end());
    }
    return paths;
}

double distanceToSegment(DevicePoint p, DevicePoint a, DevicePoint b) {
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double length2 = abx * abx + aby * aby;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - abx * t, p.y - a.y - aby * t);
}

// How far the farthest point of `from` (its corners and every pixel along
// its lines) lies from the lines of `to`.
double farthestOff(const std::vector<DevicePath>& from, const std::vector<DevicePath>& to) {
    double farthest = 0;
    auto offTo = [&](DevicePoint p) {
        double nearest = INFINITY;
        for (const DevicePath& path : to)
            for (size_t i = 0; i + 1 < path.size(); ++i)
                nearest = std::min(nearest, distanceToSegment(p, path[i], path[i + 1]));
        farthest = std::max(farthest, nearest);
    };
    for (const DevicePath& path : from)
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const DevicePoint a = path[i], b = path[i + 1];
            const int steps = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y)));
            for (int k = 0; k <= steps; ++k)
                offTo({a.x + (b.x - a.x) * k / std::max(steps, 1),
                       a.y + (b.y - a.y) * k / std::max(steps, 1)});
        }
    return farthest;
}

// Two boxes, one behind the other. In front: device x 80 to 120, y 40 to
// 60. Behind it, shifted by (10, 5) units: device x 100 to 140, y 30 to 50.
void drawTwoBoxes(PDraw& draw) {
    const double front[3] = {0, 0, 0}, rear[3] = {10, 5, -20}, size[3] = {20, 10, 4};
    draw.DrawCube(front, size);
    draw.DrawCube(rear, size);
}

// What the two boxes show: the front box whole; of the rear one the top and
// right edges and the stretches of the others outside the front box.
constexpr const char* kTwoBoxesSeen = R"(MoveToEx(80, 60)
LineTo(120, 60)
LineTo(120, 40)
LineTo(80, 40)
LineTo(80, 60)
MoveToEx(120, 50)
LineTo(140, 50)
LineTo(140, 30)
LineTo(100, 30)
LineTo(100, 40)
)";

TEST(Active2D, TheRearBoxShowsOnlyTheEdgesTheFrontBoxLeaves) {
    LogCapture log;
    Active2D r;
    drawTwoBoxes(r.draw);
    EXPECT_EQ(r.journal(), "");
    EXPECT_EQ(r.paint(), kTwoBoxesSeen);
    // Painting again draws the same; emptying the model draws nothing.
    EXPECT_NE(r.paint(), "");
    r.draw.A2InitActive2D();
    EXPECT_EQ(r.paint(), "");
    EXPECT_TRUE(log.reports.empty());
}

TEST(Active2D, HiddenEdgesAreKeptWithTheHiddenPenWhenTheHostAsks) {
    LogCapture log;
    Active2D r;
    drawTwoBoxes(r.draw);
    EXPECT_EQ(r.draw.A2SetHiddenPen(5), 0);
    ASSERT_EQ(r.draw.A2DrawHDC(), 0);
    // Besides what the boxes show, the rear box's stretches behind the
    // front one, in pen 5 (dashed, blue), each once: where hidden edges lie
    // behind visible ones or behind each other, or are seen end-on, nothing
    // more is drawn.
    const std::string journal = r.journal();
    EXPECT_EQ(Active2D::lines(journal), std::string(kTwoBoxesSeen) + R"(MoveToEx(100, 50)
LineTo(119, 50)
MoveToEx(100, 50)
LineTo(100, 40)
)");
    EXPECT_NE(journal.find("SelectObject(pen 0 1 #0000c0)\nMoveToEx(100, 50)\nLineTo(119, 50)"),
              std::string::npos);
    // Back to removing them; out of range pens are refused.
    EXPECT_EQ(r.draw.A2SetHiddenPen(0), 5);
    EXPECT_EQ(r.draw.A2SetHiddenPen(-1), -1);
    EXPECT_EQ(r.draw.A2SetHiddenPen(40000), -1);
    EXPECT_TRUE(log.contains("pen 40000 is out of range"));
}

// A dense polyline (a circle of 400 pixels' radius in 4,000 points) is
// painted with fewer lines that stay within a pixel of those the device
// context paints for the same view.
TEST(Active2D, DensePolylinesStayOnTheirPoints) {
    constexpr int kPoints = 4000;
    static double circle[kPoints][3];
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kPoints;
        circle[i][0] = 200 * std::cos(a);
        circle[i][1] = 200 * std::sin(a);
    }
    auto painted = [&](DR_MODE mode) {
        Recording r(mode);
        EXPECT_EQ(r.draw.DrawPolyline(kPoints, circle, true), 0);
        if (mode == DR_MODE_ACTIVE2D) {
            EXPECT_EQ(r.draw.A2DrawHDC(), 0);
        }
        return pathsOf(r.journal());
    };
    const std::vector<DevicePath> direct = painted(DR_MODE_HDC);
    const std::vector<DevicePath> active = painted(DR_MODE_ACTIVE2D);
    // A pixel, and what the arithmetic of the distances may add.
    constexpr double kPixel = 1 + 1e-9;
    size_t lines = 0;
    for (const DevicePath& path : active)
        lines += path.size() - 1;
    EXPECT_LT(lines, kPoints / 4);
    EXPECT_LE(farthestOff(active, direct), kPixel);
    EXPECT_LE(farthestOff(direct, active), kPixel);
}

TEST(Active2D, ClippingCutsLinesAtTheRectangle) {
    Active2D r;
    const double clipMin[3] = {90, 20, 0}, clipMax[3] = {110, 80, 0};
    r.draw.SetClipping(true, clipMin, clipMax);
    const double a[3] = {-20, 0, 0}, b[3] = {20, 0, 0}, c[3] = {-20, 20, 0}, d[3] = {20, 20, 0};
    r.draw.DrawLine(a, b); // device 60 to 140 at y 50
    r.draw.DrawLine(c, d); // device y 10: above the rectangle
    EXPECT_EQ(r.paint(), "MoveToEx(90, 50)\nLineTo(110, 50)\n");
}

TEST(Active2D, ThickEdgesArePaintedTwoPixelsWide) {
    Active2D r;
    const double square[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const int16_t types[4] = {GM_LTYPE_THICK, GM_LTYPE_INVISIBLE, GM_LTYPE_INVISIBLE,
                              GM_LTYPE_INVISIBLE};
    ASSERT_EQ(velkora::draw::DrA2_PolygonLtype(r.draw, 4, square, types), 0);
    EXPECT_EQ(r.paint(), R"(MoveToEx(100, 50)
LineTo(120, 50)
MoveToEx(100, 51)
LineTo(120, 51)
MoveToEx(120, 50)
)");
}

TEST(Active2D, DeviceFontTextsAreCutToTheirBuffer) {
    LogCapture log;
    Active2D r;
    r.draw.SetFont(105);
    const std::string text(1500, 'x');
    const double origin[3] = {0, 0, 0};
    r.draw.DrawTextA(origin, text.c_str());
    const std::string painted = r.paint();
    EXPECT_NE(painted.find("TextOutA(100, 50, \"" + std::string(1023, 'x') + "\")"),
              std::string::npos)
        << painted.substr(0, 80);
    EXPECT_TRUE(log.reports.empty());
}

TEST(Active2D, ATextLineWithoutItsFontNodeIsReported) {
    LogCapture log;
    Recording r;
    Cgm_model result;
    Cgm_node line;
    const double p[3] = {10, 10, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    ASSERT_EQ(gm_textline(&line, p, x, z, "Arial", 105, 24, 10, 10, "A"), GM_OK);
    gm_model_append_node(&result, &line);
    EXPECT_EQ(velkora::draw::paintActive2DResult(r.draw, &r.dc, result), -1);
    EXPECT_TRUE(log.contains("PDraw::A2DrawHDC() tf->nodetype != GMNODE_TEXT_FONT"));
}

TEST(Active2D, SegmentsAreClippedBorderByBorder) {
    using namespace velkora::draw;
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 0};
    struct Case {
        double a[3], b[3];
        int result;
        double outA[3], outB[3];
    };
    const Case cases[] = {
        {{1, 1, 0}, {9, 9, 0}, kClipInside, {1, 1, 0}, {9, 9, 0}},
        {{-10, 5, 0}, {20, 5, 0}, kClipCut, {0, 5, 0}, {10, 5, 0}},
        {{5, -5, 4}, {5, 5, 8}, kClipCut, {5, 0, 6}, {5, 5, 8}},
        {{-5, 5, 0}, {5, 15, 0}, kClipCut, {0, 10, 0}, {0, 10, 0}},
        {{11, 0, 0}, {20, 10, 0}, kClipOutside, {0, 0, 0}, {0, 0, 0}},
        {{-1, -1, 0}, {-1, 20, 0}, kClipOutside, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        EXPECT_EQ(ClipLineToRect(c.a, c.b, lo, hi, a, b), c.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(a[k], c.outA[k]);
            EXPECT_DOUBLE_EQ(b[k], c.outB[k]);
        }
    }
    LogCapture log;
    double p0[3] = {0, 0, 0}, p1[3] = {1, 1, 0};
    EXPECT_EQ(ClipLineToRect(nullptr, p1, lo, hi, nullptr, nullptr), -1);
    EXPECT_TRUE(log.contains("ClipLineToRect(): L0==NULL."));
    EXPECT_EQ(ClipLineAgainstBorder(p0, p1, lo, hi, 0x41424344), -1);
    EXPECT_TRUE(log.contains("ClipLineAgainstBorder(): border==Unrecognized."));
}

} // namespace
