#pragma once
// Windows of the window system drawn through a device context so that a
// person can look at them: a dialog's frame, caption and face, and its
// controls as the familiar boxes with their texts.
#include "velkora/WindowTypes.h"

#include "Gdi/DeviceContext.h"

namespace velkora::win {

// Draws `window` with its children, its top-left corner at the logical
// origin, one logical unit a pixel. False for no window.
bool paintWindow(HWND window, gdi::DeviceContext& dc);

} // namespace velkora::win
