#include "Gdi/Window.h"

namespace velkora::gdi {

bool GetClientRect(HWND hwnd, RECT* rect) {
    if (!hwnd || !rect) return false;
    *rect = hwnd->client;
    return true;
}

bool InvalidateRect(HWND hwnd, const RECT*, bool erase) {
    if (!hwnd) return false;
    hwnd->invalid = true;
    hwnd->erase = hwnd->erase || erase;
    return true;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd || !hwnd->dc) return nullptr;
    ++hwnd->dcInUse;
    return hwnd->dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hwnd || !hdc || hdc != hwnd->dc || hwnd->dcInUse == 0) return 0;
    --hwnd->dcInUse;
    return 1;
}

} // namespace velkora::gdi
