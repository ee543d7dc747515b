// Edge pictures: a model's edges seen from an eye, hidden by the model's own
// faces or compared with the shadow of another model, and what becomes of
// them (pieces of one line type removed, polylines and texts).
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/HiddenLineOccluders.h"

#include <algorithm>

using velkora::hidden::Intervals;
using velkora::hidden::Occluders;
using velkora::hidden::Scene;
using velkora::hidden::SceneParts;
using velkora::hidden::Vec3;

// Defined here, where Occluders is a complete type, because the destructor of a unique_ptr must
// see the full type. The shadow can be moved but not copied.
Cgm_shadow::Cgm_shadow() = default;
Cgm_shadow::~Cgm_shadow() = default;
Cgm_shadow::Cgm_shadow(Cgm_shadow&&) noexcept = default;
Cgm_shadow& Cgm_shadow::operator=(Cgm_shadow&&) noexcept = default;

namespace {

struct Tolerances {
    double point = 0;
    double angle = 0;
    double piece = 0;
};

// The three values are taken in the order gm_tolerances_get gives them: point, angle, minimum
// piece.
Tolerances tolerances() {
    double t[3];
    gm_tolerances_get(t);
    return {t[0], t[1], t[2]};
}

Cgm_point toPoint(const Vec3& v) {
    return Cgm_point{{v.x, v.y, v.z}};
}

Vec3 toVec(const Cgm_point& p) {
    return {p.xyz[0], p.xyz[1], p.xyz[2]};
}

// When hiddenLineType is negative, no line type counts as hidden.
bool isHidden(const Cgm_edgepic& picture, int linetype) {
    return picture.hiddenLineType >= 0 && linetype == picture.hiddenLineType;
}

// Appends the pieces of a-b: the hidden stretches with the picture's hidden
// line type (or left out), the rest with `edge`'s own.
void addPieces(Cgm_edgepic& picture, const Vec3& a, const Vec3& b, const Cgm_edge& edge,
               const Intervals& hidden) {
    // Empty or reversed stretches add nothing, and hidden stretches add nothing when hidden pieces
    // are dropped.
    auto piece = [&](double from, double to, bool isHiddenPiece) {
        if (to <= from || (isHiddenPiece && picture.hiddenLineType < 0)) return;
        Cgm_edge e = edge;
        e.p1 = toPoint(a + (b - a) * from);
        e.p2 = toPoint(a + (b - a) * to);
        if (isHiddenPiece) e.linetype = picture.hiddenLineType;
        picture.edges.push_back(e);
    };
    // The stretches are walked in the order given; each visible gap runs from the end of the last
    // stretch to the start of the next. For example, {(0.2, 0.5)} gives visible 0–0.2, hidden
    // 0.2–0.5 and visible 0.5–1, while {(0, 1)} gives a single hidden piece.
    double at = 0;
    for (const auto& [from, to] : hidden) {
        piece(at, from, false);
        piece(from, to, true);
        at = to;
    }
    piece(at, 1, false);
}

// The scene's faces filed in occluders; their room in the scene is given
// back before the occluders are indexed and the picture grows.
Occluders occludersOf(Scene& scene, const Tolerances& t) {
    Occluders occluders(t.point, t.angle, t.piece);
    occluders.reserve(scene.faces.size(), scene.corners.size());
    for (const velkora::hidden::SceneFace& face : scene.faces)
        occluders.add(face, scene.cornersOf(face));
    // Swapping with empty vectors releases their capacity, which clear would keep. After this, the
    // scene's faces are gone and only its edges and texts remain usable.
    std::vector<velkora::hidden::SceneFace>().swap(scene.faces);
    std::vector<Vec3>().swap(scene.corners);
    occluders.index();
    return occluders;
}

} // namespace

int gm_model_create_selfhided_edgepic(const Cgm_model* model, const Cgm_eyeinfo* eye,
                                      Cgm_edgepic* result, int flags, int hiddenLineType) {
    if (!model || !eye || !result) return GM_E_NULLARGUMENT;
    const Tolerances t = tolerances();
    Scene scene;
    // Hidden pieces are dropped below 0, so edges that can only be hidden
    // are not made.
    const auto hiddenType = static_cast<int16_t>(hiddenLineType);
    SceneParts parts;
    // When hidden pieces are dropped, edges that can only be hidden are not made at all.
    parts.backEdges = hiddenType >= 0;
    // When no scene can be built, result is left as it was.
    if (!velkora::hidden::buildScene(*model, *eye, parts, scene)) return GM_E_SINGULAR;
    // Apart from the scene's edges, which then keep their room.
    std::vector<velkora::hidden::SceneEdge> crossings;
    // This must run before occludersOf, which empties scene.faces.
    if (!(flags & GM_HIDE_NO_INTERSECTIONS))
        crossings = velkora::hidden::intersectionEdges(scene, t.point, t.angle);
    const Occluders occluders = occludersOf(scene, t);
    *result = Cgm_edgepic{};
    result->hiddenLineType = hiddenType;
    result->pointTolerance = t.point;
    result->minimumPiece = t.piece;
    // A piece an edge, as most edges give one or none: room taken once.
    result->edges.reserve(scene.edges.size() + crossings.size());
    Intervals hidden;
    for (const auto* edges : {&scene.edges, &crossings})
        for (const velkora::hidden::SceneEdge& e : *edges) {
            hidden.clear();
            // An edge the scene marks as hidden becomes one hidden piece without asking the
            // occluders. An invisible edge is not compared and stays as one piece of its own line
            // type.
            if (e.hidden)
                hidden.push_back({0, 1});
            else if (e.linetype != GM_LTYPE_INVISIBLE)
                occluders.hide(e.a, e.b, e.ofPlaneFace || e.onFrontFace ? e.node : -1, hidden);
            // The points are left empty here because addPieces writes them for each piece.
            addPieces(*result, e.a, e.b, {{}, {}, e.pen, e.linetype, e.node}, hidden);
        }
    for (Cgm_node& text : scene.texts) {
        // A text is judged by its position alone, passed to hide as a segment of no length.
        const Vec3 p = toVec(text.points[0]);
        occluders.hide(p, p, -1, hidden);
        if (!hidden.empty()) {
            // A hidden text is dropped when hidden pieces are dropped; otherwise it keeps its
            // place with the hidden line type.
            if (result->hiddenLineType < 0) continue;
            text.linetype = result->hiddenLineType;
        }
        result->texts.push_back(std::move(text));
    }
    return GM_OK;
}

// The scene is built without faces, so every edge is stored whole with its own line type. With a
// null options, the defaults apply. For example, a point tolerance of 0.01 with the default
// options gives 0.01 and a minimum piece of 0.1.
int gm_edgepic_hide_init(const Cgm_model* model, const Cgm_eyeinfo* eye,
                         const Cgm_hideoptions* options, Cgm_edgepic* result) {
    if (!model || !eye || !result) return GM_E_NULLARGUMENT;
    const Cgm_hideoptions defaults;
    if (!options) options = &defaults;
    const Tolerances t = tolerances();
    Scene scene;
    SceneParts parts;
    parts.faces = false;
    if (!velkora::hidden::buildScene(*model, *eye, parts, scene)) return GM_E_SINGULAR;
    *result = Cgm_edgepic{};
    result->hiddenLineType = options->hiddenLineType;
    result->pointTolerance = t.point * options->pointTolerance;
    result->minimumPiece = t.point * options->minimumPiece;
    for (const velkora::hidden::SceneEdge& e : scene.edges)
        result->edges.push_back({toPoint(e.a), toPoint(e.b), e.pen, e.linetype, e.node});
    result->texts = std::move(scene.texts);
    return GM_OK;
}

// The faces are stored but not indexed; gm_edgepic_hide_init_shadow must follow before
// gm_edgepic_hide_cmp, which otherwise returns GM_E_NOTSTARTED. Any occluders the shadow already
// held are replaced.
int gm_model_create_shadow(const Cgm_model* model, const Cgm_eyeinfo* eye, int flags,
                           Cgm_shadow* shadow) {
    if (!model || !eye || !shadow) return GM_E_NULLARGUMENT;
    const Tolerances t = tolerances();
    Scene scene;
    SceneParts parts;
    parts.edges = false;
    parts.solidsOnly = (flags & GM_SHADOW_SOLIDS_ONLY) != 0;
    if (!velkora::hidden::buildScene(*model, *eye, parts, scene)) return GM_E_SINGULAR;
    shadow->occluders = std::make_unique<Occluders>(t.point, t.angle, t.piece);
    for (const velkora::hidden::SceneFace& face : scene.faces)
        shadow->occluders->add(face, scene.cornersOf(face));
    return GM_OK;
}

int gm_edgepic_hide_init_shadow(Cgm_shadow* shadow) {
    if (!shadow || !shadow->occluders) return GM_E_NULLARGUMENT;
    shadow->occluders->index();
    return GM_OK;
}

int gm_edgepic_hide_cmp(Cgm_edgepic* picture, const Cgm_shadow* shadow) {
    if (!picture || !shadow || !shadow->occluders) return GM_E_NULLARGUMENT;
    if (!shadow->occluders->indexed()) return GM_E_NOTSTARTED;
    // The picture's own tolerances apply.
    const Occluders::Settings settings{picture->pointTolerance, picture->minimumPiece};
    std::vector<Cgm_edge> edges;
    // The old pieces are swapped out so that addPieces can append to an empty list while they are
    // read. Appending to the list being iterated could invalidate the loop.
    edges.swap(picture->edges);
    Intervals hidden;
    size_t hiddenItems = 0;
    auto compare = [&](const Vec3& a, const Vec3& b, int linetype) {
        hidden.clear();
        if (linetype == GM_LTYPE_INVISIBLE) return;
        // A piece or text that already has the hidden line type counts as hidden and is kept
        // whole.
        if (isHidden(*picture, linetype)) {
            ++hiddenItems;
            return;
        }
        shadow->occluders->hide(a, b, -1, hidden, &settings);
        // An item counts once, however many of its stretches are hidden.
        hiddenItems += !hidden.empty();
    };
    for (const Cgm_edge& e : edges) {
        compare(toVec(e.p1), toVec(e.p2), e.linetype);
        addPieces(*picture, toVec(e.p1), toVec(e.p2), e, hidden);
    }
    std::vector<Cgm_node> texts;
    texts.swap(picture->texts);
    for (Cgm_node& text : texts) {
        const Vec3 p = toVec(text.points[0]);
        compare(p, p, text.linetype);
        if (!hidden.empty()) {
            if (picture->hiddenLineType < 0) continue;
            text.linetype = picture->hiddenLineType;
        }
        picture->texts.push_back(std::move(text));
    }
    const auto shown = [&](int linetype) {
        return linetype != GM_LTYPE_INVISIBLE && !isHidden(*picture, linetype);
    };
    const bool anyShown = std::any_of(picture->edges.begin(), picture->edges.end(),
                                      [&](const Cgm_edge& e) { return shown(e.linetype); }) ||
                          std::any_of(picture->texts.begin(), picture->texts.end(),
                                      [&](const Cgm_node& n) { return shown(n.linetype); });
    // Invisible items count neither as hidden nor as shown. For example, one visible edge that is
    // wholly covered gives hiddenItems 1 and nothing shown, so the result is 2.
    if (hiddenItems == 0) return 0;
    return anyShown ? 1 : 2;
}

int gm_edgepic_hide_get_result(const Cgm_edgepic* picture, Cgm_model* result) {
    if (!picture || !result) return GM_E_NULLARGUMENT;
    // Earlier nodes in result are discarded. Each piece becomes a two-point line that keeps its
    // pen and line type, and the texts follow it as they are.
    gm_model_reset(result);
    for (const Cgm_edge& e : picture->edges) {
        Cgm_node node;
        gm_line(&node, e.p1, e.p2);
        node.pen = e.pen;
        node.linetype = e.linetype;
        result->nodes.push_back(std::move(node));
    }
    result->nodes.insert(result->nodes.end(), picture->texts.begin(), picture->texts.end());
    return GM_OK;
}

int gm_edgepic_remove_lines(Cgm_edgepic* picture, int linetype) {
    if (!picture) return GM_E_NULLARGUMENT;
    // The pieces and texts that remain keep their order.
    std::erase_if(picture->edges, [linetype](const Cgm_edge& e) { return e.linetype == linetype; });
    std::erase_if(picture->texts, [linetype](const Cgm_node& n) { return n.linetype == linetype; });
    return GM_OK;
}
