// The OpenGL back-end against independent views of the same scenes: the
// lit colours the light model gives, the hit-test functions, and the
// device-context back-end.
#include "DrawFixture.h"
#include "Gdi/RasterDC.h"
#include "Gdi/Wgl.h"
#include "ObjectScene.h"
#include "PDraw/DrawSample.h"
#include "PDraw/ViewPipeline.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace velkora;
using namespace velkora::test;
using gdi::COLORREF;
using gdi::RGB;

namespace {

COLORREF sceneColour(int pen) {
    switch (pen) {
    case 11:
        return RGB(255, 0, 0);
    case 12:
        return RGB(0, 160, 0);
    case 13:
        return RGB(0, 0, 255);
    case 14:
        return RGB(255, 160, 0);
    default:
        return RGB(200, 0, 200);
    }
}

// The object (its pen) whose colour a pixel has exactly, 0 for the
// background, -1 for anything else (edges smoothed on a device context).
int classify(COLORREF c) {
    if (c == kWhite) return 0;
    for (int pen = 11; pen <= 15; ++pen)
        if (c == sceneColour(pen)) return pen;
    return -1;
}

// Flat colours through OpenGL (no light is switched on).
int flatGlPen(PDraw&, int pen) {
    const COLORREF c = sceneColour(pen);
    glColor3ub(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
    return 0;
}

// The scene's colours: solid pens and brushes on a device context.
class ScenePaints {
public:
    ScenePaints() {
        for (int pen = 11; pen <= 15; ++pen) {
            pens_[pen] = gdi::CreatePen(gdi::PS_SOLID, 0, sceneColour(pen));
            brushes_[pen] = gdi::CreateSolidBrush(sceneColour(pen));
        }
        current_ = this;
    }
    ~ScenePaints() {
        for (auto& [pen, handle] : pens_)
            gdi::DeleteObject(handle);
        for (auto& [pen, handle] : brushes_)
            gdi::DeleteObject(handle);
        current_ = nullptr;
    }
    ScenePaints(const ScenePaints&) = delete;
    ScenePaints& operator=(const ScenePaints&) = delete;

    // The pen callback: the colour of OpenGL output, or the pen and brush of
    // a device context.
    static int setPen(PDraw& draw, int pen) {
        const int previous = draw.Pen().iPen;
        draw.Pen().iPen = pen;
        if (draw.GetDrawMode() == DR_MODE_OPENGL) {
            draw.CreateGLPen(pen);
        } else if (pen && current_) {
            draw.GetHDC()->SelectObject(current_->pens_[pen]);
            draw.GetHDC()->SelectObject(current_->brushes_[pen]);
        }
        return previous;
    }

private:
    static inline ScenePaints* current_ = nullptr;
    std::map<int, gdi::HPEN> pens_;
    std::map<int, gdi::HBRUSH> brushes_;
};

// The object scene drawn on a raster context through the given back-end.
std::unique_ptr<gdi::RasterDC> renderScene(DR_MODE mode) {
    auto dc = gdi::RasterDC::create(kSceneWidth, kSceneHeight);
    PDraw draw(1, mode, mode);
    setSceneView(draw);
    const ObjectScene scene(draw);
    ScenePaints paints;
    draw.SetFunction_SetPen(ScenePaints::setPen);
    draw.SetFunction_CreateGLPen(flatGlPen);
    draw.SetHDC(dc.get());
    if (mode == DR_MODE_OPENGL) {
        EXPECT_EQ(draw.GlInitOpenGL(false), 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    scene.drawAll(draw);
    if (mode == DR_MODE_OPENGL) {
        EXPECT_TRUE(gdi::SwapBuffers(dc.get()));
    }
    draw.SetPen(0);
    return dc;
}

// The lit grey of a light-grey face (pen 100) at p with the outward normal
// n under the light at the eye: material 0.8 times the global ambient 0.2,
// the light's ambient 0.5 and its diffuse 0.3 by the cosine.
double litGrey(PDraw& view, const double p[3], const double n[3]) {
    const draw::DrawView& v = draw::viewPipeline(view).view;
    double light[3], toLight[3];
    gm_point_move_unitv(light, v.EyeCenter, v.EyeDir, -10000);
    gm_unitvector_build(toLight, p, light);
    return 255 * 0.8 * (0.2 + 0.5 + 0.3 * std::max(0.0, gm_vector_dotproduct(n, toLight)));
}

} // namespace

TEST(GlSceneTest, TheSampleSceneShowsLitFacesWhereTheyLieAndBackgroundElsewhere) {
    constexpr int kWidth = 600, kHeight = 400;
    auto dc = gdi::RasterDC::create(kWidth, kHeight);
    ASSERT_TRUE(draw::DrawSampleScene(dc.get(), kWidth, kHeight, DR_MODE_OPENGL));
    PDraw view(2, DR_MODE_HDC, DR_MODE_HDC);
    draw::setSampleView(view, kWidth, kHeight);
    struct Probe {
        const char* what;
        double wcs[3];
        double normal[3];
    };
    const Probe faces[] = {{"the unit's front", {0, -400, 500}, {0, -1, 0}},
                           {"the unit's top", {-600, -300, 1000}, {0, 0, 1}},
                           {"the duct's side", {1800, -300, 620}, {0, -1, 0}}};
    for (const Probe& f : faces) {
        double d[3];
        draw::ecsToDcs(view, f.wcs, d);
        const COLORREF c = dc->pixel(static_cast<int>(d[0]), static_cast<int>(d[1]));
        const double expected = litGrey(view, f.wcs, f.normal);
        EXPECT_NEAR(gdi::GetRValue(c), expected, 3) << f.what;
        EXPECT_NEAR(gdi::GetGValue(c), expected, 3) << f.what;
        EXPECT_NEAR(gdi::GetBValue(c), expected, 3) << f.what;
    }
    // Nothing is drawn in the corners and right of the duct's end.
    for (const auto& [x, y] : {std::pair{3, 3}, {kWidth - 4, kHeight - 4}, {kWidth - 15, 150}})
        EXPECT_EQ(dc->pixel(x, y), kWhite) << x << "," << y;
    // The supply arrow is drawn unlit: its pen's red exactly.
    const double arrow[3] = {2900, 0, 700};
    double d[3];
    draw::ecsToDcs(view, arrow, d);
    EXPECT_EQ(dc->pixel(static_cast<int>(d[0]), static_cast<int>(d[1]) + 3), RGB(204, 0, 0));
}

TEST(GlSceneTest, PickingThroughOpenGlAgreesWithTheHitTests) {
    auto dc = gdi::RasterDC::create(kSceneWidth, kSceneHeight);
    PDraw draw(1, DR_MODE_OPENGL, DR_MODE_OPENGL);
    setSceneView(draw);
    const ObjectScene scene(draw);
    draw.SetFunction_CreateGLPen(flatGlPen);
    draw.SetHDC(dc.get());
    ASSERT_EQ(draw.GlInitOpenGL(false), 0);
    int compared = 0, nearestCompared = 0;
    std::set<long> seen;
    for (int y = 4; y < kSceneHeight; y += 8)
        for (int x = 4; x < kSceneWidth; x += 8) {
            ASSERT_EQ(draw.GlBeginPick(x, y), 0);
            scene.drawAll(draw);
            int nearest = 0;
            Pvector<long, 32> names;
            const int met = draw.GlEndPick(&nearest, &names);
            ASSERT_EQ(met, names.count());
            std::set<long> picked;
            for (int k = 0; k < names.count(); ++k)
                picked.insert(names[k]);
            // Under the point (hit test) within the 5 x 5 pixels (OpenGL)
            // within a 7 x 7 window (hit test).
            std::set<long> under, around;
            long front = 0;
            double frontDepth = -1e300;
            for (const SceneObject& o : scene.objects) {
                if (draw.IsObjAtPos(o.handle, {x, y, x, y}, DR_HIT_POINT_INTERSECTIONS)) {
                    under.insert(o.handle);
                    double dcs[3];
                    for (int i = 0;
                         draw.GetIntersection(i, nullptr, nullptr, nullptr, nullptr, nullptr, dcs);
                         ++i)
                        if (dcs[2] > frontDepth) {
                            frontDepth = dcs[2];
                            front = o.handle;
                        }
                }
                if (draw.IsObjAtPos(o.handle, {x - 3, y - 3, x + 3, y + 3},
                                    DR_HIT_WINDOW_OR_CROSSING))
                    around.insert(o.handle);
            }
            EXPECT_TRUE(std::includes(picked.begin(), picked.end(), under.begin(), under.end()))
                << x << "," << y;
            EXPECT_TRUE(std::includes(around.begin(), around.end(), picked.begin(), picked.end()))
                << x << "," << y;
            ++compared;
            seen.insert(picked.begin(), picked.end());
            // Away from outlines, the nearest object agrees too.
            if (!under.empty() && under == picked) {
                EXPECT_EQ(nearest, front) << x << "," << y;
                ++nearestCompared;
            }
        }
    EXPECT_EQ(seen.size(), scene.objects.size());
    EXPECT_GT(nearestCompared, compared / 4);
}

TEST(GlSceneTest, OpenGlAndTheDeviceContextShowTheSameObjectAtEachProbe) {
    auto gl = renderScene(DR_MODE_OPENGL);
    auto dc = renderScene(DR_MODE_HDC);
    std::map<int, int> agreed;
    int probes = 0;
    for (int y = 2; y < kSceneHeight - 2; y += 4)
        for (int x = 2; x < kSceneWidth - 2; x += 4) {
            ++probes;
            // Compared where the device context shows one clean colour all
            // around (its corners are truncated to whole pixels, and its
            // edges smoothed).
            const int object = classify(dc->pixel(x, y));
            bool clean = object >= 0;
            for (int dy = -2; dy <= 2 && clean; ++dy)
                for (int dx = -2; dx <= 2 && clean; ++dx)
                    clean = classify(dc->pixel(x + dx, y + dy)) == object;
            if (!clean) continue;
            EXPECT_EQ(classify(gl->pixel(x, y)), object) << x << "," << y;
            ++agreed[object];
        }
    int compared = 0;
    for (const auto& [object, count] : agreed)
        compared += count;
    EXPECT_GT(compared, probes * 2 / 3);
    for (int object : {0, 11, 12, 13, 14, 15})
        EXPECT_GE(agreed[object], 5) << object;
}
