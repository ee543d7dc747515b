#include "Gdi/GdiObjects.h"

#include "Platform/HandleTable.h"

#include <cstring>
#include <map>
#include <memory>

namespace velkora::gdi {
namespace {

platform::HandleTable<GdiObject>& objects() {
    static platform::HandleTable<GdiObject> table;
    return table;
}

HGDIOBJ add(GdiObject object) {
    return objects().add(std::make_unique<GdiObject>(object));
}

GdiObject* live(HGDIOBJ handle, int type) {
    GdiObject* object = objects().get(handle);
    return object && object->type == type ? object : nullptr;
}

GdiObject penObject(const LOGPEN& pen) {
    GdiObject o;
    o.type = OBJ_PEN;
    o.pen = pen;
    return o;
}

GdiObject brushObject(const LOGBRUSH& brush) {
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.brush = brush;
    return o;
}

GdiObject regionObject(const Region& region) {
    GdiObject o;
    o.type = OBJ_REGION;
    o.region = region;
    return o;
}

bool fontObject(const LOGFONTA& font, GdiObject& o) {
    o.type = OBJ_FONT;
    o.logFont = font;
    o.logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    o.font = findFontFace(o.logFont.lfFaceName, font.lfWeight, font.lfItalic != 0);
    return o.font != nullptr;
}

GdiObject stockObject(int index) {
    const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                              RGB(64, 64, 64), RGB(0, 0, 0)};
    GdiObject o;
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH)
        o = brushObject({BS_SOLID, greys[index], 0});
    else if (index == NULL_BRUSH)
        o = brushObject({BS_NULL, 0, 0});
    else if (index == WHITE_PEN || index == BLACK_PEN)
        o = penObject({PS_SOLID, {0, 0}, index == WHITE_PEN ? RGB(255, 255, 255) : 0});
    else if (index == NULL_PEN)
        o = penObject({PS_NULL, {0, 0}, 0});
    else if (index == ANSI_VAR_FONT || index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) {
        LOGFONTA font;
        font.lfHeight = index == SYSTEM_FONT ? 16 : -11;
        font.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        std::strcpy(font.lfFaceName, "Arial");
        if (!fontObject(font, o)) return {};
    }
    o.stock = o.type != 0;
    return o;
}

} // namespace

HPEN CreatePen(uint32_t style, int32_t width, COLORREF color) {
    const LOGPEN pen{style, {width < 0 ? 0 : width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return 0;
    return add(penObject(*pen));
}

HPEN CreateRolePen(LineRole role, uint32_t style, int32_t width, COLORREF color) {
    const HPEN pen = CreatePen(style, width, color);
    if (GdiObject* o = live(pen, OBJ_PEN)) o->role = role;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(uint32_t hatch, COLORREF color) {
    const LOGBRUSH brush{BS_HATCHED, color, hatch};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush || brush->lbStyle > BS_HATCHED) return 0;
    if (brush->lbStyle == BS_HATCHED && brush->lbHatch > HS_DIAGCROSS) return 0;
    return add(brushObject(*brush));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    GdiObject o;
    if (!font || !fontObject(*font, o)) return 0;
    return add(o);
}

HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                  int32_t weight, uint32_t italic, uint32_t underline, uint32_t strikeOut,
                  uint32_t charSet, uint32_t outPrecision, uint32_t clipPrecision, uint32_t quality,
                  uint32_t pitchAndFamily, const char* faceName) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<uint8_t>(italic);
    font.lfUnderline = static_cast<uint8_t>(underline);
    font.lfStrikeOut = static_cast<uint8_t>(strikeOut);
    font.lfCharSet = static_cast<uint8_t>(charSet);
    font.lfOutPrecision = static_cast<uint8_t>(outPrecision);
    font.lfClipPrecision = static_cast<uint8_t>(clipPrecision);
    font.lfQuality = static_cast<uint8_t>(quality);
    font.lfPitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return add(regionObject(Region({left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    GdiObject* target = live(dest, OBJ_REGION);
    const GdiObject* first = live(a, OBJ_REGION);
    const GdiObject* second = mode == RGN_COPY ? first : live(b, OBJ_REGION);
    if (!target || !first || !second || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
    target->region = Region::combine(first->region, second->region, mode);
    return target->region.complexity();
}

int OffsetRgn(HRGN region, int32_t dx, int32_t dy) {
    GdiObject* o = live(region, OBJ_REGION);
    if (!o) return RGN_ERROR;
    o->region.offset(dx, dy);
    return o->region.complexity();
}

int GetRgnBox(HRGN region, RECT* box) {
    const GdiObject* o = live(region, OBJ_REGION);
    if (!o || !box) return RGN_ERROR;
    *box = o->region.box();
    return o->region.complexity();
}

bool PtInRegion(HRGN region, int32_t x, int32_t y) {
    const GdiObject* o = live(region, OBJ_REGION);
    return o && o->region.contains(x, y);
}

HGDIOBJ GetStockObject(int index) {
    static std::map<int, HGDIOBJ> stock;
    auto known = stock.find(index);
    if (known != stock.end()) return known->second;
    GdiObject o = stockObject(index);
    const HGDIOBJ handle = o.type ? add(o) : 0;
    if (handle) stock.emplace(index, handle);
    return handle;
}

bool DeleteObject(HGDIOBJ object) {
    const GdiObject* o = objects().get(object);
    if (!o) return false;
    return o->stock || objects().remove(object);
}

int GetObjectType(HGDIOBJ object) {
    const GdiObject* o = objects().get(object);
    return o ? o->type : 0;
}

bool GetObjectA(HPEN pen, LOGPEN* out) {
    const GdiObject* o = live(pen, OBJ_PEN);
    if (!o || !out) return false;
    *out = o->pen;
    return true;
}

bool GetObjectA(HBRUSH brush, LOGBRUSH* out) {
    const GdiObject* o = live(brush, OBJ_BRUSH);
    if (!o || !out) return false;
    *out = o->brush;
    return true;
}

bool GetObjectA(HFONT font, LOGFONTA* out) {
    const GdiObject* o = live(font, OBJ_FONT);
    if (!o || !out) return false;
    *out = o->logFont;
    return true;
}

const GdiObject* findGdiObject(HGDIOBJ object) {
    return objects().get(object);
}

} // namespace velkora::gdi
