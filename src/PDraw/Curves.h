#pragma once
// Breaking ellipses and elliptic arcs into points. Arcs are given by polar
// angles (degrees, counter-clockwise from the x axis) and walked by the
// ellipse's parameter angle, so that their ends lie on the rays of the
// angles given.
namespace velkora::draw {

// Degrees to radians, the factor the drawing engine has always used (a few
// units in the last place below pi/180).
inline constexpr double kDegToRad = 0.017453292519943278;

// Full ellipses and arcs are broken into at most this many points.
constexpr int NSPLITCIRCLE = 20;

// The parameter angle (degrees, 0 up to 360) of the point of the ellipse that
// lies on the ray at `angleDeg`; the null double (reported) for radii below
// 0.0001 (x) or 0.001 (y).
double EllipseAngle(double radx, double rady, double angleDeg);

// The parameter range of an arc: `full` when the angles meet (within 0.01
// degrees after conversion); else from `a` to `b` > a, in degrees.
struct ArcRange {
    bool full = false;
    double a = 0;
    double b = 0;
};
ArcRange arcRange(double radx, double rady, double startDeg, double endDeg);

// How many points an arc of the range gets: 2 to NSPLITCIRCLE (20 for the
// full ellipse).
int arcPointCount(const ArcRange& range);

// The parameter of point k of n over the range (the last exactly at b).
double arcParameter(const ArcRange& range, int k, int n);

} // namespace velkora::draw
