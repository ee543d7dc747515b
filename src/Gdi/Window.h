#pragma once
// A window as the drawing code sees one: its client area, the device
// context that paints it and whether a repaint is pending. A stand-in for
// the few window calls the drawing engine makes.
#include "velkora/GdiBasicTypes.h"

namespace velkora::gdi {

struct Window {
    RECT client;      // the client area, (0, 0) at its top left
    HDC dc = nullptr; // what GetDC hands out; null when the window has none
    bool invalid = false;
    bool erase = false; // the background is to be erased before the repaint
    int dcInUse = 0;    // GetDC calls not yet released
};
using HWND = Window*;

// False for a null window.
bool GetClientRect(HWND hwnd, RECT* rect);
// Marks the whole window for a repaint (the rectangle is not tracked).
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
// The window's device context, or null.
HDC GetDC(HWND hwnd);
// 1 when `hdc` was handed out by GetDC of this window, else 0.
int ReleaseDC(HWND hwnd, HDC hdc);

} // namespace velkora::gdi
