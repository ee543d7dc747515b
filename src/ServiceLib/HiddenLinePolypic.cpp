// An edge picture as a model of polylines (move-to and line-to nodes) and
// text lines, as a device draws it.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/PolylineJoin.h"

#include <span>

namespace {

constexpr size_t kCharsPerNode = 32;

// The nodes a text line becomes: the line, its characters and its font.
size_t textNodes(const Cgm_node& line) {
    return 2 + (line.text.size() + kCharsPerNode - 1) / kCharsPerNode;
}

class PolylineWriter {
public:
    PolylineWriter(Cgm_model& model, double tolerance) : model_(model), tolerance_(tolerance) {}

    // The pieces joined into polylines, each gathered first: the polylines
    // as nodes (see polyline()) after room for them and `nodesAfter` more
    // is taken once, which saves moving every node as the model grows.
    void pieces(const std::vector<Cgm_edge>& edges, size_t nodesAfter) {
        struct Polyline {
            int16_t pen;
            bool thick;
            size_t points;
        };
        std::vector<Polyline> polylines;
        std::vector<Cgm_point> points;
        velkora::hidden::joinPieces(edges, tolerance_,
                                    [&](int16_t pen, bool thick, std::span<const Cgm_point> kept) {
                                        polylines.push_back({pen, thick, kept.size()});
                                        points.insert(points.end(), kept.begin(), kept.end());
                                    });
        model_.nodes.reserve(model_.nodes.size() + points.size() + nodesAfter);
        size_t at = 0;
        for (const Polyline& p : polylines) {
            polyline(p.pen, p.thick, std::span(points).subspan(at, p.points));
            at += p.points;
        }
    }

    void text(const Cgm_node& line) {
        model_.nodes.push_back(line);
        model_.nodes.back().nodetype = GMNODE_TEXTLINE;
        for (size_t at = 0; at < line.text.size(); at += kCharsPerNode) {
            Cgm_node& chars = model_.nodes.emplace_back();
            chars.nodetype = GMNODE_TEXT_CHARS;
            chars.pen = line.pen;
            chars.text = line.text.substr(at, kCharsPerNode);
        }
        Cgm_node& font = model_.nodes.emplace_back();
        font.nodetype = GMNODE_TEXT_FONT;
        font.pen = line.pen;
        font.font = line.font;
        font.alignment = line.alignment;
    }

private:
    // A move-to node, then a line-to node (thick for thick pieces) for each
    // point after the first.
    void polyline(int16_t pen, bool thick, std::span<const Cgm_point> points) {
        for (size_t i = 0; i < points.size(); ++i) {
            Cgm_node& n = model_.nodes.emplace_back();
            n.nodetype = i == 0 ? GMNODE_MOVETO : thick ? GMNODE_LINETO_THICK : GMNODE_LINETO;
            n.pen = pen;
            n.points.assign(1, points[i]);
        }
    }

    Cgm_model& model_;
    double tolerance_;
};

} // namespace

int gm_edgepic_to_polypic(const Cgm_edgepic* picture, double tolerance, Cgm_model* result) {
    if (!picture || !result) return GM_E_NULLARGUMENT;
    gm_model_reset(result);
    size_t nodesOfTexts = 0;
    for (const Cgm_node& text : picture->texts)
        nodesOfTexts += textNodes(text);
    PolylineWriter writer(*result, tolerance);
    writer.pieces(picture->edges, nodesOfTexts);
    for (const Cgm_node& text : picture->texts)
        writer.text(text);
    return GM_OK;
}
