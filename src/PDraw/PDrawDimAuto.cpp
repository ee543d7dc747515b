// Automatic dimensioning in the dimension-line plane: the requests sorted
// onto levels, and the dimension-line objects made from the levels.
#include "PDraw/DimAuto.h"
#include "PDraw/DimLevels.h"
#include "PDraw/DimRecord.h"
#include "PDraw/DimReferencePoint.h"
#include "PDraw/DimState.h"
#include "PDraw/DimTextPlacement.h"
#include "PDraw/MinMaxBox.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace velkora::draw {

namespace {
// The default spacing between levels, used when the settings give no positive level distance; the
// first level's distance also falls back to it.
constexpr double kDefaultLevelDistance = 100;

// The reference-point circle made by showReferencePointCircle carries DRATT_REFOBJ, so this test
// catches both the v2 lines and that marker.
bool isDimensionLineOrMarker(PDraw& draw, long h) {
    return draw.GetIntAtt(h, DRATT_PRIMTYPE) == p3dDimLine_v2 ||
           draw.GetAtt(h, DRATT_REFOBJ, nullptr) != nullptr;
}

// Calls `visit` with the WCS box of every object but dimension lines and
// reference-point markers.
template <class Visit> void forEachObjectBoxWCS(PDraw& draw, Visit visit) {
    // Refreshes every object's min/max first, so the DRATT_MINMAX read below reflects the current
    // geometry and not an earlier state.
    draw.MinMaxUpdateAllObjects(true, nullptr, false, nullptr, false, nullptr);
    for (const ObjectRecord& record : objectStore(draw).objects) {
        if (!record.inUse || isDimensionLineOrMarker(draw, record.handle)) continue;
        int size = 0;
        const void* data = draw.GetAtt(record.handle, DRATT_MINMAX, &size);
        // Skips objects with no box or a box of an unexpected size; the memcpy copies the bytes
        // into an aligned local instead of casting the stored pointer.
        if (!data || size != static_cast<int>(sizeof(DR_MINMAXPOINTS))) continue;
        DR_MINMAXPOINTS mm;
        std::memcpy(&mm, data, sizeof mm);
        if (mm.WCS.fIsValid) visit(mm.WCS);
    }
}

} // namespace

// Unions the WCS boxes by adding each box's min and max corner, so the dimension lines and markers
// never widen the extents they are placed by.
bool drawingExtentsWCS(PDraw& draw, DR_MINMAXPOINT& box) {
    box = DR_MINMAXPOINT{};
    forEachObjectBoxWCS(draw, [&](const DR_MINMAXPOINT& b) {
        addToBox(box, b.min);
        addToBox(box, b.max);
    });
    return box.fIsValid;
}

// One box per object, each mapped corner by corner into the plane's (u, v) coordinates through
// projectToPlane.
std::vector<DR_MINMAXPOINT> objectBoxesInPlane(PDraw& draw, DR_FACE face) {
    std::vector<DR_MINMAXPOINT> boxes;
    forEachObjectBoxWCS(draw, [&](const DR_MINMAXPOINT& b) {
        boxes.push_back(
            mappedCorners(b, [&](const double p[3], double q[3]) { projectToPlane(face, p, q); }));
    });
    return boxes;
}

bool drawingExtentsInPlane(PDraw& draw, DR_FACE face, DR_MINMAXPOINT& box) {
    DR_MINMAXPOINT wcs;
    // Resets the output first, so a caller that ignores the false result still gets an empty box.
    box = DR_MINMAXPOINT{};
    if (!drawingExtentsWCS(draw, wcs)) return false;
    // Projects the union of the WCS boxes, not the union of the projected boxes.
    box = mappedCorners(wcs, [&](const double p[3], double q[3]) { projectToPlane(face, p, q); });
    return true;
}

} // namespace velkora::draw

using namespace velkora::draw;

namespace {

// Absolute tolerance: 10.0000004 and 10 compare equal, while 10.00001 and 10 do not.
bool sameValue(double a, double b) {
    return std::fabs(a - b) <= 1e-6;
}

// The dimension entries of one request: horizontal ones to `horizontal`,
// vertical ones to `vertical`.
void classify(PDraw& draw, long h, const CDimensionsSettings& s,
              std::vector<DR_DIMENSION>& horizontal, std::vector<DR_DIMENSION>& vertical) {
    const int kind = draw.GetIntAtt(h, dimatt::Kind);
    // Fixed-line requests get no level; makeFixedLines draws them between their own points.
    if (kind == DR_DIMTYPE_FIXEDLINE) return;
    double p1[3], p2[3];
    // Plane1 and Plane2 are the 2D points that DimProjectDimensionsTo2D writes. A request missing
    // either one is reported and gives no entry.
    if (!getProjectPoint(draw, h, dimatt::Plane1, p1)) {
        VK_REPORT(velkora::Severity::Error, kPDrawDimAutoSource, "PDraw: %s : attid = %i",
                  "Dr_2DAutoPositionDimensionLines() : P2DPOINT1_POINT", dimatt::Plane1);
        return;
    }
    if (!getProjectPoint(draw, h, dimatt::Plane2, p2)) {
        VK_REPORT(velkora::Severity::Error, kPDrawDimAutoSource, "PDraw: %s : attid = %i",
                  "Dr_2DAutoPositionDimensionLines() : P2DPOINT2_POINT", dimatt::Plane2);
        return;
    }
    DR_DIMENSION base;
    base.hDim = h;
    base.group = draw.GetIntAtt(h, dimatt::Group);
    base.order = draw.GetIntAtt(h, dimatt::Part1);
    base.style = draw.GetIntAtt(h, dimatt::Style);
    // A style of 0 on the request means the settings' style.
    if (base.style == 0) base.style = s.style;
    base.value1423 = draw.GetDoubleAtt(h, dimatt::Carried1423);
    base.value1129 = draw.GetIntAtt(h, dimatt::Carried1129);
    // Along axis `along` (0: x, horizontal), lying across it.
    auto entry = [&](int along) {
        // For example, p1 = (0, 50) and p2 = (200, 10) give a horizontal entry with span 0..200
        // across the range low 10 to high 50.
        const int across = 1 - along;
        DR_DIMENSION d = base;
        d.spanStart = std::min(p1[along], p2[along]);
        d.spanEnd = std::max(p1[along], p2[along]);
        d.low = std::min(p1[across], p2[across]);
        d.high = std::max(p1[across], p2[across]);
        (along == 0 ? horizontal : vertical).push_back(d);
    };
    // A rectangular request can give both entries; NoHorizontal or NoVertical drops one of them.
    if (kind == DR_DIMTYPE_RECTANGULAR) {
        if (draw.GetIntAtt(h, dimatt::NoHorizontal) == 0) entry(0);
        if (draw.GetIntAtt(h, dimatt::NoVertical) == 0) entry(1);
    } else if (sameValue(p1[0], p2[0])) {
        entry(1);
    } else if (sameValue(p1[1], p2[1])) {
        entry(0);
    } else {
        VK_REPORT(velkora::Severity::Error, kPDrawDimAutoSource, "PDraw: %s : attid = %i",
                  "Dr_2DAutoPositionDimensionLines", dimatt::Plane1);
    }
}

// Decimals a measured value keeps beyond the style's: to hundredths of its
// unit (82.5 stays 82.5; a measured 599.9999 reads 600).
constexpr int kMostKeptDigits = 2;

// The text of a line: the request's fixed text, where "<>" stands for the
// measured value, or the measured value with the style's digits, or as
// many as it has up to hundredths.
std::string dimensionText(PDraw& draw, long hDim, double measured, int digits) {
    // The number of decimals is judged on the value rounded to hundredths, but the unrounded value
    // is printed. With 0 style digits, 599.9999 rounds to 600, keeps 0 decimals and prints "%.0f"
    // as 600; 82.5 keeps 1 and prints 82.5.
    const double hundredths = std::round(measured * 100) / 100;
    const int kept = std::min(PDraw::DimNumberOfFractionalDigits(hundredths), kMostKeptDigits);
    char value[64];
    std::snprintf(value, sizeof value, "%.*f", std::max(digits, kept), measured);
    const char* fixed = draw.GetStringAtt(hDim, dimatt::Text);
    // With no fixed text, the line reads just the formatted value.
    if (!fixed || !*fixed) return value;
    std::string text = fixed;
    // Only the first "<>" is replaced; a fixed text without one is used as it stands.
    if (const size_t at = text.find("<>"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// What one generation run needs of the plane and the settings.
struct Generation {
    PDraw& draw;
    const CDimensionsSettings& s;
    DR_FACE face;
    DR_MINMAXPOINT extents;    // in the plane
    DR_MINMAXPOINT extentsWCS; // the box the plane is placed by
    // When non-null, it gets the handle of every line made in this run, fixed lines included.
    Pvector<int, 32>* list;
    std::vector<long> made; // the lines of this run, for their texts' places
};

// Declared ahead because makeLine calls it before its definition.
long insertLine(Generation& g, const double p1[3], const double p2[3], const std::string& text,
                long style, int group);

// The text position and terminators of a line: the line's own, else the
// request's.
void copyLineStyle(Generation& g, long h, const DR_DIMLINE& line) {
    // The request that supplies the fallbacks is the first dimension of the line.
    const long hDim = line.dims[0]->hDim;
    const int values[3] = {line.textPosition, line.terminator1, line.terminator2};
    const int atts[3] = {dimatt::TextPosition, dimatt::Terminator1, dimatt::Terminator2};
    for (int k = 0; k < 3; ++k) {
        // A value of 0 means unset on both the line and the request, so only nonzero values are
        // written onto the new object.
        const int v = values[k] ? values[k] : g.draw.GetIntAtt(hDim, atts[k]);
        if (v) g.draw.SetIntAtt(h, atts[k], v);
    }
}

// Makes the object of one line at level position `pos`.
void makeLine(Generation& g, const DR_DIMLINE& line, bool horizontal, double pos) {
    // Span, style, request and carried values all come from the line's first dimension.
    const DR_DIMENSION& d = *line.dims[0];
    const DimStyleValues style = dimStyleValues(g.draw, d.style);
    // A positive line value takes the place of the geometric span length. A span of 0..200 with
    // factor 1 reads 200.
    const double length = line.value > 0 ? line.value : std::fabs(d.spanEnd - d.spanStart);
    const std::string text = dimensionText(g.draw, d.hDim, length * style.factor, style.digits);
    // Horizontal lines put `along` on x and the level position on y; vertical lines swap them.
    auto at = [&](double along, double across, double out[3]) {
        gm_point_set(out, horizontal ? along : across, horizontal ? across : along, 0);
    };
    double p1[3], p2[3];
    at(d.spanStart, pos, p1);
    at(d.spanEnd, pos, p2);
    const long h = insertLine(g, p1, p2, text, d.style, d.group);
    // If the object could not be made, nothing else is set and the line is not recorded.
    if (h < 0) return;
    if (g.s.extensionLines) {
        // The extension lines start from whichever measured extreme (low or high) is nearer the
        // level. A level at -150 with low 10 and high 50 takes 10.
        const double foot = std::fabs(d.low - pos) < std::fabs(d.high - pos) ? d.low : d.high;
        double p3[3], p4[3];
        at(d.spanStart, foot, p3);
        at(d.spanEnd, foot, p4);
        g.draw.SetPointAtt(h, DRATT_DIMP3, p3);
        g.draw.SetPointAtt(h, DRATT_DIMP4, p4);
    }
    copyLineStyle(g, h, line);
    g.made.push_back(h);
    g.draw.SetDoubleAtt(h, dimatt::Carried1423, d.value1423);
    g.draw.SetIntAtt(h, dimatt::Carried1129, d.value1129);
    if (g.s.referencePointMode) g.draw.SetIntAtt(h, dimatt::ReferenceLine, 1);
    // The handle is narrowed to int for the caller's list.
    if (g.list) g.list->append(static_cast<int>(h));
}

long insertLine(Generation& g, const double p1[3], const double p2[3], const std::string& text,
                long style, int group) {
    // The WCS extents and the face decide the new object's ECS in insertDimensionLine.
    return insertDimensionLine(g.draw, p1, p2, text.c_str(), style, group, g.extentsWCS, g.face);
}

// Fixed-line requests: a line between their own points.
void makeFixedLines(Generation& g) {
    // Fixed lines bypass levels: the measured value is the plane distance between the request's
    // two points.
    Pvector<long, 32> list;
    const int n = g.draw.DimGetDimensionsWithProceedFlag(&list);
    for (int i = 0; i < n; ++i) {
        const long h = list[i];
        if (g.draw.GetIntAtt(h, dimatt::Kind) != DR_DIMTYPE_FIXEDLINE) continue;
        double p1[3], p2[3];
        if (!getProjectPoint(g.draw, h, dimatt::Plane1, p1)) {
            VK_REPORT(velkora::Severity::Error, kPDrawDimAutoSource, "PDraw: %s : attid = %i",
                      "GenerateFixedLineDimensionLines() : P2DPOINT1_POINT", dimatt::Plane1);
            continue;
        }
        if (!getProjectPoint(g.draw, h, dimatt::Plane2, p2)) {
            VK_REPORT(velkora::Severity::Error, kPDrawDimAutoSource, "PDraw: %s : attid = %i",
                      "GenerateFixedLineDimensionLines() : P2DPOINT2_POINT", dimatt::Plane2);
            continue;
        }
        long style = g.draw.GetIntAtt(h, dimatt::Style);
        if (style == 0) style = g.s.style;
        const DimStyleValues values = dimStyleValues(g.draw, style);
        const std::string text =
            dimensionText(g.draw, h, gm_distance(p1, p2) * values.factor, values.digits);
        const long line = insertLine(g, p1, p2, text, style, g.draw.GetIntAtt(h, dimatt::Group));
        // A failed insert skips the style copy and the bookkeeping for that request.
        if (line < 0) continue;
        for (int att : {dimatt::TextPosition, dimatt::Terminator1, dimatt::Terminator2})
            if (const int v = g.draw.GetIntAtt(h, att)) g.draw.SetIntAtt(line, att, v);
        g.made.push_back(line);
        if (g.list) g.list->append(static_cast<int>(line));
    }
}

// Short lines at the ends of a level: their text and arrowheads outside.
void markShortLines(DR_DIMLEVEL& level, double shortLength, PDraw& draw) {
    // An empty level has no end lines to mark.
    if (level.n == 0) return;
    int left = 0, right = 0;
    // left is the line starting furthest left and right the one ending furthest right. With one
    // line both are index 0, and that line ends with text position 5.
    for (int j = 1; j < level.n; ++j) {
        if (lineStart(level.lines[j]) < lineStart(level.lines[left])) left = j;
        if (lineEnd(level.lines[j]) > lineEnd(level.lines[right])) right = j;
    }
    for (int j : {left, right}) {
        DR_DIMLINE& line = level.lines[j];
        // Lines longer than shortLength keep their style.
        if (lineEnd(line) - lineStart(line) > shortLength) continue;
        const DimStyleValues style = dimStyleValues(draw, line.dims[0]->style);
        auto outside = [](int own, int fallback) {
            const int t = own ? own : fallback;
            // Bit 8 (arrowheads inside the span) becomes bit 16 (arrowheads outside with a tail,
            // see drawTerminator); other bits stay. For example 9 becomes 17, and 17 stays 17.
            return t & 8 ? (t & ~8) | 16 : t;
        };
        const long hDim = line.dims[0]->hDim;
        const int own1 =
            line.terminator1 ? line.terminator1 : draw.GetIntAtt(hDim, dimatt::Terminator1);
        const int own2 =
            line.terminator2 ? line.terminator2 : draw.GetIntAtt(hDim, dimatt::Terminator2);
        line.terminator1 = outside(own1, style.terminator1);
        line.terminator2 = outside(own2, style.terminator2);
        // Position 4 places the text beyond the first end and 5 beyond the second; drawText then
        // draws a leader from that end.
        line.textPosition = j == right ? 5 : 4;
    }
}

// The marker of the reference point: a circle object in the plane.
void showReferencePointCircle(Generation& g, const double r[3]) {
    // The marker is a p3dTube object tagged with DRATT_REFOBJ, so later extents leave it out and
    // DimDeleteDimLines_v2 removes it with the lines.
    const long h = g.draw.CreateObj();
    if (h < 0) return;
    Cgm_coordsystem cs;
    g.draw.DimGetDimensionLinesCoordinateSystem(cs, g.face, &g.extentsWCS, 0);
    double at[3];
    // r is in the plane's coordinates; it is taken out of the plane system into world coordinates
    // and made the marker's origin.
    gm_point_trans_from_cs(r, cs, at);
    gm_cs_set_origo(cs, at);
    // dim[1] holds the radius that DimDrawDimLines_v2 reads back when it draws the circle.
    const double dim[3] = {100, g.s.referenceCircleRadius, 0};
    g.draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dTube);
    g.draw.SetCSAtt(h, DRATT_ECS, cs);
    g.draw.SetPointAtt(h, DRATT_DIM, dim);
    g.draw.SetIntAtt(h, DRATT_REFOBJ, g.s.referenceObject);
}

} // namespace

int PDraw::Dim2DAutoPositionDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* list) {
    const CDimensionsSettings& s = settings ? *settings : *GetDefaultSettings();
    // Without a list, every existing v2 line and marker is deleted and all flagged requests are
    // taken. With a list, existing lines stay and only listed requests with the Proceed flag are
    // used.
    if (!list) DimDeleteDimLines_v2();
    DimState& st = dimState(*this);
    std::vector<long> records;
    if (list) {
        for (int i = 0; i < list->count(); ++i)
            if (GetIntAtt((*list)[i], dimatt::Proceed)) records.push_back((*list)[i]);
    } else {
        Pvector<long, 32> all;
        const int n = DimGetDimensionsWithProceedFlag(&all);
        for (int i = 0; i < n; ++i)
            records.push_back(all[i]);
    }
    std::vector<DR_DIMENSION> horizontal, vertical;
    for (long h : records)
        classify(*this, h, s, horizontal, vertical);
    // When there are too many entries, vertical ones keep at most half the capacity and horizontal
    // ones the rest. With a cap of 100, 80 horizontal and 70 vertical become 50 and 50.
    if (horizontal.size() + vertical.size() > static_cast<size_t>(DR_DIM_MAX)) {
        VK_WARN(0, kPDrawDimAutoSource, "PDraw: %s : number = %i",
                "Dr_2DAutoPositionDimensionLines",
                static_cast<int>(horizontal.size() + vertical.size()));
        vertical.resize(std::min(vertical.size(), static_cast<size_t>(DR_DIM_MAX) / 2));
        horizontal.resize(std::min(horizontal.size(), DR_DIM_MAX - vertical.size()));
    }
    st.n = 0;
    // Horizontal entries come first, so st.dims[0..nh) are horizontal and the vertical ones start
    // at st.dims + nh.
    for (const auto* from : {&horizontal, &vertical})
        for (const DR_DIMENSION& d : *from)
            st.dims[st.n++] = d;
    const int nh = static_cast<int>(horizontal.size());
    DR_MINMAXPOINT ext;
    // If the extents fail, the box is marked invalid but its min/max are still passed as the level
    // bounds.
    if (!drawingExtentsInPlane(*this, dimensionPlaneFace(*this, s), ext)) ext.fIsValid = false;
    // Horizontal lines are sorted into the above and below sets against the y range; vertical
    // lines into the right and left sets against the x range.
    PlaceDimensionLinesToLevels(st.dims, nh, st.sets[kSetAbove], st.sets[kSetBelow],
                                s.horizontalLocation, s.horizontalMode, ext.min[1], ext.max[1],
                                s.minimumLength);
    PlaceDimensionLinesToLevels(st.dims + nh, st.n - nh, st.sets[kSetRight], st.sets[kSetLeft],
                                s.verticalLocation, s.verticalMode, ext.min[0], ext.max[0],
                                s.minimumLength);
    return 0;
}

// Reads the levels left in the dimension state by Dim2DAutoPositionDimensionLines, so it must
// follow that call. It deletes no earlier lines itself.
int PDraw::DimGenerateDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* list) {
    const CDimensionsSettings& s = settings ? *settings : *GetDefaultSettings();
    DimState& st = dimState(*this);
    Generation g{*this, s, dimensionPlaneFace(*this, s), {}, {}, list, {}};
    drawingExtentsInPlane(*this, g.face, g.extents);
    drawingExtentsWCS(*this, g.extentsWCS);
    // Fixed lines are made first, so their handles lead g.made and the caller's list.
    makeFixedLines(g);
    double r[3] = {0, 0, 0};
    if (s.referencePointMode) {
        projectToPlane(g.face, s.referencePoint, r);
        // In reference-point mode, the level sets are reworked around the projected reference
        // point before any line is placed.
        SwitchToReferencePointMode(st, r[0], r[1]);
    }
    // With both distances 0 or negative, the levels start 100 beyond the edge and step 100 apart.
    const double distance = s.levelDistance > 0 ? s.levelDistance : kDefaultLevelDistance;
    const double first = s.firstDistance > 0 ? s.firstDistance : distance;
    const DR_MINMAXPOINT& e = g.extents;
    for (int k : {kSetBelow, kSetAbove, kSetLeft, kSetRight}) {
        DR_DIMLEVELSET& set = st.sets[k];
        const bool horizontal = k == kSetBelow || k == kSetAbove;
        // Below and left levels grow outward from the minimum edge, above and right levels from
        // the maximum edge.
        const double sign = k == kSetBelow || k == kSetLeft ? -1 : 1;
        const double edge = k == kSetBelow   ? e.min[1]
                            : k == kSetAbove ? e.max[1]
                            : k == kSetLeft  ? e.min[0]
                                             : e.max[0];
        // Stops at the first empty level, at the set's count, or at the level capacity, whichever
        // comes first.
        for (int i = 0; i < set.n && i < DR_DIMLEVEL_MAX && set.levels[i].n > 0; ++i) {
            DR_DIMLEVEL& level = set.levels[i];
            // Short end lines are restyled only outside reference-point mode.
            if (s.shortLength > 0 && !s.referencePointMode)
                markShortLines(level, s.shortLength, *this);
            // For example, a below set with edge -20, first 100 and distance 100 puts level 1 at
            // -20 - (100 + 100) = -220.
            const double pos = edge + sign * (first + i * distance);
            for (int j = 0; j < level.n; ++j)
                makeLine(g, level.lines[j], horizontal, pos);
        }
    }
    // Texts are placed once all lines exist, so every line of this run is taken into account.
    placeDimensionTexts(*this, g.face, g.made);
    if (s.referencePointMode) {
        if (s.referenceCircleRadius > 0) showReferencePointCircle(g, r);
        // Refreshes the min/max boxes after the marker is added.
        MinMaxUpdateAllObjects(true, nullptr, false, nullptr, false, nullptr);
    }
    return 0;
}

int PDraw::DimAutoUpdateDimensions(int select3D, CDimensionsSettings* settings,
                                   Pvector<int, 32>* list) {
    // A negative result from either step stops the update and is returned.
    if (select3D)
        if (const int selected = Dim3DAutoSelectDimensions(settings); selected < 0) return selected;
    if (const int projected = DimProjectDimensionsTo2D(settings); projected < 0) return projected;
    // The positioning result is ignored. The list limits positioning, but generation gets nullptr,
    // so made handles are not appended.
    Dim2DAutoPositionDimensionLines(settings, list);
    return DimGenerateDimensionLines(settings, nullptr);
}

// Hands out pointers into the live dimension state, which callers may read or change; null
// arguments are skipped.
int PDraw::DimGetDimensionLinesLevels(DR_DIMLEVELSET** below, DR_DIMLEVELSET** above,
                                      DR_DIMLEVELSET** left, DR_DIMLEVELSET** right,
                                      DR_DIMENSION** dims, int** n) {
    DimState& st = dimState(*this);
    if (below) *below = &st.sets[kSetBelow];
    if (above) *above = &st.sets[kSetAbove];
    if (left) *left = &st.sets[kSetLeft];
    if (right) *right = &st.sets[kSetRight];
    if (dims) *dims = st.dims;
    if (n) *n = &st.n;
    return 0;
}
