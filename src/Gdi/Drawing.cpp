// The drawing calls of a device context as free functions on an HDC.
#include "velkora/Drawing.h"
#include "Gdi/DeviceContext.h"

namespace velkora::gdi {

int SetMapMode(HDC hdc, int mode) {
    return hdc ? hdc->SetMapMode(mode) : 0;
}

bool SetWindowOrgEx(HDC hdc, int32_t x, int32_t y) {
    return hdc && hdc->SetWindowOrgEx(x, y);
}

bool SetWindowExtEx(HDC hdc, int32_t cx, int32_t cy) {
    return hdc && hdc->SetWindowExtEx(cx, cy);
}

bool SetViewportOrgEx(HDC hdc, int32_t x, int32_t y) {
    return hdc && hdc->SetViewportOrgEx(x, y);
}

bool SetViewportExtEx(HDC hdc, int32_t cx, int32_t cy) {
    return hdc && hdc->SetViewportExtEx(cx, cy);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    return hdc ? hdc->SelectObject(object) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return hdc ? hdc->SetTextColor(color) : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    return hdc ? hdc->SetBkMode(mode) : 0;
}

uint32_t SetTextAlign(HDC hdc, uint32_t flags) {
    return hdc ? hdc->SetTextAlign(flags) : 0;
}

bool MoveToEx(HDC hdc, int32_t x, int32_t y) {
    return hdc && hdc->MoveToEx(x, y);
}

bool LineTo(HDC hdc, int32_t x, int32_t y) {
    return hdc && hdc->LineTo(x, y);
}

bool Polyline(HDC hdc, const POINT* points, int count) {
    return hdc && hdc->Polyline(points, count);
}

bool Polygon(HDC hdc, const POINT* points, int count) {
    return hdc && hdc->Polygon(points, count);
}

bool Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return hdc && hdc->Rectangle(left, top, right, bottom);
}

bool Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return hdc && hdc->Ellipse(left, top, right, bottom);
}

bool TextOutA(HDC hdc, int32_t x, int32_t y, const char* text, int length) {
    return hdc && hdc->TextOutA(x, y, text, length);
}

} // namespace velkora::gdi
