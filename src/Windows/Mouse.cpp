// The mouse: its one cursor, the window that has captured it and the
// rectangle the cursor is confined to.
#include "Windows/WindowObjects.h"

#include <algorithm>
#include <optional>

namespace velkora::win {
namespace {

using gdi::POINT;
using gdi::RECT;

// Keeps one mouse state in a function-local static: the cursor position, the capturing window
// handle and an optional confinement rectangle. SetCursorPos and ClipCursor pass positions through
// confined, so once a rectangle is set the cursor stays inside it until a null rectangle clears
// it. Capture is kept as a bare handle and reported only while IsWindow accepts it, so a destroyed
// window reads back as no capture.
struct Mouse {
    POINT cursor;
    HWND capture = nullptr;
    std::optional<RECT> confinement;
};

Mouse& mouse() {
    static Mouse m;
    return m;
}

// Clamps to [left, right-1] and [top, bottom-1]; e.g. rectangle {0,0,100,50} and point (120,-5)
// give (99,0). The max keeps a zero-width range usable: left = right = 10 gives x = 10.
POINT confined(POINT p) {
    const std::optional<RECT>& r = mouse().confinement;
    if (!r) return p;
    return {std::clamp(p.x, r->left, std::max(r->left, r->right - 1)),
            std::clamp(p.y, r->top, std::max(r->top, r->bottom - 1))};
}

} // namespace

bool GetCursorPos(POINT* point) {
    if (!point) return false;
    *point = mouse().cursor;
    return true;
}

bool SetCursorPos(int x, int y) {
    mouse().cursor = confined({x, y});
    return true;
}

HWND SetCapture(HWND window) {
    const HWND previous = GetCapture();
    // An invalid window leaves the capture unchanged, but the previous capture is still returned.
    if (IsWindow(window)) mouse().capture = window;
    return previous;
}

bool ReleaseCapture() {
    const bool had = GetCapture() != nullptr;
    mouse().capture = nullptr;
    return had;
}

HWND GetCapture() {
    return IsWindow(mouse().capture) ? mouse().capture : nullptr;
}

bool ClipCursor(const RECT* rect) {
    Mouse& m = mouse();
    if (!rect) {
        m.confinement.reset();
        return true;
    }
    // Corners are reordered so a flipped rectangle confines the same area, and the current cursor
    // is pulled inside at once.
    m.confinement = RECT{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                         std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    m.cursor = confined(m.cursor);
    return true;
}

bool GetClipCursor(RECT* rect) {
    const Mouse& m = mouse();
    // False also when no confinement is set.
    if (!rect || !m.confinement) return false;
    *rect = *m.confinement;
    return true;
}

} // namespace velkora::win
