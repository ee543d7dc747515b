#include "PDraw/DrawFixture.h"
#include "PDraw/ViewPipeline.h"
#include "velkora/WindowModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace {

using velkora::draw::viewPipeline;
using velkora::test::LogCapture;

// The view of the worked example: device 200 x 100, scale 2, looking down -z.
void setExampleView(PDraw& draw) {
    const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
    const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(2);
    draw.SetViewpoint(centre, dir, up);
}

void toDevice(PDraw& draw, const double p[3], double out[3]) {
    velkora::draw::ecsToDcs(draw, p, out);
}

TEST(View, WorldPointsReachTheDevice) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    setExampleView(draw);
    struct Case {
        double world[3];
        double device[2];
    };
    const Case cases[] = {
        {{10, 5, 0}, {120, 40}},
        {{0, 0, 0}, {100, 50}},
        {{-50, -25, 7}, {0, 100}},
    };
    for (const Case& c : cases) {
        double d[3];
        toDevice(draw, c.world, d);
        EXPECT_DOUBLE_EQ(d[0], c.device[0]);
        EXPECT_DOUBLE_EQ(d[1], c.device[1]);
    }
    // The ECS on the stack applies first.
    const double shift[3] = {10, 5, 0};
    draw.PushCS();
    draw.TranslateCS(shift);
    const double origin[3] = {0, 0, 0};
    double d[3];
    toDevice(draw, origin, d);
    EXPECT_DOUBLE_EQ(d[0], 120);
    EXPECT_DOUBLE_EQ(d[1], 40);
    draw.PopCS();
    EXPECT_TRUE(log.reports.empty());
}

TEST(View, MatricesWaitForTheirInputs) {
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const auto& view = viewPipeline(draw).view;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(view.wcsToDcs[r][c], r == c ? 1 : 0);
    const double devMin[3] = {0, 0, 0}, devMax[3] = {200, 100, 0};
    draw.SetDevice(devMin, devMax, 1);
    EXPECT_EQ(view.vpcsToDcs[0][3], 0);
    draw.SetScale(2);
    EXPECT_EQ(view.vpcsToDcs[0][3], 100);
    EXPECT_EQ(view.vpcsToDcs[1][1], -2);
    EXPECT_EQ(view.wcsToDcs[0][3], 0);
    const double centre[3] = {1, 0, 0}, dir[3] = {0, 0, -1};
    draw.SetViewpoint(centre, dir, nullptr);
    EXPECT_EQ(view.wcsToDcs[0][3], 98);
}

TEST(View, ViewpointDirections) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const auto& view = viewPipeline(draw).view;
    // Without up, the default normal of the eye direction: +Z for a
    // horizontal view.
    const double centre[3] = {0, 0, 0}, dir[3] = {2, 0, 0};
    ASSERT_EQ(draw.SetViewpoint(centre, dir, nullptr), 0);
    EXPECT_EQ(view.EyeDir[0], 1);
    EXPECT_EQ(view.up[2], 1);
    double x[3];
    gm_cs_get_x(view.eye.cs, x);
    EXPECT_NEAR(x[1], -1, 1e-15); // (1,0,0) x (0,0,1)

    EXPECT_EQ(draw.SetViewpoint(nullptr, dir, nullptr), -1);
    EXPECT_EQ(draw.SetViewpoint(centre, nullptr, nullptr), -1);
    EXPECT_TRUE(log.contains("PDraw::SetViewpoint(): _EyeCenter==NULL."));
    EXPECT_TRUE(log.contains("PDraw::SetViewpoint(): _EyeDir==NULL."));
    EXPECT_EQ(log.count("Error"), 2u);
}

// The view holds finite numbers only: what would bring in another is
// refused with a report and changes nothing.
TEST(View, RefusedChangesLeaveTheViewAsItWas) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    setExampleView(draw);
    const velkora::draw::DrawView before = viewPipeline(draw).view;
    const auto unchanged = [&] {
        const velkora::draw::DrawView& now = viewPipeline(draw).view;
        return std::memcmp(now.EyeCenter, before.EyeCenter, sizeof before.EyeCenter) == 0 &&
               std::memcmp(&now.eye, &before.eye, sizeof before.eye) == 0 &&
               std::memcmp(now.DevMin, before.DevMin, sizeof before.DevMin) == 0 &&
               std::memcmp(now.wcsToDcs, before.wcsToDcs, sizeof before.wcsToDcs) == 0 &&
               now.ScaleDW == before.ScaleDW && now.fPerspective == before.fPerspective &&
               now.eyeDistance == before.eyeDistance;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double nanPoint[3] = {nan, 0, 0}, infPoint[3] = {0, -inf, 0};
    const double dir[3] = {1, 0, 0}, up[3] = {0, 0, 1}, corner[3] = {200, 100, 0};
    const char* eye = "PDraw::SetViewpoint(): the eye system has no inverse.";
    const char* device = "PDraw::SetDevice(): a corner is not a finite point.";
    const char* scale = "PDraw::SetScale ScaleDW is not a finite number.";
    const char* distance =
        "PDraw::SetPerspectiveView(): the eye distance is not a finite number above 0.";
    const std::pair<const char*, std::function<int()>> changes[] = {
        {eye, [&] { return draw.SetViewpoint(nanPoint, dir, up); }},
        {eye, [&] { return draw.SetViewpoint(infPoint, dir, up); }},
        {eye, [&] { return draw.MoveEyeCenter(nanPoint); }},
        {device, [&] { return draw.SetDevice(nanPoint, corner, 1); }},
        {device, [&] { return draw.SetDevice(corner, infPoint, 1); }},
        {scale, [&] { return draw.SetScale(nan); }},
        {scale, [&] { return draw.SetScale(inf); }},
        {distance, [&] { return draw.SetPerspectiveView(0, 1); }},
        {distance, [&] { return draw.SetPerspectiveView(-1, 1); }},
        {distance, [&] { return draw.SetPerspectiveView(nan, 1); }},
        {distance, [&] { return draw.SetPerspectiveView(inf, 1); }},
    };
    for (const auto& [message, change] : changes) {
        log.reports.clear();
        EXPECT_EQ(change(), -1) << message;
        ASSERT_EQ(log.reports.size(), 1u) << message;
        EXPECT_EQ(log.reports[0].message, message);
        EXPECT_TRUE(unchanged()) << message;
    }
}

TEST(View, MoveEyeCenterAlongTheScreen) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double dp[3] = {1, 0, 0};
    EXPECT_EQ(draw.MoveEyeCenter(dp), -1);
    EXPECT_TRUE(log.contains("PDraw::MoveEyeCenter ! this->View.fVpGiven"));
    setExampleView(draw);
    ASSERT_EQ(draw.MoveEyeCenter(dp), 0);
    const auto& view = viewPipeline(draw).view;
    EXPECT_EQ(view.EyeCenter[0], 1);
    const double world[3] = {1, 0, 0};
    double d[3];
    toDevice(draw, world, d);
    EXPECT_DOUBLE_EQ(d[0], 100);

    // An oblique eye whose up is not square to it: the move still has the
    // length asked for and stays square to the eye direction.
    const double centre[3] = {0, 0, 0}, dir[3] = {-1, -1, -1}, up[3] = {0, 0, 1};
    draw.SetViewpoint(centre, dir, up);
    const double move[3] = {0, 3, 0};
    draw.MoveEyeCenter(move);
    EXPECT_NEAR(gm_vector_get_len(view.EyeCenter), 3, 1e-12);
    EXPECT_NEAR(gm_vector_dotproduct(view.EyeCenter, dir), 0, 1e-12);
    EXPECT_EQ(draw.MoveEyeCenter(nullptr), -1);
}

TEST(View, ZoomWindow) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    namespace win = velkora::win;
    const HWND window = win::CreateWindowExW(0, L"View", L"", 0, 0, 0, 200, 100, nullptr, nullptr,
                                             nullptr, nullptr);
    const velkora::gdi::RECT client{0, 0, 200, 100};
    EXPECT_EQ(draw.ZoomWindow(window, client), -1);
    setExampleView(draw);
    const auto& view = viewPipeline(draw).view;

    // The whole client area: nothing changes; the window is to be painted
    // again, erased.
    ASSERT_EQ(draw.ZoomWindow(window, client), 0);
    EXPECT_EQ(view.ScaleDW, 2);
    EXPECT_EQ(view.EyeCenter[0], 0);
    win::PAINTSTRUCT paint;
    ASSERT_NE(win::BeginPaint(window, &paint), nullptr);
    EXPECT_TRUE(paint.fErase);
    EXPECT_EQ(paint.rcPaint, client);
    win::EndPaint(window, &paint);

    // The middle of the right half: the view centres on it and doubles the
    // scale, so the rectangle's corners land on the client's.
    const velkora::gdi::RECT right{100, 25, 200, 75};
    const double corner[3] = {0, 12.5, 0};
    ASSERT_EQ(draw.ZoomWindow(window, right), 0);
    EXPECT_EQ(view.ScaleDW, 4);
    double d[3];
    toDevice(draw, corner, d);
    EXPECT_DOUBLE_EQ(d[0], 0);
    EXPECT_DOUBLE_EQ(d[1], 0);

    // Empty rectangles and client areas are refused; nothing changes.
    log.reports.clear();
    const velkora::gdi::RECT flat{10, 10, 50, 10};
    EXPECT_EQ(draw.ZoomWindow(window, flat), -1);
    const HWND empty =
        win::CreateWindowExW(0, L"View", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(draw.ZoomWindow(empty, right), -1);
    EXPECT_EQ(draw.ZoomWindow(nullptr, right), -1);
    EXPECT_EQ(view.ScaleDW, 4);
    EXPECT_EQ(log.count("Error"), 3u);
    // The widest rectangle there is: no overflow, a far smaller scale.
    const velkora::gdi::RECT widest{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(draw.ZoomWindow(window, widest), 0);
    EXPECT_NEAR(view.ScaleDW, 4 * 100 / 4294967295.0, 1e-15);
    win::DestroyWindow(empty);
    win::DestroyWindow(window);
}

TEST(View, DeviceScaleAndClippingInput) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    const double a[3] = {0, 0, 0}, b[3] = {100, 50, 0};
    EXPECT_EQ(draw.SetDevice(nullptr, b, 1), -1);
    EXPECT_EQ(draw.SetDevice(a, nullptr, 1), -1);
    EXPECT_FALSE(viewPipeline(draw).view.fDevGiven);
    // Inverted corners and a bad ratio are warned about and kept.
    EXPECT_EQ(draw.SetDevice(b, a, 0), 0);
    EXPECT_TRUE(viewPipeline(draw).view.fDevGiven);
    EXPECT_EQ(draw.SetScale(0), 0);
    EXPECT_EQ(log.count("Warning"), 5u);
    EXPECT_TRUE(log.contains("PDraw::SetScale ScaleDW <= 1e-10"));
    EXPECT_TRUE(log.contains("PDraw::SetDevice DevMin[X] >= DevMax[X] || DevMin[Y] >= DevMax[Y]"));

    EXPECT_EQ(draw.SetClipping(true, nullptr, b), -1);
    EXPECT_FALSE(viewPipeline(draw).clipping);
    EXPECT_EQ(draw.SetClipping(true, a, b), 0);
    EXPECT_EQ(viewPipeline(draw).ClipMax[1], 50);
    EXPECT_EQ(draw.SetClipping(false, nullptr, nullptr), 0);
}

TEST(View, CoordinateSystemStack) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    // Fifty pushes on top of the first entry: one warning, at the push
    // that finds 50 entries.
    for (int i = 0; i < 50; ++i)
        draw.PushCS();
    EXPECT_EQ(log.count("Warning"), 1u);
    EXPECT_EQ(viewPipeline(draw).csStack.size(), 51u);
    for (int i = 0; i < 51; ++i)
        draw.PopCS();
    log.reports.clear();

    // On an empty stack every operation warns and does nothing.
    const double p[3] = {1, 2, 3};
    double m[4][4];
    gm_cs_identity(m);
    EXPECT_EQ(draw.PopCS(), -1);
    EXPECT_EQ(draw.LoadIdentityCS(), -1);
    EXPECT_EQ(draw.LoadCS(m), -1);
    EXPECT_EQ(draw.MultiplyCS(m), -1);
    EXPECT_EQ(draw.TranslateCS(p), -1);
    EXPECT_EQ(draw.ScaleCS(1, 2, 3), -1);
    EXPECT_EQ(draw.InverseCS(), -1);
    Cgm_coordsystem& top = draw.TopCS();
    EXPECT_EQ(top[0][0], 1);
    EXPECT_EQ(top[0][3], 0);
    EXPECT_EQ(log.count("Warning"), 8u);
    EXPECT_TRUE(log.contains("PDraw::TopCS() this->csStack.empty()==true"));
    EXPECT_TRUE(viewPipeline(draw).csStack.empty());

    // Composition: translate, then scale, then axes; the last applies first.
    draw.PushCS();
    log.reports.clear();
    draw.TranslateCS(p);
    draw.ScaleCS(2, 2, 2);
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
    draw.AxelsCS(x, y, z);
    const double q[3] = {1, 0, 0};
    double out[3];
    gm_point_trans_from_cs(q, draw.TopCS(), out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 3);
    draw.InverseCS();
    gm_point_trans_from_cs(out, draw.TopCS(), out);
    EXPECT_NEAR(out[0], 1, 1e-15);
    // Null arguments do nothing.
    gm_cs_copy(m, draw.TopCS());
    EXPECT_EQ(draw.LoadCS(nullptr), -1);
    EXPECT_EQ(draw.MultiplyCS(nullptr), -1);
    EXPECT_EQ(draw.TranslateCS(nullptr), -1);
    EXPECT_EQ(draw.AxelsCS(x, nullptr, z), -1);
    EXPECT_EQ(std::memcmp(m, draw.TopCS(), sizeof m), 0);
    EXPECT_TRUE(log.contains("PDraw::MultiplyCS(): M2==NULL"));
    EXPECT_TRUE(log.contains("PDraw::AxelsCS(): y==NULL"));
}

TEST(View, Faces) {
    LogCapture log;
    PDraw draw(1, DR_MODE_HDC, DR_MODE_HDC);
    struct FaceOf {
        double v[3];
        DR_FACE face;
    };
    const FaceOf faces[] = {
        {{0, 0, -2}, DR_FACE_ZNEG},    {{0.7, 0.7, 0}, DR_FACE_NONE}, {{3, 0, 0}, DR_FACE_XPOS},
        {{0, -1, 0.01}, DR_FACE_YNEG}, {{0, 0, 0}, DR_FACE_NONE},
    };
    for (const FaceOf& f : faces)
        EXPECT_EQ(draw.GetFace(f.v), f.face);
    EXPECT_EQ(draw.GetFace(nullptr), DR_FACE_NONE);
    EXPECT_TRUE(log.contains("PDraw::GetFace(): v==NULL"));

    struct Code {
        int code;
        double v[3];
    };
    const Code codes[] = {
        {1, {1, 0, 0}},      {4, {0, -1, 0}},     {11096, {1, 0, 0}},  {11097, {0, 1, 0}},
        {11098, {0, 0, 1}},  {11608, {-1, 0, 0}}, {11610, {0, 0, -1}}, {11129, {0, 1, 0}},
        {11642, {0, 0, -1}}, {7, {0, 0, 0}},      {11099, {0, 0, 0}},  {0, {0, 0, 0}},
    };
    for (const Code& c : codes) {
        const Cgm_vector v = draw.GetFaceVector(c.code);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(v[k], c.v[k]) << c.code;
    }
    EXPECT_EQ(draw.OppositeFace(DR_FACE_XPOS), DR_FACE_XNEG);
    EXPECT_EQ(draw.OppositeFace(DR_FACE_ZNEG), DR_FACE_ZPOS);
    EXPECT_EQ(draw.OppositeFace(static_cast<DR_FACE>(9)), DR_FACE_NONE);

    const double dim[3] = {2, 4, 6};
    struct FaceSystem {
        int face;
        double origin[3];
        double x[3], y[3], z[3];
        double dim2D[2];
    };
    const FaceSystem systems[] = {
        {1, {1.5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {4, 6}},
        {2, {-1.5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {4, 6}},
        {3, {0, 2.5, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {2, 6}},
        {4, {0, -2.5, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {2, 6}},
        {5, {0, 0, 3.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 4}},
        {6, {0, 0, -3.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {2, 4}},
    };
    for (const FaceSystem& s : systems) {
        double cs[4][4], dim2D[3], got[3];
        ASSERT_EQ(draw.GetFaceCS(s.face, dim, 0.5, cs, dim2D), 0);
        const double* expected[4] = {s.x, s.y, s.z, s.origin};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r)
                got[r] = cs[r][c];
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(got[r], expected[c][r]) << s.face << " col " << c;
        }
        EXPECT_EQ(dim2D[0], s.dim2D[0]);
        EXPECT_EQ(dim2D[1], s.dim2D[1]);
        double faceDim[3];
        ASSERT_EQ(draw.GetFaceDim(dim, s.face, faceDim), 0);
        EXPECT_EQ(faceDim[0], s.dim2D[0]);
        EXPECT_EQ(faceDim[1], s.dim2D[1]);
    }
    double faceDim[3];
    EXPECT_EQ(draw.GetFaceDim(dim, 11097, faceDim), 0);
    EXPECT_EQ(faceDim[0], 2);
    EXPECT_EQ(draw.GetFaceDim(dim, 8, faceDim), -1);
    EXPECT_EQ(draw.GetFaceDim(nullptr, 1, faceDim), -2);
    EXPECT_EQ(draw.GetFaceCS(0, dim, 0, nullptr, nullptr), -1);
    EXPECT_EQ(draw.GetFaceCS(1, nullptr, 0, nullptr, nullptr), -1);
    EXPECT_TRUE(log.contains("PDraw::GetFaceCS(): NULL parameters."));
}

} // namespace
