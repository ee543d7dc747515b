// Hidden-line models: the node builders, appending and walking nodes, and
// mapping a model to another frame.
#include "ServiceLib/HiddenLine.h"
#include "ServiceLib/HiddenLineScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The tolerances gm_tolerances_get hands out, in this order: point, angle, minimum piece. The
// scene builder reads the angle one (index 1) to judge which faces turn to or away from the
// viewer.
constexpr double kPointTolerance = 1e-6;
constexpr double kAngleTolerance = 1e-9;
constexpr double kMinimumPiece = 1e-5;

Cgm_point point(const double p[3]) {
    return Cgm_point{{p[0], p[1], p[2]}};
}

Cgm_vector scaled(const double v[3], double factor) {
    return Cgm_vector{{v[0] * factor, v[1] * factor, v[2] * factor}};
}

// NaN and infinities fail here just as zero and negatives do, so a NaN size or radius is refused
// like a zero one.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

bool finitePoint(const Cgm_point& p) {
    return std::isfinite(p.xyz[0]) && std::isfinite(p.xyz[1]) && std::isfinite(p.xyz[2]);
}

// Every field is reset to its default before the type is set, so a node reused from an earlier
// build keeps none of its old points, vectors, values, text or flags.
int makeNode(Cgm_node* node, int type) {
    if (!node) return GM_E_NULLARGUMENT;
    *node = Cgm_node{};
    node->nodetype = type;
    return GM_OK;
}

// Two radii at right angles to `axis` (a unit vector), each `radius` long:
// the first along gm_vector_default_normal, the second a quarter turn on
// counter-clockwise about the axis.
void radii(const double axis[3], double radius, Cgm_vector& first, Cgm_vector& second) {
    double u[3], v[3];
    gm_vector_default_normal(axis, u);
    gm_vector_crossproduct(axis, u, v);
    first = scaled(u, radius);
    second = scaled(v, radius);
}

} // namespace

// Empty lists pass. Vectors go through finitePoint as well, so a single NaN or infinite coordinate
// or value anywhere rejects the whole node.
bool velkora::hidden::finiteNode(const Cgm_node& node) {
    return std::all_of(node.points.begin(), node.points.end(), finitePoint) &&
           std::all_of(node.vectors.begin(), node.vectors.end(), finitePoint) &&
           std::all_of(node.values.begin(), node.values.end(),
                       [](double v) { return std::isfinite(v); });
}

// Initialising is the same as resetting: the node list is emptied.
int gm_model_init(Cgm_model* model) {
    return gm_model_reset(model);
}

int gm_model_release(Cgm_model* model) {
    if (!model) return GM_E_NULLARGUMENT;
    // Swapping with an empty vector gives its storage up. gm_model_reset only clears it and keeps
    // the capacity for reuse.
    std::vector<Cgm_node>().swap(model->nodes);
    return GM_OK;
}

int gm_model_reset(Cgm_model* model) {
    if (!model) return GM_E_NULLARGUMENT;
    model->nodes.clear();
    return GM_OK;
}

int gm_model_append_node(Cgm_model* model, const Cgm_node* node) {
    if (!model || !node) return GM_E_NULLARGUMENT;
    size_t points = 1, vectors = 0;
    switch (node->nodetype) {
    case GMNODE_POLYLINE:
        points = 2;
        break;
    case GMNODE_PFACE:
        points = 3;
        break;
    case GMNODE_BOX:
    case GMNODE_CDUCT:
        vectors = 3;
        break;
    case GMNODE_CIRCLE:
    case GMNODE_TEXTLINE:
        vectors = 2;
        break;
    case GMNODE_TEXT_CHARS:
    case GMNODE_TEXT_FONT:
        points = 0;
        break;
    default:
        break;
    }
    // For example, a box node with its centre but only two vectors is refused here with
    // GM_E_FEWPOINTS.
    if (node->points.size() < points || node->vectors.size() < vectors) return GM_E_FEWPOINTS;
    // Circles, and the ellipse arcs stored as circles, also need their start and end angles.
    if (node->nodetype == GMNODE_CIRCLE && node->values.size() < 2) return GM_E_FEWPOINTS;
    // Counts are checked before finiteness, so a short node reports GM_E_FEWPOINTS rather than
    // GM_E_DEGENERATE. The accepted node is pushed as a copy.
    if (!velkora::hidden::finiteNode(*node)) return GM_E_DEGENERATE;
    model->nodes.push_back(*node);
    return GM_OK;
}

Cgm_node* gm_model_firstnodeptr(Cgm_model* model) {
    // The pointer points into the node vector, so an append that makes it grow leaves this pointer
    // and any later ones dangling.
    return model && !model->nodes.empty() ? model->nodes.data() : nullptr;
}

Cgm_node* gm_model_nextnodeptr(Cgm_model* model, const Cgm_node* node) {
    if (!model || !node || model->nodes.empty()) return nullptr;
    const Cgm_node* first = model->nodes.data();
    // first + size - 1 is the last node, so the last node and any pointer outside the vector both
    // give null. With 3 nodes, index 1 leads to index 2, and index 2 gives null.
    if (node < first || node >= first + model->nodes.size() - 1) return nullptr;
    return model->nodes.data() + (node - first) + 1;
}

int gm_model_trans_from_cs(Cgm_model* model, const Cgm_coordsystem cs) {
    if (!model || !cs) return GM_E_NULLARGUMENT;
    // Every point and vector is mapped in place. Values such as arc angles and text height and
    // width are left as they were.
    for (Cgm_node& node : model->nodes) {
        for (Cgm_point& p : node.points)
            gm_point_trans_from_cs(p, cs, p);
        for (Cgm_vector& v : node.vectors)
            gm_vector_trans_from_cs(v, cs, v);
    }
    return GM_OK;
}

int gm_line(Cgm_node* node, const double p1[3], const double p2[3]) {
    if (!p1 || !p2) return GM_E_NULLARGUMENT;
    // Only the end points are checked before this; makeNode reports a null node itself, and its
    // nonzero status is passed on.
    if (const int status = makeNode(node, GMNODE_POLYLINE)) return status;
    node->points = {point(p1), point(p2)};
    return GM_OK;
}

int gm_poly_node(Cgm_node* node, const Cgm_poly* poly) {
    if (!poly) return GM_E_NULLARGUMENT;
    // The poly must be finished and have at least two points before a node is built from it.
    if (!poly->complete) return GM_E_NOTSTARTED;
    if (poly->points.size() < 2) return GM_E_FEWPOINTS;
    if (const int status = makeNode(node, GMNODE_POLYLINE)) return status;
    node->points = poly->points;
    return GM_OK;
}

int gm_pface_node(Cgm_node* node, const Cgm_pface* face) {
    if (!face) return GM_E_NULLARGUMENT;
    if (!face->complete) return GM_E_NOTSTARTED;
    if (const int status = makeNode(node, GMNODE_PFACE)) return status;
    // No count is checked here; gm_model_append_node later asks for at least three points.
    node->points = face->points;
    return GM_OK;
}

int gm_pface_3(Cgm_node* node, const double p1[3], const double p2[3], const double p3[3]) {
    if (!node || !p1 || !p2 || !p3) return GM_E_NULLARGUMENT;
    Cgm_pface face;
    gm_pface_startpoint(&face, p1);
    gm_pface_midpoint(&face, p2);
    // Only the end call's status is checked. gm_pface_node then turns away a face that did not
    // complete.
    if (const int status = gm_pface_endpoint(&face, p3)) return status;
    return gm_pface_node(node, &face);
}

int gm_pface_4(Cgm_node* node, const double p1[3], const double p2[3], const double p3[3],
               const double p4[3]) {
    if (!node || !p1 || !p2 || !p3 || !p4) return GM_E_NULLARGUMENT;
    Cgm_pface face;
    gm_pface_startpoint(&face, p1);
    gm_pface_midpoint(&face, p2);
    gm_pface_midpoint(&face, p3);
    if (const int status = gm_pface_endpoint(&face, p4)) return status;
    return gm_pface_node(node, &face);
}

int gm_box(Cgm_node* node, const double centre[3], const double xAxis[3], const double zAxis[3],
           double sizeX, double sizeY, double sizeZ) {
    if (!node || !centre || !xAxis || !zAxis) return GM_E_NULLARGUMENT;
    if (!positive(sizeX) || !positive(sizeY) || !positive(sizeZ)) return GM_E_DEGENERATE;
    double x[3], z[3], y[3];
    gm_vector_copy(x, xAxis);
    if (gm_vector_normalize(x) != GM_OK) return GM_E_ZEROVECTOR;
    // z is kept at right angles to x.
    gm_point_move_unitv(z, zAxis, x, -gm_vector_dotproduct(zAxis, x));
    if (gm_vector_normalize(z) != GM_OK) return GM_E_ZEROVECTOR;
    // y = z × x. With unit x and z at right angles, y is unit and (x, y, z) is right-handed.
    gm_vector_crossproduct(z, x, y);
    // makeNode cannot fail here, as node was checked above.
    makeNode(node, GMNODE_BOX);
    node->points = {point(centre)};
    // Halves of the sizes: sizeX 4 gives an x vector 2 long, and the box spans centre ± 2 along x.
    node->vectors = {scaled(x, sizeX / 2), scaled(y, sizeY / 2), scaled(z, sizeZ / 2)};
    return GM_OK;
}

int gm_circle(Cgm_node* node, const double centre[3], const double normal[3], double radius) {
    if (!node || !centre || !normal) return GM_E_NULLARGUMENT;
    if (!positive(radius)) return GM_E_DEGENERATE;
    double n[3];
    gm_vector_copy(n, normal);
    if (gm_vector_normalize(n) != GM_OK) return GM_E_ZEROVECTOR;
    makeNode(node, GMNODE_CIRCLE);
    node->points = {point(centre)};
    node->vectors.resize(2);
    radii(n, radius, node->vectors[0], node->vectors[1]);
    // The angles run from 0 to 2π, one full turn.
    node->values = {0, 2 * std::numbers::pi};
    return GM_OK;
}

int gm_ellipse(Cgm_node* node, const double centre[3], const double normal[3],
               const double majorAxis[3], double start, double end, double ratio) {
    if (!node || !centre || !normal || !majorAxis) return GM_E_NULLARGUMENT;
    if (!positive(ratio) || !std::isfinite(start) || !std::isfinite(end)) return GM_E_DEGENERATE;
    double n[3], a[3], b[3];
    gm_vector_copy(n, normal);
    if (gm_vector_normalize(n) != GM_OK) return GM_E_ZEROVECTOR;
    const double radius = gm_vector_get_len(majorAxis);
    // a is the major axis with its part along n removed, then set back to the major axis's own
    // length. For example, (3,0,4) with n (0,0,1) projects to (3,0,0) and becomes (5,0,0).
    gm_point_move_unitv(a, majorAxis, n, -gm_vector_dotproduct(majorAxis, n));
    // A zero-length major axis, or a projection whose length cannot be set, is reported as
    // GM_E_ZEROVECTOR.
    if (!positive(radius) || gm_vector_set_len(a, radius) != GM_OK) return GM_E_ZEROVECTOR;
    // b = n × a lies in the plane at right angles to a and is given length radius × ratio.
    gm_vector_crossproduct(n, a, b);
    if (gm_vector_set_len(b, radius * ratio) != GM_OK) return GM_E_DEGENERATE;
    makeNode(node, GMNODE_CIRCLE);
    node->points = {point(centre)};
    node->vectors = {point(a), point(b)};
    constexpr double turn = 2 * std::numbers::pi;
    // The end is moved on by whole turns until it passes the start. With start 1 and end 0.5,
    // ceil(0.5/2π + 1e-12) = 1, so end becomes 0.5 + 2π. With end equal to start, the tiny term
    // makes it one full turn.
    if (end <= start) end += turn * std::ceil((start - end) / turn + 1e-12);
    // The sweep is capped at one turn: start 0 and end 10 give end 2π.
    node->values = {start, std::fmin(end, start + turn)};
    return GM_OK;
}

int gm_cduct(Cgm_node* node, const double start[3], const double dir[3], double diameter,
             double length, int flags) {
    if (!node || !start || !dir) return GM_E_NULLARGUMENT;
    if (!positive(diameter) || !positive(length)) return GM_E_DEGENERATE;
    double axis[3];
    gm_vector_copy(axis, dir);
    if (gm_vector_normalize(axis) != GM_OK) return GM_E_ZEROVECTOR;
    makeNode(node, GMNODE_CDUCT);
    node->flags = flags;
    node->points = {point(start)};
    node->vectors.resize(3);
    // The first vector runs the whole length from start to the far end; the next two are the rim
    // radii, diameter / 2 long.
    node->vectors[0] = scaled(axis, length);
    radii(axis, diameter / 2, node->vectors[1], node->vectors[2]);
    return GM_OK;
}

int gm_textline(Cgm_node* node, const double position[3], const double direction[3],
                const double normal[3], const char* face, int font, int alignment, double height,
                double width, const char* text) {
    if (!node || !position || !direction || !normal || !text) return GM_E_NULLARGUMENT;
    // The width may be zero, but the height must be positive and finite.
    if (!positive(height) || !std::isfinite(width) || width < 0) return GM_E_DEGENERATE;
    double d[3], n[3];
    gm_vector_copy(d, direction);
    gm_vector_copy(n, normal);
    // Direction and normal are each scaled to unit length but are not made to stand at right
    // angles.
    if (gm_vector_normalize(d) != GM_OK || gm_vector_normalize(n) != GM_OK) return GM_E_ZEROVECTOR;
    makeNode(node, GMNODE_TEXTLINE);
    node->points = {point(position)};
    node->vectors = {point(d), point(n)};
    node->values = {height, width};
    node->text = text;
    // A null face name is stored as an empty string.
    node->face = face ? face : "";
    node->font = font;
    node->alignment = alignment;
    return GM_OK;
}

int gm_tolerances_get(double tolerances[3]) {
    if (!tolerances) return GM_E_NULLARGUMENT;
    tolerances[0] = kPointTolerance;
    tolerances[1] = kAngleTolerance;
    tolerances[2] = kMinimumPiece;
    return GM_OK;
}
