#pragma once
// The mouse as the window model sees it: the cursor position, the window
// that has captured the mouse and the rectangle the cursor is confined to.
// Windows of the model have their client area at the screen's origin, so
// client and screen coordinates coincide.
#include "Gdi/Window.h"

namespace velkora::gdi {

// False for a null point.
bool GetCursorPos(POINT* point);
// Moves the cursor, held inside the confinement rectangle when there is one.
bool SetCursorPos(int32_t x, int32_t y);
// Captures the mouse for `hwnd`; returns the window that had it, or null.
HWND SetCapture(HWND hwnd);
// False when no window had the mouse.
bool ReleaseCapture();
HWND GetCapture();
// Confines the cursor to `rect` (right and bottom outside); null frees it.
// The cursor moves inside at once.
bool ClipCursor(const RECT* rect);
// The confinement rectangle; false while the cursor is free.
bool GetClipCursor(RECT* rect);

} // namespace velkora::gdi
