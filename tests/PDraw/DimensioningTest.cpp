// Automatic dimensioning end to end: requests on the boxes of parts, the
// lines made for a view, reference-point mode, and the requests kept in a
// project file.
#include "PDraw/DimReferencePoint.h"
#include "PDraw/DrawFixture.h"
#include "PDraw/HitTestGeometry.h"
#include "PDraw/RecordingFixture.h"
#include "ServiceLib/Geometry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velkora::test::DataOnSearchPath;
using velkora::test::LogCapture;
using velkora::test::Recording;

// A box object of `size` centred on `centre` standing for hPart, with its
// extents.
long partBox(PDraw& draw, int hPart, const double centre[3], const double size[3]) {
    const long h = draw.CreateObj();
    Cgm_coordsystem ecs;
    gm_cs_identity(ecs);
    gm_cs_set_origo(ecs, centre);
    draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dCube);
    draw.SetCSAtt(h, DRATT_ECS, ecs);
    draw.SetPointAtt(h, DRATT_DIM, size);
    draw.SetIntAtt(h, DRATT_HPART, hPart);
    draw.MinMaxSetECSCube(h, size);
    return h;
}

// The dimension lines of the state: text -> "x1,y1 x2,y2" in the plane.
std::multimap<std::string, std::string> dimensionLines(PDraw& draw) {
    std::multimap<std::string, std::string> lines;
    Pvector<long, 32> objects;
    draw.GetObjList(objects);
    for (int i = 0; i < objects.count(); ++i) {
        const long h = objects[i];
        if (draw.GetIntAtt(h, DRATT_PRIMTYPE) != p3dDimLine_v2) continue;
        double p1[3], p2[3];
        draw.GetPointAtt(h, DRATT_DIMP1, p1);
        draw.GetPointAtt(h, DRATT_DIMP2, p2);
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g %g,%g", p1[0], p1[1], p2[0], p2[1]);
        lines.emplace(draw.GetStringAtt(h, DRATT_DIMTEXT), text);
    }
    return lines;
}

// A state seen from the front (looking along +y, z up) with a style whose
// texts are whole millimetres.
struct FrontView : Recording {
    FrontView() {
        const double front[3] = {0, 1, 0}, up[3] = {0, 0, 1};
        lookFrom(front, up);
        style = draw.DimCreateDimStyle(0, 8, 8, 2, 1, 5);
    }
    // Two parts 300 long side by side, each with its length dimensioned.
    void twoPartsWithLengths() {
        const double left[3] = {-150, 0, 100}, right[3] = {150, 0, 100}, size[3] = {300, 400, 200};
        partBox(draw, 1, left, size);
        partBox(draw, 2, right, size);
        draw.DimInsertBoxLengthDimensions(1, DR_FACE_NONE, DR_DIMGROUP_PART, style);
        draw.DimInsertBoxLengthDimensions(2, DR_FACE_NONE, DR_DIMGROUP_PART, style);
    }
    DataOnSearchPath path;
    long style = 0;
};

TEST(Dimensioning, TheBoxOfAPartIsDimensionedBelowAndBeside) {
    LogCapture log;
    FrontView v;
    const double centre[3] = {0, 0, 150}, size[3] = {600, 400, 300};
    partBox(v.draw, 5, centre, size);
    EXPECT_EQ(v.draw.DimInsertBoxDimensions(5, DR_FACE_NONE, DR_DIMGROUP_PART, v.style), 3);
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0);
    // The width goes below, the height beside the drawing, 100 units out.
    // The depth runs away from the viewer: its far end is hidden on every
    // edge, so the request drops out of the run.
    const std::multimap<std::string, std::string> expected{{"600", "-300,-100 300,-100"},
                                                           {"300", "-400,0 -400,300"}};
    EXPECT_EQ(dimensionLines(v.draw), expected);
    Pvector<long, 32> proceeding;
    EXPECT_EQ(v.draw.DimGetDimensionsWithProceedFlag(&proceeding), 2);
    // A second run replaces the lines.
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0);
    EXPECT_EQ(dimensionLines(v.draw).size(), 2u);
    EXPECT_TRUE(log.reports.empty());
    // An object that stands for no part has no box to dimension.
    EXPECT_EQ(v.draw.DimInsertBoxWidthHOBJDimensions(v.draw.CreateObj(), DR_FACE_NONE,
                                                     DR_DIMGROUP_PART, v.style),
              -1);
    EXPECT_TRUE(log.contains("PDraw: DimInsertHOBJDimensions : hobj = "));
}

TEST(Dimensioning, PartsAndTheirTotalLieOnLevelsAHundredApart) {
    FrontView v;
    v.twoPartsWithLengths();
    v.draw.DimInsertTotalDimensions(DR_FACE_NONE, DR_DIMGROUP_TOTAL, v.style);
    CDimensionsSettings settings;
    settings.extensionLines = 1;
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, &settings, nullptr), 0);
    const std::multimap<std::string, std::string> expected{{"300", "-300,-100 0,-100"},
                                                           {"300", "0,-100 300,-100"},
                                                           {"600", "-300,-200 300,-200"},
                                                           {"200", "-400,0 -400,200"}};
    EXPECT_EQ(dimensionLines(v.draw), expected);
    // Extension lines from the bottom edge of the drawing.
    Pvector<long, 32> objects;
    v.draw.GetObjList(objects);
    int feet = 0;
    for (int i = 0; i < objects.count(); ++i) {
        double p3[3], p4[3];
        if (std::string(v.draw.GetStringAtt(objects[i], DRATT_DIMTEXT) ?: "") != "600") continue;
        ASSERT_EQ(v.draw.GetPointAtt(objects[i], DRATT_DIMP3, p3), 1);
        ASSERT_EQ(v.draw.GetPointAtt(objects[i], DRATT_DIMP4, p4), 1);
        EXPECT_EQ(p3[0], -300);
        EXPECT_EQ(p3[1], 0);
        EXPECT_EQ(p4[0], 300);
        EXPECT_EQ(p4[1], 0);
        ++feet;
    }
    EXPECT_EQ(feet, 1);
}

TEST(Dimensioning, InReferencePointModeEveryLineMeasuresFromThePoint) {
    FrontView v;
    v.twoPartsWithLengths();
    v.draw.DimInsertBoxHeightDimensions(2, DR_FACE_NONE, DR_DIMGROUP_PART, v.style);
    v.draw.DimInsertTotalDimensions(DR_FACE_NONE, DR_DIMGROUP_TOTAL, v.style);
    CDimensionsSettings settings;
    settings.referencePointMode = 1;
    settings.referencePoint[0] = -300;
    settings.referenceCircleRadius = 10;
    settings.referenceObject = 77;
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, &settings, nullptr), 0);
    // The second part's line reads 600 from the point; the total measured
    // the same and is left out. The heights start at the point's level.
    const std::multimap<std::string, std::string> expected{{"300", "-300,-100 0,-100"},
                                                           {"600", "0,-100 300,-100"},
                                                           {"200", "-400,0 -400,200"},
                                                           {"200", "400,0 400,200"}};
    EXPECT_EQ(dimensionLines(v.draw), expected);
    Pvector<long, 32> objects;
    v.draw.GetObjList(objects);
    int markers = 0, lines = 0;
    for (int i = 0; i < objects.count(); ++i) {
        if (v.draw.GetIntAtt(objects[i], DRATT_REFOBJ) == 77) ++markers;
        if (v.draw.GetIntAtt(objects[i], 1126) == 1) ++lines;
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(lines, 4);
}

TEST(Dimensioning, HiddenEdgesGiveWayToVisibleOnesOrDropTheRequest) {
    LogCapture log;
    FrontView v;
    // Part 2 stands behind part 1 and is wholly covered by it.
    const double front[3] = {0, 0, 100}, frontSize[3] = {600, 100, 200};
    const double rear[3] = {0, 300, 50}, rearSize[3] = {200, 100, 100};
    partBox(v.draw, 1, front, frontSize);
    partBox(v.draw, 2, rear, rearSize);
    v.draw.DimInsertBoxLengthDimensions(2, DR_FACE_NONE, DR_DIMGROUP_PART, v.style);
    // Seen from above, the whole drawing's length is measured on its top.
    v.draw.DimInsertBoxLengthDimensions(0, DR_FACE_ZPOS, DR_DIMGROUP_TOTAL, v.style);
    const long sideOnly = v.draw.DimInsertSimpleDimension(
        1, DRSNAPPOINT_CORNER1, DRSNAPPOINT_CORNER4, DR_FACE_XNEG, DR_DIMGROUP_PART, v.style);
    ASSERT_EQ(v.draw.Dim3DAutoSelectDimensions(nullptr), 0);
    Pvector<long, 32> proceeding;
    EXPECT_EQ(v.draw.DimGetDimensionsWithProceedFlag(&proceeding), 0);
    double p[3];
    EXPECT_EQ(v.draw.GetAtt(sideOnly, 1404, nullptr, p, sizeof p), nullptr);

    Pvector<long, 32> all;
    ASSERT_EQ(v.draw.DimGetDimensions(&all), 3);
    for (int i = 0; i < all.count(); ++i)
        v.draw.SetIntAtt(all[i], 1114, 1);
    const double down[3] = {0, 0, -1}, north[3] = {0, 1, 0};
    v.lookFrom(down, north);
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0);
    // From above, part 2 shows; the total runs along the top front edge.
    const std::multimap<std::string, std::string> expected{{"200", "-100,450 100,450"},
                                                           {"600", "-300,-150 300,-150"}};
    EXPECT_EQ(dimensionLines(v.draw), expected);
    short count = 0;
    ASSERT_NE(v.draw.GetAtt(all[1], 1404, &count, p, sizeof p), nullptr);
    EXPECT_EQ(p[1], -50);
    EXPECT_EQ(p[2], 200);
    EXPECT_TRUE(log.reports.empty());
}

TEST(Dimensioning, FixedTextsAndDigitsOfTheStyle) {
    FrontView v;
    const double centre[3] = {0, 0, 62.5}, size[3] = {250.5, 100, 125};
    partBox(v.draw, 3, centre, size);
    const long tenths = v.draw.DimCreateDimStyle(1, 8, 8, 2, 1, 5);
    const double top[3] = {0, 62.5, 0}, bottom[3] = {0, -62.5, 0};
    v.draw.DimInsertSimpleDimension(DRSNAPPOINT_FACE_YNEG, 3, top, DRSNAPPOINT_FACE_YNEG, 3, bottom,
                                    DR_FACE_NONE, DR_DIMGROUP_PART, "\xD8<>", v.style);
    v.draw.DimInsertBoxLengthDimensions(3, DR_FACE_NONE, DR_DIMGROUP_PART, tenths);
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0);
    const std::multimap<std::string, std::string> expected{{"\xD8"
                                                            "125",
                                                            "225.25,0 225.25,125"},
                                                           {"250.5", "-125.25,-100 125.25,-100"}};
    EXPECT_EQ(dimensionLines(v.draw), expected);
}

// A style of whole millimetres shows a value that has decimals with them
// (to hundredths): 250.5 stays 250.5 (whole values stay whole: the tests
// above).
TEST(Dimensioning, ValuesKeepTheirDecimals) {
    FrontView v;
    const double centre[3] = {0, 0, 62.5}, size[3] = {250.5, 100, 125};
    partBox(v.draw, 3, centre, size);
    v.draw.DimInsertBoxLengthDimensions(3, DR_FACE_NONE, DR_DIMGROUP_PART, v.style);
    ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0);
    std::set<std::string> texts;
    for (const auto& [text, where] : dimensionLines(v.draw))
        texts.insert(text);
    EXPECT_EQ(texts, (std::set<std::string>{"250.5"}));
}

TEST(Dimensioning, RequestsAndStylesSurviveASaveAndReopen) {
    DataOnSearchPath path;
    velkora::test::TempDir dir;
    LogCapture log;
    const std::string file = dir.file("dimensions.vpr");
    const double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
    long style = 0, request = 0;
    {
        PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
        style = draw.DimCreateDimStyle(2, 16, 32, 1.5, 0.001, 4);
        request =
            draw.DimInsertRectangularDimension(DRSNAPPOINT_POINT, 7, p1, DRSNAPPOINT_FACE_ZPOS, 8,
                                               p2, DR_FACE_XPOS, DR_DIMGROUP_INSIDE, "A<>", style);
        draw.DimInsertBoxDimensions(9, DR_FACE_NONE, DR_DIMGROUP_TOTAL, style);
        ASSERT_EQ(draw.DimSaveFile(file.c_str()), 0);
    }
    PDraw draw(2, DR_MODE_HDC, DR_MODE_HDC);
    ASSERT_EQ(draw.DimOpenFile(file.c_str()), 0);
    Pvector<long, 32> requests, styles;
    EXPECT_EQ(draw.DimGetDimensions(&requests), 4);
    EXPECT_EQ(draw.DimGetDimStyles(&styles), 1);
    EXPECT_EQ(styles[0], style);
    EXPECT_EQ(requests[0], request);
    EXPECT_EQ(draw.GetIntAtt(request, 1115), DR_DIMTYPE_RECTANGULAR);
    EXPECT_EQ(draw.GetIntAtt(request, 1106), DRSNAPPOINT_POINT);
    EXPECT_EQ(draw.GetIntAtt(request, 1107), DRSNAPPOINT_FACE_ZPOS);
    EXPECT_EQ(draw.GetIntAtt(request, 7205), 7);
    EXPECT_EQ(draw.GetIntAtt(request, 7206), 8);
    EXPECT_EQ(draw.GetIntAtt(request, 1109), DR_FACE_XPOS);
    EXPECT_EQ(draw.GetIntAtt(request, 1111), DR_DIMGROUP_INSIDE);
    EXPECT_EQ(draw.GetIntAtt(request, 7208), style);
    EXPECT_EQ(draw.GetIntAtt(request, 1114), 1);
    EXPECT_STREQ(draw.GetStringAtt(request, 1501), "A<>");
    double read[3] = {0, 0, 0};
    short count = 0;
    ASSERT_NE(draw.GetAtt(request, 1402, &count, read, sizeof read), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read[2], 6);
    EXPECT_EQ(draw.GetIntAtt(style, 1130), 2);
    EXPECT_EQ(draw.GetIntAtt(style, 1124), 16);
    EXPECT_EQ(draw.GetDoubleAtt(style, 1422), 1.5);
    EXPECT_EQ(draw.GetDoubleAtt(style, 1424), 0.001);
    // Deleting by group, by part and one by one.
    EXPECT_EQ(draw.DimDeleteDimensions(DR_DIMGROUP_TOTAL), 0);
    EXPECT_EQ(draw.DimDeleteDimensions(8), 0);
    requests.clear();
    EXPECT_EQ(draw.DimGetDimensions(&requests), 0);
    EXPECT_EQ(draw.DimDeleteDimension(style), -1);
    EXPECT_TRUE(log.contains("PDraw: DimDeleteDimension : hobj = "));
}

TEST(Dimensioning, ReferencePointLevelsReadTheDistanceOfTheirFarEnds) {
    auto st = std::make_unique<velkora::draw::DimState>();
    struct Span {
        double a, b;
    };
    auto level = [&](std::initializer_list<Span> spans) {
        DR_DIMLEVEL l;
        st->n = 0;
        for (const Span& s : spans) {
            DR_DIMENSION& d = st->dims[st->n++];
            d.spanStart = s.a;
            d.spanEnd = s.b;
            l.lines[l.n].dims[0] = &d;
            l.lines[l.n++].n = 1;
        }
        return l;
    };
    // Each line as a-b:first terminator/second terminator/text position/value.
    auto describe = [](const DR_DIMLEVEL& l) {
        std::string out;
        for (int j = 0; j < l.n; ++j) {
            const DR_DIMLINE& line = l.lines[j];
            char s[96];
            std::snprintf(s, sizeof s, "%s%g-%g:%d/%d/%d/%g", j ? " " : "", line.dims[0]->spanStart,
                          line.dims[0]->spanEnd, line.terminator1, line.terminator2,
                          line.textPosition, line.value);
            out += s;
        }
        return out;
    };
    // A chain ending at the reference point.
    DR_DIMLEVEL chain = level({{10, 20}, {0, 10}, {20, 30}});
    velkora::draw::SwitchOneLevelToReferencePointMode(*st, chain, 30, 0);
    EXPECT_EQ(describe(chain), "0-10:8/1/1/30 10-20:8/1/1/20 20-30:8/32/1/10");
    // A line over the reference point is split; the gap to a later line
    // is filled.
    DR_DIMLEVEL over = level({{0, 50}, {70, 90}});
    velkora::draw::SwitchOneLevelToReferencePointMode(*st, over, 20, 0);
    EXPECT_EQ(describe(over), "0-20:8/32/1/20 20-50:32/8/2/0 50-70:1/8/2/50 70-90:1/8/2/70");
}

TEST(Dimensioning, PlanesOfTheFaces) {
    FrontView v;
    DR_MINMAXPOINT box;
    box.fIsValid = true;
    const double lo[3] = {-1, -2, -3}, hi[3] = {1, 2, 3};
    std::copy(lo, lo + 3, box.min);
    std::copy(hi, hi + 3, box.max);
    struct Plane {
        int face;
        double x[3], y[3], z[3], origin[3];
    };
    const Plane planes[] = {
        {1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1.5, 0, 0}},
        {2, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {-1.5, 0, 0}},
        {3, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2.5, 0}},
        {4, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -2.5, 0}},
        {5, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 3.5}},
        {6, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, -3.5}},
        {9, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -2.5, 0}},
        // Face 0 is the face turned to the viewer: the front.
        {0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -2.5, 0}},
    };
    for (const Plane& p : planes) {
        double cs[4][4];
        ASSERT_EQ(v.draw.DimGetDimensionLinesCoordinateSystem(cs, static_cast<DR_FACE>(p.face),
                                                              &box, 0.5),
                  0);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(cs[r][0], p.x[r]) << "face " << p.face;
            EXPECT_EQ(cs[r][1], p.y[r]) << "face " << p.face;
            EXPECT_EQ(cs[r][2], p.z[r]) << "face " << p.face;
            EXPECT_EQ(cs[r][3], p.origin[r]) << "face " << p.face;
        }
    }
}

TEST(Dimensioning, FractionalDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {2.5, 1}, {3, 0},    {0.125, 3}, {-0.125, 3},       {0.1, 1},           {1e300, 0},
        {inf, 0}, {-inf, 0}, {0, 0},     {std::nan(""), 0}, {123456789.125, 3}, {123.45, 2},
    };
    for (const auto& [value, digits] : cases)
        EXPECT_EQ(PDraw::DimNumberOfFractionalDigits(value), digits) << value;
    // A value that never comes out whole stops at the precision of a double.
    EXPECT_LE(PDraw::DimNumberOfFractionalDigits(1.0 / 3), 15);
}

} // namespace

namespace {

// A dimension line drawn on a device context, seen from the front: the
// line, an arrowhead at its first end, a tick at its second, and the
// extension lines from the feet, a little off the geometry and a little
// beyond the line.
TEST(Dimensioning, ADimensionLineWithItsTerminatorsAndExtensionLines) {
    LogCapture log;
    FrontView v;
    const long style = v.draw.DimCreateDimStyle(0, 8, 8, 2, 1, 5);
    const double p1[3] = {0, 0, 0}, p2[3] = {20, 0, 0};
    const double foot1[3] = {0, -10, 0}, foot2[3] = {20, -10, 0};
    const long h = v.draw.DimInsert_v2(p1, p2, "", style, 1, nullptr);
    ASSERT_GE(h, OBJIDBASE);
    v.draw.SetPointAtt(h, DRATT_DIMP3, foot1);
    v.draw.SetPointAtt(h, DRATT_DIMP4, foot2);
    v.draw.SetIntAtt(h, 1125, 1);
    v.journal();
    ASSERT_EQ(v.draw.DimDrawDimLine_v2(h, 0, 0, 0), 0);
    // 2 pixels a unit, the size unit s = 2: the arrowhead 2s long, the tick
    // s each way, the extension lines 0.6s off the feet and 1.5s beyond.
    EXPECT_EQ(v.journal(), R"(Polyline(100,50 140,50)
Polyline(100,50 108,46)
Polyline(100,50 108,54)
Polyline(140,54 140,46)
Polyline(100,67 100,44)
Polyline(140,67 140,44)
)");
    // Only dimension lines are drawn so.
    const long other = v.draw.CreateObj();
    EXPECT_EQ(v.draw.DimDrawDimLine_v2(other, 0, 0, 0), -1);
    EXPECT_TRUE(log.contains("PDraw: Dr_DrawDimLine_v2() : hobj = "));
}

} // namespace

namespace {

struct Pixel {
    double x, y;
};
using Shape = std::vector<Pixel>;

// The points of the journal's polylines and polygons (closed), one shape
// each.
std::vector<Shape> polylines(const std::string& journal) {
    std::vector<Shape> shapes;
    std::istringstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        const bool polygon = line.rfind("Polygon(", 0) == 0;
        if (!polygon && line.rfind("Polyline(", 0) != 0) continue;
        std::istringstream points(line.substr(line.find('(') + 1));
        Shape shape;
        Pixel p;
        char comma;
        while (points >> p.x >> comma >> p.y)
            shape.push_back(p);
        if (polygon && !shape.empty()) shape.push_back(shape.front());
        shapes.push_back(shape);
    }
    return shapes;
}

// True when the convex hulls of the two point sets share a point.
bool hullsMeet(const Shape& a, const Shape& b) {
    auto hull = [](const Shape& s) {
        std::vector<Cgm_point> points;
        for (const Pixel& p : s)
            points.push_back({p.x, p.y, 0});
        return velkora::draw::convexHullXY(points);
    };
    const std::vector<Cgm_point> ha = hull(a), hb = hull(b);
    for (const auto* h : {&ha, &hb})
        for (size_t i = 0; i < h->size(); ++i) {
            const Cgm_point &p = (*h)[i], &q = (*h)[(i + 1) % h->size()];
            const double ax = q[1] - p[1], ay = p[0] - q[0];
            auto range = [&](const std::vector<Cgm_point>& s) {
                double lo = 1e300, hi = -1e300;
                for (const Cgm_point& r : s) {
                    lo = std::min(lo, r[0] * ax + r[1] * ay);
                    hi = std::max(hi, r[0] * ax + r[1] * ay);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = range(ha);
            const auto [blo, bhi] = range(hb);
            if (ahi < blo || bhi < alo) return false;
        }
    return true;
}

// Texts of dimension lines drawn on a device context: each text's strokes
// (in the text pen) against every other text and every edge of the
// outlines drawn before them.
TEST(Dimensioning, NoTextCoversAnotherTextOrAnOutline) {
    struct Part {
        double centre[3], size[3];
    };
    struct Scene {
        const char* name;
        std::vector<Part> parts;
        bool lengths;          // each part's length dimensioned
        double diagonal[2][3]; // a fixed line with its text outside, when long
        const char* diagonalText;
    };
    const Scene scenes[] = {
        {"two short parts in the middle of a chain",
         {{{-55, 0, 50}, {100, 100, 100}},
          {{0, 0, 50}, {10, 100, 100}},
          {{10, 0, 50}, {10, 100, 100}},
          {{65, 0, 50}, {100, 100, 100}}},
         true,
         {},
         nullptr},
        {"a diameter whose outside text runs over the casing's edge",
         {{{0, 0, 150}, {400, 100, 300}}},
         false,
         {{100, -50, 200}, {160, -50, 260}},
         "\xD8<>"},
    };
    for (const Scene& scene : scenes) {
        LogCapture log;
        FrontView v;
        const long style = v.draw.DimCreateDimStyle(0, 8, 8, 2, 1, 20);
        for (size_t i = 0; i < scene.parts.size(); ++i) {
            partBox(v.draw, static_cast<int>(i + 1), scene.parts[i].centre, scene.parts[i].size);
            if (scene.lengths)
                v.draw.DimInsertBoxLengthDimensions(static_cast<int>(i + 1), DR_FACE_NONE,
                                                    DR_DIMGROUP_PART, style);
        }
        if (scene.diagonalText) {
            const long h = v.draw.DimInsertFixedLineDimension(
                DRSNAPPOINT_POINT, 0, scene.diagonal[0], DRSNAPPOINT_POINT, 0, scene.diagonal[1],
                DR_FACE_NONE, DR_DIMGROUP_DETAIL, scene.diagonalText, style);
            v.draw.SetIntAtt(h, 1121, 5);
        }
        ASSERT_EQ(v.draw.DimAutoUpdateDimensions(1, nullptr, nullptr), 0) << scene.name;
        v.journal();
        for (const Part& part : scene.parts)
            v.draw.DrawCube(part.centre, part.size);
        std::vector<Shape> outlines;
        for (const Shape& line : polylines(v.journal()))
            for (size_t k = 0; k + 1 < line.size(); ++k)
                outlines.push_back({line[k], line[k + 1]});
        std::vector<Shape> texts;
        Pvector<long, 32> objects;
        v.draw.GetObjList(objects);
        for (int i = 0; i < objects.count(); ++i) {
            if (v.draw.GetIntAtt(objects[i], DRATT_PRIMTYPE) != p3dDimLine_v2) continue;
            ASSERT_EQ(v.draw.DimDrawDimLine_v2(objects[i], 2, 2, 3), 0);
            // The text pen's strokes follow its selection.
            const std::string journal = v.journal();
            const size_t at = journal.find("SelectObject(pen 0 1 #cc0000)");
            ASSERT_NE(at, std::string::npos) << scene.name;
            Shape text;
            for (const Shape& stroke : polylines(journal.substr(at)))
                text.insert(text.end(), stroke.begin(), stroke.end());
            texts.push_back(text);
        }
        ASSERT_GE(texts.size(), 1u) << scene.name;
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(hullsMeet(texts[i], texts[j]))
                    << scene.name << ": texts " << i << ", " << j;
            for (const Shape& edge : outlines)
                EXPECT_FALSE(hullsMeet(texts[i], edge)) << scene.name << ": text " << i;
        }
        EXPECT_EQ(log.count("Warning"), 0u) << scene.name;
    }
}

} // namespace
