// The view: eye, projection kind, device rectangle, scale, clipping and the
// rectangle zoom.
#include "PDraw/GlOutput.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/WindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kPDrawModeSource = "PDraw/PDrawMode";

} // namespace

namespace velkora::draw {

// Sets the eye system and all three view transforms to identity, so code that reads them before
// any viewpoint, device or scale is set gets identity rather than undefined values.
DrawView::DrawView() {
    gm_cs_identity(eye.cs);
    gm_cs_identity(wcsToVpcs);
    gm_cs_identity(vpcsToDcs);
    gm_cs_identity(wcsToDcs);
}

// Starts the coordinate-system stack with one identity entry, so ecsToWcs maps points unchanged
// until another system is pushed; emptyStackTop is also identity.
ViewPipeline::ViewPipeline() {
    csStack.emplace_back();
    gm_cs_identity(csStack.back().m);
    gm_cs_identity(emptyStackTop);
}

// Rebuilds vpcsToDcs only once both the device and the scale are set, and composes wcsToDcs only
// once the viewpoint is also set; until then wcsToDcs keeps its earlier value. Example: DevMin
// (0,0,0), DevMax (800,600,0) and scale 2 give the diagonal (2,-2,2) with translation (400,300,0),
// so VPCS (10,5,0) lands at device (420,290,0).
void updateViewMatrices(PDraw& draw) {
    DrawView& v = viewPipeline(draw).view;
    if (v.fDevGiven && v.fScaleGiven) {
        // Device y grows downwards: the VPCS y axis is flipped.
        const double s = v.ScaleDW;
        gm_cs_identity(v.vpcsToDcs);
        v.vpcsToDcs[0][0] = s;
        v.vpcsToDcs[1][1] = -s;
        v.vpcsToDcs[2][2] = s;
        // The translation is the centre of the device box, so the VPCS origin maps to the middle
        // of the device rectangle.
        for (int k = 0; k < 3; ++k)
            v.vpcsToDcs[k][3] = (v.DevMin[k] + v.DevMax[k]) / 2;
    }
    // Folding both steps into one matrix lets ecsToDcs reach device coordinates with a single
    // transform after the world step.
    if (v.fVpGiven && v.fDevGiven && v.fScaleGiven)
        gm_cs_multiply(v.vpcsToDcs, v.wcsToVpcs, v.wcsToDcs);
}

// Every view setter ends here. The matrices are refreshed first, so the reset of all objects'
// extents and the OpenGL update both see the new transforms.
void viewChanged(PDraw& draw) {
    updateViewMatrices(draw);
    draw.MinMaxResetAllObjects(false, true, true);
    if (draw.GetDrawMode() == DR_MODE_OPENGL) glViewChanged(draw);
}

// Uses the current top of the coordinate-system stack, so the result depends on what has been
// pushed when the call is made.
void ecsToWcs(PDraw& draw, const double p[3], double out[3]) {
    gm_point_trans_from_cs(p, draw.TopCS(), out);
}

// Goes through world coordinates and then wcsToDcs. The result is only a device position after the
// viewpoint, device and scale have all been set.
void ecsToDcs(PDraw& draw, const double p[3], double out[3]) {
    double w[3];
    ecsToWcs(draw, p, w);
    gm_point_trans_from_cs(w, viewPipeline(draw).view.wcsToDcs, out);
}

} // namespace velkora::draw

// Up is not checked and may be null. Each missing pointer is warned about before the call fails
// with -1. On any failure the view is left as it was, because the eye is built in a local record
// first.
int PDraw::SetViewpoint(const double EyeCenter[3], const double EyeDir[3], const double Up[3]) {
    if (!EyeCenter) VK_WARN(0, kPDrawModeSource, "PDraw::SetViewpoint(): _EyeCenter==NULL.");
    if (!EyeDir) VK_WARN(0, kPDrawModeSource, "PDraw::SetViewpoint(): _EyeDir==NULL.");
    if (!EyeCenter || !EyeDir)
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::SetViewpoint(): NULL parameters.");
    // The eye record settles a missing, zero or parallel direction; the
    // view keeps the directions it actually uses. An eye system without
    // inverse (a centre that is no finite point) leaves the view as it was.
    Cgm_eyeinfo eye;
    gm_eyeinfo_init(&eye, EyeDir, Up);
    gm_cs_set_origo(eye.cs, EyeCenter);
    Cgm_coordsystem toEye;
    // The inverse is computed before anything in the view is touched, so a failure here changes
    // nothing.
    if (gm_cs_inverse(eye.cs, toEye) != GM_OK)
        return VK_FAIL(-1, kPDrawModeSource,
                       "PDraw::SetViewpoint(): the eye system has no inverse.");
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    v.eye = eye;
    // World to viewpoint is the inverse of the eye system, which holds the eye's placement in
    // world coordinates.
    gm_cs_copy(v.wcsToVpcs, toEye);
    v.fVpGiven = true;
    // The directions are taken from the eye record, not from the arguments, so the view keeps the
    // corrected values. The centre is stored as given.
    gm_vector_copy(v.EyeDir, eye.eyeDir);
    gm_vector_copy(v.up, eye.up);
    gm_point_copy(v.EyeCenter, EyeCenter);
    velkora::draw::viewChanged(*this);
    return 0;
}

// dp is measured in eye terms: dp[0] along the eye system's x axis, dp[1] along its y axis, and
// dp[2] along the view direction. For example, (3,0,0) moves the centre 3 units sideways. The view
// must already have a viewpoint.
int PDraw::MoveEyeCenter(const double dp[3]) {
    if (!dp) {
        VK_WARN(0, kPDrawModeSource, "PDraw::MoveEyeCenter(): dp==NULL.");
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::MoveEyeCenter(): NULL parameters.");
    }
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    if (!v.fVpGiven)
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::MoveEyeCenter ! this->View.fVpGiven");
    // Along the screen's unit axes (the eye system's x and y), so that a
    // move keeps its length and stays in the screen plane whatever up was.
    double side[3], screenUp[3], centre[3];
    gm_cs_get_x(v.eye.cs, side);
    gm_cs_get_y(v.eye.cs, screenUp);
    gm_point_move_unitv(centre, v.EyeCenter, side, dp[0]);
    gm_point_move_unitv(centre, centre, screenUp, dp[1]);
    gm_point_move_unitv(centre, centre, v.EyeDir, dp[2]);
    // Copies are taken because SetViewpoint overwrites v.EyeDir and v.up, so its arguments must
    // not point into those fields.
    const Cgm_vector dir = v.EyeDir;
    const Cgm_vector up = v.up;
    return SetViewpoint(centre, dir, up);
}

// The negated test also rejects NaN, since NaN > 0 is false. Zero, negative and infinite distances
// fail too. The second value is stored without any check.
int PDraw::SetPerspectiveView(double eyeDistance, double second) {
    if (!(eyeDistance > 0) || !std::isfinite(eyeDistance))
        return VK_FAIL(-1, kPDrawModeSource,
                       "PDraw::SetPerspectiveView(): the eye distance is not a finite number "
                       "above 0.");
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    v.fPerspective = true;
    v.eyeDistance = eyeDistance;
    v.perspectiveSecond = second;
    velkora::draw::viewChanged(*this);
    return 0;
}

// Both perspective values are zeroed, so a later perspective call must supply them again.
int PDraw::SetOrthoView() {
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    v.fPerspective = false;
    v.eyeDistance = 0;
    v.perspectiveSecond = 0;
    velkora::draw::viewChanged(*this);
    return 0;
}

// A null corner returns -1 after only a warning. A non-positive XYRatio or inverted x/y corners
// are warned about but still stored. Only non-finite coordinates fail outright. The z order is not
// checked.
int PDraw::SetDevice(const double DevMin[3], const double DevMax[3], double XYRatio) {
    if (!DevMin || !DevMax || XYRatio <= 0)
        VK_WARN(0, kPDrawModeSource,
                "PDraw::SetDevice DevMin == NULL || DevMax == NULL || XYRatio <= 0");
    if (!DevMin || !DevMax) return -1;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(DevMin[k]) || !std::isfinite(DevMax[k]))
            return VK_FAIL(-1, kPDrawModeSource,
                           "PDraw::SetDevice(): a corner is not a finite point.");
    if (DevMin[0] >= DevMax[0] || DevMin[1] >= DevMax[1])
        VK_WARN(0, kPDrawModeSource,
                "PDraw::SetDevice DevMin[X] >= DevMax[X] || DevMin[Y] >= DevMax[Y]");
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    v.fDevGiven = true;
    gm_point_copy(v.DevMin, DevMin);
    gm_point_copy(v.DevMax, DevMax);
    v.XYRatio = XYRatio;
    velkora::draw::viewChanged(*this);
    return 0;
}

// Non-finite scales are refused. A scale at or below 1e-10, including a negative one, is only
// warned about and still stored, but ZoomWindow then refuses to run.
int PDraw::SetScale(double ScaleDW) {
    if (!std::isfinite(ScaleDW))
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::SetScale ScaleDW is not a finite number.");
    if (ScaleDW <= 1e-10) VK_WARN(0, kPDrawModeSource, "PDraw::SetScale ScaleDW <= 1e-10");
    velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    v.fScaleGiven = true;
    v.ScaleDW = ScaleDW;
    velkora::draw::viewChanged(*this);
    return 0;
}

// Turning clipping off keeps the previous bounds. The view is not recomputed here.
int PDraw::SetClipping(bool on, const double Min[3], const double Max[3]) {
    if (on && (!Min || !Max)) {
        VK_WARN(0, kPDrawModeSource, "PDraw::SetClipping Min == 0 || Max == 0");
        return -1;
    }
    velkora::draw::ViewPipeline& pipeline = velkora::draw::viewPipeline(*this);
    pipeline.clipping = on;
    if (on) {
        gm_point_copy(pipeline.ClipMin, Min);
        gm_point_copy(pipeline.ClipMax, Max);
    }
    return 0;
}

// Centres the view on the middle of rectangle r and enlarges it so r fills the client area.
// Example: client 800x600, r from (100,100) to (300,250), scale 2. This gives w=200 and h=150,
// both ratios 0.25, dx=-200 and dy=-125, so the move is (-100,62.5,0) and the new scale is 8.
int PDraw::ZoomWindow(HWND hwnd, const velkora::gdi::RECT& r) {
    const velkora::draw::DrawView& v = velkora::draw::viewPipeline(*this).view;
    if (!v.fDevGiven || !v.fScaleGiven || !v.fVpGiven || v.ScaleDW <= 1e-10)
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::ZoomWindow(): the view is not set.");
    velkora::gdi::RECT client;
    if (!velkora::win::GetClientRect(hwnd, &client))
        return VK_FAIL(-1, kPDrawModeSource, "PDraw::ZoomWindow(): hwnd==NULL.");
    // In 64 bits: sums and differences of any two 32-bit coordinates fit.
    const auto span = [](int64_t a, int64_t b) {
        // The absolute difference lets corners come in either order.
        return static_cast<double>(b > a ? b - a : a - b);
    };
    // Integer halving truncates toward zero, so an odd sum loses half a pixel.
    const auto middle = [](int64_t a, int64_t b) { return (a + b) / 2; };
    const double w = span(r.left, r.right), h = span(r.top, r.bottom);
    const double wc = span(client.left, client.right), hc = span(client.top, client.bottom);
    if (w == 0 || h == 0 || wc == 0 || hc == 0)
        return VK_FAIL(-1, kPDrawModeSource,
                       "PDraw::ZoomWindow(): empty zoom rectangle or client area.");
    const auto dx =
        static_cast<double>(middle(r.left, r.right) - middle(client.left, client.right));
    const auto dy =
        static_cast<double>(middle(r.top, r.bottom) - middle(client.top, client.bottom));
    const double s = v.ScaleDW;
    // Pixels are turned into view units by dividing by the scale. y is negated because device y
    // grows downwards.
    const double move[3] = {dx / s, -dy / s, 0};
    MoveEyeCenter(move);
    // The larger ratio decides, so the whole rectangle stays visible along its tighter axis. The
    // results of MoveEyeCenter and SetScale are not checked.
    SetScale(s / std::max(w / wc, h / hc));
    velkora::win::InvalidateRect(hwnd, nullptr, true);
    return 0;
}
