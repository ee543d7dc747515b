// OpenGL pens: the colour and material a pen gives what is drawn after it.
#include "PDraw/GlOutput.h"
#include "PDraw/GlState.h"
#include "PLib/Report.h"

#include <GL/gl.h>

namespace {

constexpr const char* kGlPensSource = "PDraw/GlPens";

struct GlPen {
    GLfloat colour[3];
    bool stippled = false;
    bool glowing = false;
};

GlPen penOf(int pen) {
    constexpr GLfloat kGreen[3] = {0.2f, 0.8f, 0.2f}, kLightGrey[3] = {0.8f, 0.8f, 0.8f};
    constexpr GLfloat kRed[3] = {204 / 255.0f, 0, 0}, kBlue[3] = {0, 0, 192 / 255.0f};
    constexpr GLfloat kDarkGrey[3] = {64 / 255.0f, 64 / 255.0f, 64 / 255.0f};
    const auto make = [](const GLfloat(&c)[3], bool stippled = false, bool glowing = false) {
        return GlPen{{c[0], c[1], c[2]}, stippled, glowing};
    };
    switch (pen) {
    case 1:
        return make(kGreen);
    case 2:
        return make(kGreen, false, true);
    case 3:
        return make(kRed);
    case 4:
        return make(kLightGrey, true);
    case 5:
        return make(kBlue);
    case 6:
        return make(kBlue, true);
    case 7:
        return make(kDarkGrey);
    case 100:
        return make(kLightGrey);
    default:
        VK_WARN(0, kGlPensSource, "Dr_DefCreateGLPen unknown iPen=%d", pen);
        return make(kLightGrey);
    }
}

} // namespace

int Dr_DefCreateGLPen(PDraw& draw, int pen) {
    if (pen == 0) return 0;
    const GlPen p = penOf(pen);
    // Without a context of its own the state has nothing to colour.
    if (!velkora::draw::glState(draw).hrc || velkora::draw::glInitDrawCmd(draw) < 0) return -1;
    if (p.stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xCCCC);
    } else {
        glDisable(GL_LINE_STIPPLE);
        // Ambient and diffuse follow the colour (colour material); the
        // material is set first so that the colour wins.
        static const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1}, black[4] = {0, 0, 0, 1},
                             glow[4] = {0.3f, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, p.glowing ? glow : black);
    }
    glColor3fv(p.colour);
    return 0;
}

int PDraw::CreateGLPen(int pen) {
    velkora::draw::GlState& gl = velkora::draw::glState(*this);
    if (!gl.fpCreateGLPen) gl.fpCreateGLPen = Dr_DefCreateGLPen;
    return gl.fpCreateGLPen(*this, pen);
}

int PDraw::SetFunction_CreateGLPen(DR_FP_CREATEGLPEN fp) {
    velkora::draw::glState(*this).fpCreateGLPen = fp;
    return 0;
}
