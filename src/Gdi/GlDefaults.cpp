#include "Gdi/GlDefaults.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <array>

namespace velkora::gdi {
namespace {

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Capabilities a new context has off, and the few it has on. Those an
// implementation does not know are refused with an error, which is cleared.
constexpr GLenum kCapsOff[] = {
    GL_ALPHA_TEST,
    GL_AUTO_NORMAL,
    GL_BLEND,
    GL_COLOR_LOGIC_OP,
    GL_COLOR_MATERIAL,
    GL_COLOR_SUM,
    GL_CULL_FACE,
    GL_DEBUG_OUTPUT,
    GL_DEBUG_OUTPUT_SYNCHRONOUS,
    GL_DEPTH_CLAMP,
    GL_DEPTH_TEST,
    GL_FOG,
    GL_FRAGMENT_PROGRAM_ARB,
    GL_FRAGMENT_SHADER_ATI,
    GL_FRAMEBUFFER_SRGB,
    GL_INDEX_LOGIC_OP,
    GL_LIGHTING,
    GL_LINE_SMOOTH,
    GL_LINE_STIPPLE,
    GL_MAP1_COLOR_4,
    GL_MAP1_INDEX,
    GL_MAP1_NORMAL,
    GL_MAP1_TEXTURE_COORD_1,
    GL_MAP1_TEXTURE_COORD_2,
    GL_MAP1_TEXTURE_COORD_3,
    GL_MAP1_TEXTURE_COORD_4,
    GL_MAP1_VERTEX_3,
    GL_MAP1_VERTEX_4,
    GL_MAP2_COLOR_4,
    GL_MAP2_INDEX,
    GL_MAP2_NORMAL,
    GL_MAP2_TEXTURE_COORD_1,
    GL_MAP2_TEXTURE_COORD_2,
    GL_MAP2_TEXTURE_COORD_3,
    GL_MAP2_TEXTURE_COORD_4,
    GL_MAP2_VERTEX_3,
    GL_MAP2_VERTEX_4,
    GL_NORMALIZE,
    GL_POINT_SMOOTH,
    GL_POINT_SPRITE,
    GL_POLYGON_OFFSET_FILL,
    GL_POLYGON_OFFSET_LINE,
    GL_POLYGON_OFFSET_POINT,
    GL_POLYGON_SMOOTH,
    GL_POLYGON_STIPPLE,
    GL_PRIMITIVE_RESTART,
    GL_PRIMITIVE_RESTART_FIXED_INDEX,
    GL_PRIMITIVE_RESTART_NV,
    GL_RASTERIZER_DISCARD,
    GL_RESCALE_NORMAL,
    GL_SAMPLE_ALPHA_TO_COVERAGE,
    GL_SAMPLE_ALPHA_TO_ONE,
    GL_SAMPLE_COVERAGE,
    GL_SAMPLE_MASK,
    GL_SAMPLE_SHADING,
    GL_SCISSOR_TEST,
    GL_STENCIL_TEST,
    GL_STENCIL_TEST_TWO_SIDE_EXT,
    GL_TEXTURE_CUBE_MAP_SEAMLESS,
    GL_VERTEX_PROGRAM_ARB,
    GL_VERTEX_PROGRAM_POINT_SIZE,
    GL_VERTEX_PROGRAM_TWO_SIDE,
};
constexpr GLenum kCapsOn[] = {GL_DITHER, GL_MULTISAMPLE, GL_BLEND_ADVANCED_COHERENT_KHR};
// Capabilities of each texture unit, all off.
constexpr GLenum kUnitCaps[] = {GL_TEXTURE_1D,       GL_TEXTURE_2D,        GL_TEXTURE_3D,
                                GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE, GL_TEXTURE_GEN_S,
                                GL_TEXTURE_GEN_T,    GL_TEXTURE_GEN_R,     GL_TEXTURE_GEN_Q};
constexpr GLenum kClientArrays[] = {GL_VERTEX_ARRAY,         GL_NORMAL_ARRAY,    GL_COLOR_ARRAY,
                                    GL_INDEX_ARRAY,          GL_EDGE_FLAG_ARRAY, GL_FOG_COORD_ARRAY,
                                    GL_SECONDARY_COLOR_ARRAY};
constexpr GLenum kBufferTargets[] = {
    GL_ARRAY_BUFFER,          GL_ATOMIC_COUNTER_BUFFER,    GL_COPY_READ_BUFFER,
    GL_COPY_WRITE_BUFFER,     GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
    GL_PIXEL_PACK_BUFFER,     GL_PIXEL_UNPACK_BUFFER,      GL_QUERY_BUFFER,
    GL_SHADER_STORAGE_BUFFER, GL_TEXTURE_BUFFER,           GL_TRANSFORM_FEEDBACK_BUFFER,
    GL_UNIFORM_BUFFER};
constexpr GLenum kHints[] = {GL_PERSPECTIVE_CORRECTION_HINT,
                             GL_POINT_SMOOTH_HINT,
                             GL_LINE_SMOOTH_HINT,
                             GL_POLYGON_SMOOTH_HINT,
                             GL_FOG_HINT,
                             GL_GENERATE_MIPMAP_HINT,
                             GL_TEXTURE_COMPRESSION_HINT,
                             GL_FRAGMENT_SHADER_DERIVATIVE_HINT};

// A function Mesa offers only by name (the library exports the rest); null
// when it lacks it.
template <typename Function> Function extension(const char* name) {
    return reinterpret_cast<Function>(OSMesaGetProcAddress(name));
}

constexpr GLfloat kZero[4] = {0, 0, 0, 0};
constexpr GLfloat kBlack[4] = {0, 0, 0, 1};
constexpr GLfloat kWhite[4] = {1, 1, 1, 1};

// What drawing leaves half done: a primitive, a display list, selection or
// feedback, pushed attributes.
void finishOpenWork() {
    glEnd(); // outside glBegin only an error, cleared at the end
    if (integer(GL_LIST_INDEX) != 0) glEndList();
    glRenderMode(GL_RENDER);
    glSelectBuffer(0, nullptr);
    glFeedbackBuffer(0, GL_2D, nullptr);
    glInitNames();
    for (GLint depth = integer(GL_ATTRIB_STACK_DEPTH); depth > 0; --depth)
        glPopAttrib();
    for (GLint depth = integer(GL_CLIENT_ATTRIB_STACK_DEPTH); depth > 0; --depth)
        glPopClientAttrib();
}

void unbindObjects() {
    glUseProgram(0);
    glBindProgramPipeline(0);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
    if (auto bind = extension<PFNGLBINDFRAGMENTSHADERATIPROC>("glBindFragmentShaderATI")) bind(0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    for (GLenum target : kBufferTargets)
        glBindBuffer(target, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const GLint units = integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    glBindTextures(0, units, nullptr);
    glBindSamplers(0, units, nullptr);
}

// Every matrix stack down to one identity matrix.
void resetMatrix(GLenum mode, GLenum depthName) {
    glMatrixMode(mode);
    for (GLint depth = integer(depthName); depth > 1; --depth)
        glPopMatrix();
    glLoadIdentity();
}

void resetMatrices(GLint coordUnits) {
    resetMatrix(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
    for (GLint unit = 0; unit < coordUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        resetMatrix(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
    }
    glActiveTexture(GL_TEXTURE0);
    const GLint programMatrices = integer(GL_MAX_PROGRAM_MATRICES_ARB);
    for (GLint i = 0; i < programMatrices; ++i)
        resetMatrix(GL_MATRIX0_ARB + i, GL_CURRENT_MATRIX_STACK_DEPTH_ARB);
    resetMatrix(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
}

void resetCaps() {
    for (GLenum cap : kCapsOff)
        glDisable(cap);
    for (GLenum cap : kCapsOn)
        glEnable(cap);
    for (GLint i = 0, n = integer(GL_MAX_LIGHTS); i < n; ++i)
        glDisable(GL_LIGHT0 + i);
    for (GLint i = 0, n = integer(GL_MAX_CLIP_PLANES); i < n; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
}

void resetClientState(GLint coordUnits) {
    for (GLenum array : kClientArrays)
        glDisableClientState(array);
    glVertexPointer(4, GL_FLOAT, 0, nullptr);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glColorPointer(4, GL_FLOAT, 0, nullptr);
    glIndexPointer(GL_FLOAT, 0, nullptr);
    glEdgeFlagPointer(0, nullptr);
    glFogCoordPointer(GL_FLOAT, 0, nullptr);
    glSecondaryColorPointer(3, GL_FLOAT, 0, nullptr);
    for (GLint unit = 0; unit < coordUnits; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(4, GL_FLOAT, 0, nullptr);
    }
    glClientActiveTexture(GL_TEXTURE0);
    // Generic attribute 0 is the vertex position, set above.
    for (GLuint i = 1, n = static_cast<GLuint>(integer(GL_MAX_VERTEX_ATTRIBS)); i < n; ++i) {
        glDisableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glVertexAttribDivisor(i, 0);
        glVertexAttrib4f(i, 0, 0, 0, 1);
    }
    glPrimitiveRestartIndex(0);
    for (GLenum pack :
         {GL_PACK_SWAP_BYTES, GL_UNPACK_SWAP_BYTES, GL_PACK_LSB_FIRST, GL_UNPACK_LSB_FIRST,
          GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_UNPACK_SKIP_ROWS,
          GL_PACK_SKIP_PIXELS, GL_UNPACK_SKIP_PIXELS, GL_PACK_IMAGE_HEIGHT, GL_UNPACK_IMAGE_HEIGHT,
          GL_PACK_SKIP_IMAGES, GL_UNPACK_SKIP_IMAGES})
        glPixelStorei(pack, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void resetBuffers() {
    glAlphaFunc(GL_ALWAYS, 0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBlendEquation(GL_FUNC_ADD);
    glBlendColor(0, 0, 0, 0);
    glLogicOp(GL_COPY);
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    glClearColor(0, 0, 0, 0);
    glClearIndex(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glIndexMask(~0u);
    glClampColor(GL_CLAMP_VERTEX_COLOR, GL_TRUE);
    glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FIXED_ONLY);
    glClampColor(GL_CLAMP_READ_COLOR, GL_FIXED_ONLY);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    if (auto face = extension<PFNGLACTIVESTENCILFACEEXTPROC>("glActiveStencilFaceEXT"))
        face(GL_FRONT);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClearAccum(0, 0, 0, 0);
    glSampleCoverage(1, GL_FALSE);
    glSampleMaski(0, ~0u);
    glMinSampleShading(0);
    // A new context's depth buffer holds zeros.
    glClearDepth(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
}

void resetLighting() {
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    const GLfloat indexes[3] = {0, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kBlack);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_COLOR_INDEXES, indexes);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    // Positions and directions go through the model-view matrix, the
    // identity by now.
    const GLfloat position[4] = {0, 0, 1, 0}, direction[3] = {0, 0, -1};
    for (GLint i = 0, n = integer(GL_MAX_LIGHTS); i < n; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        glLightfv(light, GL_AMBIENT, kBlack);
        glLightfv(light, GL_DIFFUSE, i == 0 ? kWhite : kBlack);
        glLightfv(light, GL_SPECULAR, i == 0 ? kWhite : kBlack);
        glLightfv(light, GL_POSITION, position);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, 0);
        glLightf(light, GL_SPOT_CUTOFF, 180);
        glLightf(light, GL_CONSTANT_ATTENUATION, 1);
        glLightf(light, GL_LINEAR_ATTENUATION, 0);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
    }
}

void resetFogAndHints() {
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 1);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    glFogf(GL_FOG_INDEX, 0);
    glFogfv(GL_FOG_COLOR, kZero);
    glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_PLANE_ABSOLUTE_NV);
    for (GLenum hint : kHints)
        glHint(hint, GL_DONT_CARE);
}

void resetRasterisation(int32_t width, int32_t height) {
    glLineWidth(1);
    glLineStipple(1, 0xFFFF);
    glPointSize(1);
    GLfloat aliased[2] = {1, 1}, smooth[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, aliased);
    glGetFloatv(GL_SMOOTH_POINT_SIZE_RANGE, smooth);
    const GLfloat attenuation[3] = {1, 0, 0};
    glPointParameterf(GL_POINT_SIZE_MIN, 0);
    glPointParameterf(GL_POINT_SIZE_MAX, std::max(aliased[1], smooth[1]));
    glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 1);
    glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (auto clamp = extension<PFNGLPOLYGONOFFSETCLAMPPROC>("glPolygonOffsetClamp")) clamp(0, 0, 0);
    std::array<GLubyte, 128> solid;
    solid.fill(0xFF);
    glPolygonStipple(solid.data());
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    if (auto control = extension<PFNGLCLIPCONTROLPROC>("glClipControl"))
        control(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    const GLdouble plane[4] = {0, 0, 0, 0};
    for (GLint i = 0, n = integer(GL_MAX_CLIP_PLANES); i < n; ++i)
        glClipPlane(GL_CLIP_PLANE0 + i, plane);
    glListBase(0);
}

void resetPixelTransfer() {
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelTransferi(GL_MAP_STENCIL, GL_FALSE);
    glPixelTransferi(GL_INDEX_SHIFT, 0);
    glPixelTransferi(GL_INDEX_OFFSET, 0);
    for (GLenum scale :
         {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE, GL_DEPTH_SCALE})
        glPixelTransferf(scale, 1);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS, GL_DEPTH_BIAS})
        glPixelTransferf(bias, 0);
    glPixelZoom(1, 1);
    // Each pixel map holds one zero.
    const GLfloat zero = 0;
    for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map)
        glPixelMapfv(map, 1, &zero);
}

// Each evaluator map: order 1 over [0, 1], with the default of what it makes.
void resetEvaluators() {
    struct Map {
        GLenum one, two;
        GLint size;
        GLfloat value[4];
    };
    static const Map maps[] = {
        {GL_MAP1_VERTEX_3, GL_MAP2_VERTEX_3, 3, {0, 0, 0, 0}},
        {GL_MAP1_VERTEX_4, GL_MAP2_VERTEX_4, 4, {0, 0, 0, 1}},
        {GL_MAP1_INDEX, GL_MAP2_INDEX, 1, {1, 0, 0, 0}},
        {GL_MAP1_COLOR_4, GL_MAP2_COLOR_4, 4, {1, 1, 1, 1}},
        {GL_MAP1_NORMAL, GL_MAP2_NORMAL, 3, {0, 0, 1, 0}},
        {GL_MAP1_TEXTURE_COORD_1, GL_MAP2_TEXTURE_COORD_1, 1, {0, 0, 0, 0}},
        {GL_MAP1_TEXTURE_COORD_2, GL_MAP2_TEXTURE_COORD_2, 2, {0, 0, 0, 0}},
        {GL_MAP1_TEXTURE_COORD_3, GL_MAP2_TEXTURE_COORD_3, 3, {0, 0, 0, 0}},
        {GL_MAP1_TEXTURE_COORD_4, GL_MAP2_TEXTURE_COORD_4, 4, {0, 0, 0, 1}},
    };
    for (const Map& map : maps) {
        glMap1f(map.one, 0, 1, map.size, 1, map.value);
        glMap2f(map.two, 0, 1, map.size, 1, 0, 1, map.size, 1, map.value);
    }
    glMapGrid1f(1, 0, 1);
    glMapGrid2f(1, 0, 1, 1, 0, 1);
}

// The texture environment, coordinate generation and enables of each unit.
void resetTextureUnits(GLint coordUnits) {
    const GLfloat planeS[4] = {1, 0, 0, 0}, planeT[4] = {0, 1, 0, 0};
    for (GLint unit = 0; unit < coordUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum cap : kUnitCaps)
            glDisable(cap);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kZero);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        const GLenum sources[3] = {GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
        for (GLint i = 0; i < 3; ++i) {
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB + i, sources[i]);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA + i, sources[i]);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB + i, i < 2 ? GL_SRC_COLOR : GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA + i, GL_SRC_ALPHA);
        }
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
        for (GLenum coord : {GL_S, GL_T, GL_R, GL_Q}) {
            const GLfloat* plane = coord == GL_S ? planeS : coord == GL_T ? planeT : kZero;
            glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glTexGenfv(coord, GL_OBJECT_PLANE, plane);
            glTexGenfv(coord, GL_EYE_PLANE, plane); // through the identity
        }
        glMultiTexCoord4f(GL_TEXTURE0 + unit, 0, 0, 0, 1);
    }
    glActiveTexture(GL_TEXTURE0);
}

// The current values, and the raster position made from them at the
// window's origin.
void resetCurrentValues() {
    glColor4f(1, 1, 1, 1);
    glSecondaryColor3f(0, 0, 0);
    glNormal3f(0, 0, 1);
    glFogCoordf(0);
    glIndexf(1);
    glEdgeFlag(GL_TRUE);
    glWindowPos3f(0, 0, 0);
}

// Debug groups, callback and message filter as new; the messages logged
// (errors while debug output was on, the reset's own among them) are
// taken out of the log.
void resetDebugOutput() {
    for (GLint depth = integer(GL_DEBUG_GROUP_STACK_DEPTH); depth > 1; --depth)
        glPopDebugGroup();
    glDebugMessageCallback(nullptr, nullptr);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_FALSE);
    glGetDebugMessageLog(static_cast<GLuint>(integer(GL_DEBUG_LOGGED_MESSAGES)), 0, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

void restoreNewContextState(int32_t width, int32_t height) {
    finishOpenWork();
    unbindObjects();
    const GLint coordUnits = integer(GL_MAX_TEXTURE_COORDS);
    resetMatrices(coordUnits);
    resetCaps();
    resetClientState(coordUnits);
    resetBuffers();
    resetLighting();
    resetFogAndHints();
    resetRasterisation(width, height);
    resetPixelTransfer();
    resetEvaluators();
    resetTextureUnits(coordUnits);
    resetCurrentValues();
    // Mesa keeps one error flag; a bound on the loop all the same.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    resetDebugOutput();
}

} // namespace velkora::gdi
