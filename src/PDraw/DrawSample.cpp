#include "PDraw/DrawSample.h"

#include "Gdi/DeviceContext.h"
#include "Gdi/Wgl.h"
#include "velkora/WindowModel.h"

#include <GL/gl.h>

#include <algorithm>

namespace velkora::draw {

namespace {

constexpr int kPenOutline = 7;   // dark grey
constexpr int kPenText = 1;      // black
constexpr int kPenSupply = 3;    // red
constexpr int kPenAxis = 4;      // dotted red
constexpr int kPenExhaust = 5;   // blue
constexpr int kPenGlSolid = 100; // light grey, OpenGL only

// Faces are filled white, so nearer solids cover what lies behind them
// when they are drawn later.
gdi::HBRUSH whiteFaces(PDraw&, int pen) {
    return pen == 0 ? 0 : gdi::GetStockObject(gdi::WHITE_BRUSH);
}

// A plane for texts and symbols: origin, x and y axes.
void pushPlane(PDraw& draw, const double origin[3], const double x[3], const double y[3]) {
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                         x[0] * y[1] - x[1] * y[0]};
    draw.PushCS();
    draw.TranslateCS(origin);
    draw.AxelsCS(x, y, z);
}

class Scene {
public:
    explicit Scene(PDraw& draw) : draw_(draw), gl_(draw.GetDrawMode() == DR_MODE_OPENGL) {}

    bool ok() const { return ok_; }
    void check(int result) { ok_ = ok_ && result >= 0; }

    void floor() {
        solids();
        const double a[3] = {-1100, -700, 0}, b[3] = {1100, 700, 0};
        check(draw_.DrawFace(a, b));
        draw_.SetPen(kPenOutline);
        // The room's outline on the floor.
        const double room[6][3] = {{-1600, -1200, 0}, {3200, -1200, 0}, {3200, 900, 0},
                                   {1200, 900, 0},    {1200, 1500, 0},  {-1600, 1500, 0}};
        check(draw_.DrawPolyline(6, room, true));
        // A north arrow.
        const double n1[3] = {2900, 1100, 0}, n2[3] = {3100, 1100, 0}, n3[3] = {3000, 1450, 0};
        check(draw_.DrawTriangle(n1, n2, n3));
    }

    void unit() {
        solids();
        const double centre[3] = {0, 0, 500}, size[3] = {1600, 800, 1000};
        check(draw_.DrawCube(centre, size));
        draw_.SetPen(kPenOutline);
        // A condensate tray under the front: a half-round gutter.
        const double tray[3] = {0, -560, 80}, along[3] = {1, 0, 0};
        if (!gl_) check(draw_.DrawHalfTubeArc(tray, along, 1400, 80, 80, false, 180, 360));
        // The fan on top: its housing as an ellipse, its sweep as an arc.
        const double fan[3] = {350, 0, 1000};
        check(draw_.DrawEllipse(fan, 300, 220, 0, 0));
        check(draw_.DrawArc(fan, 200, 200, 30, 300));
        check(draw_.DrawFilledCircle(fan, 40));
    }

    void unitFront() {
        // The front face (y = -400) seen from outside: x along the unit, y up.
        const double origin[3] = {-800, -400, 0}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
        pushPlane(draw_, origin, x, y);
        draw_.SetPen(kPenText);
        text(1, {100, 820, 0}, "AHU 1", 24);
        draw_.UpdateLineFontDimensions(60, 0, 12);
        text(0, {100, 700, 0}, "1600 x 800 x 1000", 24);
        // A filter symbol in a frame.
        draw_.SetPen(kPenOutline);
        const double low[3] = {1100, 250, 0}, high[3] = {1500, 650, 0};
        check(draw_.DrawRectangle(low, high));
        const double middle[3] = {1300, 450, 0}, dim[3] = {400, 400, 0};
        check(draw_.DrawSymbolString(middle, dim, "M -100 -100 L 100 100 M -100 100 L 100 -100"));
        const double sign[3] = {600, 450, 0}, signDim[3] = {400, 400, 0};
        check(draw_.DrawSymbolString(sign, signDim, "M 0 0 S+ 40"));
        draw_.PopCS();
    }

    void roundDuct() {
        const double up[3] = {0, 0, 1};
        solids();
        const double collar[3] = {-400, 0, 1040};
        check(draw_.DrawTube(collar, up, 80, 190, true));
        const double duct[3] = {-400, 0, 1480};
        check(draw_.DrawTube(duct, up, 800, 160, true));
        const double origin[3] = {-230, -170, 1200}, x[3] = {0, 0, 1}, y[3] = {-1, 0, 0};
        pushPlane(draw_, origin, x, y);
        draw_.SetPen(kPenText);
        text(0, {0, 0, 0}, "\xD8 320", 24);
        draw_.PopCS();
    }

    void rectangularDuct() {
        solids();
        const double centre[3] = {1700, 0, 700}, size[3] = {1800, 600, 400};
        check(draw_.DrawCube(centre, size));
        const double forward[3] = {1, 0, 0}, up[3] = {0, 0, 1};
        const double start[3] = {800, 0, 700}, end[3] = {2540, 0, 700};
        check(draw_.DrawConnframe(start, forward, up, 60, 660, 460, 30));
        check(draw_.DrawConnframe(end, forward, up, 60, 660, 460, 30));
        draw_.SetPen(kPenAxis);
        const double a[3] = {700, 0, 700}, b[3] = {3300, 0, 700};
        check(draw_.DrawLine(a, b));
        const double origin[3] = {1700, -300, 0}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
        pushPlane(draw_, origin, x, y);
        draw_.SetPen(kPenText);
        text(0, {0, 740, 0}, "600 x 400", 30);
        draw_.PopCS();
    }

    void arrows() {
        const double supplyAt[3] = {2700, 0, 700}, supplyDir[3] = {1, 0, 0};
        const long supply = draw_.CreateArrowObj(supplyAt, supplyDir, false, kPenSupply, 400);
        const double exhaustAt[3] = {-400, 0, 2300}, exhaustDir[3] = {0, 0, -1};
        const long exhaust = draw_.CreateArrowObj(exhaustAt, exhaustDir, false, kPenExhaust, 400);
        check(supply);
        check(exhaust);
        check(draw_.DrawArrow(supply));
        check(draw_.DrawArrow(exhaust));
    }

    void insertionPoints(gdi::HDC dc, int width, int height) {
        const gdi::HPEN pen = gdi::GetStockObject(gdi::BLACK_PEN);
        const gdi::HBRUSH brush = gdi::GetStockObject(gdi::WHITE_BRUSH);
        const double points[3][3] = {{2600, 0, 700}, {-400, 0, 1880}, {800, -400, 0}};
        for (int i = 0; i < 3; ++i)
            check(draw_.InspointInsert(i + 1, points[i], pen, brush));
        // The markers are drawn on a window; this one paints on `dc`.
        const HWND window = win::CreateWindowExW(0, L"DrawSample", L"", 0, 0, 0, width, height,
                                                 nullptr, nullptr, nullptr, nullptr);
        win::AttachWindowDC(window, dc);
        check(draw_.InspointDraw(window, 12));
        win::DestroyWindow(window);
    }

    void title(int width, const char* text) {
        draw_.SetFont(105);
        draw_.Font().textHeight = 70;
        const bool before = draw_.SetDeviceCoordinates(true);
        const double at[3] = {width / 2.0, 14, 0};
        check(draw_.DrawTextA(at, text));
        draw_.SetDeviceCoordinates(before);
    }

private:
    // Solids: outlines on a device context; light grey faces with dark
    // edges through OpenGL.
    void solids() {
        draw_.SetPen(gl_ ? kPenGlSolid : kPenOutline);
        if (gl_) draw_.SetEdgePen(kPenOutline);
    }

    // A line-font text: `font` 1 selects the default 100-unit font.
    void text(int font, Cgm_point at, const char* s, uint32_t align) {
        if (font) draw_.SetFont(font);
        draw_.Font().textAlign = align;
        draw_.Font().linePen = kPenText;
        check(draw_.DrawTextA(at, s));
    }

    PDraw& draw_;
    bool gl_;
    bool ok_ = true;
};

} // namespace

void setSampleView(PDraw& draw, int width, int height) {
    const double devMin[3] = {0, 0, 0};
    const double devMax[3] = {static_cast<double>(width), static_cast<double>(height), 0};
    const double centre[3] = {850, 150, 820}, eye[3] = {-0.55, 1, -0.5}, up[3] = {0, 0, 1};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(std::min(width / 5600.0, height / 3900.0));
    draw.SetViewpoint(centre, eye, up);
}

bool DrawSampleScene(gdi::HDC dc, int width, int height, DR_MODE mode) {
    if (!dc || width < 1 || height < 1) return false;
    PDraw draw(1, mode, mode);
    draw.SetHDC(dc);
    draw.SetFunction_CreateBrush(whiteFaces);
    setSampleView(draw, width, height);
    const bool gl = mode == DR_MODE_OPENGL;
    if (gl) {
        if (draw.GlInitOpenGL(false) < 0) return false;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw.GlSetLightsAtEye();
    }

    Scene scene(draw);
    scene.floor();
    scene.unit();
    scene.unitFront();
    scene.roundDuct();
    scene.rectangularDuct();
    scene.arrows();
    if (mode == DR_MODE_ACTIVE2D) {
        // The model painted; markers and the title go on top of it.
        scene.check(draw.A2DrawHDC());
        draw.SetDrawMode(DR_MODE_HDC, DR_MODE_HDC);
    }
    // The OpenGL picture reaches the device context before the markers and
    // the title are drawn on it.
    if (gl) scene.check(gdi::SwapBuffers(dc) ? 0 : -1);
    scene.insertionPoints(dc, width, height);
    scene.title(width, mode == DR_MODE_ACTIVE2D
                           ? "Air-handling unit with its ducts, hidden lines removed"
                           : "Air-handling unit with a rectangular and a round duct");
    draw.SetPen(0);
    if (gl) draw.GlCloseOpenGL();
    return scene.ok();
}

} // namespace velkora::draw
