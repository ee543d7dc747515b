#pragma once
// Numbers of the OpenGL projection that do not need a context.
namespace velkora::draw {

// The distance of the light at the eye from the eye centre: the view's eye
// distance, or 10000 when that is below 1 (an orthographic view has none).
// The perspective projection itself takes the eye distance as it is.
double glLightDistance(double viewEyeDistance);

// The near and far planes of the perspective projection for an eye at
// `eyeDistance` (above 0). Both must lie in front of the eye: a near depth
// that is not positive becomes a thousandth of the eye distance, and a far
// depth not beyond the near plane becomes a thousand times the near plane.
struct GlDepthRange {
    double nearPlane = 0;
    double farPlane = 0;
};
GlDepthRange glPerspectiveDepthRange(double eyeDistance, double nearDepth, double farDepth);

// The radii a tube is drawn with: its surface slightly inside (0.4 world
// units, at most half the radius, so that it never turns inside out) and
// its edge rings 0.4 outside, so that edges stay visible on the surface.
struct GlTubeRadii {
    double surface = 0;
    double edge = 0;
};
GlTubeRadii glTubeRadii(double radius);

} // namespace velkora::draw
