#pragma once
// The OpenGL back-end's shared parts: the state's rendering context made
// current, the projection from the view, and the hooks that settings and
// special primitives call in DR_MODE_OPENGL.
#include "PDraw/Backend.h"
#include "velkora/GeometryTypes.h"

class PDraw;

namespace velkora::draw {

// Makes the state's context current on its device context unless it is
// already: 0, or -1 (reported) when it cannot.
int glInitDrawCmd(PDraw& draw);
// The viewport, the scissor box one pixel inside it and the projection of
// the view (for a pick: only the 5 x 5 pixels around device point x, y).
// Nothing without a context.
void glSetProjection(PDraw& draw, bool pick, int x, int y);
// Loads `cs` (ECS -> WCS) as the current OpenGL matrix.
void glLoadCS(const Cgm_coordsystem cs);

// SetHDC: makes the context current on the new device context and sets
// the projection (reported when it cannot).
void glSelectState(PDraw& draw);
// SetObjID: the selection name of what is drawn next.
void glLoadObjectName(PDraw& draw, int id);
// A view change: the projection again.
void glViewChanged(PDraw& draw);

// The arrow of DrawArrow in its unit system, unlit: the head as a triangle
// and the shaft as a face.
int glArrow(PDraw& draw, bool back);
// The end of a duct connection frame at x = a: the ring between the outer
// (±b, ±c) and inner (±bi, ±ci) rectangles with the edge pen, and both
// rectangles outlined just in front of it.
int glConnframeEnd(PDraw& draw, double a, double b, double c, double bi, double ci);

// The back-end of DR_MODE_OPENGL.
Backend& openGlBackend();

} // namespace velkora::draw
