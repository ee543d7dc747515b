// The OpenGL back-end: primitives emitted in the current ECS, loaded as the
// model-view matrix; shaded solids, outlines with the edge pen.
#include "PDraw/Curves.h"
#include "PDraw/GlOutput.h"
#include "PDraw/GlProjection.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

namespace velkora::draw {

namespace {

constexpr const char* kGlBackendSource = "PDraw/GlBackend";

// Runs `emit` with the context current and the current ECS loaded.
template <typename Emit> int inEcs(PDraw& draw, Emit emit) {
    // Fails with -1 before touching any matrix when the context cannot be made current. Otherwise
    // the model-view matrix is pushed and later popped, so each primitive leaves the stack as it
    // found it, whatever emit returns.
    if (glInitDrawCmd(draw) < 0) return -1;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadCS(draw.TopCS());
    const int result = emit();
    // The mode is selected again before popping, so the pop lands on the model-view stack even if
    // emit switched matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return result;
}

// Runs `emit` with the edge pen, when one is set; the current pen after.
template <typename Emit> void withEdgePen(PDraw& draw, Emit emit) {
    // An edge pen of 0 means none: emit is skipped entirely and nothing is drawn.
    const int edge = draw.Pen().edgePen;
    if (!edge) return;
    // SetPen returns the pen it replaces, which is put back after emit.
    const int previous = draw.SetPen(edge);
    emit();
    draw.SetPen(previous);
}

void vertices(int n, DR_POINTLIST points) {
    for (int i = 0; i < n; ++i)
        glVertex3dv(points[i]);
}

// The normal of a plane polygon by Newell's rule (counter-clockwise seen
// from its side); false when the points enclose no area.
bool polygonNormal(int n, DR_POINTLIST p, double normal[3]) {
    // Each edge adds to the sum. For the unit square (0,0,0),(1,0,0),(1,1,0),(0,1,0) only the edge
    // from (1,1) to (0,1) adds to z, (1)(2)=2, so the normal is (0,0,1).
    gm_vector_set(normal, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const double* a = p[i];
        const double* b = p[(i + 1) % n];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    // The outcome of normalising the sum decides; a zero sum, as for collinear points, is what the
    // comment above calls enclosing no area.
    return gm_vector_normalize(normal) == GM_OK;
}

// True when every corner turns the same way about the normal.
bool convex(int n, DR_POINTLIST p, const double normal[3]) {
    for (int i = 0; i < n; ++i) {
        const double* a = p[(i + n - 1) % n];
        const double* b = p[i];
        const double* c = p[(i + 1) % n];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        double turn[3];
        gm_vector_crossproduct(u, v, turn);
        // The tolerance scales with both edge lengths, so nearly straight corners pass. A repeated
        // point gives a zero cross product against a zero threshold and also passes. One turn
        // against the normal makes the polygon concave.
        if (gm_vector_dotproduct(turn, normal) <
            -1e-12 * gm_vector_get_len(u) * gm_vector_get_len(v))
            return false;
    }
    return true;
}

// Concave polygons are cut into triangles by GLU's tessellator, filled
// with the alternate (odd) rule as on device contexts.
struct Tessellation {
    // A deque keeps element addresses valid while combine appends, so the vertex pointers handed
    // to GLU stay usable until gluTessEndPolygon.
    std::deque<std::array<GLdouble, 3>> points; // stable while GLU holds them

    static void GLAPIENTRY begin(GLenum type) { glBegin(type); }
    static void GLAPIENTRY vertex(void* p) { glVertex3dv(static_cast<GLdouble*>(p)); }
    static void GLAPIENTRY end() { glEnd(); }
    // GLU calls this where edges cross. The new point is stored in the Tessellation passed as
    // polygon data, and its address is returned as the vertex data that vertex() later receives.
    static void GLAPIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out,
                                   void* self) {
        auto& made = static_cast<Tessellation*>(self)->points;
        made.push_back({coords[0], coords[1], coords[2]});
        *out = made.back().data();
    }

    // The input points are copied into the deque first, so coordinates and vertex data both point
    // into storage that lives past gluTessEndPolygon. The normal is given so GLU does not derive
    // its own. Returns -1 only when no tessellator can be made.
    int fill(int n, DR_POINTLIST p, const double normal[3]) {
        GLUtesselator* tess = gluNewTess();
        if (!tess) return VK_FAIL(-1, kGlBackendSource, "PDraw::glPolygon(): no tessellator.");
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(begin));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(vertex));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(end));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(combine));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, normal[0], normal[1], normal[2]);
        for (int i = 0; i < n; ++i)
            points.push_back({p[i][0], p[i][1], p[i][2]});
        gluTessBeginPolygon(tess, this);
        gluTessBeginContour(tess);
        for (int i = 0; i < n; ++i)
            gluTessVertex(tess, points[static_cast<size_t>(i)].data(),
                          points[static_cast<size_t>(i)].data());
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        return 0;
    }
};

// A GLU quadric drawn with the given normals, orientation and style.
class Quadric {
public:
    // A null quadric leaves the object in place; callers test get() and fail, and the destructor
    // then frees nothing.
    Quadric(GLenum orientation, GLenum style) : q_(gluNewQuadric()) {
        if (!q_) return;
        gluQuadricNormals(q_, GLU_SMOOTH);
        gluQuadricOrientation(q_, orientation);
        gluQuadricDrawStyle(q_, style);
    }
    ~Quadric() {
        if (q_) gluDeleteQuadric(q_);
    }
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;
    GLUquadric* get() const { return q_; }

private:
    GLUquadric* q_;
};

// One facet with its normal, its corners turned counter-clockwise about it.
void facet(std::vector<std::array<double, 3>> corners, const double normal[3]) {
    const auto& a = corners[0];
    const auto& b = corners[1];
    const auto& c = corners[2];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double turn[3];
    gm_vector_crossproduct(u, v, turn);
    if (gm_vector_dotproduct(turn, normal) < 0) std::reverse(corners.begin(), corners.end());
    glNormal3dv(normal);
    glBegin(GL_POLYGON);
    for (const auto& p : corners)
        glVertex3dv(p.data());
    glEnd();
}

class OpenGlBackend : public Backend {
public:
    int polyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) override {
        // An empty list draws nothing and does not touch the context.
        if (n < 1) return 0;
        return inEcs(draw, [&] {
            glEdgeFlag(GL_TRUE);
            glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
            vertices(n, points);
            glEnd();
            return 0;
        });
    }

    int polygon(PDraw& draw, int n, DR_POINTLIST points) override {
        if (n < 1) return 0;
        return inEcs(draw, [&] {
            double normal[3] = {0, 0, 1};
            // With fewer than three points, or no area, no normal is sent and the points go
            // straight to GL_POLYGON.
            const bool plane = n >= 3 && polygonNormal(n, points, normal);
            if (plane) glNormal3dv(normal);
            // Edge flags are cleared while filling and set again before the outline, which is
            // drawn only when an edge pen is set.
            glEdgeFlag(GL_FALSE);
            // Front faces are counter-clockwise here to agree with the direction of the Newell
            // normal; initialState sets clockwise.
            glFrontFace(GL_CCW);
            int result = 0;
            if (!plane || convex(n, points, normal)) {
                glBegin(GL_POLYGON);
                vertices(n, points);
                glEnd();
            } else {
                // Concave outlines go through GLU. Its failure code becomes the result, but the
                // outline below is still drawn.
                result = Tessellation().fill(n, points, normal);
            }
            glEdgeFlag(GL_TRUE);
            withEdgePen(draw, [&] {
                glBegin(GL_LINE_LOOP);
                vertices(n, points);
                glEnd();
            });
            return result;
        });
    }

    // Texts in a device font go to the device context.
    int text(PDraw& draw, const double p[3], const char* text) override {
        return deviceContextBackend().text(draw, p, text);
    }

    // The flag is not consulted. A disk whose inner and outer radius are both r, in line style,
    // traces the circle about the translated centre.
    int circle(PDraw& draw, const double centre[3], double r, bool) override {
        return inEcs(draw, [&] {
            Quadric q(GLU_INSIDE, GLU_LINE);
            if (!q.get()) return VK_FAIL(-1, kGlBackendSource, "PDraw::glCircle(): no quadric.");
            glTranslated(centre[0], centre[1], centre[2]);
            gluDisk(q.get(), r, r, 32, 32);
            return 0;
        });
    }

    int arc(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
            double endDeg, bool filled) override {
        // Filled arcs are left to the base Backend.
        if (filled) return Backend::arc(draw, centre, radx, rady, startDeg, endDeg, filled);
        // Angles into 0 to 360, the end beyond the start; an ellipse's polar
        // angles become angles of its parameter, drawn on a circle squeezed
        // along y.
        double a = 0, b = 360;
        // Example: start -30 and end 45 give a=330, b=45, then b=405, a sweep of 75 degrees. Start
        // 0 and end 360 give a=b=0, so b becomes 360, a full circle.
        if (radx == rady) {
            a = std::fmod(startDeg, 360.0);
            b = std::fmod(endDeg, 360.0);
            if (a < 0) a += 360;
            if (b < 0) b += 360;
            if (b <= a) b += 360;
        } else if (const ArcRange range = arcRange(radx, rady, startDeg, endDeg); !range.full) {
            a = range.a;
            b = range.b;
        }
        return inEcs(draw, [&] {
            Quadric q(GLU_INSIDE, GLU_LINE);
            if (!q.get()) return VK_FAIL(-1, kGlBackendSource, "PDraw::glArc(): no quadric.");
            // Saves the current colour and normal, which the quadric's normals overwrite.
            glPushAttrib(GL_CURRENT_BIT);
            glTranslated(centre[0], centre[1], centre[2]);
            // The disk is drawn with radius radx and squeezed by rady/radx along y; a radx of 0
            // skips the scale.
            if (radx != rady && radx != 0) glScaled(1, rady / radx, 1);
            // GLU measures angles clockwise from +y, so 90 - a moves the start into that frame and
            // the negative sweep runs counter-clockwise. Example: a=0, b=90 gives start 90 (the +x
            // axis) and sweep -90, ending on +y.
            gluPartialDisk(q.get(), radx, radx, 32, 32, 90 - a, -(b - a));
            glPopAttrib();
            return 0;
        });
    }

    int cube(PDraw& draw, const double centre[3], const double size[3]) override {
        return inEcs(draw, [&] {
            double corner[8][3];
            // Bit `axis` of k chooses the high or low side. For example k=5 (binary 101) is the
            // corner at +x, -y, +z.
            for (int k = 0; k < 8; ++k)
                for (int axis = 0; axis < 3; ++axis)
                    corner[k][axis] = centre[axis] + ((k >> axis) & 1 ? 0.5 : -0.5) * size[axis];
            // Corners counter-clockwise seen from outside: +x, -x, +y, -y, +z, -z.
            static const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                            {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
            glFrontFace(GL_CCW);
            glBegin(GL_QUADS);
            for (int f = 0; f < 6; ++f) {
                // Normals come from the PDraw's face vectors, numbered 1 to 6 in the order of
                // `faces`.
                const Cgm_vector n = draw.GetFaceVector(f + 1);
                glNormal3dv(n);
                for (int k : faces[f])
                    glVertex3dv(corner[k]);
            }
            glEnd();
            withEdgePen(draw, [&] {
                // Faces 5 and 4 are -z and +z. The lines then join corner k to k+4, which differ
                // only in z, so every box edge is drawn once.
                for (int f : {5, 4}) {
                    glBegin(GL_LINE_LOOP);
                    for (int k : faces[f])
                        glVertex3dv(corner[k]);
                    glEnd();
                }
                glBegin(GL_LINES);
                for (int k = 0; k < 4; ++k) {
                    glVertex3dv(corner[k]);
                    glVertex3dv(corner[k + 4]);
                }
                glEnd();
            });
            return 0;
        });
    }

    // The box with every edge bevelled by `corner`: six faces, twelve edge
    // facets and eight corner triangles, each with its own normal.
    int roundedCube(PDraw& draw, const double centre[3], const double size[3],
                    double corner) override {
        double h[3];
        // Half extents are taken from the absolute sizes, so a negative size builds the same box.
        for (int k = 0; k < 3; ++k)
            h[k] = std::fabs(size[k]) / 2;
        // The bevel never exceeds the smallest half extent. Example: size (4,2,6) and corner 3
        // give h=(2,1,3) and c=1.
        const double c = std::min({corner, h[0], h[1], h[2]});
        // The corner of signs s on the face across `axis`.
        const auto vertex = [&](const int s[3], int axis) {
            std::array<double, 3> p;
            for (int k = 0; k < 3; ++k)
                p[static_cast<size_t>(k)] = centre[k] + s[k] * (k == axis ? h[k] : h[k] - c);
            return p;
        };
        return inEcs(draw, [&] {
            glFrontFace(GL_CCW);
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                for (int sign : {1, -1}) {
                    // The face across `axis`.
                    std::vector<std::array<double, 3>> face;
                    for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                        int s[3];
                        s[axis] = sign;
                        s[u] = su;
                        s[v] = sv;
                        face.push_back(vertex(s, axis));
                    }
                    double normal[3] = {0, 0, 0};
                    normal[axis] = sign;
                    facet(face, normal);
                    // The edge facets along `axis` between the faces across u and v.
                    const int su = sign;
                    // For each axis and sign there are two values of sv, so 3×2×2 covers all
                    // twelve edges once. Each strip joins the inset corners on the face across u
                    // to those on the face across v.
                    for (int sv : {1, -1}) {
                        int low[3], high[3];
                        low[axis] = -1;
                        high[axis] = 1;
                        low[u] = high[u] = su;
                        low[v] = high[v] = sv;
                        // Halfway between the two faces' normals.
                        double edgeNormal[3] = {0, 0, 0};
                        edgeNormal[u] = su / std::numbers::sqrt2;
                        edgeNormal[v] = sv / std::numbers::sqrt2;
                        facet({vertex(low, u), vertex(high, u), vertex(high, v), vertex(low, v)},
                              edgeNormal);
                    }
                }
            }
            for (int k = 0; k < 8; ++k) {
                // The three bits of k are the signs of x, y and z, giving the eight box corners;
                // each triangle joins the three face corners nearest one of them.
                const int s[3] = {k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1};
                const double normal[3] = {s[0] * std::numbers::inv_sqrt3,
                                          s[1] * std::numbers::inv_sqrt3,
                                          s[2] * std::numbers::inv_sqrt3};
                facet({vertex(s, 0), vertex(s, 1), vertex(s, 2)}, normal);
            }
            return 0;
        });
    }

    int tube(PDraw& draw, const double centre[3], const double dir[3], double length, double radius,
             bool edges) override {
        // x is the unit direction, y is x turned 90 degrees in the xy plane, and z = x × y.
        // Together they form the tube's frame, placed at centre.
        double x[3], y[3], z[3];
        gm_vector_copy(x, dir);
        if (gm_vector_normalize(x) != GM_OK)
            return VK_FAIL(-1, kGlBackendSource, "PDraw::glTube(): dir has no length.");
        gm_vector_set(y, -x[1], x[0], 0);
        // When dir lies along z, the turned vector vanishes and +y is used instead; for dir
        // exactly along z this is still perpendicular to x.
        if (gm_vector_get_len(y) < 0.0001 || gm_vector_normalize(y) != GM_OK)
            gm_vector_set(y, 0, 1, 0);
        gm_vector_crossproduct(x, y, z);
        Cgm_coordsystem axes;
        gm_cs_identity(axes);
        gm_cs_set_x(axes, x);
        gm_cs_set_y(axes, y);
        gm_cs_set_z(axes, z);
        gm_cs_set_origo(axes, centre);
        const GlTubeRadii r = glTubeRadii(radius);
        return inEcs(draw, [&] {
            Quadric q(GLU_OUTSIDE, GLU_FILL);
            if (!q.get()) return VK_FAIL(-1, kGlBackendSource, "PDraw::glTube(): no quadric.");
            glPushAttrib(GL_LIGHTING_BIT);
            Cgm_coordsystem model;
            // The tube frame is composed with the current ECS and loaded over it; inEcs restores
            // the matrix afterwards.
            gm_cs_multiply(draw.TopCS(), axes, model);
            glLoadCS(model);
            glFrontFace(GL_CCW);
            // GLU's cylinder runs along its z axis: turned onto x, centred.
            glRotated(90, 0, 1, 0);
            // The cylinder then runs from -length/2 to +length/2 along the tube's x.
            glTranslated(0, 0, -length / 2);
            gluCylinder(q.get(), r.surface, r.surface, length, 32, 32);
            gluQuadricOrientation(q.get(), GLU_INSIDE); // the near end faces back
            gluDisk(q.get(), 0, r.surface, 32, 32);
            // Moves to the far end for the second cap; the rims below are drawn there first, then
            // at the near end.
            glTranslated(0, 0, length);
            gluQuadricOrientation(q.get(), GLU_OUTSIDE);
            gluDisk(q.get(), 0, r.surface, 32, 32);
            if (edges)
                withEdgePen(draw, [&] {
                    gluQuadricDrawStyle(q.get(), GLU_LINE);
                    gluDisk(q.get(), r.edge, r.edge, 32, 32);
                    glTranslated(0, 0, -length);
                    gluDisk(q.get(), r.edge, r.edge, 32, 32);
                });
            glPopAttrib();
            return 0;
        });
    }

    int tubeArc(PDraw&, const double*, const double*, double, double, double, double, double,
                bool half) override {
        // Draws nothing in this mode and returns 0 after the warning.
        return VK_WARN(0, kGlBackendSource, "%s",
                       half ? "PDraw::DrawHalfTubeArc():  this->DrawMode==Unrecognized."
                            : "PDraw::DrawTubeArc():  this->DrawMode==Unrecognized.");
    }
};

} // namespace

// A unit arrow along x in the current ECS. The head is a triangle from its base at 0.6 to the tip
// at 1, mirrored for back to a tip at 0 and a base at 0.4. The shaft is drawn by DrawFace from
// corners s1 and s2. Lighting is disabled and the edge pen set to 0 meanwhile, and both are
// restored. The smaller of the two results is returned.
int glArrow(PDraw& draw, bool back) {
    if (glInitDrawCmd(draw) < 0) return -1;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    const int edgePen = draw.SetEdgePen(0);
    const double tip = back ? 0 : 1, headBase = back ? 0.4 : 0.6, tail = back ? 1 : 0;
    const double h1[3] = {headBase, -1, 0}, h2[3] = {headBase, 1, 0}, h3[3] = {tip, 0, 0};
    const double s1[3] = {tail, 0.5, 0}, s2[3] = {headBase, -0.5, 0};
    const int head = draw.DrawTriangle(h1, h2, h3);
    const int shaft = draw.DrawFace(s1, s2);
    draw.SetEdgePen(edgePen);
    glPopAttrib();
    return std::min(head, shaft);
}

// The end of a rectangular frame at x=a: four quads fill the ring between the outer half sizes b,
// c and the inner bi, ci. They are drawn in the edge pen when one is set; both rectangles are then
// outlined at x=a+2.
int glConnframeEnd(PDraw& draw, double a, double b, double c, double bi, double ci) {
    // Counter-clockwise seen from outside the end (+x).
    const double outer[4][3] = {{a, -b, -c}, {a, b, -c}, {a, b, c}, {a, -b, c}};
    const double inner[4][3] = {{a, -bi, -ci}, {a, bi, -ci}, {a, bi, ci}, {a, -bi, ci}};
    // Starting at 0 and taking minima keeps any negative result from the draws.
    int result = 0;
    const int edge = draw.Pen().edgePen;
    const int previous = edge ? draw.SetPen(edge) : 0;
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        const double ring[4][3] = {{outer[k][0], outer[k][1], outer[k][2]},
                                   {outer[next][0], outer[next][1], outer[next][2]},
                                   {inner[next][0], inner[next][1], inner[next][2]},
                                   {inner[k][0], inner[k][1], inner[k][2]}};
        result = std::min(result, draw.DrawPolygon(4, ring));
    }
    if (edge) draw.SetPen(previous);
    // The rectangles just in front of the ring, so that they show on it.
    double front[2][4][3];
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) {
            front[0][k][i] = outer[k][i];
            front[1][k][i] = inner[k][i];
        }
    for (auto& rectangle : front) {
        for (auto& p : rectangle)
            p[0] = a + 2;
        result = std::min(result, draw.DrawPolyline(4, rectangle, true));
    }
    return result;
}

// One shared back-end, built on the first call.
Backend& openGlBackend() {
    static OpenGlBackend backend;
    return backend;
}

} // namespace velkora::draw
