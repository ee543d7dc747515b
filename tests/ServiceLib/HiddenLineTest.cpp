// The hidden-line service: analytic scenes judged by a depth buffer of the
// same faces, the joins where faces meet, comparisons with shadows, and the
// conversions of edge pictures.
#include "ServiceLib/HiddenLine.h"

#include "HiddenLineZBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

using velkora::test::JudgeScene;
using velkora::test::P3;
using velkora::test::ZBuffer;

namespace {

// Builds a view whose direction is `dir` with +z as the up vector, so every test that uses it
// shares the same up.
Cgm_eyeinfo eyeAlong(const P3& dir) {
    Cgm_eyeinfo eye;
    const double up[3] = {0, 0, 1};
    gm_eyeinfo_init(&eye, dir.data(), up);
    return eye;
}

// A model and the judge's faces of the same shapes.
struct TestScene {
    // The judge is built from `eye`, which works only because `eye` is declared before `judge` and
    // so is initialised first; swapping the two fields would hand the judge an unset view.
    explicit TestScene(const P3& eyeDir) : eye(eyeAlong(eyeDir)), judge(eye) {}

    void box(const P3& centre, const P3& size) {
        const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        Cgm_node node;
        // An ASSERT in this void helper returns only from the helper, so a refused box stops the
        // model, the judge and the length from growing, but the test itself goes on.
        ASSERT_EQ(gm_box(&node, centre.data(), x, z, size[0], size[1], size[2]), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        judge.box(centre, size);
        // A box has four edges along each of its three sizes: for {4, 3, 2} this adds 4 × 9 = 36.
        edgeLength += 4 * (size[0] + size[1] + size[2]);
    }

    void duct(const P3& start, const P3& dir, double diameter, double length) {
        Cgm_node node;
        ASSERT_EQ(gm_cduct(&node, start.data(), dir.data(), diameter, length, 0), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        // The judge is given the same number of segments, so its facets match the straight pieces
        // the model draws for the round shape.
        judge.duct(start, dir, diameter, length, GM_CURVE_SEGMENTS);
        // Two end circles of straight segments and two outlines.
        edgeLength +=
            2 * GM_CURVE_SEGMENTS * diameter * std::sin(std::numbers::pi / GM_CURVE_SEGMENTS) +
            2 * length;
    }

    // The judge takes the face as it is, or as the convex pieces given.
    void face(const std::vector<P3>& corners, const std::vector<std::vector<P3>>& pieces = {}) {
        Cgm_pface f;
        gm_pface_startpoint(&f, corners[0].data());
        // Corners between the first and the last are middle points; the last one closes the face
        // through the call whose status is checked.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            gm_pface_midpoint(&f, corners[i].data());
        ASSERT_EQ(gm_pface_endpoint(&f, corners.back().data()), GM_OK);
        Cgm_node node;
        ASSERT_EQ(gm_pface_node(&node, &f), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        // Without pieces the whole outline goes to the judge as one face, so non-convex faces such
        // as the L further down must be split by the caller.
        for (const std::vector<P3>& piece :
             pieces.empty() ? std::vector<std::vector<P3>>{corners} : pieces)
            judge.add(piece);
        // The modulo adds the closing edge from the last corner back to the first, so a rectangle
        // 2 by 3 adds 10.
        for (size_t i = 0; i < corners.size(); ++i) {
            const P3& a = corners[i];
            const P3& b = corners[(i + 1) % corners.size()];
            edgeLength += std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        }
    }

    Cgm_eyeinfo eye;
    Cgm_model model;
    JudgeScene judge;
    double edgeLength = 0; // of the shapes' own edges
};

// Tallies of the depth buffer's verdicts on sampled points, and how many of those points disagree
// with the line type the picture gave.
struct Judgement {
    int visibleSamples = 0;
    int hiddenSamples = 0;
    int wrong = 0;
    double ownLength = 0; // of the pieces of the shapes' own edges
};

double length(const Cgm_edge& e) {
    return gm_distance(e.p1, e.p2);
}

// Samples every piece half a pixel apart, away from its ends.
Judgement judgePicture(const Cgm_edgepic& picture, const ZBuffer& buffer) {
    Judgement j;
    for (const Cgm_edge& e : picture.edges) {
        // Only pieces with a non-negative node count toward the length of the shapes' own edges.
        if (e.node >= 0) j.ownLength += length(e);
        // The screen length uses x and y only. A piece seen end-on has length 0, so its loop below
        // never runs and nothing divides by zero.
        const double screen = std::hypot(e.p2.xyz[0] - e.p1.xyz[0], e.p2.xyz[1] - e.p1.xyz[1]);
        // Samples lie half a pixel apart and stay three pixels from each end, where pieces meet
        // other edges and the verdict would be unsure; with a pixel of 0.02 and a piece 1 long,
        // points run from 0.06 to below 0.94.
        const double step = buffer.pixel() / 2, margin = 3 * buffer.pixel();
        const bool hidden = e.linetype == GM_LTYPE_HIDDEN;
        for (double at = margin; at < screen - margin; at += step) {
            P3 s;
            for (int a = 0; a < 3; ++a)
                s[a] = e.p1.xyz[a] + (e.p2.xyz[a] - e.p1.xyz[a]) * at / screen;
            const ZBuffer::Verdict v = buffer.judge(s);
            // Points the buffer cannot decide are counted neither as visible nor as hidden, nor as
            // wrong.
            if (v == ZBuffer::Verdict::Unclear) continue;
            const bool seen = v == ZBuffer::Verdict::Visible;
            (seen ? j.visibleSamples : j.hiddenSamples) += 1;
            // A point is wrong when the buffer sees it and the piece is typed hidden, or when the
            // buffer hides it and the piece is not.
            if (seen == hidden) {
                // Only the first five mistakes are reported, so a broken scene does not flood the
                // log, but every mistake is counted.
                if (j.wrong < 5)
                    ADD_FAILURE() << (hidden ? "hidden" : "visible") << " piece of node " << e.node
                                  << " at " << s[0] << ", " << s[1] << ", " << s[2]
                                  << " is not so in the depth buffer";
                ++j.wrong;
            }
        }
    }
    return j;
}

// Checks one scene three ways: samples against a depth buffer of the judge's faces, the total
// length of own-edge pieces against the shapes' edges, and a second picture made with -1 as the
// hidden line type against the first one less its hidden pieces.
void expectRightPicture(TestScene& scene, const char* name, int visibleAtLeast = 500,
                        int hiddenAtLeast = 100) {
    SCOPED_TRACE(name);
    Cgm_edgepic picture;
    ASSERT_EQ(
        gm_model_create_selfhided_edgepic(&scene.model, &scene.eye, &picture, 0, GM_LTYPE_HIDDEN),
        GM_OK);
    const ZBuffer buffer(scene.judge.faces, 500, 1e-6);
    const Judgement j = judgePicture(picture, buffer);
    EXPECT_EQ(j.wrong, 0);
    // The minimum counts make sure the picture really had both visible and hidden pieces to judge.
    EXPECT_GT(j.visibleSamples, visibleAtLeast);
    EXPECT_GT(j.hiddenSamples, hiddenAtLeast);
    // Every edge of every shape is there, cut into visible and hidden pieces.
    EXPECT_NEAR(j.ownLength, scene.edgeLength, 1e-6 * scene.edgeLength);
    // Without a line type for hidden pieces: the same pieces, less those.
    Cgm_edgepic shown;
    ASSERT_EQ(gm_model_create_selfhided_edgepic(&scene.model, &scene.eye, &shown, 0, -1), GM_OK);
    gm_edgepic_remove_lines(&picture, GM_LTYPE_HIDDEN);
    // The comparison is piece by piece and exact, so the remaining pieces must also come out in
    // the same order.
    ASSERT_EQ(shown.edges.size(), picture.edges.size());
    for (size_t i = 0; i < shown.edges.size(); ++i) {
        const Cgm_edge &a = shown.edges[i], &b = picture.edges[i];
        EXPECT_TRUE(gm_distance(a.p1, b.p1) == 0 && gm_distance(a.p2, b.p2) == 0 &&
                    a.pen == b.pen && a.linetype == b.linetype && a.node == b.node)
            << "piece " << i;
    }
}

// Each block builds its own scene, so the models and judges of different scenes never mix.
TEST(HiddenLine, AnalyticScenesAgreeWithADepthBuffer) {
    {
        TestScene s({0.3, 1, -0.4});
        s.box({0, 0, 0}, {4, 3, 2});
        s.box({2, 5, 1}, {4, 3, 4});
        expectRightPicture(s, "box behind box");
    }
    {
        TestScene s({0.5, 1, -0.35});
        s.box({0, 0, 0}, {20, 1, 10});
        s.duct({0, -6, 0}, {0, 1, 0}, 3, 12);
        expectRightPicture(s, "duct through a wall");
    }
    {
        TestScene s({0.2, 1, -0.3});
        s.box({0, 5, 0}, {8, 4, 6});
        s.duct({-6, 0, 0}, {1, 0, 0}, 2, 12);
        expectRightPicture(s, "tube in front of a box");
    }
    {
        TestScene s({0.4, 1, -0.5});
        s.box({0, 0, 0}, {4, 4, 4});
        s.box({1, 1, 4}, {2, 2, 4});                                  // standing on the first
        s.box({0, 4, -1}, {4, 4, 2});                                 // touching its back face
        s.face({{-1, -2, -1}, {1, -2, -1}, {1, -2, 1}, {-1, -2, 1}}); // on its front face
        s.face({{0, -2, 0}, {3, -2, 0}, {3, -2, 3}, {0, -2, 3}});     // overlapping that one
        // An L in front of them all, judged as two rectangles.
        s.face({{-3, -4, -2}, {3, -4, -2}, {3, -4, -1}, {-2, -4, -1}, {-2, -4, 3}, {-3, -4, 3}},
               {{{-3, -4, -2}, {3, -4, -2}, {3, -4, -1}, {-3, -4, -1}},
                {{-3, -4, -1}, {-2, -4, -1}, {-2, -4, 3}, {-3, -4, 3}}});
        expectRightPicture(s, "touching and coplanar faces");
    }
    // Views along the axes, where faces are seen edge-on and edges fall
    // on each other: only edges not on another's line can be judged.
    struct AxisView {
        // The view direction, where the second box goes so that it lies behind the first, and
        // where the duct starts and which way it runs.
        P3 eyeDir, behind, ductStart, ductDir;
    };
    const AxisView views[] = {
        {{0, 1, 0}, {2, 5, 1}, {-3, -4, 0.5}, {1, 0, 0}},  // front
        {{0, 0, -1}, {2, 1, -4}, {-3, 0.5, 3}, {1, 0, 0}}, // top
        {{-1, 0, 0}, {-5, 1, 1}, {4, -3, 0.5}, {0, 1, 0}}, // side
    };
    for (const AxisView& v : views) {
        TestScene s(v.eyeDir);
        s.box({0, 0, 0}, {4, 3, 2});
        s.box(v.behind, {4, 3, 4});
        s.duct(v.ductStart, v.ductDir, 1, 8);
        // Lower minimums, since edge-on faces and edges on top of each other leave fewer points
        // the buffer can judge.
        expectRightPicture(s, "along an axis", 100, 30);
    }
}

// Looking straight at two boxes side by side that touch, a long edge
// behind both stays one hidden piece: no hairline gap where they meet.
TEST(HiddenLine, NoGapWhereFacesMeet) {
    Cgm_model model;
    Cgm_node node;
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // Boxes 2 wide centred at x = -1 and x = 1 share the face x = 0.
    for (double cx : {-1.0, 1.0}) {
        const double centre[3] = {cx, 0, 0};
        gm_box(&node, centre, x, z, 2, 2, 2);
        gm_model_append_node(&model, &node);
    }
    // The line spans x from -1.7 to 1.9 and z from 0.3 to -0.2, all within the boxes' outline, and
    // lies at y = 5, beyond them from the eye, so all of it is hidden.
    const double p1[3] = {-1.7, 5, 0.3}, p2[3] = {1.9, 5, -0.2};
    gm_line(&node, p1, p2);
    gm_model_append_node(&model, &node);
    const Cgm_eyeinfo eye = eyeAlong({0, 1, 0});
    Cgm_edgepic picture;
    ASSERT_EQ(gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN), GM_OK);
    std::vector<Cgm_edge> line;
    for (const Cgm_edge& e : picture.edges)
        if (e.node == 2) line.push_back(e);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].linetype, GM_LTYPE_HIDDEN);
}

// A box and, beside it, a duct whose end circles stay out of the picture.
TEST(HiddenLine, ShapesGiveTheirEdges) {
    struct Case {
        const char* name;
        std::function<void(Cgm_node*)> build;
        size_t visible, hidden;
    };
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // Each case's builder is called on a fresh node inside the loop; the counts are pieces by line
    // type.
    const Case cases[] = {
        // Seen from a corner: nine edges in front, three behind.
        {"box", [&](Cgm_node* n) { gm_box(n, o, x, z, 1, 2, 3); }, 9, 3},
        // Seen from the side: its outline only, two lines.
        {"duct without ends", [&](Cgm_node* n) { gm_cduct(n, o, x, 1, 5, GM_CDUCT_NO_END_EDGES); },
         2, 0},
        {"circle", [&](Cgm_node* n) { gm_circle(n, o, z, 2); }, GM_CURVE_SEGMENTS, 0},
        {"quarter ellipse",
         [&](Cgm_node* n) { gm_ellipse(n, o, z, x, 0, std::numbers::pi / 2, 0.5); },
         GM_CURVE_SEGMENTS / 4, 0},
    };
    for (const Case& c : cases) {
        Cgm_model model;
        Cgm_node node;
        c.build(&node);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK) << c.name;
        // Cases whose name mentions a duct are seen along +y, square to the duct that runs along
        // x; the others are seen from a corner.
        const bool side = std::string(c.name).find("duct") != std::string::npos;
        const Cgm_eyeinfo eye = eyeAlong(side ? P3{0, 1, 0} : P3{-1, -1.5, -2});
        Cgm_edgepic picture;
        ASSERT_EQ(gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN),
                  GM_OK);
        size_t visible = 0, hidden = 0;
        for (const Cgm_edge& e : picture.edges)
            (e.linetype == GM_LTYPE_HIDDEN ? hidden : visible) += 1;
        EXPECT_EQ(visible, c.visible) << c.name;
        EXPECT_EQ(hidden, c.hidden) << c.name;
    }
}

} // namespace

namespace {

// An axis-aligned cube of edge `size` around `centre`; the builder's status is not checked.
Cgm_node boxNode(const P3& centre, double size) {
    Cgm_node node;
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    gm_box(&node, centre.data(), x, z, size, size, size);
    return node;
}

// Lines compared with the shadow of a cube, as the visibility of points
// and lines in a drawing is checked.
TEST(HiddenLine, ComparesLinesWithAShadow) {
    Cgm_model solids;
    const Cgm_node cube = boxNode({0, 0, 0}, 2);
    gm_model_append_node(&solids, &cube);
    const Cgm_eyeinfo eye = eyeAlong({0, 1, 0});
    Cgm_shadow shadow;
    ASSERT_EQ(gm_model_create_shadow(&solids, &eye, GM_SHADOW_SOLIDS_ONLY, &shadow), GM_OK);
    double tolerances[3];
    gm_tolerances_get(tolerances);
    const Cgm_hideoptions options{GM_LTYPE_HIDDEN, GM_HIDE_NOT_SELF, 1.0, 10.0};
    // Each call builds a fresh picture of one line and returns the comparison code with the
    // shadow.
    auto compare = [&](const P3& p1, const P3& p2) {
        Cgm_model lines;
        Cgm_node line;
        gm_line(&line, p1.data(), p2.data());
        gm_model_append_node(&lines, &line);
        Cgm_edgepic picture;
        EXPECT_EQ(gm_edgepic_hide_init(&lines, &eye, &options, &picture), GM_OK);
        return gm_edgepic_hide_cmp(&picture, &shadow);
    };
    // The shadow must be prepared with the init call below before any comparison; until then
    // comparing reports that it has not started.
    EXPECT_EQ(compare({0, 0, 0}, {0, 0, 0}), GM_E_NOTSTARTED);
    ASSERT_EQ(gm_edgepic_hide_init_shadow(&shadow), GM_OK);
    // A point becomes a line twice the point tolerance long, away from the eye.
    const double step = 2 * tolerances[0];
    struct Case {
        const char* name;
        P3 p1, p2;
        int code;
    };
    // The codes the cases expect: 2 for all hidden, 0 for all shown, 1 for a line partly hidden or
    // a point lying on the front face.
    const Case cases[] = {
        {"point inside", {0.2, 0.3, -0.1}, {0.2, 0.3 + step, -0.1}, 2},
        {"point behind", {0.5, 4, 0.5}, {0.5, 4 + step, 0.5}, 2},
        {"point in front", {0.5, -4, 0.5}, {0.5, -4 + step, 0.5}, 0},
        {"point on the front face", {0.5, -1, 0.5}, {0.5, -1 + step, 0.5}, 1},
        {"point beside", {1.5, 4, 0}, {1.5, 4 + step, 0}, 0},
        {"line across behind", {-3, 4, 0}, {3, 4, 0}, 1},
        {"line in the front face", {-1, -1, 0}, {1, -1, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare(c.p1, c.p2), c.code) << c.name;

    // The line across is cut where the cube's outline crosses it.
    Cgm_model lines, result;
    Cgm_node line;
    // The cube spans x from -1 to 1, so this line splits into -3..-1, -1..1 and 1..3, and only the
    // middle one is hidden and 2 long.
    const double p1[3] = {-3, 4, 0}, p2[3] = {3, 4, 0};
    gm_line(&line, p1, p2);
    gm_model_append_node(&lines, &line);
    Cgm_edgepic picture;
    gm_edgepic_hide_init(&lines, &eye, &options, &picture);
    gm_edgepic_hide_cmp(&picture, &shadow);
    ASSERT_EQ(gm_edgepic_hide_get_result(&picture, &result), GM_OK);
    ASSERT_EQ(result.nodes.size(), 3u);
    EXPECT_EQ(result.nodes[1].linetype, GM_LTYPE_HIDDEN);
    EXPECT_NEAR(std::fabs(result.nodes[1].points[0].xyz[0] - result.nodes[1].points[1].xyz[0]), 2,
                1e-9);
    EXPECT_EQ(result.nodes[0].linetype, GM_LTYPE_NORMAL);
}

// Only solids cast the shadow when asked; plane faces hide otherwise.
TEST(HiddenLine, PlaneFacesCastShadowsUnlessOnlySolidsDo) {
    Cgm_model faces;
    Cgm_node face;
    const double a[3] = {-1, 0, -1}, b[3] = {1, 0, -1}, c[3] = {1, 0, 1}, d[3] = {-1, 0, 1};
    ASSERT_EQ(gm_pface_4(&face, a, b, c, d), GM_OK);
    gm_model_append_node(&faces, &face);
    const Cgm_eyeinfo eye = eyeAlong({0, 1, 0});
    Cgm_model lines;
    Cgm_node line;
    const double p1[3] = {-0.5, 3, 0}, p2[3] = {0.5, 3, 0};
    gm_line(&line, p1, p2);
    gm_model_append_node(&lines, &line);
    // With no flags the plane face hides the line behind it (code 2); when only solids cast the
    // shadow, it hides nothing (code 0).
    for (const auto& [flags, code] : {std::pair{0, 2}, std::pair{GM_SHADOW_SOLIDS_ONLY, 0}}) {
        Cgm_shadow shadow;
        gm_model_create_shadow(&faces, &eye, flags, &shadow);
        gm_edgepic_hide_init_shadow(&shadow);
        Cgm_edgepic picture;
        gm_edgepic_hide_init(&lines, &eye, nullptr, &picture);
        EXPECT_EQ(gm_edgepic_hide_cmp(&picture, &shadow), code) << flags;
    }
}

// Seen from above: a square with a corner point in line, a thick line and
// two texts, one of them under a box.
TEST(HiddenLine, PicturesBecomePolylinesAndTexts) {
    Cgm_model model;
    Cgm_poly square;
    // The corner (1, 0) lies on the line from (0, 0) to (2, 0); the expected output below has no
    // vertex at x = 10, so the polyline leaves it out.
    const double corners[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    gm_poly_startpoint(&square, corners[0]);
    for (int i = 1; i < 5; ++i)
        gm_poly_midpoint(&square, corners[i]);
    gm_poly_endpoint(&square, corners[5]);
    Cgm_node node;
    ASSERT_EQ(gm_poly_node(&node, &square), GM_OK);
    node.pen = 3;
    gm_model_append_node(&model, &node);
    const double t1[3] = {5, 0, 0}, t2[3] = {5, 3, 0};
    gm_line(&node, t1, t2);
    node.linetype = GM_LTYPE_THICK;
    gm_model_append_node(&model, &node);
    // Forty characters, which the expected output shows come out as text pieces of 32 and 8.
    const std::string text(40, 'x');
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, at[3] = {8, 0, 0}, under[3] = {20, 0, 0};
    ASSERT_EQ(gm_textline(&node, at, x, z, "Arial", 2, 24, 3.5, 0, text.c_str()), GM_OK);
    gm_model_append_node(&model, &node);
    // This text at x = 20 lies under the box centred there, so it is typed hidden and dropped with
    // the hidden lines.
    gm_textline(&node, under, x, z, "Arial", 2, 24, 3.5, 0, "under");
    gm_model_append_node(&model, &node);
    node = boxNode({20, 0, 1}, 4);
    gm_model_append_node(&model, &node);

    const Cgm_eyeinfo eye = eyeAlong({0, 0, -1});
    Cgm_edgepic picture;
    ASSERT_EQ(gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN), GM_OK);
    ASSERT_EQ(picture.texts.size(), 2u);
    EXPECT_EQ(picture.texts[1].linetype, GM_LTYPE_HIDDEN);
    gm_edgepic_remove_lines(&picture, GM_LTYPE_HIDDEN);
    EXPECT_EQ(picture.texts.size(), 1u);
    Cgm_model poly;
    ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
    // Drawn on a device: 10 units a millimetre, y down from 100.
    Cgm_coordsystem toDevice;
    gm_cs_identity(toDevice);
    // A point (x, y) goes to (10x, 100 - 10y): the square's corner (2, 2) lands at 20,80.
    toDevice[0][0] = 10;
    toDevice[1][1] = -10;
    toDevice[1][3] = 100;
    ASSERT_EQ(gm_model_trans_from_cs(&poly, toDevice), GM_OK);
    std::vector<std::string> got;
    for (Cgm_node* n = gm_model_firstnodeptr(&poly); n; n = gm_model_nextnodeptr(&poly, n)) {
        std::string line = std::to_string(n->nodetype);
        // Text line nodes print only their type; point-bearing nodes print their first point
        // rounded to whole device units.
        if (!n->points.empty() && n->nodetype != GMNODE_TEXTLINE)
            line += " " + std::to_string(std::lround(n->points[0].xyz[0])) + "," +
                    std::to_string(std::lround(n->points[0].xyz[1]));
        if (n->nodetype == GMNODE_TEXT_CHARS) line += " " + std::to_string(n->text.size());
        if (n->nodetype == GMNODE_TEXT_FONT)
            line += " " + std::to_string(n->font) + " " + std::to_string(n->alignment);
        got.push_back(line);
    }
    // The box seen from above: its top outline after the lines.
    const std::vector<std::string> expected = {
        "1001 0,100", "1002 20,100",  "1002 20,80",   "1002 0,80",   "1002 0,100",  "1001 50,100",
        "1003 50,70", "1001 180,120", "1002 220,120", "1002 220,80", "1002 180,80", "1002 180,120",
        "1041",       "1951 32",      "1951 8",       "1952 2 24"};
    EXPECT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
}

// A half circle of 10,000 pieces, each bending the line less than the
// tolerance: the polyline leaves points out, each within the tolerance of
// the line drawn past it.
TEST(HiddenLine, PolylinesStayWithinTheToleranceOfEveryPoint) {
    constexpr int kPieces = 10000;
    double tolerances[3];
    gm_tolerances_get(tolerances);
    // The same factor 5.0 that is passed to the conversion below, times the point tolerance.
    const double tolerance = 5.0 * tolerances[0];
    std::vector<Cgm_point> arc(kPieces + 1);
    for (int i = 0; i <= kPieces; ++i) {
        const double a = std::numbers::pi * i / kPieces;
        arc[i] = Cgm_point{{std::cos(a), std::sin(a), 0}};
    }
    Cgm_edgepic picture;
    for (int i = 0; i < kPieces; ++i)
        picture.edges.push_back({arc[i], arc[i + 1]});
    Cgm_model poly;
    ASSERT_EQ(gm_edgepic_to_polypic(&picture, 5.0, &poly), GM_OK);
    ASSERT_GE(poly.nodes.size(), 2u);
    // Fewer than a quarter of the arc's points may survive as vertices.
    EXPECT_LT(poly.nodes.size(), arc.size() / 4);
    EXPECT_EQ(poly.nodes.front().nodetype, GMNODE_MOVETO);
    // The arc's points between each line's ends lie within the tolerance.
    size_t at = 0;
    double farthest = 0;
    // Each vertex must be an arc point further along the arc; the points skipped between two
    // vertices are measured against the line joining them.
    for (size_t k = 1; k < poly.nodes.size(); ++k) {
        const Cgm_point& from = poly.nodes[k - 1].points[0];
        const Cgm_point& to = poly.nodes[k].points[0];
        ASSERT_EQ(poly.nodes[k].nodetype, GMNODE_LINETO);
        ASSERT_EQ(gm_distance(arc[at], from), 0.0) << k;
        size_t end = at + 1;
        while (end < arc.size() && gm_distance(arc[end], to) != 0)
            ++end;
        ASSERT_LT(end, arc.size()) << k;
        const double ab[2] = {to.xyz[0] - from.xyz[0], to.xyz[1] - from.xyz[1]};
        for (size_t i = at + 1; i < end; ++i) {
            const double ap[2] = {arc[i].xyz[0] - from.xyz[0], arc[i].xyz[1] - from.xyz[1]};
            // The distance from the line is the cross product of the two vectors divided by the
            // line's length.
            farthest = std::max(farthest, std::fabs(ab[0] * ap[1] - ab[1] * ap[0]) /
                                              std::hypot(ab[0], ab[1]));
        }
        at = end;
    }
    // The last vertex must be the arc's final point, so no part of the arc is dropped.
    EXPECT_EQ(at, arc.size() - 1);
    // A relative slack of 1e-9 allows for rounding in the distance sums.
    EXPECT_LE(farthest, tolerance * (1 + 1e-9));
}

// A face whose edges carry line types, as the end ring of a duct frame:
// invisible edges hide nothing of their own and go with their type.
TEST(HiddenLine, EdgesKeepTheirLineTypes) {
    Cgm_model model;
    Cgm_node face;
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 0, 2}, d[3] = {0, 0, 2};
    ASSERT_EQ(gm_pface_4(&face, a, b, c, d), GM_OK);
    // One type per edge in order a-b, b-c, c-d, d-a.
    face.edgeTypes = {GM_LTYPE_NORMAL, GM_LTYPE_INVISIBLE, GM_LTYPE_THICK, GM_LTYPE_INVISIBLE};
    gm_model_append_node(&model, &face);
    const Cgm_eyeinfo eye = eyeAlong({0, 1, 0});
    Cgm_edgepic picture;
    ASSERT_EQ(gm_model_create_selfhided_edgepic(&model, &eye, &picture, 0, GM_LTYPE_HIDDEN), GM_OK);
    std::map<int, int> types;
    for (const Cgm_edge& e : picture.edges)
        ++types[e.linetype];
    EXPECT_EQ(types, (std::map<int, int>{
                         {GM_LTYPE_NORMAL, 1}, {GM_LTYPE_THICK, 1}, {GM_LTYPE_INVISIBLE, 2}}));
    // With the invisible edges b-c and d-a gone, a-b and c-d no longer touch and become two
    // polylines, the second one thick.
    gm_edgepic_remove_lines(&picture, GM_LTYPE_INVISIBLE);
    Cgm_model poly;
    gm_edgepic_to_polypic(&picture, 5.0, &poly);
    std::vector<int> nodes;
    for (const Cgm_node& n : poly.nodes)
        nodes.push_back(n.nodetype);
    EXPECT_EQ(nodes,
              (std::vector<int>{GMNODE_MOVETO, GMNODE_LINETO, GMNODE_MOVETO, GMNODE_LINETO_THICK}));
}

// Each builder runs as its case is made, reusing `n`, and only the statuses are compared
// afterwards.
TEST(HiddenLine, BuildersRefuseWhatMakesNoShape) {
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    const double p2[3] = {1, 1, 0}, p3[3] = {2, 2, 0};
    Cgm_node n;
    struct Case {
        const char* name;
        int status;
        int expected;
    };
    const Case cases[] = {
        {"flat box", gm_box(&n, o, x, z, 1, 0, 1), GM_E_DEGENERATE},
        {"box with parallel axes", gm_box(&n, o, x, x, 1, 1, 1), GM_E_ZEROVECTOR},
        {"circle without radius", gm_circle(&n, o, z, -1), GM_E_DEGENERATE},
        {"circle without normal", gm_circle(&n, o, zero, 1), GM_E_ZEROVECTOR},
        {"duct without direction", gm_cduct(&n, o, zero, 1, 1, 0), GM_E_ZEROVECTOR},
        {"duct without length", gm_cduct(&n, o, x, 1, 0, 0), GM_E_DEGENERATE},
        {"face of points in line", gm_pface_3(&n, o, p2, p3), GM_E_DEGENERATE},
        {"ellipse without ratio", gm_ellipse(&n, o, z, x, 0, 1, 0), GM_E_DEGENERATE},
        {"line without end", gm_line(&n, o, nullptr), GM_E_NULLARGUMENT},
        {"text without text", gm_textline(&n, o, x, z, "Arial", 0, 24, 1, 0, nullptr),
         GM_E_NULLARGUMENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.name;
    Cgm_model model;
    const Cgm_node empty;
    EXPECT_EQ(gm_model_append_node(&model, &empty), GM_E_FEWPOINTS);
    const double nowhere[3] = {0, std::nan(""), 0};
    // A centre that is not a number still builds, but appending it to the model is refused.
    ASSERT_EQ(gm_box(&n, nowhere, x, z, 1, 1, 1), GM_OK);
    EXPECT_EQ(gm_model_append_node(&model, &n), GM_E_DEGENERATE);
    // Both refused appends left the model empty.
    EXPECT_EQ(gm_model_firstnodeptr(&model), nullptr);
    // A view left all zero cannot be set up, and making the picture reports it as singular.
    Cgm_eyeinfo flat{};
    Cgm_edgepic picture;
    EXPECT_EQ(gm_model_create_selfhided_edgepic(&model, &flat, &picture, 0, GM_LTYPE_HIDDEN),
              GM_E_SINGULAR);
}

} // namespace
