// Painting windows: the device context each window paints on (the host's
// or a raster context of its own) and the parts marked to be painted again.
#include "Windows/WindowObjects.h"

#include <algorithm>
#include <cerrno>

namespace velkora::win {
namespace {

using gdi::HDC;
using gdi::RECT;

// Gives each window a device context to paint on and tracks the part of it waiting to be
// repainted. A context attached with AttachWindowDC takes precedence; otherwise the window gets
// its own raster context of its client size, remade when that size changes but only while no
// context is handed out. GetDC and ReleaseDC count handed-out contexts, and BeginPaint and
// EndPaint wrap them while reading and clearing the update marks that InvalidateRect grows.
RECT clientRect(const Window& window) {
    const RECT area = clientArea(window);
    return {0, 0, area.right - area.left, area.bottom - area.top};
}

// Zero or negative width or height counts as empty.
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT ordered(const RECT& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Gives an inverted, hence empty, rectangle when a and b do not overlap; callers test it with
// isEmpty.
RECT intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Only called with two non-empty rectangles, giving the smallest one that covers both.
RECT bounds(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

HDC current(const WindowSurface& surface) {
    return surface.attached ? surface.attached : surface.own.get();
}

// The window's own raster context of its client size, made when it has
// none of that size and none is handed out; false when it cannot be made.
bool ownContextFits(Window& window) {
    WindowSurface& s = window.surface;
    const RECT client = clientRect(window);
    const gdi::SIZE size{client.right, client.bottom};
    // While contexts are handed out the own context is kept even at a stale size, since callers
    // still hold it; the result only tells whether one exists.
    if (s.handedOut > 0 || (s.own && s.ownSize == size)) return s.own != nullptr;
    // Dropped before remaking, so an empty client area or a failed creation leaves no context
    // rather than an old one.
    s.own.reset();
    if (isEmpty(client)) return false;
    s.own = gdi::CreateRasterDC(size.cx, size.cy);
    s.ownSize = size;
    return s.own != nullptr;
}

} // namespace

HDC GetDC(HWND handle) {
    Window* window = findWindow(handle);
    // A window with an attached context never makes its own; otherwise GetDC fails when no own
    // context can be made.
    if (!window || (!window->surface.attached && !ownContextFits(*window))) {
        errno = EINVAL;
        return nullptr;
    }
    // Each count must be returned by ReleaseDC before AttachWindowDC is allowed or the own context
    // can be resized.
    ++window->surface.handedOut;
    return current(window->surface);
}

int ReleaseDC(HWND handle, HDC dc) {
    Window* window = findWindow(handle);
    // Only the context GetDC would give now can be released, and only while one is counted out.
    if (!window || !dc || window->surface.handedOut == 0 || dc != current(window->surface))
        return 0;
    --window->surface.handedOut;
    return 1;
}

bool AttachWindowDC(HWND handle, HDC dc) {
    Window* window = findWindow(handle);
    // Refused while any context is out; attaching drops the own context, and attaching null lets
    // the next GetDC make a fresh own context.
    if (!window || window->surface.handedOut > 0) return false;
    window->surface.attached = dc;
    window->surface.own.reset();
    return true;
}

bool InvalidateRect(HWND handle, const RECT* rect, bool erase) {
    Window* window = findWindow(handle);
    if (!window) return false;
    const RECT client = clientRect(*window);
    // A null rectangle means the whole client area; otherwise it is reordered and clipped, e.g.
    // {50,50,-10,20} on a 100x80 client becomes {-10,20,50,50} and then {0,20,50,50}.
    const RECT part = rect ? intersection(ordered(*rect), client) : client;
    // A part wholly outside the client area marks nothing but still succeeds.
    if (isEmpty(part)) return true;
    UpdateMarks& marks = window->update;
    marks.rect = marks.pending ? bounds(marks.rect, part) : part;
    marks.pending = true;
    // Erasing, once asked for, stays asked for until BeginPaint clears the marks.
    marks.erase = marks.erase || erase;
    return true;
}

bool GetUpdateRect(HWND handle, RECT* rect) {
    const Window* window = findWindow(handle);
    const bool pending = window && window->update.pending;
    // Gives an empty rectangle when nothing is pending or the window is unknown.
    if (rect) *rect = pending ? window->update.rect : RECT{};
    return pending;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    // A null paint structure skips GetDC, so no context is counted out.
    const HDC dc = paint ? GetDC(handle) : nullptr;
    if (!dc) return nullptr;
    UpdateMarks& marks = findWindow(handle)->update;
    *paint = {dc, marks.erase, marks.pending ? marks.rect : RECT{}};
    // Clearing the marks means a second BeginPaint without a new InvalidateRect sees nothing
    // pending.
    marks = {};
    return dc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint) {
    // Succeeds only when ReleaseDC accepts the context recorded by BeginPaint.
    return paint && ReleaseDC(window, paint->hdc) == 1;
}

} // namespace velkora::win
