#include "PDraw/RoundEdges.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

namespace velkora::draw {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// How far from round a curve may be, relative to its radius.
constexpr double kRoundness = 1e-6;

struct Circle {
    double x = 0, y = 0, r = 0;
};

// A stretch of a circle: radians counter-clockwise, from in [0, 2 pi).
struct Span {
    double from = 0, to = 0;
};

Cgm_vector inEye(const Cgm_vector& v, const Cgm_eyeinfo& eye) {
    Cgm_vector out;
    gm_vector_trans_to_cs(v.xyz, eye.cs, out.xyz);
    return out;
}

double length(const Cgm_vector& v) {
    return std::hypot(v.xyz[0], v.xyz[1], v.xyz[2]);
}

// Whether radii a and b span a circle: as long as each other, at right
// angles.
bool roundRadii(const Cgm_vector& a, const Cgm_vector& b) {
    const double r = length(a);
    return r > 0 && std::fabs(length(b) - r) <= kRoundness * r &&
           std::fabs(gm_vector_dotproduct(a.xyz, b.xyz)) <= kRoundness * r * r;
}

// The circle that a circle, an arc or the ends of a duct show in the eye,
// when the eye looks at them square on.
std::optional<Circle> roundInView(const Cgm_node& node, const Cgm_eyeinfo& eye) {
    if (node.nodetype != GMNODE_CIRCLE && node.nodetype != GMNODE_CDUCT) return std::nullopt;
    const bool duct = node.nodetype == GMNODE_CDUCT;
    if (node.points.empty() || node.vectors.size() < (duct ? 3u : 2u)) return std::nullopt;
    const Cgm_vector a = inEye(node.vectors[duct ? 1 : 0], eye);
    const Cgm_vector b = inEye(node.vectors[duct ? 2 : 1], eye);
    const double r = length(a);
    if (!roundRadii(a, b)) return std::nullopt;
    if (duct) {
        // Along the line of sight: both ends show as one circle.
        const Cgm_vector axis = inEye(node.vectors[0], eye);
        if (std::hypot(axis.xyz[0], axis.xyz[1]) > kRoundness * length(axis)) return std::nullopt;
    } else if (std::fabs(a.xyz[2]) > kRoundness * r || std::fabs(b.xyz[2]) > kRoundness * r) {
        return std::nullopt;
    }
    double centre[3];
    gm_point_trans_to_cs(node.points[0].xyz, eye.cs, centre);
    return Circle{centre[0], centre[1], r};
}

// The stretch of the circle a piece covers, when both its ends lie on the
// circle as drawn: on the circle or on a chord of one segment of it.
std::optional<Span> spanOf(const Circle& c, const Cgm_edge& e, double tolerance) {
    const double inner = c.r * std::cos(std::numbers::pi / GM_CURVE_SEGMENTS) - tolerance;
    const double outer = c.r + tolerance;
    const auto on = [&](const Cgm_point& p) {
        const double d = std::hypot(p.xyz[0] - c.x, p.xyz[1] - c.y);
        return d >= inner && d <= outer;
    };
    if (!on(e.p1) || !on(e.p2)) return std::nullopt;
    double a = std::atan2(e.p1.xyz[1] - c.y, e.p1.xyz[0] - c.x);
    double sweep = std::remainder(std::atan2(e.p2.xyz[1] - c.y, e.p2.xyz[0] - c.x) - a, kTurn);
    if (sweep < 0) a += sweep, sweep = -sweep;
    if (a < 0) a += kTurn;
    return Span{a, a + sweep};
}

// The stretches joined where they meet or overlap (gaps up to `gap`), in
// order; one crossing angle 0 ends above 2 pi.
std::vector<Span> joined(std::vector<Span> spans, double gap) {
    std::vector<Span> split;
    for (const Span& s : spans) {
        if (s.to <= kTurn) {
            split.push_back(s);
            continue;
        }
        split.push_back({s.from, kTurn});
        split.push_back({0, s.to - kTurn});
    }
    std::sort(split.begin(), split.end(),
              [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> out;
    for (const Span& s : split) {
        if (!out.empty() && s.from <= out.back().to + gap)
            out.back().to = std::max(out.back().to, s.to);
        else
            out.push_back(s);
    }
    if (out.size() > 1 && out.front().from <= gap && out.back().to >= kTurn - gap) {
        out.back().to = out.front().to + kTurn;
        out.erase(out.begin());
    }
    return out;
}

} // namespace

std::vector<PictureArc> takeRoundEdges(const Cgm_model& model, const Cgm_eyeinfo& eye,
                                       Cgm_edgepic& picture, const RoundEdgeFilter& accept) {
    // The circle of each node an edge came from, once it is asked for:
    // none when the node has no round edges or the output refuses them.
    std::map<int, std::optional<Circle>> circles;
    const auto circleOf = [&](int node) -> const std::optional<Circle>& {
        auto [at, added] = circles.try_emplace(node);
        if (added && node >= 0 && size_t(node) < model.nodes.size()) {
            at->second = roundInView(model.nodes[size_t(node)], eye);
            const double centre[2] = {at->second ? at->second->x : 0,
                                      at->second ? at->second->y : 0};
            if (at->second && !accept(centre, at->second->r)) at->second.reset();
        }
        return at->second;
    };
    std::map<std::pair<int, int16_t>, std::vector<Span>> pieces; // by node and pen
    std::erase_if(picture.edges, [&](const Cgm_edge& e) {
        const std::optional<Circle>& c = circleOf(e.node);
        if (!c) return false;
        const std::optional<Span> span =
            spanOf(*c, e, std::max(picture.pointTolerance, kRoundness * c->r));
        if (!span) return false;
        pieces[{e.node, e.pen}].push_back(*span);
        return true;
    });
    std::vector<PictureArc> arcs;
    for (const auto& [key, spans] : pieces) {
        const Circle& c = *circles[key.first];
        const double gap = std::max(picture.pointTolerance, kRoundness * c.r) / c.r;
        for (const Span& s : joined(spans, gap)) {
            if (s.to - s.from <= gap) continue; // a duct's side seen end-on
            const bool whole = s.to - s.from >= kTurn - gap;
            arcs.push_back(
                {key.second, {c.x, c.y}, c.r, whole ? 0 : s.from, whole ? kTurn : s.to, whole});
        }
    }
    return arcs;
}

} // namespace velkora::draw
