// Handlers of Windows-metafile records. Their parameters are 16-bit words
// read from the start of the parameters.
#include "Gdi/MetafilePlayer.h"
#include "Gdi/WmfRecords.h"

#include <algorithm>

namespace velkora::gdi::wmf {
namespace {

bool createPen(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    ObjectRecipe o{OBJ_PEN};
    o.pen = {p.u16(0), {p.i16(2), 0}, p.u32(6)};
    pl.store(o);
    return true;
}

bool createBrush(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    ObjectRecipe o{OBJ_BRUSH};
    o.brush = {p.u16(0), p.u32(2), p.u16(6)};
    pl.store(o);
    return true;
}

bool createFont(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    ObjectRecipe o{OBJ_FONT};
    LOGFONTA& f = o.font;
    f.lfHeight = p.i16(0), f.lfWidth = p.i16(2), f.lfEscapement = p.i16(4);
    f.lfOrientation = p.i16(6), f.lfWeight = p.i16(8), f.lfItalic = p.u8(10);
    f.lfUnderline = p.u8(11), f.lfStrikeOut = p.u8(12), f.lfCharSet = p.u8(13);
    f.lfOutPrecision = p.u8(14), f.lfClipPrecision = p.u8(15), f.lfQuality = p.u8(16);
    f.lfPitchAndFamily = p.u8(17);
    for (size_t i = 0; i + 1 < LF_FACESIZE && 18 + i < p.size() && p.u8(18 + i); ++i)
        f.lfFaceName[i] = char(p.u8(18 + i));
    pl.store(o);
    return true;
}

bool selectObject(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    return pl.select(p.u16(0));
}

bool deleteObject(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    pl.remove(p.u16(0));
    return true;
}

bool polyline(MetafilePlayer& pl, RecordBytes& p, uint32_t function) {
    std::vector<POINT> points(size_t(std::max<int16_t>(p.i16(0), 0)));
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {p.i16(2 + 4 * i), p.i16(4 + 4 * i)};
    pl.polyline(function == META_POLYGON, points);
    return true;
}

bool polyPolygon(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    const size_t polygons = p.u16(0);
    size_t at = 2 + 2 * polygons;
    for (size_t k = 0; k < polygons && !p.bad(); ++k) {
        std::vector<POINT> points(p.u16(2 + 2 * k));
        for (POINT& pt : points) {
            pt = {p.i16(at), p.i16(at + 2)};
            at += 4;
        }
        pl.polyline(true, points);
    }
    return true;
}

bool textOut(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    const size_t count = p.u16(0), padded = (count + 1) / 2 * 2;
    const uint8_t* bytes = p.bytes(2, count);
    const int32_t y = p.i16(2 + padded), x = p.i16(4 + padded);
    if (bytes) pl.text(x, y, std::string(reinterpret_cast<const char*>(bytes), count));
    return true;
}

bool extTextOut(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    const int32_t y = p.i16(0), x = p.i16(2);
    const size_t count = p.u16(4), options = p.u16(6);
    const size_t at = 8 + ((options & 0x0006) ? 8 : 0); // ETO_OPAQUE, ETO_CLIPPED: a rectangle
    const uint8_t* bytes = p.bytes(at, count);
    if (bytes) pl.text(x, y, std::string(reinterpret_cast<const char*>(bytes), count));
    return true;
}

bool stretchDib(MetafilePlayer& pl, RecordBytes& p, uint32_t) {
    return pl.bitmap(p, 22, p.i16(20), p.i16(18), p.i16(16), p.i16(14));
}

// Sorted by function number. Coordinates come as (y, x) pairs, boxes as
// bottom, right, top, left.
constexpr RecordHandler kHandlers[] = {
    {META_SAVEDC, 0, nullptr, GdiOp::SaveDC},
    {META_SETBKMODE, 2, nullptr, GdiOp::SetBkMode, {i16(0)}},
    {META_SETMAPMODE, 2, nullptr, GdiOp::SetMapMode, {i16(0)}},
    {META_SETROP2, 0, skipRecord},
    {META_SETRELABS, 0, skipRecord},
    {META_SETPOLYFILLMODE, 0, skipRecord},
    {META_SETSTRETCHBLTMODE, 0, skipRecord},
    {META_SETTEXTCHAREXTRA, 0, skipRecord},
    {META_RESTOREDC, 2, nullptr, GdiOp::RestoreDC, {i16(0)}},
    {META_SELECTOBJECT, 2, selectObject},
    {META_SETTEXTALIGN, 2, nullptr, GdiOp::SetTextAlign, {u16(0)}},
    {META_DELETEOBJECT, 2, deleteObject},
    {META_SETBKCOLOR, 4, nullptr, GdiOp::SetBkColor, {u32(0)}},
    {META_SETTEXTCOLOR, 4, nullptr, GdiOp::SetTextColor, {u32(0)}},
    {META_SETWINDOWORG, 4, nullptr, GdiOp::SetWindowOrgEx, {i16(2), i16(0)}},
    {META_SETWINDOWEXT, 4, nullptr, GdiOp::SetWindowExtEx, {i16(2), i16(0)}},
    {META_SETVIEWPORTORG, 4, nullptr, GdiOp::SetViewportOrgEx, {i16(2), i16(0)}},
    {META_SETVIEWPORTEXT, 4, nullptr, GdiOp::SetViewportExtEx, {i16(2), i16(0)}},
    {META_LINETO, 4, nullptr, GdiOp::LineTo, {i16(2), i16(0)}},
    {META_MOVETO, 4, nullptr, GdiOp::MoveToEx, {i16(2), i16(0)}},
    {META_SETMAPPERFLAGS, 0, skipRecord},
    {META_CREATEPENINDIRECT, 10, createPen},
    {META_CREATEFONTINDIRECT, 18, createFont},
    {META_CREATEBRUSHINDIRECT, 8, createBrush},
    {META_POLYGON, 2, polyline},
    {META_POLYLINE, 2, polyline},
    {META_EXCLUDECLIPRECT, 8, nullptr, GdiOp::ExcludeClipRect, {i16(6), i16(4), i16(2), i16(0)}},
    {META_INTERSECTCLIPRECT,
     8,
     nullptr,
     GdiOp::IntersectClipRect,
     {i16(6), i16(4), i16(2), i16(0)}},
    {META_ELLIPSE, 8, nullptr, GdiOp::Ellipse, {i16(6), i16(4), i16(2), i16(0)}},
    {META_RECTANGLE, 8, nullptr, GdiOp::Rectangle, {i16(6), i16(4), i16(2), i16(0)}},
    {META_SETPIXEL, 8, nullptr, GdiOp::SetPixel, {i16(6), i16(4), u32(0)}},
    {META_TEXTOUT, 2, textOut},
    {META_POLYPOLYGON, 2, polyPolygon},
    {META_ESCAPE, 0, skipRecord},
    {META_ARC,
     16,
     nullptr,
     GdiOp::Arc,
     {i16(14), i16(12), i16(10), i16(8), i16(6), i16(4), i16(2), i16(0)}},
    {META_EXTTEXTOUT, 8, extTextOut},
    {META_STRETCHDIB, 22, stretchDib},
};
static_assert(sortedByType(kHandlers));

} // namespace

} // namespace velkora::gdi::wmf

namespace velkora::gdi {

const RecordHandler* findWmfHandler(uint32_t function) {
    return findHandler(wmf::kHandlers, function);
}

} // namespace velkora::gdi
