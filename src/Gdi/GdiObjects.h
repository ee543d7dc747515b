#pragma once
// Graphics objects: pens, brushes, fonts and regions, created here and
// addressed by generation-checked handles shared by every device context.
// Creation returns 0 on bad input; every use of a deleted or foreign handle
// is refused. A device context keeps its own copy of what is selected into
// it, so deleting a selected object never leaves it dangling. Stock objects
// live for the process; deleting one succeeds and changes nothing.
#include "Gdi/GdiFont.h"
#include "Gdi/GdiRegion.h"
#include "Gdi/GdiTypes.h"

namespace velkora::gdi {

// What a handle stands for. `font` is null unless type is OBJ_FONT.
struct GdiObject {
    int type = 0;
    LOGPEN pen;
    LOGBRUSH brush;
    LOGFONTA logFont;
    const FontFace* font = nullptr;
    Region region;
    bool stock = false;
};

HPEN CreatePen(uint32_t style, int32_t width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(uint32_t hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// 0 when no font file serves the face name (fontconfig always offers a
// substitute, so in practice only for a null record).
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                  int32_t weight, uint32_t italic, uint32_t underline, uint32_t strikeOut,
                  uint32_t charSet, uint32_t outPrecision, uint32_t clipPrecision, uint32_t quality,
                  uint32_t pitchAndFamily, const char* faceName);

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dest = a (mode) b; the region type of the result, RGN_ERROR on a bad handle.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int32_t dx, int32_t dy);
int GetRgnBox(HRGN region, RECT* box);
bool PtInRegion(HRGN region, int32_t x, int32_t y);

HGDIOBJ GetStockObject(int index);
bool DeleteObject(HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_REGION, or 0 for no live object.
int GetObjectType(HGDIOBJ object);
bool GetObjectA(HPEN pen, LOGPEN* out);
bool GetObjectA(HBRUSH brush, LOGBRUSH* out);
bool GetObjectA(HFONT font, LOGFONTA* out);

// The object behind a handle, or null (for back-ends that copy it).
const GdiObject* findGdiObject(HGDIOBJ object);

} // namespace velkora::gdi
