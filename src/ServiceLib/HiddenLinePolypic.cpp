// An edge picture as a model of polylines (move-to and line-to nodes) and
// text lines, as a device draws it.
#include "ServiceLib/HiddenLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kCharsPerNode = 32;

double distance(const Cgm_point& a, const Cgm_point& b) {
    return gm_distance(a, b);
}

// The distance of p from the line through a and b, and whether p lies
// between them as seen along it.
bool onStraightBetween(const Cgm_point& a, const Cgm_point& p, const Cgm_point& b,
                       double tolerance) {
    double ab[3], ap[3], c[3];
    for (int i = 0; i < 3; ++i) {
        ab[i] = b.xyz[i] - a.xyz[i];
        ap[i] = p.xyz[i] - a.xyz[i];
    }
    const double len = gm_vector_get_len(ab);
    if (!(len > 0)) return false;
    gm_vector_crossproduct(ab, ap, c);
    const double along = gm_vector_dotproduct(ab, ap) / len;
    return gm_vector_get_len(c) / len <= tolerance && along > 0 && along < len;
}

class PolylineWriter {
public:
    PolylineWriter(Cgm_model& model, double tolerance) : model_(model), tolerance_(tolerance) {}

    void add(const Cgm_edge& edge) {
        const int type = edge.linetype == GM_LTYPE_THICK ? GMNODE_LINETO_THICK : GMNODE_LINETO;
        const bool sameStyle = open_ && edge.pen == pen_ && type == type_;
        if (sameStyle && distance(edge.p1, last()) <= tolerance_) {
            extend(edge.p2);
        } else if (sameStyle && distance(edge.p2, last()) <= tolerance_) {
            extend(edge.p1);
        } else {
            open_ = true;
            pen_ = edge.pen;
            type_ = type;
            node(GMNODE_MOVETO, edge.p1);
            node(type_, edge.p2);
        }
    }

    void text(const Cgm_node& line) {
        open_ = false;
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
    const Cgm_point& last() const { return model_.nodes.back().points[0]; }

    // Goes on to p; the last point goes when it lies on the way there.
    void extend(const Cgm_point& p) {
        const size_t n = model_.nodes.size();
        if (n >= 2 && model_.nodes[n - 2].nodetype != GMNODE_MOVETO &&
            onStraightBetween(model_.nodes[n - 2].points[0], last(), p, tolerance_)) {
            model_.nodes.back().points[0] = p;
            return;
        }
        node(type_, p);
    }

    void node(int type, const Cgm_point& p) {
        Cgm_node n;
        n.nodetype = type;
        n.pen = pen_;
        n.points = {p};
        model_.nodes.push_back(std::move(n));
    }

    Cgm_model& model_;
    double tolerance_;
    bool open_ = false;
    int16_t pen_ = 0;
    int type_ = GMNODE_LINETO;
};

} // namespace

int gm_edgepic_to_polypic(const Cgm_edgepic* picture, double tolerance, Cgm_model* result) {
    if (!picture || !result) return GM_E_NULLARGUMENT;
    double tolerances[3];
    gm_tolerances_get(tolerances);
    gm_model_reset(result);
    PolylineWriter writer(*result, std::max(tolerance, 1.0) * tolerances[0]);
    for (const Cgm_edge& edge : picture->edges)
        writer.add(edge);
    for (const Cgm_node& text : picture->texts)
        writer.text(text);
    return GM_OK;
}
