// Coordinate systems of the geometry kernel and the eye record of a view.
#include "ServiceLib/Geometry.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Only rows 0 to 2 are written, so setting an axis or the origin never changes the bottom row.
int setColumn(Cgm_coordsystem cs, int column, const double v[3]) {
    for (int r = 0; r < 3; ++r)
        cs[r][column] = v[r];
    return GM_OK;
}

int getColumn(const Cgm_coordsystem cs, int column, double v[3]) {
    return gm_point_set(v, cs[0][column], cs[1][column], cs[2][column]);
}

// Gauss-Jordan elimination with partial pivoting on [a | inv], over the
// first n rows and columns. A pivot that is zero against the size of the
// part's entries means it is singular.
bool eliminate(double a[4][4], double inv[4][4], int n) {
    // `scale` is the largest magnitude in the part. An all-zero part fails here.
    double scale = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            scale = std::fmax(scale, std::fabs(a[r][c]));
    if (!(scale > 0)) return false;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // The pivot is judged relative to `scale`. Example: with scale 1000, a pivot of 1e-11 or
        // less counts as singular.
        if (std::fabs(a[pivot][c]) <= 1e-14 * scale) return false;
        // Whole 4-wide rows are swapped in both matrices, so the row operations stay in step.
        std::swap(a[c], a[pivot]);
        std::swap(inv[c], inv[pivot]);
        const double f = 1.0 / a[c][c];
        // All four columns are scaled even when n is 3, so the rows of `inv` stay complete.
        for (int k = 0; k < 4; ++k) {
            a[c][k] *= f;
            inv[c][k] *= f;
        }
        for (int r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const double g = a[r][c];
            for (int k = 0; k < 4; ++k) {
                a[r][k] -= g * a[c][k];
                inv[r][k] -= g * inv[c][k];
            }
        }
    }
    return true;
}

bool allFinite(const Cgm_coordsystem cs) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(cs[r][c])) return false;
    return true;
}

bool invert(const Cgm_coordsystem cs, Cgm_coordsystem out) {
    if (!allFinite(cs)) return false;
    double a[4][4];
    double inv[4][4];
    // `eliminate` overwrites its input, so it works on a copy and `cs` is left unchanged.
    std::memcpy(a, cs, sizeof a);
    gm_cs_identity(inv);
    // An affine system is inverted by its axes; the inverse moves the origin back.
    const bool affine = cs[3][0] == 0 && cs[3][1] == 0 && cs[3][2] == 0 && cs[3][3] == 1;
    // With n = 3, the origin column takes no part in elimination, and row 3 of `inv` stays 0 0 0
    // 1.
    if (!eliminate(a, inv, affine ? 3 : 4)) return false;
    if (affine)
        for (int r = 0; r < 3; ++r)
            inv[r][3] = -(inv[r][0] * cs[0][3] + inv[r][1] * cs[1][3] + inv[r][2] * cs[2][3]);
    std::memcpy(out, inv, sizeof inv);
    return true;
}

} // namespace

int gm_cs_identity(Cgm_coordsystem cs) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cs[r][c] = r == c ? 1.0 : 0.0;
    return GM_OK;
}

int gm_cs_copy(Cgm_coordsystem dst, const Cgm_coordsystem src) {
    // memmove permits overlap, and identical pointers skip the copy.
    if (dst != src) std::memmove(dst, src, sizeof(Cgm_coordsystem));
    return GM_OK;
}

int gm_cs_set_origo(Cgm_coordsystem cs, const double p[3]) {
    return setColumn(cs, 3, p);
}
int gm_cs_set_x(Cgm_coordsystem cs, const double v[3]) {
    return setColumn(cs, 0, v);
}
int gm_cs_set_y(Cgm_coordsystem cs, const double v[3]) {
    return setColumn(cs, 1, v);
}
int gm_cs_set_z(Cgm_coordsystem cs, const double v[3]) {
    return setColumn(cs, 2, v);
}
int gm_cs_get_origo(const Cgm_coordsystem cs, double p[3]) {
    return getColumn(cs, 3, p);
}
int gm_cs_get_x(const Cgm_coordsystem cs, double v[3]) {
    return getColumn(cs, 0, v);
}
int gm_cs_get_y(const Cgm_coordsystem cs, double v[3]) {
    return getColumn(cs, 1, v);
}
int gm_cs_get_z(const Cgm_coordsystem cs, double v[3]) {
    return getColumn(cs, 2, v);
}

int gm_cs_multiply(const Cgm_coordsystem a, const Cgm_coordsystem b, Cgm_coordsystem out) {
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
    return gm_cs_copy(out, m);
}

int gm_cs_inverse(const Cgm_coordsystem cs, Cgm_coordsystem out) {
    return invert(cs, out) ? GM_OK : GM_E_SINGULAR;
}

int gm_point_trans_from_cs(const double p[3], const Cgm_coordsystem cs, double out[3]) {
    double q[3];
    for (int r = 0; r < 3; ++r)
        q[r] = cs[r][0] * p[0] + cs[r][1] * p[1] + cs[r][2] * p[2] + cs[r][3];
    return gm_point_copy(out, q);
}

int gm_vector_trans_from_cs(const double v[3], const Cgm_coordsystem cs, double out[3]) {
    double q[3];
    for (int r = 0; r < 3; ++r)
        q[r] = cs[r][0] * v[0] + cs[r][1] * v[1] + cs[r][2] * v[2];
    return gm_point_copy(out, q);
}

int gm_point_trans_to_cs(const double p[3], const Cgm_coordsystem cs, double out[3]) {
    double inv[4][4];
    // The inverse is computed on every call. When it fails, `out` is untouched.
    if (!invert(cs, inv)) return GM_E_SINGULAR;
    return gm_point_trans_from_cs(p, inv, out);
}

int gm_vector_trans_to_cs(const double v[3], const Cgm_coordsystem cs, double out[3]) {
    double inv[4][4];
    if (!invert(cs, inv)) return GM_E_SINGULAR;
    return gm_vector_trans_from_cs(v, inv, out);
}

int gm_eyeinfo_init(Cgm_eyeinfo* eye, const double eyeDir[3], const double up[3]) {
    if (!eye || !eyeDir) return GM_E_NULLARGUMENT;
    int result = GM_OK;
    double dir[3];
    gm_vector_copy(dir, eyeDir);
    // A zero or non-finite direction falls back to looking down -Z.
    if (gm_vector_normalize(dir) != GM_OK) {
        gm_vector_set(dir, 0, 0, -1);
        result = 1;
    }
    double upDir[3] = {0, 0, 0};
    // A null `up` stays zero and so takes the fallback below.
    if (up) gm_vector_copy(upDir, up);
    // Both are unit vectors: a cross product this short means parallel.
    double x[3] = {0, 0, 0};
    // If `up` cannot be normalised, `x` stays zero and the fallback is forced.
    if (gm_vector_normalize(upDir) == GM_OK) gm_vector_crossproduct(dir, upDir, x);
    if (gm_vector_get_len(x) < 1e-9) {
        // The default normal is perpendicular to `dir`, so this cross product has length 1, and
        // the fallback becomes the recorded `up`.
        gm_vector_default_normal(dir, upDir);
        gm_vector_crossproduct(dir, upDir, x);
        result = 1;
    }
    // `dir` and `upDir` are unit vectors but need not be perpendicular, so `x` has length
    // sin(angle) until it is normalised.
    gm_vector_normalize(x);
    // z towards the viewer; y completes the right-handed system, which is
    // up with its part along the eye direction removed.
    double z[3];
    double y[3];
    gm_vector_negacopy(z, dir);
    // z and x are perpendicular unit vectors, so y = z × x is already unit length.
    gm_vector_crossproduct(z, x, y);
    gm_vector_copy(eye->eyeDir, dir);
    gm_vector_copy(eye->up, upDir);
    // Starting from identity leaves the origin at 0 and the bottom row 0 0 0 1.
    gm_cs_identity(eye->cs);
    gm_cs_set_x(eye->cs, x);
    gm_cs_set_y(eye->cs, y);
    gm_cs_set_z(eye->cs, z);
    return result;
}
