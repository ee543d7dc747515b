// OpenGL output: the rendering context, the projection from the view, the
// light and picking.
#include "PDraw/GlOutput.h"
#include "Gdi/DeviceContext.h"
#include "PDraw/GlPalette.h"
#include "PDraw/GlProjection.h"
#include "PDraw/GlState.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/PDebug.h"
#include "velkora/WindowModel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace velkora::draw {

namespace {

constexpr const char* kGlOutputSource = "PDraw/GlOutput";
// Room for the hit records of one pick: four words per object met.
constexpr size_t kSelectBufferWords = 16384;
// The name of what is drawn with no object id (0) set.
constexpr GLuint kNoName = std::numeric_limits<GLuint>::max();

// Id 0 maps to kNoName, which GlEndPick skips, so objects drawn with no id are never reported as
// hit.
GLuint nameOf(int id) {
    return id == 0 ? kNoName : static_cast<GLuint>(id);
}

std::string systemError() {
    return PDebug::GetWindowsLastErrorString();
}

// Three things must hold: the state has a context, that context is current, and the current device
// context is this PDraw's. Otherwise glInitDrawCmd makes it current again.
bool isCurrent(const PDraw& draw) {
    const GlState& gl = glState(draw);
    return gl.hrc && gdi::wglGetCurrentContext() == gl.hrc &&
           gdi::wglGetCurrentDC() == draw.GetHDC();
}

// The palette of an 8-bit device, selected into it and realised.
void makePalette(GlState& gl, gdi::HDC hdc, int format) {
    gdi::PIXELFORMATDESCRIPTOR pfd;
    gdi::DescribePixelFormat(hdc, format, sizeof pfd, &pfd);
    gdi::LOGPALETTE palette;
    palette.palPalEntry = glPaletteEntries(pfd);
    gl.palette = gdi::CreatePalette(palette);
    if (!gl.palette) return;
    gdi::SelectPalette(hdc, gl.palette, false);
    gdi::RealizePalette(hdc);
}

// The state set once per context.
void initialState() {
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0, 1);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
    glEnable(GL_COLOR_MATERIAL);
    // Filled faces lie a little behind their depth, so that lines drawn on
    // them (edges, texts, symbols) show instead of fighting with them.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    // kNoName sits at the bottom of the name stack, so glLoadName always has an entry to replace.
    glInitNames();
    glPushName(kNoName);
}

} // namespace

// GlCloseOpenGL zeroes both handles, so whatever it has already released is not released again
// here.
GlState::~GlState() {
    if (hrc) gdi::wglDeleteContext(hrc);
    if (palette) gdi::DeletePalette(palette);
}

// Returns 0 at once when already current. Otherwise it makes the context current, or reports and
// returns -1 when there is no context or that step fails.
int glInitDrawCmd(PDraw& draw) {
    if (isCurrent(draw)) return 0;
    const GlState& gl = glState(draw);
    if (!gl.hrc || !gdi::wglMakeCurrent(draw.GetHDC(), gl.hrc))
        return VK_FAIL(-1, kGlOutputSource,
                       "glInitDrawCmd: wglMakeCurrent(this->hdc, this->hrcGL)");
    return 0;
}

void glLoadCS(const Cgm_coordsystem cs) {
    // OpenGL takes its matrices column by column.
    GLdouble m[16];
    // Row r, column c of cs goes to m[c*4+r], so cs[r][3] lands at m[12+r].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c * 4 + r] = cs[r][c];
    glLoadMatrixd(m);
}

void glSetProjection(PDraw& draw, bool pick, int x, int y) {
    if (!glState(draw).hrc) return;
    const DrawView& v = viewPipeline(draw).view;
    // OpenGL counts rows from the bottom of the picture, the device from
    // its top.
    const gdi::HDC hdc = draw.GetHDC();
    // With no device context the height is 0, and the flipped rows are then simply negated.
    const GLint pictureHeight = hdc ? hdc->GetDeviceCaps(gdi::VERTRES) : 0;
    // Example: a picture 800 high with DevMin y 100 and DevMax y 500 gives a viewport starting at
    // row 300 with height 400.
    const GLint viewport[4] = {static_cast<GLint>(v.DevMin[0]),
                               pictureHeight - static_cast<GLint>(v.DevMax[1]),
                               static_cast<GLint>(v.DevMax[0] - v.DevMin[0]),
                               static_cast<GLint>(v.DevMax[1] - v.DevMin[1])};
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    // The scissor is one pixel inside the viewport on each side.
    glScissor(viewport[0] + 1, viewport[1] + 1, viewport[2] - 2, viewport[3] - 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Picking narrows the projection to a 5×5 pixel square around (x, y), with y flipped as for
    // the viewport.
    if (pick) gluPickMatrix(x, pictureHeight - y, 5, 5, const_cast<GLint*>(viewport));
    const double w = v.DevMax[0] - v.DevMin[0], h = v.DevMax[1] - v.DevMin[1];
    double distance = 100000;
    if (v.fPerspective) {
        distance = v.eyeDistance;
        const GlDepthRange depth = glPerspectiveDepthRange(distance, v.nearDepth, v.farDepth);
        // A 30 degree field of view. The aspect is w/h, or 1 when the view is less than a pixel
        // high.
        gluPerspective(30, h < 1 ? 1.0 : static_cast<float>(w / h), depth.nearPlane,
                       depth.farPlane);
    } else {
        // The view's own scale, also one that draws everything into the
        // centre as the other outputs do: applied across the view only,
        // after the projection of one world unit a pixel.
        glOrtho(-w / 2, w / 2, -h / 2, h / 2, 80000, 120000);
        glScaled(v.ScaleDW, v.ScaleDW, 1);
    }
    const double* c = v.EyeCenter;
    const double* e = v.EyeDir;
    // The eye is placed `distance` back along EyeDir from EyeCenter, looking at EyeCenter with the
    // view's up vector.
    gluLookAt(c[0] - distance * e[0], c[1] - distance * e[1], c[2] - distance * e[2], c[0], c[1],
              c[2], v.up[0], v.up[1], v.up[2]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Makes the context current unconditionally and resets the projection without a pick matrix; it
// does nothing without a device context or a context.
void glSelectState(PDraw& draw) {
    const gdi::HGLRC hrc = glState(draw).hrc;
    if (!draw.GetHDC() || !hrc) return;
    if (!gdi::wglMakeCurrent(draw.GetHDC(), hrc)) {
        VK_REPORT(Severity::Error, kGlOutputSource,
                  "PDraw::glSelectState wglMakeCurrent(this->hdc, this->hrcGL) == 0");
        return;
    }
    glSetProjection(draw, false, 0, 0);
}

void glLoadObjectName(PDraw& draw, int id) {
    if (!glState(draw).hrc || glInitDrawCmd(draw) < 0) return;
    glLoadName(nameOf(id));
}

void glViewChanged(PDraw& draw) {
    if (!glState(draw).hrc || glInitDrawCmd(draw) < 0) return;
    glSetProjection(draw, false, 0, 0);
}

} // namespace velkora::draw

using velkora::draw::glState;
using velkora::draw::kGlOutputSource;
using velkora::draw::viewPipeline;
namespace gdi = velkora::gdi;

int PDraw::SetObjID(int id) {
    // The id is stored in every draw mode, so a later GlBeginPick pushes it; GL receives it at
    // once only in OpenGL mode.
    const int previous = std::exchange(glState(*this).objId, id);
    if (GetDrawMode() == DR_MODE_OPENGL) velkora::draw::glLoadObjectName(*this, id);
    return previous;
}

int PDraw::GlInitOpenGL(bool toWindow) {
    // Any earlier context and palette are released first, so a second call starts afresh.
    GlCloseOpenGL();
    const velkora::draw::DrawView& v = viewPipeline(*this).view;
    const double width = v.DevMax[0] - v.DevMin[0], height = v.DevMax[1] - v.DevMin[1];
    // The casts truncate, so a view less than one pixel wide or high is refused.
    if (static_cast<int>(height) <= 0 || static_cast<int>(width) <= 0)
        return VK_FAIL(-1, kGlOutputSource, "PDraw::GlInitOpenGL() : Height <= 0 || Width <= 0");
    const gdi::HDC hdc = GetHDC();
    if (!hdc) return VK_FAIL(-1, kGlOutputSource, "PDraw::GlInitOpenGL() : this->hdc == NULL");
    velkora::draw::GlState& gl = glState(*this);
    gl.colourDepth = hdc->GetDeviceCaps(gdi::BITSPIXEL);
    // Devices with fewer than 24 bits per pixel get a palette before the context is made.
    gl.trueColour = gl.colourDepth >= 24;
    gdi::PIXELFORMATDESCRIPTOR pfd;
    // A window gets a double-buffered format; other targets get drawing to a bitmap with GDI
    // support.
    pfd.dwFlags = toWindow
                      ? gdi::PFD_DRAW_TO_WINDOW | gdi::PFD_SUPPORT_OPENGL | gdi::PFD_DOUBLEBUFFER
                      : gdi::PFD_DRAW_TO_WINDOW | gdi::PFD_DRAW_TO_BITMAP | gdi::PFD_SUPPORT_GDI |
                            gdi::PFD_SUPPORT_OPENGL;
    pfd.iPixelType = gdi::PFD_TYPE_RGBA;
    pfd.iLayerType = gdi::PFD_MAIN_PLANE;
    const int format = gdi::ChoosePixelFormat(hdc, &pfd);
    if (format == 0)
        return VK_FAIL(-1, kGlOutputSource, "PDraw::GlInitOpenGL() : ChoosePixelFormat() failed");
    if (!gdi::SetPixelFormat(hdc, format, &pfd))
        return VK_FAIL(-1, kGlOutputSource, "PDraw::GlInitOpenGL() : SetPixelFormat() failed : %s",
                       velkora::draw::systemError().c_str());
    if (!gl.trueColour) velkora::draw::makePalette(gl, hdc, format);
    gl.hrc = gdi::wglCreateContext(hdc);
    if (!gl.hrc)
        return VK_FAIL(-1, kGlOutputSource,
                       "PDraw::GlInitOpenGL() : wglCreateContext() failed : %s",
                       velkora::draw::systemError().c_str());
    // If the context cannot be made current, it is deleted and the handle zeroed, so the state
    // holds no context.
    if (!gdi::wglMakeCurrent(hdc, gl.hrc)) {
        const std::string error = velkora::draw::systemError();
        gdi::wglDeleteContext(gl.hrc);
        gl.hrc = 0;
        return VK_FAIL(-1, kGlOutputSource, "PDraw::GlInitOpenGL() : wglMakeCurrent() failed : %s",
                       error.c_str());
    }
    // State and projection are set only once the new context is current.
    velkora::draw::initialState();
    velkora::draw::glSetProjection(*this, false, 0, 0);
    return 0;
}

int PDraw::GlCloseOpenGL() {
    velkora::draw::GlState& gl = glState(*this);
    // Only this state's context is released; another state's stays current.
    if (gl.hrc && gdi::wglGetCurrentContext() == gl.hrc) gdi::wglMakeCurrent(nullptr, 0);
    int result = 0;
    if (gl.hrc && !gdi::wglDeleteContext(gl.hrc))
        result = VK_FAIL(-1, kGlOutputSource,
                         "int PDraw::GlCloseOpenGL(void) : wglDeleteContext() failed. %s",
                         velkora::draw::systemError().c_str());
    gl.hrc = 0;
    // Clearing the buffer marks that no pick is pending, so GlEndPick refuses until a new
    // GlBeginPick.
    gl.selectBuffer.clear();
    if (!gl.palette) return result;
    // Each step below reports its failure and carries on. The stock palette is selected before
    // ours is deleted, so the device does not hold a deleted palette.
    if (!gdi::UnrealizeObject(gl.palette))
        result = VK_FAIL(-1, kGlOutputSource,
                         "int PDraw::GlCloseOpenGL(void) : UnrealizeObject(this->hPal) failed.");
    const gdi::HPALETTE stock = gdi::GetStockPalette();
    if (!stock)
        result =
            VK_FAIL(-1, kGlOutputSource,
                    "int PDraw::GlCloseOpenGL(void) : GetStockObject(DEFAULT_PALETTE) failed. %s",
                    velkora::draw::systemError().c_str());
    else if (GetHDC() && !gdi::SelectPalette(GetHDC(), stock, false))
        result = VK_FAIL(
            -1, kGlOutputSource,
            "int PDraw::GlCloseOpenGL(void) : SelectPalette(this->hdc, tempPal, FALSE) failed. %s",
            velkora::draw::systemError().c_str());
    if (!gdi::DeletePalette(gl.palette))
        result = VK_FAIL(-1, kGlOutputSource,
                         "int PDraw::GlCloseOpenGL(void) : DeleteObject(this->hPal) failed. %s",
                         velkora::draw::systemError().c_str());
    gl.palette = 0;
    return result;
}

int PDraw::GlSetLightsAtEye() {
    if (velkora::draw::glInitDrawCmd(*this) < 0) return -1;
    const velkora::draw::DrawView& v = viewPipeline(*this).view;
    const double distance = velkora::draw::glLightDistance(v.eyeDistance);
    const GLfloat position[4] = {static_cast<GLfloat>(v.EyeCenter[0] - distance * v.EyeDir[0]),
                                 static_cast<GLfloat>(v.EyeCenter[1] - distance * v.EyeDir[1]),
                                 static_cast<GLfloat>(v.EyeCenter[2] - distance * v.EyeDir[2]), 1};
    static const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1}, diffuse[4] = {0.3f, 0.3f, 0.3f, 1},
                         specular[4] = {0, 0, 0, 1}, spotDirection[3] = {0, 1, 0};
    // The model-view matrix holds no eye (the projection does): the light
    // is placed in world coordinates.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
    glPopMatrix();
    return 0;
}

// Selects and realises the palette in the window's device context and counts the entries changed.
// It puts the old palette back in the background and repaints the window only when entries
// changed. Returns that count, or 0.
int PDraw::GlOnWmQueryNewPalette(HWND hwnd) {
    const gdi::HPALETTE palette = glState(*this).palette;
    if (!palette) return 0;
    gdi::HDC dc = velkora::win::GetDC(hwnd);
    if (!dc)
        return VK_FAIL(0, kGlOutputSource, "PDraw::GlOnWmQueryNewPalette() : GetDC() failed : %s",
                       velkora::draw::systemError().c_str());
    const gdi::HPALETTE old = gdi::SelectPalette(dc, palette, false);
    const int changed = gdi::RealizePalette(dc);
    if (old) gdi::SelectPalette(dc, old, true);
    gdi::RealizePalette(dc);
    velkora::win::ReleaseDC(hwnd, dc);
    if (changed > 0) velkora::win::InvalidateRect(hwnd, nullptr, true);
    return changed > 0 ? changed : 0;
}

int PDraw::GlBeginPick(int x, int y) {
    if (velkora::draw::glInitDrawCmd(*this) < 0) return -1;
    velkora::draw::GlState& gl = glState(*this);
    std::vector<unsigned>& buffer = gl.selectBuffer;
    // A non-empty buffer means an earlier pick was never ended; leaving selection mode first lets
    // a new buffer be given.
    if (!buffer.empty()) glRenderMode(GL_RENDER); // a pick never ended is dropped
    // The buffer lives in the state because GL writes hit records into it until
    // glRenderMode(GL_RENDER) in GlEndPick.
    buffer.assign(velkora::draw::kSelectBufferWords, 0);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    // The name stack exists only while selecting.
    glInitNames();
    // The current object id goes on the fresh stack, so what is drawn before the next SetObjID is
    // named by it.
    glPushName(velkora::draw::nameOf(gl.objId));
    velkora::draw::glSetProjection(*this, true, x, y);
    return 0;
}

int PDraw::GlEndPick(int* nearest, Pvector<long, 32>* names) {
    if (nearest) *nearest = 0;
    std::vector<unsigned>& buffer = glState(*this).selectBuffer;
    if (buffer.empty())
        return VK_FAIL(-1, kGlOutputSource, "PDraw::GlEndPick(): no pick was begun.");
    if (velkora::draw::glInitDrawCmd(*this) < 0) return -1;
    // Leaving selection mode returns the number of records, or -1 when the buffer overflowed.
    const GLint hits = glRenderMode(GL_RENDER);
    // Restores the normal projection without the pick matrix.
    velkora::draw::glSetProjection(*this, false, 0, 0);
    std::vector<long> met;
    if (hits < 0) {
        VK_REPORT(velkora::Severity::Error, kGlOutputSource,
                  "PDraw::GlEndPick(): more objects met than %i words hold.",
                  static_cast<int>(buffer.size()));
    } else {
        // Records: the number of names, the least and greatest depth, the names.
        GLuint nearestDepth = std::numeric_limits<GLuint>::max();
        size_t at = 0;
        // Each record is its name count, least depth, greatest depth, then the names. Example: {1,
        // d1, d2, 7} gives last = at+3 and name 7, and the next record starts at at+4.
        for (GLint k = 0; k < hits && at + 3 <= buffer.size(); ++k) {
            const GLuint count = buffer[at];
            const GLuint depth = buffer[at + 1];
            const size_t last = at + 2 + count;
            // Only the last name in each record, the top of the name stack, counts; records whose
            // names would run past the buffer, or that are unnamed, are skipped.
            if (count > 0 && last < buffer.size() && buffer[last] != velkora::draw::kNoName) {
                const long name = static_cast<int>(buffer[last]);
                // Duplicate names are dropped, keeping the order in which they were first met.
                if (std::find(met.begin(), met.end(), name) == met.end()) met.push_back(name);
                // The nearest object is the one with the smallest least depth; it stays 0 when
                // nothing named was hit.
                if (nearest && depth < nearestDepth) {
                    nearestDepth = depth;
                    *nearest = static_cast<int>(name);
                }
            }
            at = last + 1;
        }
        if (names)
            for (long name : met)
                names->append(name);
    }
    buffer.clear();
    // Returns the number of distinct names, or -1 on overflow, and the pick is over either way.
    return hits < 0 ? -1 : static_cast<int>(met.size());
}
