// A context made after one was deleted takes over its Mesa context; it must
// start as a new one: every state a new OSMesa context reports is compared
// with what the reused one reports after its last user changed all it could.
#include "Gdi/RasterDC.h"
#include "Gdi/Wgl.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace velkora::gdi;

namespace wgl_reuse_test {

// Size of both the raw OSMesa buffer and the RasterDC, so that both contexts compared draw into
// surfaces of the same size and start with the same viewport and scissor box.
constexpr int kWidth = 48, kHeight = 40;
using StateDump = std::map<std::string, std::vector<double>>;

// Checks the error flag right after the query: an enum the implementation rejects sets an error
// and the entry is skipped. Reading the flag also resets it, so the next query starts clean.
void record(StateDump& dump, const std::string& name, const double* values, int count) {
    if (glGetError() != GL_NO_ERROR) return; // not a state of this implementation
    dump[name].assign(values, values + count);
}

// What a context reports: every single state below 0x9000 (higher names
// include some Mesa cannot be asked about), the state of each light,
// material, clip plane and texture unit, the maps, the stipple.
StateDump dumpState() {
    StateDump dump;
    // Far larger than the part that is kept, so a query that writes more values than expected
    // stays inside the buffer.
    std::vector<double> values(4096);
    // Only the first 32 slots are prefilled and recorded.
    constexpr int kKept = 32;
    char name[32];
    for (GLenum e = 1; e < 0x9000; ++e) {
        // Slots a query does not write keep -12345 in both dumps, so unwritten padding never makes
        // two dumps differ.
        std::fill(values.begin(), values.begin() + kKept, -12345.0);
        glGetDoublev(e, values.data());
        // Four zero-padded hex digits, so the same enum gets the same key in every dump; e = 2929
        // gives "0x0B71".
        std::snprintf(name, sizeof name, "0x%04X", e);
        record(dump, name, values.data(), kKept);
    }
    float f[16];
    double d[16];
    for (int light = 0; light < 8; ++light)
        for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION,
                         GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                         GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION}) {
            // Scalar parameters write one value. Prefilling four with -1 keeps the other three
            // fixed, so both contexts record the same padding.
            std::fill(f, f + 4, -1.f);
            glGetLightfv(GL_LIGHT0 + light, p, f);
            std::copy(f, f + 4, d);
            record(dump, "light " + std::to_string(light) + " " + std::to_string(p), d, 4);
        }
    for (GLenum face : {GL_FRONT, GL_BACK})
        for (GLenum p :
             {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS, GL_COLOR_INDEXES}) {
            std::fill(f, f + 4, -1.f);
            glGetMaterialfv(face, p, f);
            std::copy(f, f + 4, d);
            record(dump, "material " + std::to_string(face) + " " + std::to_string(p), d, 4);
        }
    for (int plane = 0; plane < 8; ++plane) {
        // A clip plane query writes all four coefficients, so no prefill is needed.
        glGetClipPlane(GL_CLIP_PLANE0 + plane, d);
        record(dump, "clip plane " + std::to_string(plane), d, 4);
    }
    for (int unit = 0; unit < 8; ++unit) {
        // Selects the unit so the matrix, binding, enable, environment and texgen queries below
        // report this unit's state.
        glActiveTexture(GL_TEXTURE0 + unit);
        const std::string u = "unit " + std::to_string(unit) + " ";
        for (GLenum e : {GL_TEXTURE_MATRIX, GL_TEXTURE_STACK_DEPTH, GL_CURRENT_TEXTURE_COORDS,
                         GL_CURRENT_RASTER_TEXTURE_COORDS, GL_TEXTURE_BINDING_2D, GL_TEXTURE_1D,
                         GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE,
                         GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
            glGetDoublev(e, d);
            // Sixteen values are kept because the texture matrix has sixteen.
            record(dump, u + std::to_string(e), d, 16);
        }
        for (GLenum p :
             {GL_TEXTURE_ENV_MODE, GL_TEXTURE_ENV_COLOR, GL_COMBINE_RGB, GL_COMBINE_ALPHA,
              GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB, GL_SRC0_ALPHA, GL_SRC2_ALPHA, GL_OPERAND0_RGB,
              GL_OPERAND2_RGB, GL_OPERAND1_ALPHA, GL_RGB_SCALE, GL_ALPHA_SCALE}) {
            std::fill(f, f + 4, -1.f);
            glGetTexEnvfv(GL_TEXTURE_ENV, p, f);
            std::copy(f, f + 4, d);
            record(dump, u + "env " + std::to_string(p), d, 4);
        }
        for (GLenum coord : {GL_S, GL_T, GL_R, GL_Q})
            for (GLenum p : {GL_TEXTURE_GEN_MODE, GL_OBJECT_PLANE, GL_EYE_PLANE}) {
                std::fill(d, d + 4, -1.0);
                glGetTexGendv(coord, p, d);
                record(dump, u + "gen " + std::to_string(coord) + " " + std::to_string(p), d, 4);
            }
    }
    // Puts unit 0 back, as a new context has it. The second dump in newContextState and the
    // drawing on the reused context then see the same active unit as the first dump did.
    glActiveTexture(GL_TEXTURE0);
    for (GLenum map : {GL_MAP1_VERTEX_3, GL_MAP1_COLOR_4, GL_MAP2_NORMAL, GL_MAP2_TEXTURE_COORD_4})
        for (GLenum query : {GL_ORDER, GL_DOMAIN, GL_COEFF}) {
            std::fill(d, d + 16, -1.0);
            glGetMapdv(map, query, d);
            record(dump, "map " + std::to_string(map) + " " + std::to_string(query), d, 16);
        }
    // The pixel map enums from I_TO_I to A_TO_A are consecutive, so counting through them visits
    // each map.
    for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map) {
        std::fill(f, f + 16, -1.f);
        glGetPixelMapfv(map, f);
        std::copy(f, f + 16, d);
        record(dump, "pixel map " + std::to_string(map), d, 16);
    }
    // The stipple is 32 rows of 32 bits, 128 bytes. It is recorded as eight entries of 16 bytes,
    // so a mismatch names the part that differs.
    GLubyte stipple[128];
    glGetPolygonStipple(stipple);
    for (int i = 0; i < 128; i += 16) {
        std::copy(stipple + i, stipple + i + 16, d);
        record(dump, "stipple " + std::to_string(i), d, 16);
    }
    return dump;
}

// What a new context reports, asked twice: states that change by
// themselves (timers) are left out.
StateDump newContextState() {
    // Pixels for a plain OSMesa context made without Wgl. That context gives the reference state a
    // new context starts with.
    std::vector<uint32_t> pixels(kWidth * kHeight);
    // BGRA colour with a 24-bit depth buffer and no stencil or accumulation buffer.
    OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    EXPECT_TRUE(OSMesaMakeCurrent(mesa, pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight));
    StateDump first = dumpState(), second = dumpState();
    // Releases the context before destroying it, so nothing current refers to it.
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(mesa);
    // Keeps an entry only if the second dump matches it. For a name the second dump lacks,
    // operator[] inserts an empty vector, which differs from any recorded value, so that entry is
    // dropped too. erase returns the next iterator, which keeps the loop valid.
    for (auto it = first.begin(); it != first.end();)
        it = second[it->first] == it->second ? std::next(it) : first.erase(it);
    return first;
}

// Changes every state it can, leaves work half done and an error behind.
void changeEverything() {
    // Per-unit state is changed on each of the eight units, not just the active one.
    for (int unit = 0; unit < 8; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // Enables every enum below 0x9300 on this unit. Invalid ones only raise errors, while
        // per-unit ones such as texture targets and texgen coordinates are switched on.
        for (GLenum e = 1; e < 0x9300; ++e)
            glEnable(e);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, GL_TEXTURE);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
        const GLfloat plane[4] = {3, 4, 5, 6};
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGenfv(GL_Q, GL_EYE_PLANE, plane);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
        glMultiTexCoord4f(GL_TEXTURE0 + unit, 1, 2, 3, 4);
        glBindTexture(GL_TEXTURE_2D, 7 + unit);
        glMatrixMode(GL_TEXTURE);
        // Pushes before rotating, so each unit's texture stack is left one deeper with a rotated
        // top.
        glPushMatrix();
        glRotated(30, 1, 2, 3);
    }
    // The same sweep for client arrays.
    for (GLenum e = 1; e < 0x9300; ++e)
        glEnableClientState(e);
    // Modelview is translated, pushed and then scaled, so both stack levels differ from identity
    // and the depth is two.
    glMatrixMode(GL_MODELVIEW);
    glTranslated(1, 2, 3);
    glPushMatrix();
    glScaled(2, 3, 4);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 2, -3, 4, -5, 6);
    const GLfloat colour[4] = {0.1f, 0.2f, 0.3f, 0.4f}, point[4] = {5, 6, 7, 0};
    // Every light gets the colour for its colour parameters, and a direction with w = 0 as its
    // position.
    for (int light = 0; light < 8; ++light)
        for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION})
            glLightfv(GL_LIGHT0 + light, p, p == GL_POSITION ? point : colour);
    glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 45);
    glLightf(GL_LIGHT5, GL_QUADRATIC_ATTENUATION, 2);
    for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
        glMaterialfv(GL_FRONT_AND_BACK, p, colour);
    glMaterialf(GL_BACK, GL_SHININESS, 20);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glColorMaterial(GL_BACK, GL_EMISSION);
    glShadeModel(GL_FLAT);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPolygonOffset(1, 2);
    // Only the first byte is set and the other 127 are zero, which still differs from the all-ones
    // default stipple.
    const GLubyte stipple[128] = {0x55};
    glPolygonStipple(stipple);
    glLineWidth(3);
    glLineStipple(2, 0x00FF);
    glPointSize(4);
    glPointParameterf(GL_POINT_SIZE_MAX, 9);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_MAX);
    glBlendColor(1, 0, 1, 0);
    glAlphaFunc(GL_GREATER, 0.5f);
    glLogicOp(GL_XOR);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glClearColor(0.5f, 0.25f, 0.125f, 1);
    glClearDepth(0.5);
    glClearStencil(3);
    glClearAccum(1, 1, 1, 1);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glDepthRange(0.2, 0.7);
    glStencilFunc(GL_EQUAL, 2, 0xF0);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0x0F);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 3);
    glFogfv(GL_FOG_COLOR, colour);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glViewport(1, 2, 3, 4);
    glScissor(5, 6, 7, 8);
    const GLdouble clip[4] = {1, 2, 3, 4};
    glClipPlane(GL_CLIP_PLANE2, clip);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 17);
    glPixelTransferf(GL_RED_SCALE, 2);
    glPixelTransferi(GL_INDEX_SHIFT, 3);
    glPixelZoom(2, 3);
    const GLfloat map[2] = {0.5f, 0.75f};
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 2, map);
    const GLfloat points[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    glMap1f(GL_MAP1_COLOR_4, 2, 3, 4, 2, points);
    glMapGrid1f(5, 0.5f, 0.75f);
    glListBase(4);
    glSampleCoverage(0.5f, GL_TRUE);
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    glSecondaryColor3f(0.5f, 0.25f, 0);
    glNormal3f(1, 0, 0);
    glEdgeFlag(GL_FALSE);
    glRasterPos3f(0.5f, 0.5f, 0);
    glColorPointer(3, GL_UNSIGNED_BYTE, 4, colour);
    glVertexAttrib4f(3, 9, 8, 7, 6);
    // Leaves the server attribute stack two deep and the client attribute stack one deep.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushAttrib(GL_LIGHTING_BIT);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // Static because GL keeps this pointer for selection mode after the function returns.
    static GLuint hits[64];
    glSelectBuffer(64, hits);
    // In select mode drawing yields hits instead of pixels; the name stack then holds 5 and 6.
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(5);
    glPushName(6);
    // A debug group is left open and all debug messages are switched off.
    glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 1, -1, "group");
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glEnable(0); // an error the next user must not see
    // Compiling list 9 and opening a primitive leave the context in the middle of a list and
    // inside glBegin, where most GL calls fail. The deleted context is handed on in that state.
    glNewList(9, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_LINES);
}

} // namespace wgl_reuse_test

using namespace wgl_reuse_test;

TEST(WglReuseTest, AContextMadeAfterOneWasDeletedStartsAsANewOne) {
    // Starts with no context current.
    ASSERT_TRUE(wglMakeCurrent(nullptr, 0));
    auto dc = RasterDC::create(kWidth, kHeight);
    const PIXELFORMATDESCRIPTOR pfd = [] {
        PIXELFORMATDESCRIPTOR p;
        p.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_BITMAP;
        return p;
    }();
    ASSERT_TRUE(SetPixelFormat(dc.get(), ChoosePixelFormat(dc.get(), &pfd), &pfd));
    // The reference comes from a raw OSMesa context made before any Wgl context, so it does not
    // depend on the code under test.
    const StateDump fresh = newContextState();
    // Guards against a dump that came out nearly empty, against which every comparison would pass.
    ASSERT_GT(fresh.size(), 500u);

    const HGLRC used = wglCreateContext(dc.get());
    ASSERT_TRUE(wglMakeCurrent(dc.get(), used));
    // Remembered so the next context can be checked to take this same Mesa context.
    const OSMesaContext mesa = OSMesaGetCurrentContext();
    // Fills the depth buffer with the far value 1. If the reused context kept it, the later
    // rectangle at z = 0 lands at depth 0.5 under the default range, passes the default less test
    // and turns the centre red.
    glClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    changeEverything();
    ASSERT_TRUE(wglDeleteContext(used));

    const HGLRC next = wglCreateContext(dc.get());
    ASSERT_TRUE(wglMakeCurrent(dc.get(), next));
    ASSERT_EQ(OSMesaGetCurrentContext(), mesa) << "the deleted context's Mesa context is taken";
    // The error from glEnable(0) and those from the enable sweeps must all be gone for the new
    // user.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const StateDump reused = dumpState();
    // Only entries found stable in a new context are compared; each must exist in the reused dump
    // with equal values.
    for (const auto& [name, values] : fresh) {
        const auto found = reused.find(name);
        ASSERT_NE(found, reused.end()) << name;
        EXPECT_EQ(found->second, values) << name;
    }
    // Its picture is white, its depth buffer as a new one's: nothing
    // passes a test against it.
    glEnable(GL_DEPTH_TEST);
    // Red over the whole viewport. The centre stays white only if the depth test rejects every
    // fragment.
    glColor3f(1, 0, 0);
    glRectf(-1, -1, 1, 1);
    ASSERT_TRUE(SwapBuffers(dc.get()));
    // The centre of the 48 x 40 surface, pixel (24, 20).
    EXPECT_EQ(dc->pixel(kWidth / 2, kHeight / 2), RGB(255, 255, 255));
    // With a depth test that always passes, the same rectangle must appear. This shows the white
    // came from the depth test and not from select mode or an open glBegin blocking the drawing.
    glDepthFunc(GL_ALWAYS);
    glRectf(-1, -1, 1, 1);
    ASSERT_TRUE(SwapBuffers(dc.get()));
    EXPECT_EQ(dc->pixel(kWidth / 2, kHeight / 2), RGB(255, 0, 0));
    EXPECT_TRUE(wglDeleteContext(next));
}
