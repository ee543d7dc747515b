#include "PDraw/Active2DModel.h"
#include "PDraw/DrawFixture.h"
#include "PDraw/RecordingFixture.h"
#include "support/LogCapture.h"
#include "velkora/WindowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

using velkora::test::LogCapture;
using velkora::test::Recording;

const double kP[3] = {1, 2, 0};
const double kPoints[3][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

struct Call {
    const char* message;
    std::function<int(PDraw&)> call;
};

struct Refusal {
    int code;
    const char* message; // the last report
    std::function<int(PDraw&)> call;
};

TEST(PrimitiveRules, UnrecognisedModeDrawsNothingAndWarns) {
    LogCapture log;
    Recording r(static_cast<DR_MODE>(0));
    const Call calls[] = {
        {"PDraw::DrawLine(): this->DrawMode == Unrecognized.",
         [](PDraw& d) { return d.DrawLine(kP, kP); }},
        {"PDraw::DrawPolyline():  this->DrawMode == Unrecognized.",
         [](PDraw& d) { return d.DrawPolyline(3, kPoints, true); }},
        {"PDraw::DrawText(): this->DrawMode == Unrecognized.",
         [](PDraw& d) { return d.DrawTextA(kP, "x"); }},
        {"PDraw::DrawEllipse(): this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawEllipse(kP, 1, 1, 0, 0); }},
        {"PDraw::DrawFilledEllipse():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawFilledEllipse(kP, 1, 1, 0, 0); }},
        {"DrawCircle():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawCircle(kP, 1); }},
        {"PDraw::DrawFilledCircle():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawFilledCircle(kP, 1); }},
        {"PDraw::DrawPolygon():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawPolygon(3, kPoints); }},
        {"PDraw::DrawCube():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawCube(kP, kP); }},
        {"PDraw::DrawTube():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawTube(kP, kP, 1, 1, false); }},
        {"PDraw::DrawTubeArc():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawTubeArc(kP, kP, 1, 1, 1, false, 0, 90); }},
        {"PDraw::DrawHalfTubeArc():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawHalfTubeArc(kP, kP, 1, 1, 1, false, 0, 90); }},
        {"PDraw::DrawRoundedCube():  corner>0 and this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawRoundedCube(kP, kP, 5); }},
        // Composed primitives warn through the primitive they use.
        {"PDraw::DrawPolyline():  this->DrawMode == Unrecognized.",
         [](PDraw& d) { return d.DrawRectangle(kP, kP); }},
        {"PDraw::DrawPolygon():  this->DrawMode==Unrecognized.",
         [](PDraw& d) { return d.DrawTriangle(kP, kP, kP); }},
    };
    for (const Call& c : calls) {
        log.reports.clear();
        EXPECT_EQ(c.call(r.draw), 0) << c.message;
        ASSERT_EQ(log.reports.size(), 1u) << c.message;
        EXPECT_EQ(log.reports[0].kind, "Warning");
        EXPECT_EQ(log.reports[0].message, c.message);
    }
    EXPECT_EQ(r.journal(), "");
}

TEST(PrimitiveRules, NullArgumentsAreRefused) {
    LogCapture log;
    Recording r;
    const Refusal refusals[] = {
        {-1, "PDraw::DrawLine():  p1&p2 are NULL.",
         [](PDraw& d) { return d.DrawLine(nullptr, nullptr); }},
        {-1, "PDraw::DrawLine():  p2 == NULL.", [](PDraw& d) { return d.DrawLine(kP, nullptr); }},
        {-1, "PDraw::DrawRectangle():  p1 == NULL.",
         [](PDraw& d) { return d.DrawRectangle(nullptr, kP); }},
        {-1, "PDraw::DrawPolyline():  pointvec==NULL.",
         [](PDraw& d) { return d.DrawPolyline(3, nullptr, false); }},
        {0, "PDraw::DrawPolygon(): pointvec==NULL.",
         [](PDraw& d) { return d.DrawPolygon(3, nullptr); }},
        {0, "PDraw::DrawText(): text==NULL", [](PDraw& d) { return d.DrawTextA(kP, nullptr); }},
        {0, "PDraw::DrawText(): _p==NULL", [](PDraw& d) { return d.DrawTextA(nullptr, "x"); }},
        {-1, "PDraw::DrawCircle():  center==NULL.",
         [](PDraw& d) { return d.DrawCircle(nullptr, 1); }},
        {-1, "PDraw::DrawArc():  center==NULL.",
         [](PDraw& d) { return d.DrawArc(nullptr, 1, 1, 0, 1); }},
        {-1, "PDraw::DrawFace():  NULL parameters in function call.",
         [](PDraw& d) { return d.DrawFace(kP, nullptr); }},
        {0, "DrawTriangle():  NULL parameters in function call.",
         [](PDraw& d) { return d.DrawTriangle(kP, nullptr, kP); }},
        {0, "PDraw::DrawCube():  NULL parameters in function call.",
         [](PDraw& d) { return d.DrawCube(nullptr, kP); }},
        {0, "PDraw::DrawTube():  NULL parameters in function call.",
         [](PDraw& d) { return d.DrawTube(kP, nullptr, 1, 1, false); }},
        {-1, "PDraw::DrawSymbolString(): NULL parameters.",
         [](PDraw& d) { return d.DrawSymbolString(kP, kP, nullptr); }},
        {-1, "PDraw::DrawConnframe():  NULL parameters in function call.",
         [](PDraw& d) { return d.DrawConnframe(kP, kP, nullptr, 1, 1, 1, 0); }},
        {-1, "PDraw::CreateArrowObj(): NULL parameters.",
         [](PDraw& d) { return static_cast<int>(d.CreateArrowObj(nullptr, kP, false, 1, 1)); }},
        {-1, "PDraw::DrawArrow(): hobj<OBJIDBASE.", [](PDraw& d) { return d.DrawArrow(5); }},
        {-1, "PDraw::InspointInsert(): NULL parameters.",
         [](PDraw& d) { return d.InspointInsert(1, nullptr, 0, 0); }},
        {-1, "PDraw::InspointInsert(): the point is not finite.",
         [](PDraw& d) {
             const double nowhere[3] = {0, NAN, 0};
             return d.InspointInsert(1, nowhere, 0, 0);
         }},
        {-1, "PDraw::InspointCheck(): NULL parameters.",
         [](PDraw& d) { return d.InspointCheck(nullptr, 4); }},
    };
    for (const Refusal& f : refusals) {
        log.reports.clear();
        EXPECT_EQ(f.call(r.draw), f.code) << f.message;
        ASSERT_FALSE(log.reports.empty()) << f.message;
        EXPECT_EQ(log.reports.back().message, f.message);
    }
    EXPECT_EQ(r.journal(), "");
}

// Tubes and dimension lines need the view direction in their own system:
// one without inverse draws nothing, with a report.
TEST(PrimitiveRules, SingularSystemsDrawNothingThatNeedsTheirInverse) {
    LogCapture log;
    Recording r;
    const double centre[3] = {0, 0, 0}, alongX[3] = {1, 0, 0}, alongZ[3] = {0, 0, 1};
    const double end[3] = {10, 0, 0};
    const long dimensionLine = r.draw.DimInsert_v2(centre, end, "10", 0, 0, nullptr);
    const std::string tube = "PDraw::dcTube(): the current coordinate system has no inverse.";
    const Refusal draws[] = {
        {-1, tube.c_str(), [&](PDraw& d) { return d.DrawTube(centre, alongX, 10, 2, true); }},
        {-1, tube.c_str(), [&](PDraw& d) { return d.DrawTube(centre, alongZ, 10, 2, true); }},
        {-1, tube.c_str(),
         [&](PDraw& d) { return d.DrawTubeArc(centre, alongX, 10, 2, 3, true, 0, 90); }},
        {-1, tube.c_str(),
         [&](PDraw& d) { return d.DrawHalfTubeArc(centre, alongZ, 10, 2, 3, true, 0, 180); }},
        // A dimension line is drawn in the system it keeps.
        {-1, "PDraw::DimDrawDimLine_v2(): hobj== 10000: its system has no inverse.",
         [&](PDraw& d) {
             d.SetCSAtt(dimensionLine, DRATT_ECS, d.TopCS());
             return d.DimDrawDimLine_v2(dimensionLine, 0, 0, 0);
         }},
    };
    const double scales[][3] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 0, 0}};
    for (const auto& scale : scales)
        for (const Refusal& f : draws) {
            r.draw.LoadIdentityCS();
            r.draw.ScaleCS(scale[0], scale[1], scale[2]);
            log.reports.clear();
            EXPECT_EQ(f.call(r.draw), f.code) << f.message << " " << scale[2];
            ASSERT_EQ(log.reports.size(), 1u) << f.message << " " << scale[2];
            EXPECT_EQ(log.reports[0].message, f.message);
            EXPECT_EQ(r.journal(), "") << f.message << " " << scale[2];
        }
}

// Coordinates that are not finite numbers are refused alike by every
// output, each with one report; composed primitives refuse through the
// primitive they use.
TEST(PrimitiveRules, CoordinatesThatAreNotFiniteAreRefusedOnEveryOutput) {
    LogCapture log;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double notANumber[3] = {nan, 0, 0}, infinite[3] = {0, inf, 0}, size[3] = {1, 1, 1};
    const double alongX[3] = {1, 0, 0}, up[3] = {0, 0, 1};
    const double points[3][3] = {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}};
    const std::pair<const char*, std::function<int(PDraw&)>> draws[] = {
        {"DrawLine", [&](PDraw& d) { return d.DrawLine(kP, notANumber); }},
        {"DrawPolyline", [&](PDraw& d) { return d.DrawPolyline(3, points, true); }},
        {"DrawPolyline", [&](PDraw& d) { return d.DrawRectangle(kP, infinite); }},
        {"DrawPolygon", [&](PDraw& d) { return d.DrawPolygon(3, points); }},
        {"DrawPolygon", [&](PDraw& d) { return d.DrawTriangle(kP, kP, notANumber); }},
        {"DrawEllipse", [&](PDraw& d) { return d.DrawEllipse(kP, nan, 1, 0, 0); }},
        {"DrawFilledCircle", [&](PDraw& d) { return d.DrawFilledCircle(kP, inf); }},
        {"DrawArc", [&](PDraw& d) { return d.DrawArc(kP, 1, 1, 0, nan); }},
        {"DrawCube", [&](PDraw& d) { return d.DrawCube(notANumber, size); }},
        {"DrawTube", [&](PDraw& d) { return d.DrawTube(kP, infinite, 1, 1, false); }},
        {"DrawHalfTubeArc",
         [&](PDraw& d) { return d.DrawHalfTubeArc(kP, alongX, 1, 1, nan, false, 0, 90); }},
        {"DrawText", [&](PDraw& d) { return d.DrawTextA(notANumber, "x"); }},
        {"DrawSymbolString", [&](PDraw& d) { return d.DrawSymbolString(kP, infinite, "L 0 0"); }},
        {"DrawConnframe",
         [&](PDraw& d) { return d.DrawConnframe(kP, alongX, up, nan, 10, 10, 1); }},
    };
    for (const DR_MODE mode : {DR_MODE_HDC, DR_MODE_ACTIVE2D}) {
        Recording r(mode);
        for (const auto& [primitive, draw] : draws) {
            log.reports.clear();
            EXPECT_EQ(draw(r.draw), -1) << primitive;
            ASSERT_EQ(log.reports.size(), 1u) << primitive;
            EXPECT_EQ(log.reports[0].message, std::string("PDraw::") + primitive +
                                                  "(): a coordinate is not finite; nothing drawn.");
        }
        // In a system that holds a number that is not finite, nothing is.
        Cgm_coordsystem cs = {{1, 0, 0, 0}, {0, 1, 0, nan}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        r.draw.LoadCS(cs);
        log.reports.clear();
        EXPECT_EQ(r.draw.DrawLine(kP, kP), -1);
        EXPECT_TRUE(log.contains(
            "PDraw::DrawLine(): the current coordinate system is not finite; nothing drawn."));
        EXPECT_EQ(r.journal(), "");
        EXPECT_TRUE(velkora::draw::active2DModel(r.draw).model.nodes.empty());
    }
    // A point that overflows on its way to the world is refused by the
    // hidden-line model.
    Recording active2D(DR_MODE_ACTIVE2D);
    active2D.draw.ScaleCS(10, 10, 10);
    const double huge[3] = {1e308, 0, 0};
    EXPECT_EQ(active2D.draw.DrawLine(kP, huge), -1);
    EXPECT_TRUE(log.contains(
        "PDraw::a2Append(): the hidden-line model refuses a primitive that is not finite."));
}

TEST(PrimitiveRules, LongPolylinesAreWholeAndBounded) {
    Recording r;
    r.draw.SetDeviceCoordinates(true);
    // 128 points, closed: 129 device points, beyond the fixed buffer.
    double points[300][3];
    for (int i = 0; i < 300; ++i) {
        points[i][0] = i;
        points[i][1] = i % 7;
        points[i][2] = 0;
    }
    r.draw.DrawPolyline(128, points, true);
    r.draw.DrawPolygon(300, points);
    ASSERT_EQ(r.dc.journal().size(), 2u);
    const std::string& line = r.dc.journal()[0];
    EXPECT_EQ(std::count(line.begin(), line.end(), ' ') + 1, 129);
    EXPECT_TRUE(line.rfind(" 0,0)") == line.size() - 5) << line.substr(line.size() - 20);
    const std::string& polygon = r.dc.journal()[1];
    EXPECT_EQ(std::count(polygon.begin(), polygon.end(), ' ') + 1, 300);
    // Points beyond the device's 32-bit range are held at its ends.
    r.journal();
    const double far[2][3] = {{1e300, -1e300, 0}, {-1e300, 5, 0}};
    r.draw.DrawPolyline(2, far, false);
    EXPECT_EQ(r.journal(), "Polyline(2147483647,-2147483648 -2147483648,5)\n");
}

TEST(PrimitiveRules, SymbolStringsStopAtWhatTheyDoNotUnderstand) {
    LogCapture log;
    Recording r;
    const double dim[3] = {20, 10, 0};
    EXPECT_EQ(r.draw.DrawSymbolString(kP, dim, "Q"), 'Q');
    EXPECT_EQ(r.draw.DrawSymbolString(kP, dim, "M 0 0 X"), 'X');
    // A number missing at the end: the command is not understood, and the
    // parser reads nothing beyond the text (an exact heap copy, so that
    // the address checker would see an overrun).
    for (const char* text : {"M 10", "L", "S", "S+", "C"}) {
        const size_t n = std::strlen(text) + 1;
        std::unique_ptr<char[]> exact(new char[n]);
        std::memcpy(exact.get(), text, n);
        EXPECT_EQ(r.draw.DrawSymbolString(kP, dim, exact.get()), text[0]) << text;
    }
    EXPECT_EQ(r.journal(), "");
    EXPECT_EQ(r.draw.DrawSymbolString(kP, dim, " \tC 100"), 0);
    EXPECT_NE(r.journal(), "");
    EXPECT_TRUE(log.reports.empty());
}

TEST(PrimitiveRules, RoundedCubes) {
    LogCapture log;
    Recording r;
    const double size[3] = {20, 10, 4};
    r.draw.DrawRoundedCube(kP, size, 0);
    EXPECT_EQ(r.journal(), "Polygon(82,56 122,56 122,36 82,36)\n");
    r.draw.DrawRoundedCube(kP, size, 5);
    EXPECT_EQ(r.journal(), "");
    EXPECT_EQ(log.count("Warning"), 1u);
}

TEST(PrimitiveRules, InsertionPoints) {
    LogCapture log;
    Recording r;
    velkora::gdi::RecordingDC windowDc;
    const HWND window = velkora::win::CreateWindowExW(0, L"Markers", L"", 0, 0, 0, 200, 100,
                                                      nullptr, nullptr, nullptr, nullptr);
    velkora::win::AttachWindowDC(window, &windowDc);
    r.draw.SetHWND(window);
    const double low[3] = {10, 5, 0}, high[3] = {10, 5, 3}, away[3] = {-30, 0, 0};
    const auto pen = velkora::gdi::GetStockObject(velkora::gdi::BLACK_PEN);
    EXPECT_EQ(r.draw.InspointInsert(1, low, pen, 0), 1);
    EXPECT_EQ(r.draw.InspointInsert(2, high, pen, 0), 2);
    EXPECT_EQ(r.draw.InspointInsert(3, away, 0, 0), 3);
    // Two markers under the cursor: the one nearer the viewer.
    const double cursor[3] = {121, 41, 0};
    EXPECT_EQ(r.draw.InspointCheck(cursor, 4), 2);
    const double nothing[3] = {150, 90, 0};
    EXPECT_EQ(r.draw.InspointCheck(nothing, 4), 0);

    ASSERT_EQ(r.draw.InspointDraw(nullptr, 5), 0);
    // Each marker in its pen; the window context's pen and brush come
    // back afterwards.
    EXPECT_EQ(windowDc.journalText(), R"(SelectObject(pen 0 0 #000000)
Rectangle(118, 38, 122, 42)
SelectObject(pen 0 0 #000000)
Rectangle(118, 38, 122, 42)
Rectangle(38, 48, 42, 52)
SelectObject(pen 0 0 #000000)
SelectObject(brush 0 #ffffff 0)
)");
    // The host's context comes back; the window's is given back.
    EXPECT_EQ(r.draw.GetHDC(), &r.dc);
    EXPECT_EQ(velkora::win::ReleaseDC(window, &windowDc), 0);
    r.draw.InspointReset();
    EXPECT_EQ(r.draw.InspointCheck(cursor, 4), 0);
    velkora::win::DestroyWindow(window);
}

TEST(PrimitiveRules, DefaultFonts) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    struct Case {
        int font;
        bool lineFont;
        uint32_t align;
        double height; // capital height of the line font
    };
    const Case cases[] = {
        {1, true, 30, 100},   {2, true, 30, 30},    {3, true, 30, 110},
        {101, true, 30, 110}, {105, false, 6, 120}, {42, true, 30, 100},
    };
    int previous = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(draw.SetFont(c.font), previous);
        previous = c.font;
        const DR_FONTSTATE& f = draw.Font();
        EXPECT_EQ(f.fUseLineFont, c.lineFont) << c.font;
        EXPECT_EQ(f.textAlign, c.align) << c.font;
        EXPECT_DOUBLE_EQ(f.lineHeightUnit * 24, c.height) << c.font;
        EXPECT_DOUBLE_EQ(f.lineSpacing, 0.2 * c.height) << c.font;
    }
    EXPECT_EQ(draw.Font().textHeight, 0);
    EXPECT_TRUE(log.contains("Dr_DefSetFont unknown pdraw.Font.iFont=42"));
    EXPECT_EQ(log.count("Warning"), 1u);
    // Font 0 changes nothing.
    EXPECT_EQ(draw.SetFont(0), 0);
    EXPECT_EQ(draw.Font().iFont, 42);
}

} // namespace
