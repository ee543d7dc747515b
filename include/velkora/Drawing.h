#ifndef VELKORA_DRAWING_H
#define VELKORA_DRAWING_H
/// @file
/// Drawing on a device context (velkora/DeviceContexts.h) with the calls of
/// the Windows graphics interface: graphics objects (pens, brushes, fonts,
/// regions) addressed by generation-checked handles shared by every
/// context, the mapping from logical to device units, and the drawing calls.
///
/// Creation returns 0 on bad input; every use of a deleted or foreign handle
/// is refused. A context keeps its own copy of what is selected into it, so
/// deleting a selected object never leaves it dangling. Stock objects live
/// for the process; deleting one succeeds and changes nothing. A drawing call
/// on a null context returns 0 or false. One thread at a time.
#include "velkora/Export.h"
#include "velkora/GdiTypes.h"

namespace velkora::gdi {

/// @name Graphics objects
///@{
/// A pen of a PS_* style, width (0: one device pixel) and colour.
VELKORA_API HPEN CreatePen(uint32_t style, int32_t width, COLORREF color);
/// A pen from its logical record.
VELKORA_API HPEN CreatePenIndirect(const LOGPEN* pen);
/// A brush of one colour.
VELKORA_API HBRUSH CreateSolidBrush(COLORREF color);
/// A brush of an HS_* hatch pattern in a colour.
VELKORA_API HBRUSH CreateHatchBrush(uint32_t hatch, COLORREF color);
/// A brush from its logical record.
VELKORA_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
/// 0 when no font file serves the face name (fontconfig always offers a
/// substitute, so in practice only for a null record).
VELKORA_API HFONT CreateFontIndirectA(const LOGFONTA* font);
/// A font from the fields of its logical record (see LOGFONTA).
VELKORA_API HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement,
                              int32_t orientation, int32_t weight, uint32_t italic,
                              uint32_t underline, uint32_t strikeOut, uint32_t charSet,
                              uint32_t outPrecision, uint32_t clipPrecision, uint32_t quality,
                              uint32_t pitchAndFamily, const char* faceName);

/// A rectangular region.
VELKORA_API HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
/// A rectangular region from a rectangle.
VELKORA_API HRGN CreateRectRgnIndirect(const RECT* rect);
/// dest = a (mode) b; the region type of the result, RGN_ERROR on a bad handle.
VELKORA_API int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
/// Moves a region; its type, RGN_ERROR on a bad handle.
VELKORA_API int OffsetRgn(HRGN region, int32_t dx, int32_t dy);
/// The bounding box of a region; its type, RGN_ERROR on a bad handle.
VELKORA_API int GetRgnBox(HRGN region, RECT* box);
/// Whether the point lies in the region.
VELKORA_API bool PtInRegion(HRGN region, int32_t x, int32_t y);

/// A stock pen, brush or font (WHITE_BRUSH, BLACK_PEN, NULL_PEN, ...); 0 for others.
VELKORA_API HGDIOBJ GetStockObject(int index);
/// Deletes an object; false for a bad handle.
VELKORA_API bool DeleteObject(HGDIOBJ object);
/// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_REGION, or 0 for no live object.
VELKORA_API int GetObjectType(HGDIOBJ object);
/// The logical record of a pen, brush or font; false for a bad handle.
VELKORA_API bool GetObjectA(HPEN pen, LOGPEN* out);
VELKORA_API bool GetObjectA(HBRUSH brush, LOGBRUSH* out);
VELKORA_API bool GetObjectA(HFONT font, LOGFONTA* out);
///@}

/// @name Mapping
/// MM_TEXT is one logical unit a pixel with y down; the metric and English
/// modes fix the extents from the resolution with y up; MM_ISOTROPIC keeps
/// the aspect by adjusting the viewport extent; MM_ANISOTROPIC takes the
/// extents as given. Extents apply only in the two scalable modes.
///@{
/// Sets the mapping mode; the previous one, 0 for an unknown mode.
VELKORA_API int SetMapMode(HDC hdc, int mode);
/// Sets the logical origin; false for a null context.
VELKORA_API bool SetWindowOrgEx(HDC hdc, int32_t x, int32_t y);
/// Sets the logical extent; false for a zero extent.
VELKORA_API bool SetWindowExtEx(HDC hdc, int32_t cx, int32_t cy);
/// Sets the device origin; false for a null context.
VELKORA_API bool SetViewportOrgEx(HDC hdc, int32_t x, int32_t y);
/// Sets the device extent; false for a zero extent.
VELKORA_API bool SetViewportExtEx(HDC hdc, int32_t cx, int32_t cy);
///@}

/// @name Drawing
///@{
/// Selects a pen, brush or font and returns the one it replaces, or selects
/// a region as clip region and returns its type; 0 for a bad handle.
VELKORA_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
/// Sets the colour of texts; the previous one, CLR_INVALID without context.
VELKORA_API COLORREF SetTextColor(HDC hdc, COLORREF color);
/// TRANSPARENT or OPAQUE text backgrounds; the previous mode, 0 for others.
VELKORA_API int SetBkMode(HDC hdc, int mode);
/// TA_* alignment of texts at their reference point; the previous flags.
VELKORA_API uint32_t SetTextAlign(HDC hdc, uint32_t flags);
/// Moves the current position.
VELKORA_API bool MoveToEx(HDC hdc, int32_t x, int32_t y);
/// A line with the selected pen from the current position, which moves to
/// (x, y).
VELKORA_API bool LineTo(HDC hdc, int32_t x, int32_t y);
/// Connected lines through `count` points.
VELKORA_API bool Polyline(HDC hdc, const POINT* points, int count);
/// A closed shape outlined with the pen and filled with the brush
/// (alternate fill).
VELKORA_API bool Polygon(HDC hdc, const POINT* points, int count);
/// A rectangle outlined with the pen and filled with the brush.
VELKORA_API bool Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
/// The ellipse in the rectangle, outlined and filled.
VELKORA_API bool Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
/// 8-bit text in the code page of the selected font's character set.
VELKORA_API bool TextOutA(HDC hdc, int32_t x, int32_t y, const char* text, int length);
///@}

} // namespace velkora::gdi

#endif // VELKORA_DRAWING_H
