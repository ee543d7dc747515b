#pragma once
// OpenGL rendering contexts on device contexts, shaped after the Windows
// calls that set them up (pixel formats, wgl* contexts, SwapBuffers) and
// rendered off-screen by Mesa (OSMesa).
//
// A device context offers two pixel formats: 1, true colour (32-bit RGBA,
// 24-bit depth buffer), and 2, 8-bit colour with red, green and blue in
// 3, 3 and 2 bits that needs a palette. ChoosePixelFormat picks the one that
// matches the context's colour depth. A rendering context draws into a
// colour buffer of the device's size; the picture reaches the device
// context at SwapBuffers, which stands for the moment the host has finished
// a frame for double- and single-buffered formats alike.
//
// Deleted contexts leave their Mesa context to the next ones made (a few are
// kept), with the shaders Mesa compiled for them; a context made so starts in
// the state of a new one (GlDefaults.h) with a white picture.
//
// Failures set errno as the system sets its last error, so that callers can
// report the system's error text (PDebug::GetWindowsLastErrorString).
// Contexts are used from one thread, as the rest of the library.
#include "velkora/GdiBasicTypes.h"

#include <cstdint>

namespace velkora::gdi {

struct PIXELFORMATDESCRIPTOR {
    uint16_t nSize = sizeof(PIXELFORMATDESCRIPTOR);
    uint16_t nVersion = 1;
    uint32_t dwFlags = 0;
    uint8_t iPixelType = 0;
    uint8_t cColorBits = 0;
    uint8_t cRedBits = 0;
    uint8_t cRedShift = 0;
    uint8_t cGreenBits = 0;
    uint8_t cGreenShift = 0;
    uint8_t cBlueBits = 0;
    uint8_t cBlueShift = 0;
    uint8_t cAlphaBits = 0;
    uint8_t cAlphaShift = 0;
    uint8_t cAccumBits = 0;
    uint8_t cAccumRedBits = 0;
    uint8_t cAccumGreenBits = 0;
    uint8_t cAccumBlueBits = 0;
    uint8_t cAccumAlphaBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t cStencilBits = 0;
    uint8_t cAuxBuffers = 0;
    uint8_t iLayerType = 0;
    uint8_t bReserved = 0;
    uint32_t dwLayerMask = 0;
    uint32_t dwVisibleMask = 0;
    uint32_t dwDamageMask = 0;
};

constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr uint32_t PFD_SUPPORT_GDI = 0x00000010;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr uint32_t PFD_NEED_PALETTE = 0x00000080;
constexpr uint8_t PFD_TYPE_RGBA = 0;
constexpr uint8_t PFD_TYPE_COLORINDEX = 1;
constexpr uint8_t PFD_MAIN_PLANE = 0;

constexpr int kTrueColourPixelFormat = 1;
constexpr int kPalettePixelFormat = 2;

// The index of the format that suits the request on this context: 0
// (errno EINVAL) for a null context or a request without
// PFD_SUPPORT_OPENGL or for colour-index pixels.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request);
// Fills `pfd` (when given) with format `format`; returns the number of
// formats, 0 for an unknown format or a null context.
int DescribePixelFormat(HDC hdc, int format, unsigned bytes, PIXELFORMATDESCRIPTOR* pfd);
bool SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* pfd);
// The format set on the context, 0 when none.
int GetPixelFormat(HDC hdc);

// Rendering contexts: generation-checked handles, 0 is none.
using HGLRC = int32_t;

// A context for the pixel format of `hdc` (set before); 0 on failure.
HGLRC wglCreateContext(HDC hdc);
// Deletes a context (released first when it is current).
bool wglDeleteContext(HGLRC hrc);
// Makes `hrc` current, drawing into `hdc`'s picture; (null, 0) releases
// the current context.
bool wglMakeCurrent(HDC hdc, HGLRC hrc);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// SwapBuffers, which hosts call too, is declared in velkora/DeviceContexts.h.

} // namespace velkora::gdi
