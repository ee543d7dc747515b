// Handlers of enhanced-metafile records. Each reads its record from the
// start (type and size, then the fields), 32-bit values little-endian.
#include "Gdi/EmfRecords.h"
#include "Gdi/MetafilePlayer.h"
#include "Platform/CodePage.h"

#include <algorithm>

namespace velkora::gdi::emf {
namespace {

// Object records name their slot; a file cannot ask for an absurd table.
constexpr uint32_t kMaxObjectSlot = 0xFFFF;
constexpr uint32_t kStockObjectFlag = 0x80000000u;
constexpr uint32_t kFloatOne = 0x3F800000; // 1.0f
constexpr uint32_t MWT_IDENTITY = 1;

bool selectObject(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    const uint32_t index = p.u32(8);
    if (!(index & kStockObjectFlag)) return pl.select(index);
    pl.selectStock(int(index & ~kStockObjectFlag));
    return true;
}

bool deleteObject(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    pl.remove(p.u32(8));
    return true;
}

bool createPen(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    if (p.u32(8) > kMaxObjectSlot) return false;
    ObjectRecipe o{OBJ_PEN};
    o.pen = {p.u32(12), {p.i32(16), 0}, p.u32(24)};
    pl.store(o, p.u32(8));
    return true;
}

bool extCreatePen(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    if (p.u32(8) > kMaxObjectSlot) return false;
    const int32_t width = int32_t(p.u32(32));
    ObjectRecipe o{OBJ_PEN};
    o.pen = {p.u32(28) & PS_STYLE_MASK, {width < 0 ? 0 : width, 0}, p.u32(40)};
    pl.store(o, p.u32(8));
    return true;
}

bool createBrush(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    if (p.u32(8) > kMaxObjectSlot) return false;
    ObjectRecipe o{OBJ_BRUSH};
    o.brush = {p.u32(12), p.u32(16), p.u32(20)};
    pl.store(o, p.u32(8));
    return true;
}

bool createFont(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    if (p.u32(8) > kMaxObjectSlot) return false;
    ObjectRecipe o{OBJ_FONT};
    LOGFONTA& f = o.font;
    f.lfHeight = p.i32(12), f.lfWidth = p.i32(16), f.lfEscapement = p.i32(20);
    f.lfOrientation = p.i32(24), f.lfWeight = p.i32(28), f.lfItalic = p.u8(32);
    f.lfUnderline = p.u8(33), f.lfStrikeOut = p.u8(34), f.lfCharSet = p.u8(35);
    f.lfOutPrecision = p.u8(36), f.lfClipPrecision = p.u8(37), f.lfQuality = p.u8(38);
    f.lfPitchAndFamily = p.u8(39);
    for (size_t i = 0; i + 1 < LF_FACESIZE && p.u16(40 + 2 * i); ++i) {
        const uint16_t c = p.u16(40 + 2 * i);
        f.lfFaceName[i] = c < 0x100 ? char(c) : '?';
    }
    pl.store(o, p.u32(8));
    return true;
}

// Points follow the count at 24: 32-bit pairs, or 16-bit pairs in the
// records numbered from EMR_POLYGON16 on.
bool polyline(MetafilePlayer& pl, RecordBytes& p, uint32_t type) {
    const bool wide = type < EMR_POLYGON16;
    const size_t count = std::min<size_t>(p.u32(24), p.size());
    std::vector<POINT> points(count);
    for (size_t i = 0; i < count; ++i)
        points[i] = wide ? POINT{p.i32(28 + 8 * i), p.i32(32 + 8 * i)}
                         : POINT{p.i16(28 + 4 * i), p.i16(30 + 4 * i)};
    pl.polyline(type == EMR_POLYGON || type == EMR_POLYGON16, points);
    return true;
}

bool polyPolyline(MetafilePlayer& pl, RecordBytes& p, uint32_t type) {
    const size_t lines = std::min<size_t>(p.u32(24), p.size());
    size_t at = 32 + 4 * lines;
    for (size_t k = 0; k < lines && !p.bad(); ++k) {
        std::vector<POINT> points(std::min<size_t>(p.u32(32 + 4 * k), p.size()));
        for (POINT& pt : points) {
            pt = {p.i16(at), p.i16(at + 2)};
            at += 4;
        }
        pl.polyline(type == EMR_POLYPOLYGON16, points);
    }
    return true;
}

bool extTextOut(MetafilePlayer& pl, RecordBytes& p, uint32_t type) {
    const int32_t x = p.i32(36), y = p.i32(40);
    const size_t count = p.u32(44), offset = p.u32(48);
    const size_t unit = type == EMR_EXTTEXTOUTW ? 2 : 1;
    const uint8_t* bytes = p.bytes(offset, count * unit);
    if (!bytes || !pl.drawing()) return true;
    const std::string_view text(reinterpret_cast<const char*>(bytes), count * unit);
    if (type == EMR_EXTTEXTOUTA) {
        pl.text(x, y, std::string(text));
    } else {
        const std::wstring wide = platform::fromUtf16le(text);
        pl.dc().TextOutW(x, y, wide.data(), int(wide.size()));
    }
    return true;
}

// Only the identity can be played.
bool setWorldTransform(MetafilePlayer&, RecordBytes& p, uint32_t) {
    return p.u32(8) == kFloatOne && p.u32(12) == 0 && p.u32(16) == 0 && p.u32(20) == kFloatOne &&
           p.u32(24) == 0 && p.u32(28) == 0;
}

// Only a reset to the identity can be played.
bool modifyWorldTransform(MetafilePlayer&, RecordBytes& p, uint32_t) {
    return p.u32(32) == MWT_IDENTITY;
}

// Sorted by type. The world-transform records take what a short record
// holds as not the identity, so they ask for no more than the record header.
constexpr RecordHandler kHandlers[] = {
    {EMR_POLYGON, 28, polyline},
    {EMR_POLYLINE, 28, polyline},
    {EMR_SETWINDOWEXTEX, 16, nullptr, GdiOp::SetWindowExtEx, {i32(8), i32(12)}},
    {EMR_SETWINDOWORGEX, 16, nullptr, GdiOp::SetWindowOrgEx, {i32(8), i32(12)}},
    {EMR_SETVIEWPORTEXTEX, 16, nullptr, GdiOp::SetViewportExtEx, {i32(8), i32(12)}},
    {EMR_SETVIEWPORTORGEX, 16, nullptr, GdiOp::SetViewportOrgEx, {i32(8), i32(12)}},
    {EMR_SETBRUSHORGEX, 8, skipRecord},
    {EMR_SETPIXELV, 20, nullptr, GdiOp::SetPixel, {i32(8), i32(12), u32(16)}},
    {EMR_SETMAPPERFLAGS, 8, skipRecord},
    {EMR_SETMAPMODE, 12, nullptr, GdiOp::SetMapMode, {i32(8)}},
    {EMR_SETBKMODE, 12, nullptr, GdiOp::SetBkMode, {i32(8)}},
    {EMR_SETPOLYFILLMODE, 8, skipRecord},
    {EMR_SETROP2, 8, skipRecord},
    {EMR_SETSTRETCHBLTMODE, 8, skipRecord},
    {EMR_SETTEXTALIGN, 12, nullptr, GdiOp::SetTextAlign, {u32(8)}},
    {EMR_SETTEXTCOLOR, 12, nullptr, GdiOp::SetTextColor, {u32(8)}},
    {EMR_SETBKCOLOR, 12, nullptr, GdiOp::SetBkColor, {u32(8)}},
    {EMR_MOVETOEX, 16, nullptr, GdiOp::MoveToEx, {i32(8), i32(12)}},
    {EMR_EXCLUDECLIPRECT, 24, nullptr, GdiOp::ExcludeClipRect, {i32(8), i32(12), i32(16), i32(20)}},
    {EMR_INTERSECTCLIPRECT,
     24,
     nullptr,
     GdiOp::IntersectClipRect,
     {i32(8), i32(12), i32(16), i32(20)}},
    {EMR_SAVEDC, 8, nullptr, GdiOp::SaveDC},
    {EMR_RESTOREDC, 12, nullptr, GdiOp::RestoreDC, {i32(8)}},
    {EMR_SETWORLDTRANSFORM, 8, setWorldTransform},
    {EMR_MODIFYWORLDTRANSFORM, 8, modifyWorldTransform},
    {EMR_SELECTOBJECT, 12, selectObject},
    {EMR_CREATEPEN, 28, createPen},
    {EMR_CREATEBRUSHINDIRECT, 24, createBrush},
    {EMR_DELETEOBJECT, 12, deleteObject},
    {EMR_ELLIPSE, 24, nullptr, GdiOp::Ellipse, {i32(8), i32(12), i32(16), i32(20)}},
    {EMR_RECTANGLE, 24, nullptr, GdiOp::Rectangle, {i32(8), i32(12), i32(16), i32(20)}},
    {EMR_ARC,
     40,
     nullptr,
     GdiOp::Arc,
     {i32(8), i32(12), i32(16), i32(20), i32(24), i32(28), i32(32), i32(36)}},
    {EMR_LINETO, 16, nullptr, GdiOp::LineTo, {i32(8), i32(12)}},
    {EMR_SETMITERLIMIT, 8, skipRecord},
    {EMR_GDICOMMENT, 8, skipRecord},
    {EMR_EXTCREATEFONTINDIRECTW, 40, createFont},
    {EMR_EXTTEXTOUTA, 52, extTextOut},
    {EMR_EXTTEXTOUTW, 52, extTextOut},
    {EMR_POLYGON16, 28, polyline},
    {EMR_POLYLINE16, 28, polyline},
    {EMR_POLYPOLYLINE16, 28, polyPolyline},
    {EMR_POLYPOLYGON16, 28, polyPolyline},
    {EMR_EXTCREATEPEN, 44, extCreatePen},
    {EMR_SETICMMODE, 8, skipRecord},
    {EMR_SETLAYOUT, 8, skipRecord},
};
static_assert(sortedByType(kHandlers));

} // namespace

} // namespace velkora::gdi::emf

namespace velkora::gdi {

const RecordHandler* findEmfHandler(uint32_t type) {
    return findHandler(emf::kHandlers, type);
}

} // namespace velkora::gdi
