#pragma once
// The geometry kernel's hidden-line service: models of lines, plane faces,
// boxes, circles, ellipses, circular ducts and text lines; edge pictures of
// a model seen along an eye direction with the hidden parts of every edge
// found (removed or kept under a line type of their own); shadows of a
// model that other edge pictures are compared with; and the conversion of
// an edge picture to a model of polylines and texts.
//
// Views are parallel projections along the eye direction of a
// Cgm_eyeinfo. Edge pictures and their polyline models are given in the
// eye's coordinate system: x to the right, y up on the screen, z towards
// the viewer.
//
// Solids (boxes and ducts) are closed and convex; plane faces hide on both
// sides; lines, circles, ellipses and texts hide nothing. An edge is hidden
// where a face covers it on the screen and lies in front of it by more than
// the point tolerance, so edges on a face, on two faces meeting or on
// coplanar faces are never hidden by them; hidden stretches shorter than the
// minimum piece are joined, so that no hairline gaps open where faces meet.
// Faces that pass through each other draw their line of intersection.
//
// Functions return GM_OK or a negative GM_E_ code of Geometry.h, except
// where said otherwise.
#include "ServiceLib/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Node types of input models.
constexpr int GMNODE_POLYLINE = 1101; // gm_line, gm_poly_node
constexpr int GMNODE_PFACE = 1201;    // gm_pface_3, gm_pface_4, gm_pface_node
constexpr int GMNODE_BOX = 1301;
constexpr int GMNODE_CIRCLE = 1401; // gm_circle, gm_ellipse
constexpr int GMNODE_CDUCT = 1501;
// Node types of polyline models (gm_edgepic_to_polypic); text lines are
// also input nodes.
constexpr int GMNODE_MOVETO = 1001;
constexpr int GMNODE_LINETO = 1002;
constexpr int GMNODE_LINETO_THICK = 1003;
constexpr int GMNODE_TEXTLINE = 1041; // followed by its character nodes and its font node
constexpr int GMNODE_TEXT_CHARS = 1951;
constexpr int GMNODE_TEXT_FONT = 1952;

// Line types of edges. Other values are the caller's and pass through.
constexpr int GM_LTYPE_NORMAL = 0;
constexpr int GM_LTYPE_THICK = 1;      // painted two pixels thick
constexpr int GM_LTYPE_HIDDEN = 98;    // the usual type given to hidden pieces
constexpr int GM_LTYPE_INVISIBLE = 99; // an edge that hides but is not drawn

// gm_cduct flags: the end circles are not edges (the duct goes on).
constexpr int GM_CDUCT_NO_END_EDGES = 256;
// gm_model_create_selfhided_edgepic flags: no lines of intersection.
constexpr int GM_HIDE_NO_INTERSECTIONS = 1;
// gm_model_create_shadow flags: only solids cast the shadow.
constexpr int GM_SHADOW_SOLIDS_ONLY = 256;

// Circles, ellipses and duct walls are drawn with this many segments per
// full turn; a duct's facets start at gm_vector_default_normal of its
// direction and turn counter-clockwise about it.
constexpr int GM_CURVE_SEGMENTS = 72;

// One node. What its fields hold depends on its type:
//  POLYLINE    points: two or more; closed: the last joins the first.
//  PFACE       points: the corners; edgeTypes: the line type of the edge
//              from corner i to i + 1 (empty: the node's line type).
//  BOX         points[0]: centre; vectors[0..2]: half the box along its
//              three axes.
//  CIRCLE      points[0]: centre; vectors[0], vectors[1]: the radii along
//              the major and minor axis; values: start and end parameter
//              angle (radians, end above start; a full turn is closed).
//  CDUCT       points[0]: centre of the start; vectors[0]: the axis to the
//              other end; vectors[1], vectors[2]: two radii at right angles
//              to it.
//  TEXTLINE    points[0]: position; vectors[0]: text direction;
//              vectors[1]: normal; values: height and width; text; face;
//              font; alignment.
//  MOVETO, LINETO, LINETO_THICK  points[0].
//  TEXT_CHARS  text: a piece of the text line's characters.
//  TEXT_FONT   font; alignment.
// The geometry is kept as points and vectors, so that gm_model_trans_from_cs
// maps every node exactly.
struct Cgm_node {
    int nodetype = 0;
    int16_t pen = 0;
    int16_t linetype = GM_LTYPE_NORMAL;
    bool closed = false;
    int flags = 0;
    std::vector<Cgm_point> points;
    std::vector<Cgm_vector> vectors;
    std::vector<double> values;
    std::vector<int16_t> edgeTypes;
    std::string text;
    std::string face;
    int font = 0;
    int alignment = 0;
};

struct Cgm_model {
    std::vector<Cgm_node> nodes;
};

int gm_model_init(Cgm_model* model);
int gm_model_release(Cgm_model* model);
int gm_model_reset(Cgm_model* model);
// Appends a copy of the node; GM_E_FEWPOINTS for a node without geometry,
// GM_E_DEGENERATE for one with coordinates that are not finite numbers.
int gm_model_append_node(Cgm_model* model, const Cgm_node* node);
// The first node, or null when the model is empty; the next one, or null
// after the last.
Cgm_node* gm_model_firstnodeptr(Cgm_model* model);
Cgm_node* gm_model_nextnodeptr(Cgm_model* model, const Cgm_node* node);
// Maps every point and vector of the model from cs to its parent frame.
int gm_model_trans_from_cs(Cgm_model* model, const Cgm_coordsystem cs);

// Node builders: each fills `node` (pen 0, normal line type) for
// gm_model_append_node. GM_E_ZEROVECTOR for axes or normals of no length,
// GM_E_DEGENERATE for sizes that are not positive.
int gm_line(Cgm_node* node, const double p1[3], const double p2[3]);
int gm_poly_node(Cgm_node* node, const Cgm_poly* poly);
int gm_pface_3(Cgm_node* node, const double p1[3], const double p2[3], const double p3[3]);
int gm_pface_4(Cgm_node* node, const double p1[3], const double p2[3], const double p3[3],
               const double p4[3]);
int gm_pface_node(Cgm_node* node, const Cgm_pface* face);
// A box of the given sizes along x, along y = z × x and along z.
int gm_box(Cgm_node* node, const double centre[3], const double xAxis[3], const double zAxis[3],
           double sizeX, double sizeY, double sizeZ);
// A full circle in the plane at right angles to `normal`.
int gm_circle(Cgm_node* node, const double centre[3], const double normal[3], double radius);
// An elliptic arc from parameter angle `start` to `end` (radians): the
// major radius along `majorAxis` (its length), the minor one `ratio` times
// as long at right angles in the plane of `normal`.
int gm_ellipse(Cgm_node* node, const double centre[3], const double normal[3],
               const double majorAxis[3], double start, double end, double ratio);
// A closed circular duct from `start` along `dir` (any length).
int gm_cduct(Cgm_node* node, const double start[3], const double dir[3], double diameter,
             double length, int flags);
int gm_textline(Cgm_node* node, const double position[3], const double direction[3],
                const double normal[3], const char* face, int font, int alignment, double height,
                double width, const char* text);

// Tolerances: [0] the point tolerance (lengths below it are zero), [1] the
// angle tolerance (sines below it are zero), [2] the minimum piece (shorter
// hidden or visible stretches of an edge are joined to their neighbours).
int gm_tolerances_get(double tolerances[3]);

// An edge picture: the edges of a model for one eye, each cut into visible
// pieces (their own line type) and hidden ones (the hidden line type), and
// its text lines (given the hidden line type when their position is
// hidden).
struct Cgm_edge {
    Cgm_point p1;
    Cgm_point p2;
    int16_t pen = 0;
    int16_t linetype = GM_LTYPE_NORMAL;
    int node = -1; // index of the model node, -1 for lines of intersection
};

struct Cgm_edgepic {
    std::vector<Cgm_edge> edges;
    std::vector<Cgm_node> texts; // text lines in eye coordinates
    int16_t hiddenLineType = GM_LTYPE_HIDDEN;
    double pointTolerance = 0;
    double minimumPiece = 0;
};

// How gm_edgepic_hide_init prepares lines for a comparison: the line type
// of hidden pieces (below 0: hidden pieces are dropped), flags, and the point
// tolerance and minimum piece as multiples of gm_tolerances_get's point
// tolerance.
struct Cgm_hideoptions {
    int16_t hiddenLineType = GM_LTYPE_HIDDEN;
    int16_t flags = 0;
    double pointTolerance = 1.0;
    double minimumPiece = 10.0;
};
// Cgm_hideoptions flags: the picture's own faces do not hide its edges.
constexpr int GM_HIDE_NOT_SELF = 32;

namespace velkora::hidden {
class Occluders;
}

// The faces of a model as they hide other things from one eye.
struct Cgm_shadow {
    Cgm_shadow();
    ~Cgm_shadow();
    Cgm_shadow(Cgm_shadow&&) noexcept;
    Cgm_shadow& operator=(Cgm_shadow&&) noexcept;
    std::unique_ptr<velkora::hidden::Occluders> occluders;
};

// The edge picture of a model hidden by its own faces: hidden pieces get
// `hiddenLineType` (below 0: they are dropped). `flags`: GM_HIDE_ flags.
int gm_model_create_selfhided_edgepic(const Cgm_model* model, const Cgm_eyeinfo* eye,
                                      Cgm_edgepic* result, int flags, int hiddenLineType);
// The edges of a model, all visible so far, for gm_edgepic_hide_cmp.
int gm_edgepic_hide_init(const Cgm_model* model, const Cgm_eyeinfo* eye,
                         const Cgm_hideoptions* options, Cgm_edgepic* result);
// The shadow of a model for an eye (GM_SHADOW_ flags), then its index.
int gm_model_create_shadow(const Cgm_model* model, const Cgm_eyeinfo* eye, int flags,
                           Cgm_shadow* shadow);
int gm_edgepic_hide_init_shadow(Cgm_shadow* shadow);
// Hides the picture's visible pieces and texts behind the shadow. Returns
// 0 when nothing of the picture is hidden, 1 when a part is, 2 when all of
// it is (an empty picture gives 0); a negative code on failure.
int gm_edgepic_hide_cmp(Cgm_edgepic* picture, const Cgm_shadow* shadow);
// The pieces of the picture as a model of two-point polylines and text
// lines with their line types, in eye coordinates.
int gm_edgepic_hide_get_result(const Cgm_edgepic* picture, Cgm_model* result);
// Removes the pieces and texts of one line type.
int gm_edgepic_remove_lines(Cgm_edgepic* picture, int linetype);
// Removes the stretches of the pieces of one line type that another piece
// lies over as seen (within the picture's point tolerance), and the pieces
// of the type seen end-on: a hidden edge right behind a visible one, or
// behind another hidden one, is not drawn a second time. Every piece of the
// type is compared with every piece kept before it.
int gm_edgepic_remove_covered_lines(Cgm_edgepic* picture, int linetype);
// The picture as move-to and line-to nodes (pieces joined into polylines
// where one ends within `tolerance` point tolerances of where the next
// starts; a point is left out where it lies within that distance of the
// line drawn past it) and text lines.
int gm_edgepic_to_polypic(const Cgm_edgepic* picture, double tolerance, Cgm_model* result);
