// Texts: the line font in the current ECS (its strokes, unless the back-end
// keeps it as text), or a device font.
#include "PDraw/Backend.h"
#include "PDraw/FiniteCoordinates.h"
#include "PDraw/LineFont.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr const char* kPDrawTextSource = "PDraw/PDrawText";

velkora::draw::LineFontMetrics metricsOf(const DR_FONTSTATE& f) {
    return {f.lineHeightUnit, f.lineWidthUnit, f.lineSpacing};
}

} // namespace

// The strokes of the text, aligned by the font state's flags, drawn with the
// line-font pen.
int velkora::draw::Backend::lineFontText(PDraw& draw, const double p[3], const char* text) {
    const DR_FONTSTATE& font = draw.Font();
    // Only the x and y of p place the text; p[2] is applied to every stroke point further down.
    velkora::draw::LineFontPlacement placement;
    placement.reference = {p[0], p[1]};
    placement.alignment = font.textAlign;
    const std::vector<velkora::draw::LineFontStroke> strokes =
        velkora::draw::lineFontStrokes(text, metricsOf(font), placement);
    // One count per stroke lets polylines split the flat point array back into separate strokes.
    std::vector<int> counts;
    for (const velkora::draw::LineFontStroke& stroke : strokes)
        counts.push_back(static_cast<int>(stroke.size()));
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    // All stroke points go into one contiguous array of total xyz triples, in stroke order.
    std::unique_ptr<double[][3]> points(new double[static_cast<size_t>(total)][3]);
    int k = 0;
    for (const velkora::draw::LineFontStroke& stroke : strokes)
        for (const velkora::draw::LineFontPoint& point : stroke)
            gm_point_set(points[k++], point.x, point.y, p[2]);
    // The generated points, not just p, are checked as finite before anything is drawn.
    if (!velkora::draw::finiteCoordinates(draw, "DrawText", total, points.get())) return -1;
    // The line-font pen is selected only when it differs from the current pen, and the previous
    // pen is restored afterwards, so the caller's pen survives the call.
    const int restorePen = draw.Pen().iPen;
    const bool changePen = restorePen != font.linePen;
    if (changePen) draw.SetPen(font.linePen);
    const int result = polylines(draw, counts, points.get());
    if (changePen) draw.SetPen(restorePen);
    return result;
}

// Stores the metrics from LineFontMetrics::forSize in the font state, where lineFontText later
// reads them through metricsOf. Always returns 0.
int PDraw::UpdateLineFontDimensions(double height, double width, double spacing) {
    const velkora::draw::LineFontMetrics m =
        velkora::draw::LineFontMetrics::forSize(height, width, spacing);
    DR_FONTSTATE& font = Font();
    font.lineHeightUnit = m.heightUnit;
    font.lineWidthUnit = m.widthUnit;
    font.lineSpacing = m.spacing;
    return 0;
}

int PDraw::DrawTextA(const double p[3], const char* text) {
    // A null text or point is reported as an error but returns 0, whereas non-finite coordinates
    // return -1.
    if (!text)
        return (
            VK_REPORT(velkora::Severity::Error, kPDrawTextSource, "PDraw::DrawText(): text==NULL"),
            0);
    if (!p)
        return (
            VK_REPORT(velkora::Severity::Error, kPDrawTextSource, "PDraw::DrawText(): _p==NULL"),
            0);
    if (!velkora::draw::finiteCoordinates(*this, "DrawText", {p})) return -1;
    velkora::draw::Backend* backend = velkora::draw::backendOf(*this);
    // With no back-end for the current draw mode, the call warns and returns 0 without drawing.
    if (!backend)
        return VK_WARN(0, kPDrawTextSource, "PDraw::DrawText(): this->DrawMode == Unrecognized.");
    // fUseLineFont selects the stroked line-font route; otherwise the back-end's own text output
    // is used.
    if (Font().fUseLineFont) return backend->lineFontText(*this, p, text);
    return backend->text(*this, p, text);
}
