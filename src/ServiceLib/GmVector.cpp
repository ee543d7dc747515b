// Points and vectors of the geometry kernel.
#include "ServiceLib/Geometry.h"

#include <cmath>

int gm_point_set(double p[3], double x, double y, double z) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
    return GM_OK;
}

int gm_point_copy(double dst[3], const double src[3]) {
    return gm_point_set(dst, src[0], src[1], src[2]);
}

int gm_point_swap(double a[3], double b[3]) {
    for (int i = 0; i < 3; ++i) {
        const double t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
    return GM_OK;
}

int gm_point_move_v(double out[3], const double p[3], const double v[3]) {
    return gm_point_set(out, p[0] + v[0], p[1] + v[1], p[2] + v[2]);
}

// Moves p by d times v; v is not rescaled here, so the distance moved is d only when v has length
// 1. For example, p = (1, 0, 0), v = (0, 1, 0) and d = 2 give (1, 2, 0).
int gm_point_move_unitv(double out[3], const double p[3], const double v[3], double d) {
    return gm_point_set(out, p[0] + d * v[0], p[1] + d * v[1], p[2] + d * v[2]);
}

// Taken through gm_vector_get_len, so coordinates whose squared difference would overflow still
// give a finite distance.
double gm_distance(const double p1[3], const double p2[3]) {
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    return gm_vector_get_len(d);
}

int gm_vector_set(double v[3], double x, double y, double z) {
    return gm_point_set(v, x, y, z);
}

int gm_vector_copy(double dst[3], const double src[3]) {
    return gm_point_copy(dst, src);
}

int gm_vector_negacopy(double dst[3], const double src[3]) {
    return gm_point_set(dst, -src[0], -src[1], -src[2]);
}

// For example, (1e200, 0, 0) squares to infinity, which is not normal, so hypot returns 1e200; the
// zero vector takes the same branch and gives 0.
double gm_vector_get_len(const double v[3]) {
    const double squares = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Where the squares overflow, vanish or are not finite, hypot scales
    // them first (and gives not a number for a component that is not).
    return std::isnormal(squares) ? std::sqrt(squares) : std::hypot(v[0], v[1], v[2]);
}

// A negative len reverses the direction. For example, (3, 4, 0) with len 10 has current 5 and f =
// 2, which gives (6, 8, 0). On either error, v is left unchanged.
int gm_vector_set_len(double v[3], double len) {
    const double current = gm_vector_get_len(v);
    if (!std::isfinite(current) || !std::isfinite(len)) return GM_E_NOTFINITE;
    if (current < GM_ZERO_LENGTH) return GM_E_ZEROVECTOR;
    const double f = len / current;
    return gm_point_set(v, v[0] * f, v[1] * f, v[2] * f);
}

int gm_vector_normalize(double v[3]) {
    return gm_vector_set_len(v, 1.0);
}

double gm_vector_dotproduct(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// All three components are computed as arguments before gm_point_set writes any of them, so out
// may be the same array as a or b.
int gm_vector_crossproduct(const double a[3], const double b[3], double out[3]) {
    return gm_point_set(out, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]);
}

// Parallel or zero inputs give GM_E_ZEROVECTOR, and out is left unchanged, since the work is done
// in c.
int gm_vector_crossproduct_normalized(const double a[3], const double b[3], double out[3]) {
    double c[3];
    gm_vector_crossproduct(a, b, c);
    if (gm_vector_normalize(c) != GM_OK) return GM_E_ZEROVECTOR;
    return gm_vector_copy(out, c);
}

// For example, v = (1, 0, 1) gives u = (0.707, 0, 0.707) and a dot product of 0.707 with Z; n =
// (-0.5, 0, 0.5), which normalises to (-0.707, 0, 0.707).
int gm_vector_default_normal(const double v[3], double out[3]) {
    double u[3];
    gm_vector_copy(u, v);
    if (gm_vector_normalize(u) != GM_OK) {
        gm_vector_set(out, 0, 0, 1);
        return GM_E_ZEROVECTOR;
    }
    // The part of the reference axis perpendicular to v. Directions within
    // about 0.8 degrees of Z take +Y as reference, so the result never comes
    // from a nearly cancelled difference.
    double ref[3] = {0, 0, 1};
    if (std::fabs(u[2]) > 0.9999) gm_vector_set(ref, 0, 1, 0);
    double n[3];
    gm_point_move_unitv(n, ref, u, -gm_vector_dotproduct(ref, u));
    gm_vector_normalize(n);
    return gm_vector_copy(out, n);
}

// Gives the direction from p1 to p2. Coincident points give GM_E_ZEROVECTOR and leave out
// unchanged.
int gm_unitvector_build(double out[3], const double p1[3], const double p2[3]) {
    double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    if (gm_vector_normalize(d) != GM_OK) return GM_E_ZEROVECTOR;
    return gm_vector_copy(out, d);
}
