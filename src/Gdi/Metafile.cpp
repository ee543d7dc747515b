#include "Gdi/Metafile.h"

#include "Gdi/WmfRecords.h"
#include "PLib/Report.h"
#include "Platform/CodePage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkora {
namespace {

using namespace gdi;
using namespace gdi::wmf;

constexpr const char* kSource = "Gdi/Metafile";
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"

// Little-endian reads inside one record; a read past its end marks it bad.
class Params {
public:
    Params(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t u32(size_t at) {
        return fits(at, 4) ? u16raw(at) | uint32_t(u16raw(at + 2)) << 16 : 0;
    }
    int32_t i32(size_t at) { return int32_t(u32(at)); }
    uint16_t u16(size_t at) { return fits(at, 2) ? u16raw(at) : 0; }
    int16_t i16(size_t at) { return int16_t(u16(at)); }
    uint8_t u8(size_t at) { return fits(at, 1) ? data_[at] : 0; }
    const uint8_t* bytes(size_t at, size_t count) { return fits(at, count) ? data_ + at : nullptr; }
    size_t size() const { return size_; }
    bool bad() const { return bad_; }

private:
    bool fits(size_t at, size_t count) {
        if (at <= size_ && count <= size_ - at) return true;
        bad_ = true;
        return false;
    }
    uint16_t u16raw(size_t at) const { return uint16_t(data_[at] | data_[at + 1] << 8); }
    const uint8_t* data_;
    size_t size_;
    bool bad_ = false;
};

struct Record {
    uint32_t function;
    size_t offset; // of the parameters in the file
    size_t size;   // parameter bytes
};

struct Picture {
    MetafileKind kind = MetafileKind::Unknown;
    std::vector<Record> records;
    RECT frame; // in the units the records draw in; empty when unknown
};

bool refuse(const char* format, size_t a, size_t b = 0) {
    VK_REPORT(Severity::Error, kSource, format, a, b);
    return false;
}

bool parseWmf(const uint8_t* data, size_t size, Picture& picture) {
    size_t at = 0;
    Params file(data, size);
    if (file.u32(0) == kPlaceableKey) {
        picture.kind = MetafileKind::Placeable;
        picture.frame = {file.i16(6), file.i16(8), file.i16(10), file.i16(12)};
        at = kPlaceableHeaderBytes;
    } else {
        picture.kind = MetafileKind::Plain;
    }
    if (file.u16(at + 2) != 9 || file.bad())
        return refuse("Metafile: no Windows metafile header at byte %zu", at);
    at += kHeaderBytes;
    while (true) {
        const size_t words = file.u32(at);
        if (file.bad() || words < 3 || words > (size - at) / 2)
            return refuse("Metafile: record at byte %zu runs past the end of %zu bytes", at, size);
        const uint16_t function = file.u16(at + 4);
        if (function == META_EOF) return true;
        picture.records.push_back({function, at + 6, words * 2 - 6});
        at += words * 2;
    }
}

bool parseEmf(const uint8_t* data, size_t size, Picture& picture) {
    picture.kind = MetafileKind::Enhanced;
    Params file(data, size);
    // The frame (0.01 mm) in pixels of the reference device.
    const double cx = file.i32(72), cy = file.i32(76), mmx = file.i32(80), mmy = file.i32(84);
    if (mmx > 0 && mmy > 0)
        picture.frame = {
            int32_t(file.i32(24) * cx / (mmx * 100)), int32_t(file.i32(28) * cy / (mmy * 100)),
            int32_t(file.i32(32) * cx / (mmx * 100)), int32_t(file.i32(36) * cy / (mmy * 100))};
    size_t at = 0;
    while (true) {
        const uint32_t type = file.u32(at), bytes = file.u32(at + 4);
        if (file.bad() || bytes < 8 || bytes % 4 || bytes > size - at)
            return refuse("Metafile: record at byte %zu runs past the end of %zu bytes", at, size);
        if (type == 14) return true; // EMR_EOF
        if (at > 0) picture.records.push_back({type, at, bytes});
        at += bytes;
    }
}

// Plays (or, in a dry run, only checks) the records of a picture.
class Player {
public:
    Player(DeviceContext& dc, const uint8_t* data, bool fit) : dc_(dc), data_(data), fit_(fit) {}
    ~Player() {
        for (HGDIOBJ o : objects_)
            if (o) DeleteObject(o);
    }

    bool run(const Picture& picture, bool execute) {
        execute_ = execute;
        for (const Record& r : picture.records) {
            // Enhanced records are read from their start, Windows ones from their parameters.
            Params p(data_ + r.offset, r.size);
            const bool known = picture.kind == MetafileKind::Enhanced ? playEmf(r.function, p)
                                                                      : playWmf(r.function, p);
            if (!known)
                return refuse("Metafile: record 0x%04zX at byte %zu cannot be played", r.function,
                              r.offset);
            if (p.bad())
                return refuse("Metafile: record 0x%04zX at byte %zu is too short", r.function,
                              r.offset);
        }
        return true;
    }

private:
    // Windows metafiles number their objects by the lowest free slot.
    void store(HGDIOBJ object, size_t slot = SIZE_MAX) {
        if (!execute_) return;
        if (slot == SIZE_MAX) {
            slot = size_t(std::find(objects_.begin(), objects_.end(), 0) - objects_.begin());
        }
        if (slot >= objects_.size()) objects_.resize(slot + 1, 0);
        if (objects_[slot]) DeleteObject(objects_[slot]);
        objects_[slot] = object;
    }
    void select(size_t slot) {
        if (execute_ && slot < objects_.size() && objects_[slot]) dc_.SelectObject(objects_[slot]);
    }
    void remove(size_t slot) {
        if (!execute_ || slot >= objects_.size() || !objects_[slot]) return;
        DeleteObject(objects_[slot]);
        objects_[slot] = 0;
    }
    void mapping(GdiOp op, int32_t a, int32_t b) {
        if (!execute_) return;
        switch (op) {
        case GdiOp::SetMapMode:
            if (!fit_) dc_.SetMapMode(a);
            break;
        case GdiOp::SetWindowOrgEx:
            dc_.SetWindowOrgEx(a, b);
            break;
        case GdiOp::SetWindowExtEx:
            dc_.SetWindowExtEx(a, b);
            break;
        case GdiOp::SetViewportOrgEx:
            if (!fit_) dc_.SetViewportOrgEx(a, b);
            break;
        default:
            if (!fit_) dc_.SetViewportExtEx(a, b);
            break;
        }
    }
    void polyline(bool closed, const std::vector<POINT>& points) {
        if (!execute_ || points.empty()) return;
        closed ? dc_.Polygon(points.data(), int(points.size()))
               : dc_.Polyline(points.data(), int(points.size()));
    }
    void text(int32_t x, int32_t y, const std::string& bytes) {
        if (execute_) dc_.TextOutA(x, y, bytes.data(), int(bytes.size()));
    }
    void bitmap(Params& p, size_t dib, int32_t x, int32_t y, int32_t w, int32_t h) {
        Bitmap b;
        const uint32_t header = p.u32(dib), depth = p.u16(dib + 14), compression = p.u32(dib + 16);
        const int32_t width = p.i32(dib + 4), height = p.i32(dib + 8);
        if (header < 40 || (depth != 24 && depth != 32) || compression != 0 || width < 1 ||
            height == 0 || int64_t(width) * std::abs(int64_t(height)) > (1 << 26)) {
            p.bytes(p.size(), 1); // marks the record bad
            return;
        }
        const size_t stride = (size_t(width) * depth / 8 + 3) / 4 * 4;
        const size_t rows = size_t(std::abs(height));
        const uint8_t* bits = p.bytes(dib + header, stride * rows);
        if (!bits || !execute_) return;
        b.width = width;
        b.height = int32_t(rows);
        b.rgb.reserve(size_t(width) * rows * 3);
        for (size_t row = 0; row < rows; ++row) {
            const uint8_t* in = bits + stride * (height > 0 ? rows - 1 - row : row);
            for (int32_t col = 0; col < width; ++col, in += depth / 8)
                b.rgb.insert(b.rgb.end(), {in[2], in[1], in[0]});
        }
        dc_.StretchDIBits(x, y, w, h, b);
    }

    bool playWmf(uint32_t function, Params& p);
    bool playEmf(uint32_t type, Params& p);

    DeviceContext& dc_;
    const uint8_t* data_;
    bool fit_;
    bool execute_ = false;
    std::vector<HGDIOBJ> objects_;
};

bool Player::playWmf(uint32_t function, Params& p) {
    const auto box = [&](size_t at) {
        return RECT{p.i16(at + 6), p.i16(at + 4), p.i16(at + 2), p.i16(at)};
    };
    switch (function) {
    case META_SETMAPMODE:
        mapping(GdiOp::SetMapMode, p.i16(0), 0);
        return true;
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT: {
        const GdiOp op = function == META_SETWINDOWORG     ? GdiOp::SetWindowOrgEx
                         : function == META_SETWINDOWEXT   ? GdiOp::SetWindowExtEx
                         : function == META_SETVIEWPORTORG ? GdiOp::SetViewportOrgEx
                                                           : GdiOp::SetViewportExtEx;
        mapping(op, p.i16(2), p.i16(0));
        return true;
    }
    case META_SAVEDC:
        if (execute_) dc_.SaveDC();
        return true;
    case META_RESTOREDC:
        if (execute_) dc_.RestoreDC(p.i16(0));
        return true;
    case META_CREATEPENINDIRECT: {
        LOGPEN pen{p.u16(0), {p.i16(2), 0}, p.u32(6)};
        store(execute_ ? CreatePenIndirect(&pen) : 0);
        return true;
    }
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{p.u16(0), p.u32(2), p.u16(6)};
        store(execute_ ? CreateBrushIndirect(&brush) : 0);
        return true;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONTA f;
        f.lfHeight = p.i16(0), f.lfWidth = p.i16(2), f.lfEscapement = p.i16(4);
        f.lfOrientation = p.i16(6), f.lfWeight = p.i16(8), f.lfItalic = p.u8(10);
        f.lfUnderline = p.u8(11), f.lfStrikeOut = p.u8(12), f.lfCharSet = p.u8(13);
        f.lfOutPrecision = p.u8(14), f.lfClipPrecision = p.u8(15), f.lfQuality = p.u8(16);
        f.lfPitchAndFamily = p.u8(17);
        for (size_t i = 0; i + 1 < LF_FACESIZE && 18 + i < p.size() && p.u8(18 + i); ++i)
            f.lfFaceName[i] = char(p.u8(18 + i));
        store(execute_ ? CreateFontIndirectA(&f) : 0);
        return true;
    }
    case META_SELECTOBJECT:
        select(p.u16(0));
        return true;
    case META_DELETEOBJECT:
        remove(p.u16(0));
        return true;
    case META_SETTEXTCOLOR:
    case META_SETBKCOLOR:
        if (execute_)
            function == META_SETTEXTCOLOR ? dc_.SetTextColor(p.u32(0)) : dc_.SetBkColor(p.u32(0));
        return true;
    case META_SETBKMODE:
        if (execute_) dc_.SetBkMode(p.i16(0));
        return true;
    case META_SETTEXTALIGN:
        if (execute_) dc_.SetTextAlign(p.u16(0));
        return true;
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT: {
        const RECT r = box(0);
        if (execute_)
            function == META_INTERSECTCLIPRECT
                ? dc_.IntersectClipRect(r.left, r.top, r.right, r.bottom)
                : dc_.ExcludeClipRect(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case META_MOVETO:
    case META_LINETO:
        if (execute_)
            function == META_MOVETO ? dc_.MoveToEx(p.i16(2), p.i16(0))
                                    : dc_.LineTo(p.i16(2), p.i16(0));
        return true;
    case META_POLYLINE:
    case META_POLYGON: {
        std::vector<POINT> points(size_t(std::max<int16_t>(p.i16(0), 0)));
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = {p.i16(2 + 4 * i), p.i16(4 + 4 * i)};
        polyline(function == META_POLYGON, points);
        return true;
    }
    case META_POLYPOLYGON: {
        const size_t polygons = p.u16(0);
        size_t at = 2 + 2 * polygons;
        for (size_t k = 0; k < polygons && !p.bad(); ++k) {
            std::vector<POINT> points(p.u16(2 + 2 * k));
            for (POINT& pt : points) {
                pt = {p.i16(at), p.i16(at + 2)};
                at += 4;
            }
            polyline(true, points);
        }
        return true;
    }
    case META_RECTANGLE:
    case META_ELLIPSE: {
        const RECT r = box(0);
        if (execute_)
            function == META_RECTANGLE ? dc_.Rectangle(r.left, r.top, r.right, r.bottom)
                                       : dc_.Ellipse(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case META_ARC: {
        const RECT r = box(8);
        const int32_t xEnd = p.i16(2), yEnd = p.i16(0), xStart = p.i16(6), yStart = p.i16(4);
        if (execute_) dc_.Arc(r.left, r.top, r.right, r.bottom, xStart, yStart, xEnd, yEnd);
        return true;
    }
    case META_SETPIXEL:
        if (execute_) dc_.SetPixel(p.i16(6), p.i16(4), p.u32(0));
        return true;
    case META_TEXTOUT: {
        const size_t count = p.u16(0), padded = (count + 1) / 2 * 2;
        const uint8_t* bytes = p.bytes(2, count);
        const int32_t y = p.i16(2 + padded), x = p.i16(4 + padded);
        if (bytes) text(x, y, std::string(reinterpret_cast<const char*>(bytes), count));
        return true;
    }
    case META_EXTTEXTOUT: {
        const int32_t y = p.i16(0), x = p.i16(2);
        const size_t count = p.u16(4), options = p.u16(6);
        const size_t at = 8 + ((options & 0x0006) ? 8 : 0); // ETO_OPAQUE, ETO_CLIPPED: a rectangle
        const uint8_t* bytes = p.bytes(at, count);
        if (bytes) text(x, y, std::string(reinterpret_cast<const char*>(bytes), count));
        return true;
    }
    case META_STRETCHDIB:
        bitmap(p, 22, p.i16(20), p.i16(18), p.i16(16), p.i16(14));
        return true;
    case META_SETROP2:
    case META_SETRELABS:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTCHAREXTRA:
    case META_SETMAPPERFLAGS:
    case META_ESCAPE:
        return true;
    default:
        return false;
    }
}

bool Player::playEmf(uint32_t type, Params& p) {
    const auto box = [&](size_t at) {
        return RECT{p.i32(at), p.i32(at + 4), p.i32(at + 8), p.i32(at + 12)};
    };
    const auto handle = [&](uint32_t index) -> HGDIOBJ {
        if (index & 0x80000000u) return GetStockObject(int(index & 0x7FFFFFFF));
        return index < objects_.size() ? objects_[index] : 0;
    };
    // Object records name their slot; a file cannot ask for an absurd table.
    if ((type == 38 || type == 39 || type == 82 || type == 95) && p.u32(8) > 0xFFFF) return false;
    switch (type) {
    case 9:  // EMR_SETWINDOWEXTEX
    case 10: // EMR_SETWINDOWORGEX
    case 11: // EMR_SETVIEWPORTEXTEX
    case 12: // EMR_SETVIEWPORTORGEX
    {
        const GdiOp ops[] = {GdiOp::SetWindowExtEx, GdiOp::SetWindowOrgEx, GdiOp::SetViewportExtEx,
                             GdiOp::SetViewportOrgEx};
        mapping(ops[type - 9], p.i32(8), p.i32(12));
        return true;
    }
    case 17: // EMR_SETMAPMODE
        mapping(GdiOp::SetMapMode, p.i32(8), 0);
        return true;
    case 18: // EMR_SETBKMODE
        if (execute_) dc_.SetBkMode(p.i32(8));
        return true;
    case 22: // EMR_SETTEXTALIGN
        if (execute_) dc_.SetTextAlign(p.u32(8));
        return true;
    case 24: // EMR_SETTEXTCOLOR
    case 25: // EMR_SETBKCOLOR
        if (execute_) type == 24 ? dc_.SetTextColor(p.u32(8)) : dc_.SetBkColor(p.u32(8));
        return true;
    case 27: // EMR_MOVETOEX
    case 54: // EMR_LINETO
        if (execute_)
            type == 27 ? dc_.MoveToEx(p.i32(8), p.i32(12)) : dc_.LineTo(p.i32(8), p.i32(12));
        return true;
    case 33: // EMR_SAVEDC
        if (execute_) dc_.SaveDC();
        return true;
    case 34: // EMR_RESTOREDC
        if (execute_) dc_.RestoreDC(p.i32(8));
        return true;
    case 37: { // EMR_SELECTOBJECT
        const HGDIOBJ o = handle(p.u32(8));
        if (execute_ && o) dc_.SelectObject(o);
        return true;
    }
    case 40: // EMR_DELETEOBJECT
        remove(p.u32(8));
        return true;
    case 38: { // EMR_CREATEPEN
        LOGPEN pen{p.u32(12), {p.i32(16), 0}, p.u32(24)};
        store(execute_ ? CreatePenIndirect(&pen) : 0, p.u32(8));
        return true;
    }
    case 95: { // EMR_EXTCREATEPEN
        const uint32_t style = p.u32(28), width = p.u32(32), colour = p.u32(40);
        store(execute_ ? CreatePen(style & PS_STYLE_MASK, int32_t(width), colour) : 0, p.u32(8));
        return true;
    }
    case 39: { // EMR_CREATEBRUSHINDIRECT
        LOGBRUSH brush{p.u32(12), p.u32(16), p.u32(20)};
        store(execute_ ? CreateBrushIndirect(&brush) : 0, p.u32(8));
        return true;
    }
    case 82: { // EMR_EXTCREATEFONTINDIRECTW
        LOGFONTA f;
        f.lfHeight = p.i32(12), f.lfWidth = p.i32(16), f.lfEscapement = p.i32(20);
        f.lfOrientation = p.i32(24), f.lfWeight = p.i32(28), f.lfItalic = p.u8(32);
        f.lfUnderline = p.u8(33), f.lfStrikeOut = p.u8(34), f.lfCharSet = p.u8(35);
        f.lfOutPrecision = p.u8(36), f.lfClipPrecision = p.u8(37), f.lfQuality = p.u8(38);
        f.lfPitchAndFamily = p.u8(39);
        for (size_t i = 0; i + 1 < LF_FACESIZE && p.u16(40 + 2 * i); ++i) {
            const uint16_t c = p.u16(40 + 2 * i);
            f.lfFaceName[i] = c < 0x100 ? char(c) : '?';
        }
        store(execute_ ? CreateFontIndirectA(&f) : 0, p.u32(8));
        return true;
    }
    case 42:   // EMR_ELLIPSE
    case 43: { // EMR_RECTANGLE
        const RECT r = box(8);
        if (execute_)
            type == 43 ? dc_.Rectangle(r.left, r.top, r.right, r.bottom)
                       : dc_.Ellipse(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case 45: { // EMR_ARC
        const RECT r = box(8);
        if (execute_)
            dc_.Arc(r.left, r.top, r.right, r.bottom, p.i32(24), p.i32(28), p.i32(32), p.i32(36));
        return true;
    }
    case 3:    // EMR_POLYGON
    case 4:    // EMR_POLYLINE
    case 86:   // EMR_POLYGON16
    case 87: { // EMR_POLYLINE16
        const bool wide = type < 86;
        const size_t count = std::min<size_t>(p.u32(24), p.size());
        std::vector<POINT> points(count);
        for (size_t i = 0; i < count; ++i)
            points[i] = wide ? POINT{p.i32(28 + 8 * i), p.i32(32 + 8 * i)}
                             : POINT{p.i16(28 + 4 * i), p.i16(30 + 4 * i)};
        polyline(type == 3 || type == 86, points);
        return true;
    }
    case 90:   // EMR_POLYPOLYLINE16
    case 91: { // EMR_POLYPOLYGON16
        const size_t lines = std::min<size_t>(p.u32(24), p.size());
        size_t at = 32 + 4 * lines;
        for (size_t k = 0; k < lines && !p.bad(); ++k) {
            std::vector<POINT> points(std::min<size_t>(p.u32(32 + 4 * k), p.size()));
            for (POINT& pt : points) {
                pt = {p.i16(at), p.i16(at + 2)};
                at += 4;
            }
            polyline(type == 91, points);
        }
        return true;
    }
    case 15: // EMR_SETPIXELV
        if (execute_) dc_.SetPixel(p.i32(8), p.i32(12), p.u32(16));
        return true;
    case 29:   // EMR_EXCLUDECLIPRECT
    case 30: { // EMR_INTERSECTCLIPRECT
        const RECT r = box(8);
        if (execute_)
            type == 30 ? dc_.IntersectClipRect(r.left, r.top, r.right, r.bottom)
                       : dc_.ExcludeClipRect(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case 83:   // EMR_EXTTEXTOUTA
    case 84: { // EMR_EXTTEXTOUTW
        const int32_t x = p.i32(36), y = p.i32(40);
        const size_t count = p.u32(44), offset = p.u32(48);
        const uint8_t* bytes = p.bytes(offset, count * (type == 84 ? 2 : 1));
        if (!bytes || !execute_) return true;
        if (type == 83)
            return text(x, y, std::string(reinterpret_cast<const char*>(bytes), count)), true;
        const std::wstring wide = platform::fromUtf16le(
            std::string_view(reinterpret_cast<const char*>(bytes), count * 2));
        dc_.TextOutW(x, y, wide.data(), int(wide.size()));
        return true;
    }
    case 35: // EMR_SETWORLDTRANSFORM: only the identity can be played
        return p.u32(8) == 0x3F800000 && p.u32(12) == 0 && p.u32(16) == 0 &&
               p.u32(20) == 0x3F800000 && p.u32(24) == 0 && p.u32(28) == 0;
    case 36: // EMR_MODIFYWORLDTRANSFORM: only a reset to the identity
        return p.u32(32) == 1;
    case 13:  // EMR_SETBRUSHORGEX
    case 16:  // EMR_SETMAPPERFLAGS
    case 19:  // EMR_SETPOLYFILLMODE
    case 20:  // EMR_SETROP2
    case 21:  // EMR_SETSTRETCHBLTMODE
    case 58:  // EMR_SETMITERLIMIT
    case 70:  // EMR_GDICOMMENT
    case 98:  // EMR_SETICMMODE
    case 115: // EMR_SETLAYOUT
        return true;
    default:
        return false;
    }
}

bool parse(const uint8_t* data, size_t size, Picture& picture) {
    switch (metafileKind(data, size)) {
    case MetafileKind::Enhanced:
        return parseEmf(data, size, picture);
    case MetafileKind::Plain:
    case MetafileKind::Placeable:
        return parseWmf(data, size, picture);
    case MetafileKind::Unknown:
        break;
    }
    return refuse("Metafile: not a Windows or enhanced metafile (%zu bytes)", size);
}

bool play(DeviceContext& dc, const uint8_t* data, size_t size, const RECT* target) {
    Picture picture;
    if (!data || !parse(data, size, picture)) return false;
    Player player(dc, data, target != nullptr);
    if (!player.run(picture, false)) return false;
    const int level = dc.SaveDC();
    if (target) {
        POINT corners[2] = {{target->left, target->top}, {target->right, target->bottom}};
        dc.LPtoDP(corners, 2);
        RECT frame = picture.frame;
        if (frame.right == frame.left || frame.bottom == frame.top)
            frame = {0, 0, corners[1].x - corners[0].x, corners[1].y - corners[0].y};
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowOrgEx(frame.left, frame.top);
        dc.SetWindowExtEx(frame.right - frame.left, frame.bottom - frame.top);
        dc.SetViewportOrgEx(corners[0].x, corners[0].y);
        dc.SetViewportExtEx(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    }
    player.run(picture, true);
    dc.RestoreDC(level);
    return true;
}

} // namespace

MetafileKind metafileKind(const uint8_t* data, size_t size) {
    if (!data) return MetafileKind::Unknown;
    Params file(data, size);
    if (file.u32(0) == 1 && file.u32(40) == kEmfSignature) return MetafileKind::Enhanced;
    if (file.u32(0) == kPlaceableKey) return MetafileKind::Placeable;
    const uint16_t type = file.u16(0);
    if ((type == 1 || type == 2) && file.u16(2) == 9 && !file.bad()) return MetafileKind::Plain;
    return MetafileKind::Unknown;
}

bool PlayMetafile(DeviceContext& dc, const uint8_t* data, size_t size) {
    return play(dc, data, size, nullptr);
}

bool PlayMetafileInto(DeviceContext& dc, const uint8_t* data, size_t size, const RECT& target) {
    return play(dc, data, size, &target);
}

} // namespace velkora
