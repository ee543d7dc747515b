// Golden journals of the device-context back-end: every line is a call the
// context received, in device pixels (see RecordingFixture.h for the view).
#include "PDraw/RecordingFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using velkora::test::LogCapture;
using velkora::test::Recording;

const double kOrigin[3] = {0, 0, 0};
const double kDown[3] = {0, 0, -1}, kYUp[3] = {0, 1, 0};
const double kOblique[3] = {-1, 1, -1}, kZUp[3] = {0, 0, 1};
const double kX[3] = {1, 0, 0}, kZ[3] = {0, 0, 1};

TEST(PrimitiveJournal, LinesAndPolygons) {
    LogCapture log;
    Recording r;
    const double b[3] = {10, 5, 0}, c[3] = {-10, 5, 0}, lifted[3] = {10, 5, 8};
    const double points[3][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    r.draw.DrawLine(kOrigin, b);
    r.draw.DrawRectangle(kOrigin, b);
    r.draw.DrawTriangle(kOrigin, b, c);
    r.draw.DrawPolyline(3, points, false);
    r.draw.DrawPolyline(3, points, true);
    r.draw.DrawPolygon(3, points);
    // A face in the xy plane, and one standing on it (seen edge-on).
    r.draw.DrawFace(kOrigin, b);
    r.draw.DrawFace(kOrigin, lifted);
    EXPECT_EQ(r.journal(), R"(Polyline(100,50 120,40)
Polyline(100,50 100,40 120,40 120,50 100,50)
Polygon(100,50 120,40 80,40)
Polyline(100,50 120,50 120,30)
Polyline(100,50 120,50 120,30 100,50)
Polygon(100,50 120,50 120,30)
Polygon(100,50 100,40 120,40 120,50)
Polygon(100,50 100,50 120,40 120,40)
)");
    EXPECT_TRUE(log.reports.empty());
}

TEST(PrimitiveJournal, CurvesAreBrokenIntoPoints) {
    Recording r;
    // The whole circle: 20 points and the first again.
    r.draw.DrawCircle(kOrigin, 10);
    // A quarter of an ellipse: 5 points 22.5 degrees apart.
    r.draw.DrawEllipse(kOrigin, 10, 5, 0, 90);
    // Through 0 degrees: 350 to 370.
    r.draw.DrawArc(kOrigin, 10, 10, 350, 10);
    // A half disc: 10 points, closed by the chord.
    r.draw.DrawFilledArc(kOrigin, 10, 10, 0, 180);
    EXPECT_EQ(
        r.journal(),
        R"(Polyline(120,50 119,43 116,38 111,33 106,30 100,30 93,30 88,33 83,38 80,43 80,49 80,56 83,61 88,66 93,69 99,70 106,69 111,66 116,61 119,56 120,50)
Polyline(120,50 118,46 114,42 107,40 100,40)
Polyline(119,53 119,46)
Polygon(120,50 118,43 115,37 110,32 103,30 96,30 90,32 84,37 81,43 80,49)
)");
}

TEST(PrimitiveJournal, SolidsShowTheFacesTurnedToTheViewer) {
    Recording r;
    const double size[3] = {20, 10, 4};
    // From above, one face; from an oblique eye, three.
    r.draw.DrawCube(kOrigin, size);
    r.lookFrom(kOblique, kZUp);
    r.draw.DrawCube(kOrigin, size);
    EXPECT_EQ(r.journal(), R"(Polygon(80,60 120,60 120,40 80,40)
Polygon(107,65 121,57 121,50 107,58)
Polygon(107,65 107,58 78,42 78,49)
Polygon(78,42 107,58 121,50 92,34)
)");
    // A tube lying in the view plane shows its outline rectangle; one
    // pointing at the viewer its section; seen obliquely its outline and
    // then its near end.
    r.lookFrom(kDown, kYUp);
    r.draw.DrawTube(kOrigin, kX, 20, 5, false);
    r.draw.DrawTube(kOrigin, kZ, 20, 5, false);
    r.lookFrom(kOblique, kZUp);
    r.draw.DrawTube(kOrigin, kZ, 20, 5, false);
    EXPECT_EQ(r.journal(), R"(Polygon(80,60 120,60 120,40 80,40)
Polygon(110,50 109,46 108,44 105,41 103,40 100,40 96,40 94,41 91,44 90,46 90,49 90,53 91,55 94,58 96,59 99,60 103,59 105,58 108,55 109,53)
Polygon(110,33 109,31 108,30 105,28 103,28 100,27 96,28 94,28 91,30 90,31 90,33 90,66 90,68 91,69 94,71 96,71 99,72 103,71 105,71 108,69 109,68 110,66)
Polygon(107,37 108,36 109,34 109,32 108,31 107,29 104,28 101,27 98,27 95,28 92,29 91,31 90,32 90,34 91,36 92,37 95,38 98,39 101,39 104,38)
)");
}

TEST(PrimitiveJournal, SymbolsFramesAndArrows) {
    LogCapture log;
    Recording r;
    // A line across the box, then a circle with a plus at its right end.
    const double dim[3] = {20, 10, 0};
    EXPECT_EQ(r.draw.DrawSymbolString(kOrigin, dim, "M -100 0 L 100 0 S+50"), 0);
    EXPECT_EQ(r.journal(), R"(Polyline(80,50 120,50)
Polyline(125,50 124,48 124,47 122,45 121,45 120,45 118,45 117,45 115,47 115,48 115,49 115,51 115,52 117,54 118,54 119,55 121,54 122,54 124,52 124,51 125,50)
Polyline(116,50 123,50)
Polyline(120,53 120,46)
)");
    // A frame shorter than 1 is its end rectangle (edge-on from above);
    // a longer one its four sides outside and, with a wall, inside.
    r.draw.DrawConnframe(kOrigin, kX, kZ, 0.5, 20, 10, 2);
    r.draw.DrawConnframe(kOrigin, kX, kZ, 10, 20, 10, 2);
    EXPECT_EQ(r.journal(), R"(Polyline(100,30 100,70 100,70 100,30 100,30)
Polygon(100,30 120,30 120,30 100,30)
Polygon(100,70 100,70 120,70 120,70)
Polygon(100,70 100,30 120,30 120,70)
Polygon(100,70 120,70 120,30 100,30)
Polygon(100,34 120,34 120,34 100,34)
Polygon(100,66 100,66 120,66 120,66)
Polygon(100,66 100,34 120,34 120,66)
Polygon(100,66 120,66 120,34 100,34)
)");
    // Arrows in their own pens, the previous pen back afterwards: the tip
    // at the far end, then at the origin.
    const long ahead = r.draw.CreateArrowObj(kOrigin, kX, false, 3, 20);
    EXPECT_EQ(r.draw.DrawArrow(ahead), 0);
    EXPECT_EQ(r.journal(), R"(SelectObject(pen 5 0 #000000)
SelectObject(pen 0 1 #cc0000)
SelectObject(brush 1 #000000 0)
Polygon(140,50 124,34 124,42 100,42 100,58 124,58 124,66)
SelectObject(pen 5 0 #000000)
SelectObject(pen 0 0 #000000)
SelectObject(brush 1 #000000 0)
)");
    const long back = r.draw.CreateArrowObj(kOrigin, kX, true, 1, 20);
    EXPECT_EQ(r.draw.DrawArrow(back), 0);
    // The pen is the current one: selected again, not made again.
    EXPECT_EQ(r.journal(), R"(SelectObject(pen 0 0 #000000)
SelectObject(brush 1 #000000 0)
Polygon(100,50 116,34 116,42 140,42 140,58 116,58 116,66)
SelectObject(pen 0 0 #000000)
SelectObject(brush 1 #000000 0)
)");
    // Pointing at the viewer, an arrow draws nothing.
    const long atViewer = r.draw.CreateArrowObj(kOrigin, kZ, false, 1, 20);
    EXPECT_EQ(r.draw.DrawArrow(atViewer), 1);
    EXPECT_EQ(r.journal(), "");
    EXPECT_TRUE(log.reports.empty());
}

TEST(PrimitiveJournal, DefaultPens) {
    Recording r;
    for (int pen : {3, 4, 5, 6, 7, 2, 0})
        r.draw.SetPen(pen);
    EXPECT_EQ(r.journal(), R"(SelectObject(pen 5 0 #000000)
SelectObject(pen 0 1 #cc0000)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(pen 2 1 #cc0000)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(pen 0 1 #0000c0)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(pen 2 1 #0000c0)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(pen 0 1 #404040)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(pen 0 0 #000000)
SelectObject(brush 1 #000000 0)
SelectObject(pen 5 0 #000000)
SelectObject(brush 1 #000000 0)
)");
}

TEST(PrimitiveJournal, DeviceFontTextInEachAlignment) {
    Recording r;
    r.draw.SetFont(105);
    EXPECT_EQ(r.draw.Font().textAlign, 6u);
    r.draw.Font().textHeight = 10;
    for (uint32_t align : {24u, 30u, 6u, 0u, 8u, 2u}) {
        r.draw.Font().textAlign = align;
        r.draw.DrawTextA(kOrigin, "Ab");
        // 10 units, 2 pixels each, one and a half times: an em of 30 pixels.
        EXPECT_EQ(r.journal(), R"(SelectObject(font -30 0 0 0 1 "Arial")
SetTextColor(#000000)
SetBkMode(1)
SetTextAlign()" + std::to_string(align) +
                                   R"()
TextOutA(100, 50, "Ab")
SelectObject(font 16 0 700 0 0 "Arial")
)");
    }
    // Along a turned ECS the font turns with it: 90 degrees.
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
    r.draw.AxelsCS(x, y, z);
    r.draw.DrawTextA(kOrigin, "Ab");
    EXPECT_NE(r.journal().find("SelectObject(font -30 900 0 0 1 \"Arial\")"), std::string::npos);
}

TEST(PrimitiveJournal, LineFontTextInEachAlignment) {
    Recording r;
    // Font 2: capitals 30 units high, the glyph grid 1.25 units a step;
    // "-" is one stroke 15 units long, 15 units above the baseline.
    r.draw.SetFont(2);
    EXPECT_TRUE(r.draw.Font().fUseLineFont);
    struct Case {
        uint32_t align;
        const char* journal;
    };
    const Case cases[] = {
        {24, "Polyline(100,20 130,20)\n"},  // left, baseline
        {30, "Polyline(85,20 115,20)\n"},   // centre, baseline
        {26, "Polyline(70,20 100,20)\n"},   // right, baseline
        {6, "Polyline(85,80 115,80)\n"},    // centre, top of the capitals
        {14, "Polyline(85,-10 115,-10)\n"}, // centre, bottom of the cell
        {22, "Polyline(85,50 115,50)\n"},   // centre, middle of the capitals
    };
    for (const Case& c : cases) {
        r.draw.Font().textAlign = c.align;
        r.draw.DrawTextA(kOrigin, "-");
        EXPECT_EQ(r.journal(), c.journal) << c.align;
    }
    // With another pen current, the line-font pen draws and the current
    // one comes back.
    r.draw.SetPen(3);
    r.journal();
    r.draw.DrawTextA(kOrigin, "-");
    const std::string journal = r.journal();
    EXPECT_NE(journal.find("SelectObject(pen 0 0 #000000)\nSelectObject(brush 1 #000000 "
                           "0)\nPolyline(85,50 115,50)\n"),
              std::string::npos)
        << journal;
    EXPECT_EQ(r.draw.Pen().iPen, 3);
}

} // namespace
