// An edge picture as a model of polylines (move-to and line-to nodes) and
// text lines, as a device draws it.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/PolylineJoin.h"

#include <span>

namespace {

constexpr size_t kCharsPerNode = 32;

class PolylineWriter {
public:
    PolylineWriter(Cgm_model& model, double tolerance) : model_(model), tolerance_(tolerance) {}

    // The pieces joined into polylines: a move-to node, then a line-to node
    // (thick for thick pieces) for each point after the first.
    void pieces(const std::vector<Cgm_edge>& edges) {
        velkora::hidden::joinPieces(
            edges, tolerance_, [this](int16_t pen, bool thick, std::span<const Cgm_point> points) {
                for (size_t i = 0; i < points.size(); ++i)
                    node(i == 0  ? GMNODE_MOVETO
                         : thick ? GMNODE_LINETO_THICK
                                 : GMNODE_LINETO,
                         pen, points[i]);
            });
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
    gm_model_reset(result);
    PolylineWriter writer(*result, tolerance);
    writer.pieces(picture->edges);
    for (const Cgm_node& text : picture->texts)
        writer.text(text);
    return GM_OK;
}
