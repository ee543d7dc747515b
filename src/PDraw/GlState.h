#pragma once
// What a drawing state keeps for its OpenGL output: the rendering context,
// the palette of an 8-bit device, the device's colour depth, the pen
// callback, the selection name of what is drawn next and the selection
// buffer of a pick in progress.
#include "Gdi/Palette.h"
#include "Gdi/Wgl.h"
#include "velkora/PDraw.h"

#include <vector>

namespace velkora::draw {

struct GlState {
    GlState() = default;
    GlState(const GlState&) = delete;
    GlState& operator=(const GlState&) = delete;
    // Deletes the context and the palette; the device context is not
    // touched, the host may have closed it already.
    ~GlState();

    gdi::HGLRC hrc = 0;
    gdi::HPALETTE palette = 0;
    int colourDepth = 24;
    bool trueColour = true;
    DR_FP_CREATEGLPEN fpCreateGLPen = nullptr;
    int objId = 0;                      // of SetObjID
    std::vector<unsigned> selectBuffer; // not empty while a pick runs
};

GlState& glState(PDraw& draw);
const GlState& glState(const PDraw& draw);

} // namespace velkora::draw
