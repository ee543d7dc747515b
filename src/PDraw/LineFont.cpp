// Line-font metrics, alignment and layout.
#include "PDraw/LineFont.h"

#include "Gdi/GdiTypes.h"

#include <cmath>

namespace velkora::draw {

LineFontMetrics LineFontMetrics::forSize(double height, double width, double spacing) {
    const double heightUnit = height / kLineFontCapHeight;
    return {heightUnit, width == 0 ? heightUnit : width / kLineFontGridWidth, spacing};
}

double lineFontTextWidth(std::string_view codes, const LineFontMetrics& metrics) {
    if (codes.empty()) return 0;
    double width = -metrics.spacing;
    for (char code : codes)
        width += lineFontGlyph(static_cast<unsigned char>(code)).advance * metrics.widthUnit +
                 metrics.spacing;
    return width;
}

LineFontBox lineFontBox(std::string_view codes, const LineFontMetrics& metrics,
                        uint32_t alignment) {
    LineFontBox box;
    box.width = lineFontTextWidth(codes, metrics);
    box.ascent = kLineFontCapHeight * metrics.heightUnit;
    box.descent = kLineFontCellDescent * metrics.heightUnit;
    switch (alignment & gdi::TA_CENTER) {
    case gdi::TA_CENTER:
        box.originX = -box.width / 2;
        break;
    case gdi::TA_RIGHT:
        box.originX = -box.width;
        break;
    default:
        break;
    }
    switch (alignment & gdi::TA_BASELINE) {
    case gdi::TA_TOP:
        box.originY = -box.ascent;
        break;
    case gdi::TA_BOTTOM:
        box.originY = box.descent;
        break;
    case gdi::TA_BASELINE:
        break;
    default: // the middle of the capital height
        box.originY = -box.ascent / 2;
        break;
    }
    return box;
}

void layoutLineFont(std::string_view codes, const LineFontMetrics& metrics,
                    const LineFontPlacement& placement, const LineFontSink& sink) {
    const LineFontBox box = lineFontBox(codes, metrics, placement.alignment);
    const double c = std::cos(placement.angle), s = std::sin(placement.angle);
    std::vector<LineFontPoint> points;
    double x = box.originX;
    for (char code : codes) {
        const LineFontGlyph& glyph = lineFontGlyph(static_cast<unsigned char>(code));
        for (const LineFontStroke& stroke : glyph.strokes) {
            points.clear();
            for (const LineFontPoint& grid : stroke) {
                const double u = x + grid.x * metrics.widthUnit;
                const double v = box.originY + grid.y * metrics.heightUnit;
                points.push_back(
                    {placement.reference.x + u * c - v * s, placement.reference.y + u * s + v * c});
            }
            sink(points);
        }
        x += glyph.advance * metrics.widthUnit + metrics.spacing;
    }
}

std::vector<LineFontStroke> lineFontStrokes(std::string_view codes, const LineFontMetrics& metrics,
                                            const LineFontPlacement& placement) {
    std::vector<LineFontStroke> strokes;
    layoutLineFont(codes, metrics, placement, [&](std::span<const LineFontPoint> points) {
        strokes.emplace_back(points.begin(), points.end());
    });
    return strokes;
}

} // namespace velkora::draw
