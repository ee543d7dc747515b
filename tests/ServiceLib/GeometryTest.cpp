#include "ServiceLib/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// A random affine system: axes of length 0.5 to 2 in random directions,
// sheared, with an origin anywhere in +-1000.
void randomSystem(std::mt19937& rng, Cgm_coordsystem cs) {
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> far(-1000, 1000);
    gm_cs_identity(cs);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            cs[r][c] = 0.3 * unit(rng);
        cs[c][c] += unit(rng) > 0 ? 1.5 : -1.5;
        cs[c][3] = far(rng);
    }
}

void expectNear(const double* a, const double* b, double tol) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

TEST(Geometry, TransformsRoundTripThroughRandomSystems) {
    std::mt19937 rng(18);
    std::uniform_real_distribution<double> far(-1000, 1000);
    for (int i = 0; i < 200; ++i) {
        double cs[4][4];
        randomSystem(rng, cs);
        const double p[3] = {far(rng), far(rng), far(rng)};
        double local[3], back[3];
        ASSERT_EQ(gm_point_trans_to_cs(p, cs, local), GM_OK);
        gm_point_trans_from_cs(local, cs, back);
        expectNear(back, p, 1e-9);
        ASSERT_EQ(gm_vector_trans_to_cs(p, cs, local), GM_OK);
        gm_vector_trans_from_cs(local, cs, back);
        expectNear(back, p, 1e-9);
    }
}

TEST(Geometry, InverseTimesSystemIsIdentity) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        double cs[4][4], inv[4][4], product[4][4];
        randomSystem(rng, cs);
        ASSERT_EQ(gm_cs_inverse(cs, inv), GM_OK);
        gm_cs_multiply(inv, cs, product);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(product[r][c], r == c ? 1 : 0, 1e-12);
        // Inverting in place gives the same.
        gm_cs_inverse(cs, cs);
        EXPECT_EQ(std::memcmp(cs, inv, sizeof cs), 0);
    }
}

// Systems far from the origin, or with tiny axes far away, are invertible:
// only their axes decide. A system holding a number that is not finite has
// no inverse.
TEST(Geometry, FarSystemsInvertAndNonFiniteOnesAreRefused) {
    const struct {
        double axis;
        double origin;
    } far[] = {{1, 1e14}, {1e-6, 1e9}, {1e6, -1e15}};
    for (const auto& c : far) {
        double cs[4][4];
        gm_cs_identity(cs);
        for (int i = 0; i < 3; ++i) {
            cs[i][i] = c.axis;
            cs[i][3] = c.origin;
        }
        double inv[4][4];
        ASSERT_EQ(gm_cs_inverse(cs, inv), GM_OK) << c.axis << " " << c.origin;
        const double p[3] = {c.origin + 3 * c.axis, c.origin, c.origin - c.axis};
        double local[3];
        ASSERT_EQ(gm_point_trans_to_cs(p, cs, local), GM_OK);
        const double expected[3] = {3, 0, -1};
        expectNear(local, expected, 1e-6);
    }
    const double bad[] = {std::nan(""), INFINITY, -INFINITY};
    for (const double x : bad)
        for (const int at : {0, 5, 3, 15}) {
            double cs[4][4];
            gm_cs_identity(cs);
            cs[at / 4][at % 4] = x;
            double out[4][4];
            EXPECT_EQ(gm_cs_inverse(cs, out), GM_E_SINGULAR) << x << " at " << at;
        }
}

TEST(Geometry, SingularSystemIsRefusedAndOutputKept) {
    double cs[4][4];
    gm_cs_identity(cs);
    const double flat[3] = {1, 2, 0};
    gm_cs_set_z(cs, flat);
    gm_cs_set_y(cs, flat);
    double out[4][4];
    gm_cs_identity(out);
    EXPECT_EQ(gm_cs_inverse(cs, out), GM_E_SINGULAR);
    EXPECT_EQ(out[0][1], 0);
    double p[3] = {1, 1, 1};
    EXPECT_EQ(gm_point_trans_to_cs(p, cs, p), GM_E_SINGULAR);
    EXPECT_EQ(p[0], 1);
}

TEST(Geometry, MultiplyAppliesTheSecondSystemFirst) {
    // b moves by (1, 0, 0); a turns 90 degrees about z.
    double a[4][4], b[4][4], ab[4][4];
    gm_cs_identity(a);
    gm_cs_identity(b);
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, shift[3] = {1, 0, 0};
    gm_cs_set_x(a, x);
    gm_cs_set_y(a, y);
    gm_cs_set_origo(b, shift);
    gm_cs_multiply(a, b, ab);
    const double origin[3] = {0, 0, 0};
    double q[3];
    gm_point_trans_from_cs(origin, ab, q);
    const double expected[3] = {0, 1, 0};
    expectNear(q, expected, 0);
    // Columns hold the axes and the origin.
    double got[3];
    gm_cs_get_x(ab, got);
    expectNear(got, x, 0);
    gm_cs_get_origo(ab, got);
    expectNear(got, expected, 0);
}

TEST(Geometry, VectorAlgebra) {
    const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    double c[3];
    gm_vector_crossproduct(a, b, c);
    const double z[3] = {0, 0, 1};
    expectNear(c, z, 0);
    double v[3] = {3, 4, 0};
    EXPECT_DOUBLE_EQ(gm_vector_get_len(v), 5);
    gm_vector_set_len(v, 10);
    const double v10[3] = {6, 8, 0};
    expectNear(v, v10, 1e-15);
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(gm_vector_normalize(zero), GM_E_ZEROVECTOR);
    // Lengths whose squares overflow or vanish; components that are not finite.
    double huge[3] = {1e200, 0, -1e200};
    EXPECT_DOUBLE_EQ(gm_vector_get_len(huge), std::sqrt(2.0) * 1e200);
    ASSERT_EQ(gm_vector_normalize(huge), GM_OK);
    const double diagonal[3] = {std::sqrt(0.5), 0, -std::sqrt(0.5)};
    expectNear(huge, diagonal, 1e-15);
    const double tiny[3] = {3e-170, 4e-170, 0};
    EXPECT_DOUBLE_EQ(gm_vector_get_len(tiny), 5e-170);
    for (const double x : {std::nan(""), double(INFINITY)}) {
        double bad[3] = {1, x, 0};
        EXPECT_EQ(gm_vector_normalize(bad), GM_E_NOTFINITE) << x;
        EXPECT_EQ(bad[0], 1);
    }
    double unit[3] = {1, 0, 0};
    EXPECT_EQ(gm_vector_set_len(unit, std::nan("")), GM_E_NOTFINITE);
    EXPECT_EQ(gm_vector_crossproduct_normalized(a, a, c), GM_E_ZEROVECTOR);
    double p[3];
    gm_point_move_unitv(p, a, v, 0.5);
    const double moved[3] = {4, 4, 0};
    expectNear(p, moved, 1e-15);
    EXPECT_DOUBLE_EQ(gm_distance(a, moved), 5);
    EXPECT_EQ(gm_unitvector_build(p, a, a), GM_E_ZEROVECTOR);
}

TEST(Geometry, DefaultNormalIsPerpendicularUnitAndStable) {
    struct Case {
        double v[3];
        double expected[3];
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 5}, {0, 1, 0}},
        {{0, -2, 0}, {0, 0, 1}},
        {{1, 0, 1}, {-0.5 * M_SQRT2, 0, 0.5 * M_SQRT2}},
    };
    for (const Case& c : cases) {
        double n[3];
        ASSERT_EQ(gm_vector_default_normal(c.v, n), GM_OK);
        expectNear(n, c.expected, 1e-15);
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 100; ++i) {
        const double v[3] = {unit(rng), unit(rng), unit(rng)};
        double n1[3], n2[3];
        gm_vector_default_normal(v, n1);
        gm_vector_default_normal(v, n2);
        EXPECT_NEAR(gm_vector_dotproduct(v, n1), 0, 1e-12);
        EXPECT_NEAR(gm_vector_get_len(n1), 1, 1e-12);
        EXPECT_EQ(std::memcmp(n1, n2, sizeof n1), 0);
    }
}

// The eye system must be orthonormal and right-handed whatever it is given.
void expectRotation(const Cgm_eyeinfo& eye) {
    double x[3], y[3], z[3], xy[3];
    gm_cs_get_x(eye.cs, x);
    gm_cs_get_y(eye.cs, y);
    gm_cs_get_z(eye.cs, z);
    EXPECT_NEAR(gm_vector_get_len(x), 1, 1e-12);
    EXPECT_NEAR(gm_vector_get_len(y), 1, 1e-12);
    EXPECT_NEAR(gm_vector_dotproduct(x, y), 0, 1e-12);
    gm_vector_crossproduct(x, y, xy);
    expectNear(xy, z, 1e-12);
}

TEST(Geometry, EyeRecordFollowsEyeDirectionAndUp) {
    Cgm_eyeinfo eye;
    const double dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    EXPECT_EQ(gm_eyeinfo_init(&eye, dir, up), 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(eye.cs[r][c], r == c ? 1 : 0);

    // An oblique eye: x along eyeDir x up, y the screen's up, z at the viewer.
    const double oblique[3] = {-1, -1, -1}, zUp[3] = {0, 0, 1};
    EXPECT_EQ(gm_eyeinfo_init(&eye, oblique, zUp), 0);
    expectRotation(eye);
    double x[3], y[3], side[3];
    gm_cs_get_x(eye.cs, x);
    gm_cs_get_y(eye.cs, y);
    gm_vector_crossproduct_normalized(oblique, zUp, side);
    expectNear(x, side, 1e-12);
    EXPECT_GT(y[2], 0);
    EXPECT_NEAR(gm_vector_dotproduct(y, oblique), 0, 1e-12);
}

TEST(Geometry, EyeRecordFallsBackInsteadOfGoingSingular) {
    struct Case {
        double dir[3];
        double up[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}},   // no eye direction
        {{0, 0, -1}, {0, 0, 2}},  // up along the eye direction
        {{1, 1, 0}, {-3, -3, 0}}, // up against it
        {{1, 0, 0}, {0, 0, 0}},   // no up
    };
    for (const Case& c : cases) {
        Cgm_eyeinfo eye;
        EXPECT_EQ(gm_eyeinfo_init(&eye, c.dir, c.up), 1);
        expectRotation(eye);
        double inv[4][4];
        EXPECT_EQ(gm_cs_inverse(eye.cs, inv), GM_OK);
    }
}

TEST(Geometry, PointInsidePolygonXY) {
    // An L shape: the notch at the upper right is outside.
    const double l[6][3] = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
    struct Case {
        double x, y;
        int inside;
    };
    const Case cases[] = {
        {1, 1, 1},   {9, 3, 1},    {3, 9, 1},  {7, 7, 0},
        {11, 1, 0},  {-0.1, 5, 0}, {10, 2, 1}, // on the right edge
        {4, 7, 1},                             // on the inner vertical edge
        {0, 0, 1},                             // a corner
        {4, 4, 1},                             // the reflex corner
        {12, 4, 0},                            // level with a horizontal edge, outside
        {-1, 10, 0},                           // level with the top edge, outside
    };
    for (const Case& c : cases) {
        const double p[3] = {c.x, c.y, 99};
        EXPECT_EQ(gm_poly_point_inside_xy(p, 6, l), c.inside) << c.x << "," << c.y;
    }
    const double p[3] = {0.5, 0.5, 0};
    EXPECT_EQ(gm_poly_point_inside_xy(p, 2, l), 0);
}

TEST(Geometry, PolylineAndPlaneFaceBuilders) {
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {2, 2, 0}, d[3] = {0, 2, 0};
    Cgm_poly poly;
    EXPECT_EQ(gm_poly_midpoint(&poly, a), GM_E_NOTSTARTED);
    gm_poly_startpoint(&poly, a);
    gm_poly_midpoint(&poly, b);
    gm_poly_endpoint(&poly, a);
    EXPECT_TRUE(poly.complete);
    EXPECT_TRUE(poly.closed);
    EXPECT_EQ(poly.points.size(), 3u);
    EXPECT_EQ(gm_poly_midpoint(&poly, c), GM_E_NOTSTARTED);

    // Counter-clockwise seen from +z, lifted to z = 3.
    Cgm_pface face;
    const double lift[3] = {0, 0, 3};
    double p[3];
    gm_point_move_v(p, a, lift);
    gm_pface_startpoint(&face, p);
    for (const double* q : {b, c}) {
        gm_point_move_v(p, q, lift);
        gm_pface_midpoint(&face, p);
    }
    gm_point_move_v(p, d, lift);
    ASSERT_EQ(gm_pface_endpoint(&face, p), GM_OK);
    const double up[3] = {0, 0, 1};
    expectNear(face.normal, up, 1e-15);
    EXPECT_DOUBLE_EQ(face.d, 3);

    Cgm_pface line;
    gm_pface_startpoint(&line, a);
    gm_pface_midpoint(&line, b);
    EXPECT_EQ(gm_pface_endpoint(&line, c), GM_OK);
    gm_pface_startpoint(&line, a);
    gm_pface_midpoint(&line, b);
    const double beyond[3] = {5, 0, 0};
    EXPECT_EQ(gm_pface_endpoint(&line, beyond), GM_E_DEGENERATE);
    EXPECT_FALSE(line.complete);
    gm_pface_startpoint(&line, a);
    EXPECT_EQ(gm_pface_endpoint(&line, b), GM_E_FEWPOINTS);
}

} // namespace
