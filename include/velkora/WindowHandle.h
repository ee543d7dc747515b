#ifndef VELKORA_WINDOW_HANDLE_H
#define VELKORA_WINDOW_HANDLE_H
/// @file
/// Window handles as the host passes them: opaque values that name a window of
/// the host's window system, or null.
struct HWND__;
using HWND = HWND__*; ///< a window of the window system

#endif // VELKORA_WINDOW_HANDLE_H
