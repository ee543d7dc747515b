#pragma once
// The geometry kernel's vector algebra: points and vectors (three doubles),
// coordinate systems (4x4 matrices, layout in velkora/GeometryTypes.h), the
// eye record of a view, and polygon and plane-face builders.
//
// Every function returns an int status: 0 when done, a negative GM_E_ code
// when it could not be done (the output is then left as it was), except the
// functions that return a length or distance. Outputs may be the same
// objects as inputs. Nothing here reports: callers decide what a failure
// means to them.
#include "velkora/GeometryTypes.h"

#include <vector>

constexpr int GM_OK = 0;
constexpr int GM_E_ZEROVECTOR = -1; // a vector of no length where a direction is needed
constexpr int GM_E_SINGULAR = -2;   // a coordinate system that has no inverse
constexpr int GM_E_FEWPOINTS = -3;  // a polygon or face with too few points
constexpr int GM_E_NOTSTARTED = -4; // a polygon or face continued before it was started
constexpr int GM_E_DEGENERATE = -5; // a face whose points span no plane
constexpr int GM_E_NULLARGUMENT = -6;
constexpr int GM_E_NOTFINITE = -7; // a number that is infinite or not a number

// Lengths below this are taken as zero when a direction is needed.
constexpr double GM_ZERO_LENGTH = 1e-12;

// Points and vectors.
int gm_point_set(double p[3], double x, double y, double z);
int gm_point_copy(double dst[3], const double src[3]);
int gm_point_swap(double a[3], double b[3]);
// out = p + v
int gm_point_move_v(double out[3], const double p[3], const double v[3]);
// out = p + d·v (v is used as given, not normalised)
int gm_point_move_unitv(double out[3], const double p[3], const double v[3], double d);
double gm_distance(const double p1[3], const double p2[3]);

int gm_vector_set(double v[3], double x, double y, double z);
int gm_vector_copy(double dst[3], const double src[3]);
// dst = -src
int gm_vector_negacopy(double dst[3], const double src[3]);
// Scales v to length 1 in place; GM_E_ZEROVECTOR for a vector of no length,
// GM_E_NOTFINITE (v untouched) for one with a component that is not finite.
int gm_vector_normalize(double v[3]);
// The length, exact for every finite vector (no square overflows or
// vanishes); not a number when a component is not.
double gm_vector_get_len(const double v[3]);
// Scales v to the given length; as gm_vector_normalize, and GM_E_NOTFINITE
// for a length that is not finite.
int gm_vector_set_len(double v[3], double len);
double gm_vector_dotproduct(const double a[3], const double b[3]);
// out = a × b
int gm_vector_crossproduct(const double a[3], const double b[3], double out[3]);
// out = a × b scaled to length 1; GM_E_ZEROVECTOR when a and b are parallel.
int gm_vector_crossproduct_normalized(const double a[3], const double b[3], double out[3]);
// A unit vector perpendicular to v, the same for the same v: the part of +Z
// perpendicular to v, or of +Y when v runs along Z (so a horizontal v gets
// +Z and a vertical one +Y). GM_E_ZEROVECTOR (out = +Z) for a zero v.
int gm_vector_default_normal(const double v[3], double out[3]);
// out = the unit vector from p1 towards p2; GM_E_ZEROVECTOR when they meet.
int gm_unitvector_build(double out[3], const double p1[3], const double p2[3]);

// Coordinate systems.
int gm_cs_identity(Cgm_coordsystem cs);
int gm_cs_copy(Cgm_coordsystem dst, const Cgm_coordsystem src);
int gm_cs_set_origo(Cgm_coordsystem cs, const double p[3]);
int gm_cs_set_x(Cgm_coordsystem cs, const double v[3]);
int gm_cs_set_y(Cgm_coordsystem cs, const double v[3]);
int gm_cs_set_z(Cgm_coordsystem cs, const double v[3]);
int gm_cs_get_origo(const Cgm_coordsystem cs, double p[3]);
int gm_cs_get_x(const Cgm_coordsystem cs, double v[3]);
int gm_cs_get_y(const Cgm_coordsystem cs, double v[3]);
int gm_cs_get_z(const Cgm_coordsystem cs, double v[3]);
// out = a · b: the system that applies b first, then a.
int gm_cs_multiply(const Cgm_coordsystem a, const Cgm_coordsystem b, Cgm_coordsystem out);
// GM_E_SINGULAR (out untouched) when cs has no inverse or holds a number that
// is not finite. An affine system (last row 0 0 0 1) is judged by its axes
// alone: its origin, however far away, does not make it singular.
int gm_cs_inverse(const Cgm_coordsystem cs, Cgm_coordsystem out);
// A point given in cs to the parent frame, and back.
int gm_point_trans_from_cs(const double p[3], const Cgm_coordsystem cs, double out[3]);
int gm_point_trans_to_cs(const double p[3], const Cgm_coordsystem cs, double out[3]);
// Directions only: the origin does not apply.
int gm_vector_trans_from_cs(const double v[3], const Cgm_coordsystem cs, double out[3]);
int gm_vector_trans_to_cs(const double v[3], const Cgm_coordsystem cs, double out[3]);

// The eye record of a view (176 bytes): the unit eye direction and the unit
// up direction as given (48 bytes), then the eye coordinate system, whose x
// axis runs along eyeDir × up, y axis along up as seen on the screen and z
// axis towards the viewer (against eyeDir). Its origin is left at 0 for the
// caller to set.
struct Cgm_eyeinfo {
    double eyeDir[3];
    double up[3];
    Cgm_coordsystem cs;
};
static_assert(sizeof(Cgm_eyeinfo) == 176);

// Fills the eye record. A zero eyeDir falls back to (0, 0, -1); an up that
// is zero or parallel to eyeDir falls back to gm_vector_default_normal(eyeDir).
// 0 when both were used as given, 1 when a fallback was taken.
int gm_eyeinfo_init(Cgm_eyeinfo* eye, const double eyeDir[3], const double up[3]);

// 1 when p lies inside the polygon of n points (closed implicitly) in the xy
// plane, or on its border; 0 outside or for fewer than 3 points.
int gm_poly_point_inside_xy(const double p[3], int n, const double (*points)[3]);

// A polyline built point by point: start, any number of middle points, end.
// Starting again discards what was built; `closed` tells whether the end
// point was the start point again.
struct Cgm_poly {
    std::vector<Cgm_point> points;
    bool started = false;
    bool complete = false;
    bool closed = false;
};
int gm_poly_startpoint(Cgm_poly* poly, const double p[3]);
int gm_poly_midpoint(Cgm_poly* poly, const double p[3]);
// Completes the polyline.
int gm_poly_endpoint(Cgm_poly* poly, const double p[3]);

// A plane face (a closed polygon in one plane) built the same way. Its end
// point is its last corner (the outline closes by itself); on completion the
// plane is computed: the unit normal by Newell's rule (counter-clockwise
// corners seen from the normal's side) and d with normal·x = d on the plane.
struct Cgm_pface {
    std::vector<Cgm_point> points;
    bool started = false;
    bool complete = false;
    double normal[3] = {0, 0, 0};
    double d = 0;
};
int gm_pface_startpoint(Cgm_pface* face, const double p[3]);
int gm_pface_midpoint(Cgm_pface* face, const double p[3]);
// Completes the face: GM_E_FEWPOINTS below 3 corners, GM_E_DEGENERATE when
// the corners enclose no area; the face stays incomplete then.
int gm_pface_endpoint(Cgm_pface* face, const double p[3]);
