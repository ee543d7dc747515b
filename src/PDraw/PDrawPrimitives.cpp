// The primitives: checked here, then handed to the back-end of the draw mode.
#include "PDraw/Backend.h"
#include "PDraw/FiniteCoordinates.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"

#include <cmath>

using velkora::draw::Backend;
using velkora::draw::backendOf;
using velkora::draw::finiteCoordinates;

namespace {

// The back-end, or null after the warning of the calling primitive.
Backend* backendOrWarn(PDraw& draw, const char* warning) {
    Backend* backend = backendOf(draw);
    if (!backend) VK_WARN(0, kPDrawPrimSource, "%s", warning);
    return backend;
}

// Reports the message and returns the value VK_FAIL gives for the code. Callers pass -1 or 0, so a
// null argument does not always return a negative value.
int reportNull(const char* message, int code) {
    return VK_FAIL(code, kPDrawPrimSource, "%s", message);
}

} // namespace

// Checks run in a fixed order: nulls, then finite coordinates, then the back-end. An unrecognised
// draw mode only warns and returns 0, so the caller sees no error. The points are copied into the
// row form polyline expects.
int PDraw::DrawLine(const double p1[3], const double p2[3]) {
    if (!p1 && !p2) return reportNull("PDraw::DrawLine():  p1&p2 are NULL.", -1);
    if (!p1) return reportNull("PDraw::DrawLine():  p1 == NULL.", -1);
    if (!p2) return reportNull("PDraw::DrawLine():  p2 == NULL.", -1);
    if (!finiteCoordinates(*this, "DrawLine", {p1, p2})) return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawLine(): this->DrawMode == Unrecognized.");
    if (!backend) return 0;
    const double points[2][3] = {{p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}};
    return backend->polyline(*this, 2, points, false);
}

// n is passed unchanged to the coordinate check and to the back-end.
int PDraw::DrawPolyline(int n, DR_POINTLIST points, bool closed) {
    if (!points) return reportNull("PDraw::DrawPolyline():  pointvec==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawPolyline", n, points)) return -1;
    Backend* backend =
        backendOrWarn(*this, "PDraw::DrawPolyline():  this->DrawMode == Unrecognized.");
    return backend ? backend->polyline(*this, n, points, closed) : 0;
}

// The corners mix the two points as (p1x,p1y,p1z), (p1x,p2y,p1z), (p2x,p2y,p2z) and (p2x,p1y,p2z).
// For example, (0,0,0) and (4,2,1) give (0,0,0), (0,2,0), (4,2,1), (4,0,1). Finiteness is checked
// later by DrawPolyline.
int PDraw::DrawRectangle(const double p1[3], const double p2[3]) {
    if (!p1 && !p2) return reportNull("PDraw::DrawRectangle():  p1&p2 are NULL.", -1);
    if (!p1) return reportNull("PDraw::DrawRectangle():  p1 == NULL.", -1);
    if (!p2) return reportNull("PDraw::DrawRectangle():  p2 == NULL.", -1);
    const double corners[4][3] = {
        {p1[0], p1[1], p1[2]}, {p1[0], p2[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p2[0], p1[1], p2[2]}};
    return DrawPolyline(4, corners, true);
}

// The radii and both angles must be finite as well as the centre.
int PDraw::DrawEllipse(const double centre[3], double radx, double rady, double startDeg,
                       double endDeg) {
    if (!centre)
        return reportNull("PDraw::DrawEllipse(gm_point center, double radx, double rady, double "
                          "fiiStartDeg, double fiiEndDeg):  center==NULL.",
                          -1);
    if (!finiteCoordinates(*this, "DrawEllipse", {centre}, {radx, rady, startDeg, endDeg}))
        return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawEllipse(): this->DrawMode==Unrecognized.");
    return backend ? backend->ellipse(*this, centre, radx, rady, startDeg, endDeg, false) : 0;
}

// Differs from DrawEllipse only in the filled flag passed to the back-end.
int PDraw::DrawFilledEllipse(const double centre[3], double radx, double rady, double startDeg,
                             double endDeg) {
    if (!centre) return reportNull("PDraw::DrawFilledEllipse():  center==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawFilledEllipse", {centre}, {radx, rady, startDeg, endDeg}))
        return -1;
    Backend* backend =
        backendOrWarn(*this, "PDraw::DrawFilledEllipse():  this->DrawMode==Unrecognized.");
    return backend ? backend->ellipse(*this, centre, radx, rady, startDeg, endDeg, true) : 0;
}

// Both circle forms share one back-end call, which is told whether to fill.
int PDraw::DrawCircle(const double centre[3], double r) {
    if (!centre) return reportNull("PDraw::DrawCircle():  center==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawCircle", {centre}, {r})) return -1;
    Backend* backend = backendOrWarn(*this, "DrawCircle():  this->DrawMode==Unrecognized.");
    return backend ? backend->circle(*this, centre, r, false) : 0;
}

int PDraw::DrawFilledCircle(const double centre[3], double r) {
    if (!centre) return reportNull("PDraw::DrawFilledCircle():  center==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawFilledCircle", {centre}, {r})) return -1;
    Backend* backend =
        backendOrWarn(*this, "PDraw::DrawFilledCircle():  this->DrawMode==Unrecognized.");
    return backend ? backend->circle(*this, centre, r, true) : 0;
}

// Draws through the arc entry of the back-end. The filled variant below passes true.
int PDraw::DrawArc(const double centre[3], double radx, double rady, double startDeg,
                   double endDeg) {
    if (!centre) return reportNull("PDraw::DrawArc():  center==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawArc", {centre}, {radx, rady, startDeg, endDeg})) return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawEllipse(): this->DrawMode==Unrecognized.");
    return backend ? backend->arc(*this, centre, radx, rady, startDeg, endDeg, false) : 0;
}

int PDraw::DrawFilledArc(const double centre[3], double radx, double rady, double startDeg,
                         double endDeg) {
    if (!centre) return reportNull("PDraw::DrawFilledArc():  center==NULL.", -1);
    if (!finiteCoordinates(*this, "DrawFilledArc", {centre}, {radx, rady, startDeg, endDeg}))
        return -1;
    Backend* backend =
        backendOrWarn(*this, "PDraw::DrawFilledEllipse():  this->DrawMode==Unrecognized.");
    return backend ? backend->arc(*this, centre, radx, rady, startDeg, endDeg, true) : 0;
}

// A null list reports and returns 0, unlike the -1 of the line primitives. Non-finite points still
// return -1.
int PDraw::DrawPolygon(int n, DR_POINTLIST points) {
    if (!points) return reportNull("PDraw::DrawPolygon(): pointvec==NULL.", 0);
    if (!finiteCoordinates(*this, "DrawPolygon", n, points)) return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawPolygon():  this->DrawMode==Unrecognized.");
    return backend ? backend->polygon(*this, n, points) : 0;
}

// The face is drawn as a polygon, whose coordinates DrawPolygon checks. Ties go to the first
// branch.
int PDraw::DrawFace(const double p1[3], const double p2[3]) {
    if (!p1) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawFace():  p1==NULL.");
    if (!p2) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawFace():  p2==NULL.");
    if (!p1 || !p2) return reportNull("PDraw::DrawFace():  NULL parameters in function call.", -1);
    // The plane of the rectangle: the two coordinates that differ most.
    const double dx = std::fabs(p2[0] - p1[0]), dy = std::fabs(p2[1] - p1[1]);
    const double dz = std::fabs(p2[2] - p1[2]);
    // When the z spread is smallest, x and y vary between corners. For example, (0,0,0) and
    // (4,3,0) give the flat rectangle (0,0,0), (0,3,0), (4,3,0), (4,0,0).
    if (dz <= dx && dz <= dy) {
        const double corners[4][3] = {{p1[0], p1[1], p1[2]},
                                      {p1[0], p2[1], p1[2]},
                                      {p2[0], p2[1], p2[2]},
                                      {p2[0], p1[1], p2[2]}};
        return DrawPolygon(4, corners);
    }
    // Otherwise z varies first, and then x and y change together. For example, (0,0,0) and (4,0,2)
    // give (0,0,0), (0,0,2), (4,0,2), (4,0,0). A face that is flat in x comes out upright in the
    // same way.
    const double corners[4][3] = {
        {p1[0], p1[1], p1[2]}, {p1[0], p1[1], p2[2]}, {p2[0], p2[1], p2[2]}, {p2[0], p2[1], p1[2]}};
    return DrawPolygon(4, corners);
}

// Null corners return 0. Finite checks happen in DrawPolygon.
int PDraw::DrawTriangle(const double p1[3], const double p2[3], const double p3[3]) {
    if (!p1) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTriangle():  p1==NULL.");
    if (!p2) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTriangle():  p2==NULL.");
    if (!p3) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTriangle():  p3==NULL.");
    if (!p1 || !p2 || !p3)
        return reportNull("DrawTriangle():  NULL parameters in function call.", 0);
    const double corners[3][3] = {
        {p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p3[0], p3[1], p3[2]}};
    return DrawPolygon(3, corners);
}

// Both the centre and the three sizes must be finite.
int PDraw::DrawCube(const double centre[3], const double size[3]) {
    if (!centre) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawCube():  center==NULL.");
    if (!size) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawCube():  size==NULL.");
    if (!centre || !size)
        return reportNull("PDraw::DrawCube():  NULL parameters in function call.", 0);
    if (!finiteCoordinates(*this, "DrawCube", {centre, size})) return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawCube():  this->DrawMode==Unrecognized.");
    return backend ? backend->cube(*this, centre, size) : 0;
}

// A corner of zero or less is drawn as a plain cube. When the back-end is missing or its rounded
// cube returns 1, the call warns and returns the warning's value.
int PDraw::DrawRoundedCube(const double centre[3], const double size[3], double corner) {
    if (!centre) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawRoundedCube():  center==NULL.");
    if (!size) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawRoundedCube():  size==NULL.");
    if (!centre || !size)
        return reportNull("PDraw::DrawRoundedCube():  NULL parameters in function call.", 0);
    if (!finiteCoordinates(*this, "DrawRoundedCube", {centre, size}, {corner})) return -1;
    if (corner <= 0) return DrawCube(centre, size);
    Backend* backend = backendOf(*this);
    if (!backend || backend->roundedCube(*this, centre, size, corner) == 1)
        return VK_WARN(0, kPDrawPrimSource,
                       "PDraw::DrawRoundedCube():  corner>0 and this->DrawMode==Unrecognized.");
    return 0;
}

// The edges flag is passed through unchanged to the back-end.
int PDraw::DrawTube(const double centre[3], const double dir[3], double length, double radius,
                    bool edges) {
    if (!centre) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTube():  start==NULL.");
    if (!dir) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTube():  dir==NULL.");
    if (!centre || !dir)
        return reportNull("PDraw::DrawTube():  NULL parameters in function call.", 0);
    if (!finiteCoordinates(*this, "DrawTube", {centre, dir}, {length, radius})) return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawTube():  this->DrawMode==Unrecognized.");
    return backend ? backend->tube(*this, centre, dir, length, radius, edges) : 0;
}

// The unnamed bool is ignored. Only the final flag passed to tubeArc, false here, separates this
// from DrawHalfTubeArc.
int PDraw::DrawTubeArc(const double centre[3], const double dir[3], double length, double radius2,
                       double radius3, bool, double startDeg, double endDeg) {
    if (!centre) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTubeArc():  start==NULL.");
    if (!dir) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawTubeArc():  dir==NULL.");
    if (!centre || !dir)
        return reportNull("PDraw::DrawTubeArc():  NULL parameters in function call.", 0);
    if (!finiteCoordinates(*this, "DrawTubeArc", {centre, dir},
                           {length, radius2, radius3, startDeg, endDeg}))
        return -1;
    Backend* backend = backendOrWarn(*this, "PDraw::DrawTubeArc():  this->DrawMode==Unrecognized.");
    return backend ? backend->tubeArc(*this, centre, dir, length, radius2, radius3, startDeg,
                                      endDeg, false)
                   : 0;
}

// Same checks as DrawTubeArc. It passes true as the final tubeArc flag, and its unnamed bool is
// ignored too.
int PDraw::DrawHalfTubeArc(const double centre[3], const double dir[3], double length,
                           double radius2, double radius3, bool, double startDeg, double endDeg) {
    if (!centre) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawHalfTubeArc():  start==NULL.");
    if (!dir) VK_WARN(0, kPDrawPrimSource, "PDraw::DrawHalfTubeArc():  dir==NULL.");
    if (!centre || !dir)
        return reportNull("PDraw::DrawHalfTubeArc():  NULL parameters in function call.", 0);
    if (!finiteCoordinates(*this, "DrawHalfTubeArc", {centre, dir},
                           {length, radius2, radius3, startDeg, endDeg}))
        return -1;
    Backend* backend =
        backendOrWarn(*this, "PDraw::DrawHalfTubeArc():  this->DrawMode==Unrecognized.");
    return backend ? backend->tubeArc(*this, centre, dir, length, radius2, radius3, startDeg,
                                      endDeg, true)
                   : 0;
}
