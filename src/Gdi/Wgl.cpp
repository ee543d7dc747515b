#include "Gdi/Wgl.h"

#include "Gdi/DeviceContext.h"
#include "Platform/HandleTable.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace velkora::gdi {
namespace {

struct GlContext {
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext() {
        if (mesa) OSMesaDestroyContext(mesa);
    }

    OSMesaContext mesa = nullptr;
    std::vector<uint8_t> pixels; // RGBA, the bottom row first
    int32_t width = 0;
    int32_t height = 0;
};

struct WglState {
    platform::HandleTable<GlContext> contexts;
    HGLRC current = 0;
    HDC currentDc = nullptr;
};

WglState& state() {
    static WglState s;
    return s;
}

bool failWith(int code) {
    errno = code;
    return false;
}

PIXELFORMATDESCRIPTOR describe(int format) {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL |
                  PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    if (format == kTrueColourPixelFormat) {
        pfd.cColorBits = 32;
        pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = pfd.cAlphaBits = 8;
        pfd.cRedShift = 16;
        pfd.cGreenShift = 8;
        pfd.cBlueShift = 0;
        pfd.cAlphaShift = 24;
    } else {
        pfd.dwFlags |= PFD_NEED_PALETTE;
        pfd.cColorBits = 8;
        pfd.cRedBits = 3;
        pfd.cRedShift = 0;
        pfd.cGreenBits = 3;
        pfd.cGreenShift = 3;
        pfd.cBlueBits = 2;
        pfd.cBlueShift = 6;
    }
    return pfd;
}

bool knownFormat(int format) {
    return format == kTrueColourPixelFormat || format == kPalettePixelFormat;
}

} // namespace

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) {
    if (!hdc || !request || !(request->dwFlags & PFD_SUPPORT_OPENGL) ||
        request->iPixelType != PFD_TYPE_RGBA)
        return failWith(EINVAL), 0;
    return hdc->GetDeviceCaps(BITSPIXEL) <= 8 ? kPalettePixelFormat : kTrueColourPixelFormat;
}

int DescribePixelFormat(HDC hdc, int format, unsigned bytes, PIXELFORMATDESCRIPTOR* pfd) {
    if (!hdc || !knownFormat(format)) return failWith(EINVAL), 0;
    if (pfd && bytes >= sizeof *pfd) *pfd = describe(format);
    return kPalettePixelFormat;
}

bool SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!hdc || !knownFormat(format)) return failWith(EINVAL);
    hdc->glExtras().pixelFormat = format;
    return true;
}

int GetPixelFormat(HDC hdc) {
    return hdc ? hdc->glExtras().pixelFormat : 0;
}

HGLRC wglCreateContext(HDC hdc) {
    if (!hdc || GetPixelFormat(hdc) == 0) return failWith(EINVAL), 0;
    auto context = std::make_unique<GlContext>();
    context->mesa = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context->mesa) return failWith(ENOMEM), 0;
    const HGLRC handle = state().contexts.add(std::move(context));
    if (!handle) return failWith(EMFILE), 0;
    return handle;
}

bool wglDeleteContext(HGLRC hrc) {
    WglState& s = state();
    if (!s.contexts.get(hrc)) return failWith(EBADF);
    if (s.current == hrc) wglMakeCurrent(nullptr, 0);
    return s.contexts.remove(hrc);
}

bool wglMakeCurrent(HDC hdc, HGLRC hrc) {
    WglState& s = state();
    if (!hrc) {
        if (s.current) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        s.current = 0;
        s.currentDc = nullptr;
        return true;
    }
    GlContext* context = s.contexts.get(hrc);
    if (!context) return failWith(EBADF);
    if (!hdc || GetPixelFormat(hdc) == 0) return failWith(EINVAL);
    const int32_t width = hdc->GetDeviceCaps(HORZRES), height = hdc->GetDeviceCaps(VERTRES);
    if (width < 1 || height < 1) return failWith(EINVAL);
    const bool fresh = width != context->width || height != context->height;
    if (fresh) {
        context->pixels.assign(size_t(width) * size_t(height) * 4, 0xFF);
        context->width = width;
        context->height = height;
    }
    if (!OSMesaMakeCurrent(context->mesa, context->pixels.data(), GL_UNSIGNED_BYTE, width, height))
        return failWith(EIO);
    if (fresh) {
        // A fresh picture starts white, as a fresh window or bitmap does.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    }
    s.current = hrc;
    s.currentDc = hdc;
    return true;
}

HGLRC wglGetCurrentContext() {
    return state().current;
}

HDC wglGetCurrentDC() {
    return state().currentDc;
}

bool SwapBuffers(HDC hdc) {
    WglState& s = state();
    GlContext* context = s.contexts.get(s.current);
    if (!hdc || !context || s.currentDc != hdc) return failWith(EINVAL);
    glFinish();
    Bitmap picture;
    picture.width = context->width;
    picture.height = context->height;
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    uint8_t* out = picture.rgb.data();
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint8_t* in = &context->pixels[size_t(y) * size_t(picture.width) * 4];
        for (int32_t x = 0; x < picture.width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    // GL draws in device pixels: the picture covers the device from its top
    // left whatever the mapping mode.
    POINT corners[2] = {{0, 0}, {picture.width, picture.height}};
    hdc->DPtoLP(corners, 2);
    return hdc->StretchDIBits(corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                              corners[1].y - corners[0].y, picture);
}

} // namespace velkora::gdi
