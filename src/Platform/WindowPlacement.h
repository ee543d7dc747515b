#pragma once
// What the saved window positions need of the host's windows: whether a handle
// names a window, its normal (restored) rectangle and show command, and
// placing it. The window system installs itself here; while none is
// installed, no handle names a window.
#include "velkora/WindowHandle.h"

namespace velkora::platform {

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int show = 0; // show command
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual bool isWindow(HWND window) const = 0;
    // The normal rectangle and show command; false when they cannot be had.
    virtual bool placement(HWND window, WindowPlacement& placement) const = 0;
    // Moves and sizes the window (keeping its Z order, without activating it),
    // then shows it with the show command.
    virtual void place(HWND window, const WindowPlacement& placement) = 0;
};

// The installed window system, or null.
WindowSystem* windowSystem();

// Installs `system` (not owned; null removes it).
void setWindowSystem(WindowSystem* system);

} // namespace velkora::platform
