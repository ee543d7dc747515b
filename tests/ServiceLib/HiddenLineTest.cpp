// The hidden-line service: analytic scenes judged by a depth buffer of the
// same faces, the joins where faces meet, comparisons with shadows, and the
// conversions of edge pictures.
#include "ServiceLib/HiddenLine.h"

#include "HiddenLineZBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using velkora::test::JudgeScene;
using velkora::test::P3;
using velkora::test::ZBuffer;

namespace {

Cgm_eyeinfo eyeAlong(const P3& dir) {
    Cgm_eyeinfo eye;
    const double up[3] = {0, 0, 1};
    gm_eyeinfo_init(&eye, dir.data(), up);
    return eye;
}

// A model and the judge's faces of the same shapes.
struct TestScene {
    explicit TestScene(const P3& eyeDir) : eye(eyeAlong(eyeDir)), judge(eye) {}

    void box(const P3& centre, const P3& size) {
        const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        Cgm_node node;
        ASSERT_EQ(gm_box(&node, centre.data(), x, z, size[0], size[1], size[2]), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        judge.box(centre, size);
        edgeLength += 4 * (size[0] + size[1] + size[2]);
    }

    void duct(const P3& start, const P3& dir, double diameter, double length) {
        Cgm_node node;
        ASSERT_EQ(gm_cduct(&node, start.data(), dir.data(), diameter, length, 0), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        judge.duct(start, dir, diameter, length, GM_CURVE_SEGMENTS);
        // Two end circles of straight segments and two outlines.
        edgeLength +=
            2 * GM_CURVE_SEGMENTS * diameter * std::sin(std::numbers::pi / GM_CURVE_SEGMENTS) +
            2 * length;
    }

    void face(const std::vector<P3>& corners) {
        Cgm_pface f;
        gm_pface_startpoint(&f, corners[0].data());
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            gm_pface_midpoint(&f, corners[i].data());
        ASSERT_EQ(gm_pface_endpoint(&f, corners.back().data()), GM_OK);
        Cgm_node node;
        ASSERT_EQ(gm_pface_node(&node, &f), GM_OK);
        ASSERT_EQ(gm_model_append_node(&model, &node), GM_OK);
        judge.add(corners);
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
        if (e.node >= 0) j.ownLength += length(e);
        const double screen = std::hypot(e.p2.xyz[0] - e.p1.xyz[0], e.p2.xyz[1] - e.p1.xyz[1]);
        const double step = buffer.pixel() / 2, margin = 3 * buffer.pixel();
        const bool hidden = e.linetype == GM_LTYPE_HIDDEN;
        for (double at = margin; at < screen - margin; at += step) {
            P3 s;
            for (int a = 0; a < 3; ++a)
                s[a] = e.p1.xyz[a] + (e.p2.xyz[a] - e.p1.xyz[a]) * at / screen;
            const ZBuffer::Verdict v = buffer.judge(s);
            if (v == ZBuffer::Verdict::Unclear) continue;
            const bool seen = v == ZBuffer::Verdict::Visible;
            (seen ? j.visibleSamples : j.hiddenSamples) += 1;
            if (seen == hidden) {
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

void expectRightPicture(TestScene& scene, const char* name) {
    SCOPED_TRACE(name);
    Cgm_edgepic picture;
    ASSERT_EQ(
        gm_model_create_selfhided_edgepic(&scene.model, &scene.eye, &picture, 0, GM_LTYPE_HIDDEN),
        GM_OK);
    const ZBuffer buffer(scene.judge.faces, 700, 1e-6);
    const Judgement j = judgePicture(picture, buffer);
    EXPECT_EQ(j.wrong, 0);
    EXPECT_GT(j.visibleSamples, 500);
    EXPECT_GT(j.hiddenSamples, 100);
    // Every edge of every shape is there, cut into visible and hidden pieces.
    EXPECT_NEAR(j.ownLength, scene.edgeLength, 1e-6 * scene.edgeLength);
}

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
        expectRightPicture(s, "touching and coplanar faces");
    }
}

// Looking straight at two boxes side by side that touch, a long edge
// behind both stays one hidden piece: no hairline gap where they meet.
TEST(HiddenLine, NoGapWhereFacesMeet) {
    Cgm_model model;
    Cgm_node node;
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    for (double cx : {-1.0, 1.0}) {
        const double centre[3] = {cx, 0, 0};
        gm_box(&node, centre, x, z, 2, 2, 2);
        gm_model_append_node(&model, &node);
    }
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
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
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
        const bool side = std::string(c.name).find("duct") != std::string::npos;
        const Cgm_eyeinfo eye = eyeAlong(side ? P3{0, 1, 0} : P3{-1, -1.5, -2});
        (void)y;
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
