// An edge picture as a model of polylines (move-to and line-to nodes) and
// text lines, as a device draws it.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/PolylineThinning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

constexpr size_t kCharsPerNode = 32;

double distance(const Cgm_point& a, const Cgm_point& b) {
    return gm_distance(a, b);
}

// Finds the pieces that end near a point: pieces filed by both ends in
// cells of the tolerance's size.
class EndIndex {
public:
    EndIndex(const std::vector<Cgm_edge>& edges, double tolerance)
        : edges_(edges), cell_(std::max(tolerance, 1e-300)), tolerance_(tolerance) {
        for (size_t i = 0; i < edges.size(); ++i) {
            ends_.emplace(key(edges[i].p1), i);
            ends_.emplace(key(edges[i].p2), i);
        }
    }

    // An unused piece of the pen and line type with an end at p, and which
    // of its ends that is (0: p1); false when there is none.
    bool next(const Cgm_point& p, const Cgm_edge& like, const std::vector<bool>& used,
              size_t& found, int& end) const {
        const Key k = key(p);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto [from, to] = ends_.equal_range({k[0] + dx, k[1] + dy, k[2] + dz});
                    for (auto it = from; it != to; ++it) {
                        const Cgm_edge& e = edges_[it->second];
                        if (used[it->second] || e.pen != like.pen || e.linetype != like.linetype)
                            continue;
                        for (int side = 0; side < 2; ++side)
                            if (distance(side == 0 ? e.p1 : e.p2, p) <= tolerance_) {
                                found = it->second;
                                end = side;
                                return true;
                            }
                    }
                }
        return false;
    }

private:
    using Key = std::array<int64_t, 3>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<int64_t>()(k[0] * 73856093 ^ k[1] * 19349663 ^ k[2] * 83492791);
        }
    };

    Key key(const Cgm_point& p) const {
        Key k;
        for (int i = 0; i < 3; ++i)
            k[i] = static_cast<int64_t>(std::floor(p.xyz[i] / cell_));
        return k;
    }

    const std::vector<Cgm_edge>& edges_;
    double cell_;
    double tolerance_;
    std::unordered_multimap<Key, size_t, KeyHash> ends_;
};

class PolylineWriter {
public:
    PolylineWriter(Cgm_model& model, double tolerance) : model_(model), tolerance_(tolerance) {}

    // Every piece once: each polyline starts at the first piece not yet
    // drawn and goes on through pieces of its pen and line type that start
    // or end where it stands. Points that lie within the tolerance of the
    // line drawn past them are left out.
    void pieces(const std::vector<Cgm_edge>& edges) {
        const EndIndex ends(edges, tolerance_);
        std::vector<bool> used(edges.size(), false);
        std::vector<Cgm_point> polyline;
        for (size_t first = 0; first < edges.size(); ++first) {
            if (used[first]) continue;
            used[first] = true;
            const Cgm_edge& e = edges[first];
            polyline = {e.p1, e.p2};
            size_t next = 0;
            int end = 0;
            while (ends.next(polyline.back(), e, used, next, end)) {
                used[next] = true;
                polyline.push_back(end == 0 ? edges[next].p2 : edges[next].p1);
            }
            const int type = e.linetype == GM_LTYPE_THICK ? GMNODE_LINETO_THICK : GMNODE_LINETO;
            for (size_t i : velkora::geometry::keptPoints(polyline, tolerance_))
                node(i == 0 ? GMNODE_MOVETO : type, e.pen, polyline[i]);
        }
    }

    void text(const Cgm_node& line) {
        model_.nodes.push_back(line);
        model_.nodes.back().nodetype = GMNODE_TEXTLINE;
        for (size_t at = 0; at < line.text.size(); at += kCharsPerNode) {
            Cgm_node chars;
            chars.nodetype = GMNODE_TEXT_CHARS;
            chars.pen = line.pen;
            chars.text = line.text.substr(at, kCharsPerNode);
            model_.nodes.push_back(std::move(chars));
        }
        Cgm_node font;
        font.nodetype = GMNODE_TEXT_FONT;
        font.pen = line.pen;
        font.font = line.font;
        font.alignment = line.alignment;
        model_.nodes.push_back(std::move(font));
    }

private:
    void node(int type, int16_t pen, const Cgm_point& p) {
        Cgm_node n;
        n.nodetype = type;
        n.pen = pen;
        n.points = {p};
        model_.nodes.push_back(std::move(n));
    }

    Cgm_model& model_;
    double tolerance_;
};

} // namespace

int gm_edgepic_to_polypic(const Cgm_edgepic* picture, double tolerance, Cgm_model* result) {
    if (!picture || !result) return GM_E_NULLARGUMENT;
    double tolerances[3];
    gm_tolerances_get(tolerances);
    gm_model_reset(result);
    PolylineWriter writer(*result, std::max(tolerance, 1.0) * tolerances[0]);
    writer.pieces(picture->edges);
    for (const Cgm_node& text : picture->texts)
        writer.text(text);
    return GM_OK;
}
