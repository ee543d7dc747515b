// The Active 2D back-end: primitives appended, in WCS, to the state's
// hidden-line model, each node carrying the pen current when it was drawn.
#include "Gdi/DeviceContext.h"
#include "PDraw/A2Paint.h"
#include "PDraw/Active2DModel.h"
#include "PDraw/Backend.h"
#include "PDraw/Curves.h"
#include "PDraw/LineFont.h"
#include "PDraw/ReportSources.h"
#include "PDraw/TubeFrame.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace velkora::draw {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// An ECS vector in WCS (the top of the stack, without its origin).
Cgm_vector toWcsVector(PDraw& draw, const double v[3]) {
    Cgm_vector w;
    gm_vector_trans_from_cs(v, draw.TopCS(), w);
    return w;
}

Cgm_point toWcs(PDraw& draw, const double p[3]) {
    Cgm_point w;
    ecsToWcs(draw, p, w);
    return w;
}

int append(PDraw& draw, Cgm_node& node) {
    node.pen = static_cast<int16_t>(draw.Pen().iPen);
    if (gm_model_append_node(&active2DModel(draw).model, &node) != GM_OK)
        return VK_FAIL(
            -1, kPDrawActive2DSource,
            "PDraw::a2Append(): the hidden-line model refuses a primitive that is not finite.");
    return 0;
}

// A polyline through WCS points.
int appendPolyline(PDraw& draw, const std::vector<Cgm_point>& points, int16_t linetype = 0) {
    Cgm_poly poly;
    gm_poly_startpoint(&poly, points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i)
        gm_poly_midpoint(&poly, points[i]);
    gm_poly_endpoint(&poly, points.back());
    Cgm_node node;
    if (gm_poly_node(&node, &poly) != GM_OK) return -1;
    node.linetype = linetype;
    return append(draw, node);
}

// A plane face through WCS corners with line types of its edges (empty:
// all drawn). Corners that span no area give nothing, or their outline
// when `outlineWhenFlat`.
int appendFace(PDraw& draw, const std::vector<Cgm_point>& corners,
               const std::vector<int16_t>& types, bool outlineWhenFlat) {
    Cgm_pface face;
    gm_pface_startpoint(&face, corners.front());
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        gm_pface_midpoint(&face, corners[i]);
    if (gm_pface_endpoint(&face, corners.back()) != GM_OK) {
        if (!outlineWhenFlat) return 0;
        std::vector<Cgm_point> outline = corners;
        outline.push_back(corners.front());
        return appendPolyline(draw, outline);
    }
    Cgm_node node;
    if (gm_pface_node(&node, &face) != GM_OK) return -1;
    node.edgeTypes = types;
    return append(draw, node);
}

std::vector<Cgm_point> toWcsPoints(PDraw& draw, int n, DR_POINTLIST points) {
    std::vector<Cgm_point> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        w[static_cast<size_t>(i)] = toWcs(draw, points[i]);
    return w;
}

int a2Polyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) {
    if (!points) {
        VK_WARN(0, kPDrawActive2DSource, "PDraw::a2Polyline(): pointvec==NULL.");
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2Polyline():  NULL parameters in function call.");
    }
    if (n < 2) return 0;
    std::vector<Cgm_point> w = toWcsPoints(draw, n, points);
    if (closed) w.push_back(w.front());
    return appendPolyline(draw, w);
}

int a2Polygon(PDraw& draw, int n, DR_POINTLIST points) {
    if (!points) {
        VK_WARN(0, kPDrawActive2DSource, "PDraw::a2Polygon(): pointvec==NULL.");
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2Polygon():  NULL parameters in function call.");
    }
    if (n < 2) return 0;
    if (n == 2) return a2Polyline(draw, n, points, false);
    return appendFace(draw, toWcsPoints(draw, n, points), {}, true);
}

// The curve of an ellipse in the ECS's xy plane: radx along x, rady along
// y, over the parameter range of the polar angles (as the device-context
// output breaks it into points). Filled: also a face that hides what lies
// behind, closed by the chord for an arc.
int a2Ellipse(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
              double endDeg, bool filled) {
    if (!centre) {
        VK_WARN(0, kPDrawActive2DSource, "PDraw::a2Ellipse(): center==NULL.");
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2Ellipse():  NULL parameters in function call.");
    }
    radx = std::fabs(radx);
    rady = std::fabs(rady);
    if (radx < 0.0001 || rady < 0.001) return 0;
    const ArcRange range = arcRange(radx, rady, startDeg, endDeg);
    const double from = range.full ? 0 : range.a * kRadiansPerDegree;
    const double to = range.full ? 2 * std::numbers::pi : range.b * kRadiansPerDegree;
    const double ax[3] = {radx, 0, 0}, by[3] = {0, rady, 0};
    const Cgm_point c = toWcs(draw, centre);
    const Cgm_vector a = toWcsVector(draw, ax), b = toWcsVector(draw, by);
    Cgm_vector normal;
    gm_vector_crossproduct(a, b, normal);
    Cgm_node node;
    if (gm_ellipse(&node, c, normal, a, from, to, 1.0) != GM_OK) return 0;
    // The mapped axes as they are, so that any ECS draws exactly.
    node.vectors = {a, b};
    if (const int appended = append(draw, node); appended < 0 || !filled) return appended;
    // The face, drawn by the curve (and the chord): its edges only hide.
    const int segments = std::max(
        2, static_cast<int>(std::ceil((to - from) / (2 * std::numbers::pi) * GM_CURVE_SEGMENTS)));
    std::vector<Cgm_point> corners;
    for (int k = 0; k < segments + (range.full ? 0 : 1); ++k) {
        const double t = from + (to - from) * k / segments;
        Cgm_point p;
        for (int i = 0; i < 3; ++i)
            p.xyz[i] = c.xyz[i] + a.xyz[i] * std::cos(t) + b.xyz[i] * std::sin(t);
        corners.push_back(p);
    }
    std::vector<int16_t> types(corners.size(), GM_LTYPE_INVISIBLE);
    if (!range.full) types.back() = GM_LTYPE_NORMAL;
    return appendFace(draw, corners, types, false);
}

// Corners of a box centred on `centre` with half sizes h in the ECS:
// corner i has + along axis k when bit k of i is set.
Cgm_point boxCorner(PDraw& draw, const double centre[3], const double h[3], int i) {
    double p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = centre[k] + ((i >> k & 1) ? h[k] : -h[k]);
    return toWcs(draw, p);
}

int a2Cube(PDraw& draw, const double centre[3], const double size[3]) {
    if (!centre || !size)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2Cube(): NULL parameters in function call.");
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double len[3];
    Cgm_vector w[3];
    for (int k = 0; k < 3; ++k) {
        w[k] = toWcsVector(draw, axes[k]);
        len[k] = std::fabs(size[k]) * gm_vector_get_len(w[k]);
    }
    Cgm_node node;
    if (gm_box(&node, toWcs(draw, centre), w[0], w[2], len[0], len[1], len[2]) == GM_OK)
        return append(draw, node);
    // A box flat along one axis is the face it is.
    for (int flat = 0; flat < 3; ++flat) {
        const int u = (flat + 1) % 3, v = (flat + 2) % 3;
        if (len[flat] > 0 || !(len[u] > 0) || !(len[v] > 0)) continue;
        const double h[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
        const int order[4] = {0, 1 << u, 1 << u | 1 << v, 1 << v};
        std::vector<Cgm_point> corners;
        for (int i : order)
            corners.push_back(boxCorner(draw, centre, h, i));
        return appendFace(draw, corners, {}, false);
    }
    return 0;
}

// A box of plane faces whose edges are cut back by `corner`: six faces, a
// bevel along each of the twelve edges and a triangle at each corner.
int a2RoundedCube(PDraw& draw, const double centre[3], const double size[3], double corner) {
    if (!centre || !size)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2RoundedCube(): NULL parameters in function call.");
    double h[3];
    for (int k = 0; k < 3; ++k)
        h[k] = std::fabs(size[k]) / 2;
    const double c = std::min({corner, h[0], h[1], h[2]});
    // The point of the corner with signs s on the side of axis `axis`.
    auto at = [&](int axis, const int s[3]) {
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = centre[k] + s[k] * (k == axis ? h[k] : h[k] - c);
        return toWcs(draw, p);
    };
    int result = 0;
    auto face = [&](const std::vector<Cgm_point>& corners) {
        result = std::min(result, appendFace(draw, corners, {}, false));
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side : {-1, 1}) {
            std::vector<Cgm_point> main;
            for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                int s[3];
                s[axis] = side, s[u] = su, s[v] = sv;
                main.push_back(at(axis, s));
            }
            face(main);
        }
        // The bevel along the edge parallel to `axis` at signs (su, sv).
        for (int su : {-1, 1})
            for (int sv : {-1, 1}) {
                int lo[3], hi[3];
                lo[axis] = -1, hi[axis] = 1;
                lo[u] = hi[u] = su;
                lo[v] = hi[v] = sv;
                face({at(u, lo), at(u, hi), at(v, hi), at(v, lo)});
            }
    }
    for (int i = 0; i < 8; ++i) {
        const int s[3] = {(i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1};
        face({at(0, s), at(1, s), at(2, s)});
    }
    return result;
}

// A tube of elliptic section over an arc of parameter angles, made of
// plane faces: a facet between neighbouring generators, the two ends and,
// for a half tube, the flat side on the chord. The seams between facets
// are drawn where the surface turns from the viewer of the current view.
int a2TubeFacets(PDraw& draw, const TubeFrame& f, const ArcRange& range, bool half) {
    const int n = std::max(
        2, static_cast<int>(std::ceil((range.b - range.a) / 360.0 * GM_CURVE_SEGMENTS)) + 1);
    std::vector<Cgm_point> rim[2];
    for (int end = 0; end < 2; ++end)
        for (int k = 0; k < n; ++k) {
            double p[3];
            f.sectionPoint(end, arcParameter(range, k, n) * kRadiansPerDegree, p);
            rim[end].push_back(toWcs(draw, p));
        }
    const double* eye = viewPipeline(draw).view.EyeDir;
    auto facesViewer = [&](int k) {
        double e1[3], e2[3], normal[3];
        for (int i = 0; i < 3; ++i) {
            e1[i] = rim[0][k + 1].xyz[i] - rim[0][k].xyz[i];
            e2[i] = rim[1][k].xyz[i] - rim[0][k].xyz[i];
        }
        gm_vector_crossproduct(e1, e2, normal);
        return gm_vector_dotproduct(normal, eye) < 0;
    };
    int result = 0;
    auto face = [&](const std::vector<Cgm_point>& corners, const std::vector<int16_t>& types) {
        result = std::min(result, appendFace(draw, corners, types, false));
    };
    auto drawn = [](bool shown) {
        return static_cast<int16_t>(shown ? GM_LTYPE_NORMAL : GM_LTYPE_INVISIBLE);
    };
    for (int k = 0; k + 1 < n; ++k) {
        // The seam at generator k: drawn at the arc's start and where the
        // facing changes.
        const bool seam = k == 0 || facesViewer(k) != facesViewer(k - 1);
        const bool last = k + 2 == n;
        face({rim[0][k], rim[0][k + 1], rim[1][k + 1], rim[1][k]},
             {GM_LTYPE_NORMAL, drawn(last), GM_LTYPE_NORMAL, drawn(seam)});
    }
    if (!half) return result;
    // Ends closed by their chords, and the flat side between the chords.
    for (const auto& ends : rim)
        face(ends, std::vector<int16_t>(ends.size(), GM_LTYPE_INVISIBLE));
    face({rim[0].back(), rim[0].front(), rim[1].front(), rim[1].back()},
         {GM_LTYPE_NORMAL, GM_LTYPE_INVISIBLE, GM_LTYPE_NORMAL, GM_LTYPE_INVISIBLE});
    return result;
}

int a2Text(PDraw& draw, const double p[3], const char* text) {
    if (!p) {
        VK_WARN(0, kPDrawActive2DSource, "PDraw::a2Text(): p==NULL.");
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "PDraw::a2Text(): NULL parameters in function call.");
    }
    const DR_FONTSTATE& font = draw.Font();
    if (font.fUseLineFont)
        return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::a2Text this->Font.fUseLineFont != 0");
    if (!text || !*text) return 0;
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    Cgm_node node;
    if (gm_textline(&node, toWcs(draw, p), toWcsVector(draw, x), toWcsVector(draw, z),
                    font.faceName ? font.faceName : "Arial", font.iFont,
                    static_cast<int>(font.textAlign), 24 * font.lineHeightUnit,
                    24 * font.lineWidthUnit, text) != GM_OK)
        return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::a2Text -99994");
    return append(draw, node);
}

// A text line of the line font, for a context that keeps CAD data, when
// the ECS's xy plane faces the viewer square on and unmirrored (the text
// then reads as its strokes would); nothing when the text is not one.
std::optional<int> a2LineFontTextLine(PDraw& draw, const double p[3], const char* text) {
    const gdi::HDC hdc = draw.GetHDC();
    if (!hdc || !hdc->KeepsCadData()) return std::nullopt;
    const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
    const Cgm_vector x = toWcsVector(draw, ex), y = toWcsVector(draw, ey);
    Cgm_vector normal;
    gm_vector_crossproduct(x, y, normal);
    const double scale = gm_vector_get_len(x), tolerance = 1e-9 * scale;
    const double* eye = viewPipeline(draw).view.EyeDir;
    if (!(scale > 0) || std::fabs(gm_vector_get_len(y) - scale) > tolerance ||
        std::fabs(gm_vector_dotproduct(x, y)) > tolerance * scale ||
        std::fabs(gm_vector_dotproduct(x, eye)) > tolerance ||
        std::fabs(gm_vector_dotproduct(y, eye)) > tolerance ||
        gm_vector_dotproduct(normal, eye) >= 0)
        return std::nullopt;
    const DR_FONTSTATE& font = draw.Font();
    Cgm_node node;
    if (gm_textline(&node, toWcs(draw, p), x, normal, "", 0, static_cast<int>(font.textAlign),
                    kLineFontCapHeight * font.lineHeightUnit * scale,
                    kLineFontGridWidth * font.lineWidthUnit * scale, text) != GM_OK)
        return std::nullopt;
    node.values.push_back(font.lineSpacing * scale);
    node.flags = kLineFontTextLine;
    const int restorePen = draw.Pen().iPen;
    draw.SetPen(font.linePen);
    const int appended = append(draw, node);
    draw.SetPen(restorePen);
    return appended;
}

class Active2DBackend : public Backend {
public:
    int polyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) override {
        return a2Polyline(draw, n, points, closed);
    }
    int polygon(PDraw& draw, int n, DR_POINTLIST points) override {
        return a2Polygon(draw, n, points);
    }
    int text(PDraw& draw, const double p[3], const char* text) override {
        return a2Text(draw, p, text);
    }
    int lineFontText(PDraw& draw, const double p[3], const char* text) override {
        if (const std::optional<int> appended = a2LineFontTextLine(draw, p, text)) return *appended;
        return Backend::lineFontText(draw, p, text);
    }
    int ellipse(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
                double endDeg, bool filled) override {
        return a2Ellipse(draw, centre, radx, rady, startDeg, endDeg, filled);
    }
    int circle(PDraw& draw, const double centre[3], double r, bool filled) override {
        if (!centre) {
            VK_WARN(0, kPDrawActive2DSource, "PDraw::a2Circle(): center==NULL.");
            return VK_FAIL(-1, kPDrawActive2DSource,
                           "PDraw::a2Circle():  NULL parameters in function call.");
        }
        return a2Ellipse(draw, centre, r, r, 0, 0, filled);
    }
    int arc(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
            double endDeg, bool filled) override {
        return a2Ellipse(draw, centre, radx, rady, startDeg, endDeg, filled);
    }
    int cube(PDraw& draw, const double centre[3], const double size[3]) override {
        return a2Cube(draw, centre, size);
    }
    int roundedCube(PDraw& draw, const double centre[3], const double size[3],
                    double corner) override {
        return a2RoundedCube(draw, centre, size, corner);
    }
    int tube(PDraw& draw, const double centre[3], const double dir[3], double length, double radius,
             bool edges) override {
        if (!centre || !dir)
            return VK_FAIL(-1, kPDrawActive2DSource,
                           "PDraw::a2Tube(): NULL parameters in function call.");
        return fullTube(draw, centre, dir, length, radius, radius, edges);
    }
    int tubeArc(PDraw& draw, const double centre[3], const double dir[3], double length,
                double radius2, double radius3, double startDeg, double endDeg,
                bool half) override {
        TubeFrame f;
        if (!f.make(centre, dir, length, radius2, radius3))
            return VK_FAIL(-1, kPDrawActive2DSource, "PDraw::a2Tube(): dir has no length.");
        const ArcRange range = f.ru > 0.0001 && f.rv > 0.001
                                   ? arcRange(f.ru, f.rv, startDeg, endDeg)
                                   : ArcRange{true, 0, 0};
        if (range.full) return fullTube(draw, centre, dir, length, radius2, radius3, true);
        return a2TubeFacets(draw, f, range, half);
    }
    int polygonLtype(PDraw& draw, int n, DR_POINTLIST points, const int16_t* types) override {
        return DrA2_PolygonLtype(draw, n, points, types);
    }

private:
    // A closed duct: radius2 along the default normal of dir, radius3 across.
    static int fullTube(PDraw& draw, const double centre[3], const double dir[3], double length,
                        double radius2, double radius3, bool edges) {
        TubeFrame f;
        if (!f.make(centre, dir, std::fabs(length), radius2, radius3) || f.ru <= 0 || f.rv <= 0 ||
            length == 0)
            return 0;
        const double along[3] = {f.x[0] * std::fabs(length), f.x[1] * std::fabs(length),
                                 f.x[2] * std::fabs(length)};
        const Cgm_vector axis = toWcsVector(draw, along);
        Cgm_node node;
        if (gm_cduct(&node, toWcs(draw, f.ends[0]), axis, 2 * f.rv, gm_vector_get_len(axis),
                     edges ? 0 : GM_CDUCT_NO_END_EDGES) != GM_OK)
            return 0;
        // The section's own axes, mapped as they are.
        const double v[3] = {f.v[0] * f.rv, f.v[1] * f.rv, f.v[2] * f.rv};
        const double u[3] = {f.u[0] * f.ru, f.u[1] * f.ru, f.u[2] * f.ru};
        node.vectors[1] = toWcsVector(draw, v);
        node.vectors[2] = toWcsVector(draw, u);
        return append(draw, node);
    }
};

} // namespace

int DrA2_PolygonLtype(PDraw& draw, int n, DR_POINTLIST points, const int16_t* types) {
    if (!points) VK_WARN(0, kPDrawActive2DSource, "DrA2_PolygonLtype(): pointvec==NULL.");
    if (!types) VK_WARN(0, kPDrawActive2DSource, "DrA2_PolygonLtype(): ltypevec==NULL.");
    if (!points || !types)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "DrA2_PolygonLtype():  NULL parameters in function call.");
    if (n < 3) return 0;
    return appendFace(draw, toWcsPoints(draw, n, points), std::vector<int16_t>(types, types + n),
                      false);
}

Backend& active2DBackend() {
    static Active2DBackend backend;
    return backend;
}

} // namespace velkora::draw
