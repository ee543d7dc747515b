// Texts: strokes of the line font in the current ECS, or a device font.
#include "PDraw/Backend.h"
#include "PDraw/FiniteCoordinates.h"
#include "PDraw/LineFont.h"
#include "PDraw/PDrawData.h"
#include "PLib/Report.h"

#include <cstring>
#include <memory>
#include <span>

namespace {

constexpr const char* kSource = "PDraw/PDrawText";

velkora::draw::LineFontMetrics metricsOf(const DR_FONTSTATE& f) {
    return {f.lineHeightUnit, f.lineWidthUnit, f.lineSpacing};
}

// Draws a text with the line font in the ECS's xy plane at p, aligned by
// the font state's flags, with the line-font pen.
int textLineFont(PDraw& draw, const double p[3], const char* text) {
    if (!p) VK_WARN(0, kSource, "PDraw::textLineFont(): _p==NULL.");
    if (!text) VK_WARN(0, kSource, "PDraw::textLineFont(): text==NULL.");
    if (!p || !text) return VK_FAIL(-1, kSource, "PDraw::textLineFont(): NULL parameters.");
    const DR_FONTSTATE& font = draw.Font();
    if (!font.fUseLineFont) return 0;
    const int restorePen = draw.Pen().iPen;
    const bool changePen = restorePen != font.linePen;
    if (changePen) draw.SetPen(font.linePen);
    velkora::draw::LineFontPlacement placement;
    placement.reference = {p[0], p[1]};
    placement.alignment = font.textAlign;
    int result = 0;
    velkora::draw::layoutLineFont(
        text, metricsOf(font), placement,
        [&](std::span<const velkora::draw::LineFontPoint> stroke) {
            const int n = static_cast<int>(stroke.size());
            std::unique_ptr<double[][3]> points(new double[n][3]);
            for (int k = 0; k < n; ++k)
                gm_point_set(points[k], stroke[k].x, stroke[k].y, p[2]);
            if (const int drawn = draw.DrawPolyline(n, points.get(), false); drawn < 0)
                result = drawn;
        });
    if (changePen) draw.SetPen(restorePen);
    return result;
}

} // namespace

int PDraw::UpdateLineFontDimensions(double height, double width, double spacing) {
    const velkora::draw::LineFontMetrics m =
        velkora::draw::LineFontMetrics::forSize(height, width, spacing);
    d_->font.lineHeightUnit = m.heightUnit;
    d_->font.lineWidthUnit = m.widthUnit;
    d_->font.lineSpacing = m.spacing;
    return 0;
}

int PDraw::DrawTextA(const double p[3], const char* text) {
    if (!text)
        return (VK_REPORT(velkora::Severity::Error, kSource, "PDraw::DrawText(): text==NULL"), 0);
    if (!p) return (VK_REPORT(velkora::Severity::Error, kSource, "PDraw::DrawText(): _p==NULL"), 0);
    if (!velkora::draw::finiteCoordinates(*this, "DrawText", {p})) return -1;
    velkora::draw::Backend* backend = velkora::draw::backendOf(*this);
    if (!backend) return VK_WARN(0, kSource, "PDraw::DrawText(): this->DrawMode == Unrecognized.");
    if (d_->font.fUseLineFont) return textLineFont(*this, p, text);
    return backend->text(*this, p, text);
}
