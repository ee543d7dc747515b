// An edge picture as a model of polylines (move-to and line-to nodes) and
// text lines, as a device draws it.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/HiddenLineEnds.h"
#include "ServiceLib/PolylineThinning.h"

namespace {

constexpr size_t kCharsPerNode = 32;

class PolylineWriter {
public:
    PolylineWriter(Cgm_model& model, double tolerance) : model_(model), tolerance_(tolerance) {}

    // Every piece once: each polyline starts at the first piece not yet
    // drawn and goes on through pieces of its pen and line type that start
    // or end where it stands. Points that lie within the tolerance of the
    // line drawn past them are left out.
    void pieces(const std::vector<Cgm_edge>& edges) {
        velkora::hidden::EndIndex ends(edges, tolerance_);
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
    PolylineWriter writer(*result, (tolerance >= 1.0 ? tolerance : 1.0) * tolerances[0]);
    writer.pieces(picture->edges);
    for (const Cgm_node& text : picture->texts)
        writer.text(text);
    return GM_OK;
}
