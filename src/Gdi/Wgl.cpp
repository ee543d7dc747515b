#include "Gdi/Wgl.h"

#include "Gdi/DeviceContext.h"
#include "Gdi/GlDefaults.h"
#include "Gdi/RasterDC.h"
#include "Platform/HandleTable.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace velkora::gdi {
namespace {

// A Mesa context with the picture it draws into: 32-bit words 0xAARRGGBB in
// native byte order, rows top to bottom, as the raster context keeps its
// image.
struct Renderer {
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() {
        if (mesa) OSMesaDestroyContext(mesa);
    }

    OSMesaContext mesa = nullptr;
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

struct GlContext {
    std::unique_ptr<Renderer> renderer;
    // A renderer a deleted context left: its state goes back to a new
    // context's when it is next made current.
    bool reused = false;
};

// Renderers of deleted contexts kept for the next ones: Mesa compiles a
// shader for each combination of state a context draws with, which costs
// more than the drawing of a scene; a kept renderer has them already.
constexpr size_t kKeptRenderers = 2;
using KeptRenderers = std::vector<std::unique_ptr<Renderer>>;

struct WglState {
    platform::HandleTable<GlContext> contexts;
    HGLRC current = 0;
    HDC currentDc = nullptr;
    KeptRenderers* kept = nullptr; // made when the first renderer is kept
};

WglState& state() {
    static WglState s;
    return s;
}

// Made when the first renderer is kept, after Mesa registered its clean-up
// at exit: objects of static duration go in the reverse order of their
// making, so these are destroyed while Mesa still runs.
void keep(std::unique_ptr<Renderer> renderer) {
    static KeptRenderers kept;
    state().kept = &kept;
    if (kept.size() < kKeptRenderers) kept.push_back(std::move(renderer));
}

std::unique_ptr<Renderer> keptRenderer() {
    KeptRenderers* kept = state().kept;
    if (!kept || kept->empty()) return nullptr;
    std::unique_ptr<Renderer> renderer = std::move(kept->back());
    kept->pop_back();
    return renderer;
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
    context->renderer = keptRenderer();
    context->reused = context->renderer != nullptr;
    if (!context->renderer) {
        context->renderer = std::make_unique<Renderer>();
        context->renderer->mesa = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
        if (!context->renderer->mesa) return failWith(ENOMEM), 0;
    }
    const HGLRC handle = state().contexts.add(std::move(context));
    if (!handle) return failWith(EMFILE), 0;
    return handle;
}

bool wglDeleteContext(HGLRC hrc) {
    WglState& s = state();
    GlContext* context = s.contexts.get(hrc);
    if (!context) return failWith(EBADF);
    if (s.current == hrc) wglMakeCurrent(nullptr, 0);
    std::unique_ptr<Renderer> renderer = std::move(context->renderer);
    s.contexts.remove(hrc);
    keep(std::move(renderer));
    return true;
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
    Renderer& renderer = *context->renderer;
    const bool resized = width != renderer.width || height != renderer.height;
    if (resized) {
        renderer.pixels.assign(size_t(width) * size_t(height), 0xFFFFFFFF);
        renderer.width = width;
        renderer.height = height;
    }
    if (!OSMesaMakeCurrent(renderer.mesa, renderer.pixels.data(), GL_UNSIGNED_BYTE, width, height))
        return failWith(EIO);
    OSMesaPixelStore(OSMESA_Y_UP, 0); // rows top to bottom, as on the device
    if (context->reused) restoreNewContextState(width, height);
    if (resized || context->reused) {
        // A fresh picture starts white, as a fresh window or bitmap does.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
        context->reused = false;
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
    const Renderer& renderer = *context->renderer;
    // GL draws in device pixels: the picture covers the device from its top
    // left whatever the mapping mode.
    POINT corners[2] = {{0, 0}, {renderer.width, renderer.height}};
    hdc->DPtoLP(corners, 2);
    POINT onDevice[2] = {corners[0], corners[1]};
    hdc->LPtoDP(onDevice, 2);
    const bool pixelForPixel = std::min(onDevice[0].x, onDevice[1].x) == 0 &&
                               std::min(onDevice[0].y, onDevice[1].y) == 0 &&
                               std::max(onDevice[0].x, onDevice[1].x) == renderer.width &&
                               std::max(onDevice[0].y, onDevice[1].y) == renderer.height;
    auto* raster = dynamic_cast<RasterDC*>(hdc);
    if (raster && pixelForPixel) {
        raster->copyPixels(renderer.pixels.data(), renderer.width, renderer.height);
        return true;
    }
    Bitmap picture;
    picture.width = renderer.width;
    picture.height = renderer.height;
    picture.rgb.resize(renderer.pixels.size() * 3);
    uint8_t* out = picture.rgb.data();
    for (const uint32_t pixel : renderer.pixels) {
        *out++ = static_cast<uint8_t>(pixel >> 16);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel);
    }
    return hdc->StretchDIBits(corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                              corners[1].y - corners[0].y, picture);
}

} // namespace velkora::gdi
