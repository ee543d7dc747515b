// Pens, brushes and fonts: replaceable callbacks and their defaults.
#include "Gdi/DeviceContext.h"
#include "PDraw/DeviceOutput.h"
#include "PLib/Report.h"

namespace {

constexpr const char* kPDrawPenSource = "PDraw/PDrawPen";

namespace gdi = velkora::gdi;
using velkora::draw::DeviceOutput;
using velkora::draw::deviceOutput;

// Frees the GDI pen of the default machinery, taking it out of the device
// context first.
void freeGdiPen(PDraw& draw) {
    DR_PENSTATE& pen = draw.Pen();
    if (!pen.gdiPen) return;
    // The null pen is selected first, so the context does not keep a pen that is about to be
    // deleted.
    if (gdi::HDC hdc = draw.GetHDC(); hdc && hdc->GetCurrentObject(gdi::OBJ_PEN) == pen.gdiPen)
        hdc->SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
    gdi::DeleteObject(pen.gdiPen);
    pen.gdiPen = 0;
    pen.gdiPenIndex = 0;
}

// Holds the line-font flag, alignment and height chosen per font, applied after the switch.
struct FontChoice {
    bool lineFont;
    uint32_t align;
    double height;
};

} // namespace

// Always returns the pen index that was current before the call. In OpenGL mode only the GL pen is
// made. Modes other than the device-context mode stop before any GDI work.
int Dr_DefSetPen(PDraw& draw, int pen) {
    DR_PENSTATE& state = draw.Pen();
    state.previous = state.iPen;
    state.iPen = pen;
    if (draw.GetDrawMode() == DR_MODE_OPENGL) draw.CreateGLPen(pen);
    if (draw.GetDrawMode() != DR_MODE_HDC) return state.previous;
    gdi::HDC hdc = draw.GetHDC();
    // Pen 0 selects the null pen and null brush, frees the GDI pen through CreatePen(0), and
    // stores the brush CreateBrush(0) gives, which is null by default.
    if (pen == 0) {
        if (hdc) {
            hdc->SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
            hdc->SelectObject(gdi::GetStockObject(gdi::NULL_BRUSH));
        }
        draw.CreatePen(0);
        state.gdiBrush = draw.CreateBrush(0);
        return state.previous;
    }
    // A new GDI pen is made only when the index changes or none exists. Otherwise the existing
    // objects are simply selected again.
    if (pen != state.previous || !state.gdiPen) {
        draw.CreatePen(pen);
        state.gdiBrush = draw.CreateBrush(pen);
    }
    if (hdc) {
        if (state.gdiPen) hdc->SelectObject(state.gdiPen);
        if (state.gdiBrush) hdc->SelectObject(state.gdiBrush);
    }
    return state.previous;
}

// Pens 3 to 7 are one pixel wide, in dark red, blue or grey, each solid or dotted. Any other
// nonzero index, including 1, 2 and negative values, gets the stock black pen. The old pen is
// freed before a new one is made, so only one is held at a time.
gdi::HPEN Dr_DefCreatePen(PDraw& draw, int pen) {
    DR_PENSTATE& state = draw.Pen();
    // The pen made for this index is reused.
    if (pen >= 1 && pen == state.gdiPenIndex && state.gdiPen) return state.gdiPen;
    freeGdiPen(draw);
    if (pen == 0) return 0;
    gdi::HPEN made = 0;
    switch (pen) {
    case 3:
        made = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(204, 0, 0));
        break;
    case 4:
        made = gdi::CreatePen(gdi::PS_DOT, 1, gdi::RGB(204, 0, 0));
        break;
    case 5:
        made = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 192));
        break;
    case 6:
        made = gdi::CreatePen(gdi::PS_DOT, 1, gdi::RGB(0, 0, 192));
        break;
    case 7:
        made = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(64, 64, 64));
        break;
    default:
        made = gdi::GetStockObject(gdi::BLACK_PEN);
        break;
    }
    state.gdiPen = made;
    state.gdiPenIndex = pen;
    return made;
}

// A nonzero pen gets the stock null brush, so the defaults never fill with a GDI brush.
gdi::HBRUSH Dr_DefCreateBrush(PDraw&, int pen) {
    return pen == 0 ? 0 : gdi::GetStockObject(gdi::NULL_BRUSH);
}

// Every font index gets the same stock font.
gdi::HFONT Dr_DefCreateFont(PDraw&, int) {
    return gdi::GetStockObject(gdi::ANSI_VAR_FONT);
}

// Font 0 changes nothing and returns 0. Otherwise the font state is reset before the choice is
// applied. An unknown index warns but keeps the default choice, the same as font 1. The third
// dimension passed is a fifth of the height, for example 22 for font 3.
int Dr_DefSetFont(PDraw& draw, int font) {
    if (font == 0) return 0;
    DR_FONTSTATE& f = draw.Font();
    const int previous = f.iFont;
    const DR_FONTSTATE reset;
    f.previous = previous;
    f.textAlign = reset.textAlign;
    f.fUseLineFont = false;
    f.lineHeightUnit = f.lineWidthUnit = f.lineSpacing = 0;
    f.textHeight = 0;
    f.faceName = nullptr;
    f.iFont = font;
    FontChoice choice{true, 30, 100};
    switch (font) {
    case 1:
        break;
    case 2:
        choice = {true, 30, 30};
        break;
    case 3:
    case 101:
        choice = {true, 30, 110};
        break;
    case 105:
        choice = {false, 6, 120};
        f.textHeight = 120;
        f.faceName = "Arial";
        break;
    default:
        VK_WARN(0, kPDrawPenSource, "Dr_DefSetFont unknown pdraw.Font.iFont=%d", font);
        break;
    }
    f.fUseLineFont = choice.lineFont;
    f.textAlign = choice.align;
    draw.UpdateLineFontDimensions(choice.height, 0, 0.2 * choice.height);
    // Line fonts remember the current pen index.
    if (choice.lineFont) f.linePen = draw.Pen().iPen;
    return previous;
}

// A null callback is replaced by the default on each call. So installing null through
// SetFunction_SetPen brings the default back, and the same holds for the other four callbacks.
int PDraw::SetPen(int pen) {
    DeviceOutput& out = deviceOutput(*this);
    if (!out.fpSetPen) out.fpSetPen = Dr_DefSetPen;
    return out.fpSetPen(*this, pen);
}

// The edge pen is only recorded. No GDI object is made or selected.
int PDraw::SetEdgePen(int pen) {
    DeviceOutput& out = deviceOutput(*this);
    const int previous = out.pen.edgePen;
    out.pen.edgePen = pen;
    return previous;
}

gdi::HPEN PDraw::CreatePen(int pen) {
    DeviceOutput& out = deviceOutput(*this);
    if (!out.fpCreatePen) out.fpCreatePen = Dr_DefCreatePen;
    return out.fpCreatePen(*this, pen);
}

gdi::HBRUSH PDraw::CreateBrush(int pen) {
    DeviceOutput& out = deviceOutput(*this);
    if (!out.fpCreateBrush) out.fpCreateBrush = Dr_DefCreateBrush;
    return out.fpCreateBrush(*this, pen);
}

int PDraw::SetFont(int font) {
    DeviceOutput& out = deviceOutput(*this);
    if (!out.fpSetFont) out.fpSetFont = Dr_DefSetFont;
    return out.fpSetFont(*this, font);
}

gdi::HFONT PDraw::CreateFontA(int font) {
    DeviceOutput& out = deviceOutput(*this);
    if (!out.fpCreateFont) out.fpCreateFont = Dr_DefCreateFont;
    return out.fpCreateFont(*this, font);
}

int PDraw::SetFunction_SetPen(DR_FP_SETPEN fp) {
    deviceOutput(*this).fpSetPen = fp;
    return 0;
}

int PDraw::SetFunction_CreatePen(DR_FP_CREATEPEN fp) {
    deviceOutput(*this).fpCreatePen = fp;
    return 0;
}

int PDraw::SetFunction_CreateBrush(DR_FP_CREATEBRUSH fp) {
    deviceOutput(*this).fpCreateBrush = fp;
    return 0;
}

int PDraw::SetFunction_SetFont(DR_FP_SETFONT fp) {
    deviceOutput(*this).fpSetFont = fp;
    return 0;
}

// Null is accepted after the warning. CreateFontA then reinstalls the default on its next call.
int PDraw::SetFunction_CreateFont(DR_FP_CREATEFONT fp) {
    if (!fp) VK_WARN(0, kPDrawPenSource, "PDraw::SetFunction_CreateFont(): fpCreateFont==NULL");
    deviceOutput(*this).fpCreateFont = fp;
    return 0;
}

DR_PENSTATE& PDraw::Pen() {
    return deviceOutput(*this).pen;
}

const DR_PENSTATE& PDraw::Pen() const {
    return deviceOutput(*this).pen;
}

DR_FONTSTATE& PDraw::Font() {
    return deviceOutput(*this).font;
}

const DR_FONTSTATE& PDraw::Font() const {
    return deviceOutput(*this).font;
}
