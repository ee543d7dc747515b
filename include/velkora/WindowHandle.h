#pragma once
// Window handles as the host passes them: opaque values that name a window of
// the host's window system, or null.
struct HWND__;
using HWND = HWND__*;
