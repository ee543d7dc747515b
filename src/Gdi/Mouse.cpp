#include "Gdi/Mouse.h"

#include <algorithm>
#include <optional>

namespace velkora::gdi {
namespace {

struct MouseState {
    POINT cursor;
    HWND capture = nullptr;
    std::optional<RECT> confinement;
};

MouseState& mouse() {
    static MouseState m;
    return m;
}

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

bool SetCursorPos(int32_t x, int32_t y) {
    mouse().cursor = confined({x, y});
    return true;
}

HWND SetCapture(HWND hwnd) {
    const HWND previous = mouse().capture;
    mouse().capture = hwnd;
    return previous;
}

bool ReleaseCapture() {
    const bool had = mouse().capture != nullptr;
    mouse().capture = nullptr;
    return had;
}

HWND GetCapture() {
    return mouse().capture;
}

bool ClipCursor(const RECT* rect) {
    MouseState& m = mouse();
    if (!rect) {
        m.confinement.reset();
        return true;
    }
    m.confinement = RECT{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                         std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    m.cursor = confined(m.cursor);
    return true;
}

bool GetClipCursor(RECT* rect) {
    const MouseState& m = mouse();
    if (!rect || !m.confinement) return false;
    *rect = *m.confinement;
    return true;
}

} // namespace velkora::gdi
