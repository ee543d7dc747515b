#include "PDraw/DimTextPlacement.h"

#include "PDraw/DimAuto.h"
#include "PDraw/DimText.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velkora::draw {

namespace {
// How many steps (each a text height) an outside text may move further out.
constexpr int kFurtherSteps = 12;

struct Point2 {
    double x, y;
};
// A convex polygon in the plane; two points make a segment.
using Shape = std::vector<Point2>;

// True when the convex shapes share a point: no line across an edge of
// either separates them.
bool meet(const Shape& a, const Shape& b) {
    auto extent = [](const Shape& s, double ax, double ay) {
        std::pair<double, double> r{std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::lowest()};
        for (const Point2& p : s) {
            const double d = p.x * ax + p.y * ay;
            r = {std::min(r.first, d), std::max(r.second, d)};
        }
        return r;
    };
    for (const Shape* s : {&a, &b})
        for (size_t i = 0; i < s->size(); ++i) {
            const Point2& p = (*s)[i];
            const Point2& q = (*s)[(i + 1) % s->size()];
            const double ax = q.y - p.y, ay = p.x - q.x;
            if (ax == 0 && ay == 0) continue;
            const auto ea = extent(a, ax, ay), eb = extent(b, ax, ay);
            if (ea.second < eb.first || eb.second < ea.first) return false;
        }
    return true;
}

// The four edges of each object's box in the plane.
std::vector<Shape> outlines(PDraw& draw, DR_FACE face) {
    std::vector<Shape> edges;
    for (const DR_MINMAXPOINT& b : objectBoxesInPlane(draw, face)) {
        const Point2 corners[4] = {
            {b.min[0], b.min[1]}, {b.max[0], b.min[1]}, {b.max[0], b.max[1]}, {b.min[0], b.max[1]}};
        for (int k = 0; k < 4; ++k)
            edges.push_back({corners[k], corners[(k + 1) % 4]});
    }
    return edges;
}

// The text box with a margin of a quarter of the text height all round.
Shape textShape(const DimTextBox& box) {
    const double m = box.height / 4;
    const double x0 = -box.width / 2 - m, x1 = box.width / 2 + m;
    const double y0 = box.bottom - m, y1 = box.bottom + box.height + m;
    Shape shape;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        shape.push_back({box.anchor[0] + x * box.x[0] + y * box.y[0],
                         box.anchor[1] + x * box.x[1] + y * box.y[1]});
    return shape;
}

struct TextPlace {
    int position;
    double gap;
};

// The places to try: the own first, then the inside ones and the outside
// ones moving out step by step; an outside text tries outside first.
std::vector<TextPlace> placesToTry(int own, double step) {
    const int near = own == 4 ? 4 : 5, far = 9 - near;
    std::vector<TextPlace> inside{{own, 0}, {0, 0}, {1, 0}, {2, 0}}, outside;
    for (int k = 0; k <= kFurtherSteps; ++k) {
        outside.push_back({near, k * step});
        outside.push_back({far, k * step});
    }
    std::vector<TextPlace>& first = own == 4 || own == 5 ? outside : inside;
    std::vector<TextPlace>& then = &first == &outside ? inside : outside;
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace

void placeDimensionTexts(PDraw& draw, DR_FACE face, const std::vector<long>& lines) {
    const std::vector<Shape> edges = outlines(draw, face);
    std::vector<Shape> texts;
    auto free = [&](const Shape& shape) {
        auto hits = [&](const Shape& other) { return meet(shape, other); };
        return std::none_of(edges.begin(), edges.end(), hits) &&
               std::none_of(texts.begin(), texts.end(), hits);
    };
    for (long h : lines) {
        const char* text = draw.GetStringAtt(h, DRATT_DIMTEXT);
        Cgm_coordsystem ecs;
        DimLineAxes axes;
        if (!text || !*text || !dimLineAxes(draw, h, ecs, axes)) continue;
        const DimStyleValues style = dimStyleValues(draw, draw.GetIntAtt(h, DRATT_DIMSTYLE));
        const int own = draw.GetIntAtt(h, dimatt::TextPosition);
        const std::vector<TextPlace> places = placesToTry(own, style.textHeight);
        std::vector<Shape> shapes;
        draw.PushCS();
        draw.LoadCS(ecs);
        for (const TextPlace& place : places)
            shapes.push_back(
                textShape(dimTextBox(draw, text, axes, place.position, place.gap, style)));
        draw.PopCS();
        const auto at = std::find_if(shapes.begin(), shapes.end(), free);
        if (at == shapes.end()) {
            VK_WARN(0, kPDrawDimAutoSource,
                    "PDraw: %s : the text \"%s\" of dimension line %li overlaps",
                    "placeDimensionTexts", text, h);
            texts.push_back(shapes.front());
            continue;
        }
        const TextPlace& place = places[at - shapes.begin()];
        if (place.position != own) draw.SetIntAtt(h, dimatt::TextPosition, place.position);
        if (place.gap > 0) draw.SetDoubleAtt(h, dimatt::TextGap, place.gap);
        texts.push_back(*at);
    }
}

} // namespace velkora::draw
