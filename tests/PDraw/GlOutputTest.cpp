#include "DrawFixture.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "PDraw/GlPalette.h"
#include "PDraw/GlState.h"
#include "PDraw/ViewPipeline.h"
#include "velkora/WindowModel.h"

#include <GL/gl.h>
#include <array>
#include <gtest/gtest.h>

using namespace velkora;
using namespace velkora::test;
using gdi::RGB;

namespace {

// A drawing state rendering through OpenGL into a raster context of 100 x
// 80 pixels, 2 pixels a world unit, looking down -z at the origin.
struct GlCanvas {
    explicit GlCanvas(int id = 1)
        : dc(gdi::RasterDC::create(100, 80)), draw(id, DR_MODE_OPENGL, DR_MODE_OPENGL) {
        const double devMin[3] = {0, 0, 0}, devMax[3] = {100, 80, 0};
        const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
        draw.SetDevice(devMin, devMax, 1);
        draw.SetScale(2);
        draw.SetViewpoint(centre, dir, up);
        draw.SetHDC(dc.get());
    }
    void init() {
        ASSERT_EQ(draw.GlInitOpenGL(false), 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A pixel of the picture, the state's context made current first.
    gdi::COLORREF at(int x, int y) {
        draw.SetHDC(dc.get());
        EXPECT_TRUE(gdi::SwapBuffers(dc.get()));
        return dc->pixel(x, y);
    }
    // Whether anything is drawn within a pixel of (x, y).
    bool inked(int x, int y) {
        at(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dc->pixel(x + dx, y + dy) != gdi::RGB(255, 255, 255)) return true;
        return false;
    }

    std::unique_ptr<gdi::RasterDC> dc;
    PDraw draw;
};

} // namespace

TEST(GlOutputTest, ContextsNeedADeviceOfAtLeastOnePixelAndADeviceContext) {
    LogCapture log;
    GlCanvas canvas;
    const double devMin[3] = {0, 0, 0}, narrow[3] = {0.9, 80, 0}, unit[3] = {1, 1, 0};
    canvas.draw.SetDevice(devMin, narrow, 1);
    EXPECT_EQ(canvas.draw.GlInitOpenGL(false), -1);
    EXPECT_TRUE(log.contains("PDraw::GlInitOpenGL() : Height <= 0 || Width <= 0"));
    canvas.draw.SetDevice(devMin, unit, 1);
    EXPECT_EQ(canvas.draw.GlInitOpenGL(true), 0);
    // Without a context drawing is refused.
    EXPECT_EQ(canvas.draw.GlCloseOpenGL(), 0);
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    EXPECT_EQ(canvas.draw.DrawLine(a, b), -1);
    EXPECT_TRUE(log.contains("glInitDrawCmd: wglMakeCurrent(this->hdc, this->hrcGL)"));
    canvas.draw.SetHDC(nullptr);
    EXPECT_EQ(canvas.draw.GlInitOpenGL(false), -1);
    EXPECT_TRUE(log.contains("PDraw::GlInitOpenGL() : this->hdc == NULL"));
}

// The box of the inked pixels of a picture (left, top, right, bottom).
std::array<int, 4> inkOf(gdi::RasterDC& dc, int width, int height) {
    std::array<int, 4> box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dc.pixel(x, y) != kWhite)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
    return box;
}

// A 10-unit cube at the origin drawn with `mode` on a picture of 240 x 140
// pixels, in the device rectangle (0, 20)-(240, 120), at `scale`; the box
// of its ink.
std::array<int, 4> cubeInk(DR_MODE mode, double scale) {
    auto dc = gdi::RasterDC::create(240, 140);
    PDraw draw(7, mode, mode);
    const double devMin[3] = {0, 20, 0}, devMax[3] = {240, 120, 0};
    const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(scale);
    draw.SetViewpoint(centre, dir, up);
    draw.SetHDC(dc.get());
    if (mode == DR_MODE_OPENGL) {
        EXPECT_EQ(draw.GlInitOpenGL(false), 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    draw.SetPen(3);
    const double size[3] = {10, 10, 10};
    draw.DrawCube(centre, size);
    if (mode == DR_MODE_OPENGL) {
        EXPECT_TRUE(gdi::SwapBuffers(dc.get()));
    }
    EXPECT_EQ(velkora::draw::viewPipeline(draw).view.ScaleDW, scale) << "the view keeps its scale";
    return inkOf(*dc, 240, 140);
}

TEST(GlOutputTest, TheSameViewGivesThePictureOfTheDeviceContext) {
    LogCapture log;
    for (const double scale : {2.0, 0.5}) {
        SCOPED_TRACE(scale);
        const std::array<int, 4> onGl = cubeInk(DR_MODE_OPENGL, scale);
        const std::array<int, 4> onDc = cubeInk(DR_MODE_HDC, scale);
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(onGl[side], onDc[side], 1) << "side " << side;
        // The middle of the device rectangle, 70 down.
        EXPECT_NEAR((onGl[1] + onGl[3]) / 2.0, 70, 1);
    }
    // A scale of zero draws everything into the middle, as on the device
    // context: at most the pixels around it.
    const std::array<int, 4> collapsed = cubeInk(DR_MODE_OPENGL, 0);
    EXPECT_GE(collapsed[0], 118);
    EXPECT_LE(collapsed[2], 122);
}

TEST(GlOutputTest, PerspectiveViewsShowWhatLiesBeforeTheEye) {
    GlCanvas canvas;
    canvas.draw.SetPerspectiveView(500, 1); // near and far depths left at their defaults
    canvas.init();
    canvas.draw.SetPen(5);
    const double centre[3] = {0, 0, 0}, size[3] = {40, 40, 40};
    canvas.draw.DrawCube(centre, size);
    EXPECT_EQ(canvas.at(50, 40), RGB(0, 0, 192));
    // 30 degrees of view at 500 from the centre: the cube's near face, 480
    // from the eye, is 40 / (2 · 480 · tan 15°) of the height: 12.4 of 80
    // pixels.
    EXPECT_EQ(canvas.at(50, 45), RGB(0, 0, 192));
    EXPECT_EQ(canvas.at(50, 48), kWhite);
}

TEST(GlOutputTest, AnEyeCloseToASmallCubeSeesItFillTheView) {
    GlCanvas canvas;
    ASSERT_EQ(canvas.draw.SetPerspectiveView(0.9, 1), 0);
    canvas.init();
    canvas.draw.SetPen(5);
    // The top face, 0.65 below the eye, is wider than the 30 degrees of view.
    const double centre[3] = {0, 0, 0}, size[3] = {0.5, 0.5, 0.5};
    canvas.draw.DrawCube(centre, size);
    EXPECT_EQ(canvas.at(50, 40), RGB(0, 0, 192));
    EXPECT_EQ(canvas.at(3, 3), RGB(0, 0, 192));
}

TEST(GlOutputTest, PensLightSolidsButNotArrows) {
    LogCapture log;
    GlCanvas canvas;
    canvas.init();
    ASSERT_EQ(canvas.draw.GlSetLightsAtEye(), 0);
    canvas.draw.SetPen(100);
    const double centre[3] = {-10, 0, 0}, size[3] = {10, 10, 10};
    canvas.draw.DrawCube(centre, size);
    // Facing the light at the eye: 0.8 · (0.2 + 0.5 + 0.3) of full grey.
    const gdi::COLORREF lit = canvas.at(30, 40);
    EXPECT_NEAR(gdi::GetRValue(lit), 204, 1);
    EXPECT_EQ(gdi::GetRValue(lit), gdi::GetGValue(lit));
    EXPECT_EQ(gdi::GetRValue(lit), gdi::GetBValue(lit));
    // The arrow's shaft spans world x 10 to 16 (device 70 to 82).
    const double at[3] = {10, 0, 0}, along[3] = {1, 0, 0};
    const long arrow = canvas.draw.CreateArrowObj(at, along, false, 3, 10);
    EXPECT_EQ(canvas.draw.DrawArrow(arrow), 0);
    EXPECT_EQ(canvas.at(75, 40), RGB(204, 0, 0));
    EXPECT_TRUE(log.reports.empty());
    canvas.draw.SetPen(42);
    EXPECT_TRUE(log.contains("Dr_DefCreateGLPen unknown iPen=42"));
}

TEST(GlOutputTest, EveryStateDrawsIntoItsOwnContext) {
    GlCanvas first(1), second(2);
    first.init();
    second.init();
    const double a[3] = {-5, -5, 0}, b[3] = {5, 5, 0};
    first.draw.SetPen(3);
    first.draw.DrawFace(a, b);
    second.draw.SetPen(5);
    second.draw.DrawFace(a, b);
    const double c[3] = {10, -5, 0}, d[3] = {20, 5, 0};
    first.draw.SetPen(1);
    first.draw.DrawFace(c, d);
    EXPECT_EQ(first.at(50, 40), RGB(204, 0, 0));
    EXPECT_EQ(first.at(80, 40), RGB(51, 204, 51));
    EXPECT_EQ(second.at(50, 40), RGB(0, 0, 192));
    EXPECT_EQ(second.at(80, 40), kWhite);
}

TEST(GlOutputTest, EightBitDevicesGetAPaletteThatFollowsTheWindow) {
    gdi::RecordingDC dc({64, 48, 96, 96, 8, gdi::DT_RASDISPLAY});
    const HWND window =
        win::CreateWindowExW(0, L"Gl", L"", 0, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    win::AttachWindowDC(window, &dc);
    PDraw draw(1, DR_MODE_OPENGL, DR_MODE_OPENGL);
    const double devMin[3] = {0, 0, 0}, devMax[3] = {64, 48, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetHDC(&dc);
    EXPECT_EQ(draw.GlOnWmQueryNewPalette(window), 0); // no palette yet
    ASSERT_EQ(draw.GlInitOpenGL(true), 0);
    const gdi::HPALETTE palette = velkora::draw::glState(draw).palette;
    gdi::PIXELFORMATDESCRIPTOR pfd;
    gdi::DescribePixelFormat(&dc, gdi::kPalettePixelFormat, sizeof pfd, &pfd);
    EXPECT_EQ(gdi::GetPaletteEntries(palette), draw::glPaletteEntries(pfd));
    EXPECT_EQ(dc.glExtras().palette, palette);
    // Another palette takes the system's colours; the window's comes back.
    gdi::LOGPALETTE grey;
    grey.palPalEntry.assign(256, {128, 128, 128, 0});
    gdi::RecordingDC other;
    const gdi::HPALETTE otherPalette = gdi::CreatePalette(grey);
    gdi::SelectPalette(&other, otherPalette, false);
    gdi::RealizePalette(&other);
    EXPECT_GT(draw.GlOnWmQueryNewPalette(window), 0);
    EXPECT_TRUE(win::GetUpdateRect(window, nullptr));
    EXPECT_EQ(win::ReleaseDC(window, &dc), 0); // every GetDC was matched
    win::PAINTSTRUCT paint;
    win::BeginPaint(window, &paint);
    win::EndPaint(window, &paint);
    EXPECT_EQ(draw.GlOnWmQueryNewPalette(window), 0);
    EXPECT_FALSE(win::GetUpdateRect(window, nullptr));
    // Closing gives the device context the stock palette and frees its own.
    EXPECT_EQ(draw.GlCloseOpenGL(), 0);
    EXPECT_EQ(dc.glExtras().palette, gdi::GetStockPalette());
    EXPECT_TRUE(gdi::GetPaletteEntries(palette).empty());
    gdi::DeletePalette(otherPalette);
    win::DestroyWindow(window);
}

TEST(GlOutputTest, CurvedAndBevelledPrimitives) {
    GlCanvas canvas;
    canvas.init();
    canvas.draw.SetPen(3);
    const gdi::COLORREF red = RGB(204, 0, 0);
    // A circle is its outline; an arc from 350 to 10 degrees sweeps 20
    // degrees through 0. Radius 10: 20 pixels; the centre is (50, 40).
    const double centre[3] = {0, 0, 0};
    canvas.draw.DrawArc(centre, 10, 10, 350, 10);
    EXPECT_TRUE(canvas.inked(70, 40));
    EXPECT_FALSE(canvas.inked(50, 20));
    EXPECT_FALSE(canvas.inked(30, 40));
    const double left[3] = {-15, 0, 0};
    canvas.draw.DrawCircle(left, 5);
    EXPECT_TRUE(canvas.inked(20, 50));
    EXPECT_TRUE(canvas.inked(10, 40));
    EXPECT_FALSE(canvas.inked(20, 40));
    // A tube pointing at the viewer shows its end disc.
    const double right[3] = {15, 10, 0}, up[3] = {0, 0, 1};
    canvas.draw.DrawTube(right, up, 10, 4, false);
    EXPECT_EQ(canvas.at(80, 20), red);
    EXPECT_EQ(canvas.at(80, 10), kWhite);
    // A box bevelled by 4 seen face-on: its corners are cut off.
    const double below[3] = {0, -12, -20}, size[3] = {20, 10, 10};
    canvas.draw.DrawRoundedCube(below, size, 4);
    EXPECT_EQ(canvas.at(50, 64), red);    // the face
    EXPECT_EQ(canvas.at(69, 64), red);    // an edge's bevel
    EXPECT_EQ(canvas.at(69, 55), kWhite); // a cut corner
}
