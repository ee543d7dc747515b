#include "Gdi/MetafileDC.h"

#include "Gdi/WmfRecords.h"
#include "Platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace velkora::gdi {
namespace {

using namespace wmf;

// A coordinate or size as the format's signed 16-bit word.
uint16_t word(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, -32768, 32767));
}

void putColour(std::vector<uint16_t>& params, uint32_t colour) {
    params.push_back(static_cast<uint16_t>(colour & 0xFFFF));
    params.push_back(static_cast<uint16_t>(colour >> 16));
}

void putBytes(std::vector<uint16_t>& params, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; i += 2)
        params.push_back(static_cast<uint16_t>(bytes[i] | (i + 1 < size ? bytes[i + 1] << 8 : 0)));
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Four clip or shape bounds in the format's order: bottom, right, top, left.
std::vector<uint16_t> reversedBox(const std::vector<int32_t>& a) {
    return {word(a[3]), word(a[2]), word(a[1]), word(a[0])};
}

// A 24-bit bottom-up device-independent bitmap with its info header.
std::vector<uint8_t> packDib(const Bitmap& bitmap) {
    const size_t stride = (size_t(bitmap.width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> dib;
    dib.reserve(40 + stride * size_t(bitmap.height));
    putLittleEndian(dib, 40, 4);
    putLittleEndian(dib, uint32_t(bitmap.width), 4);
    putLittleEndian(dib, uint32_t(bitmap.height), 4);
    putLittleEndian(dib, 1, 2);
    putLittleEndian(dib, 24, 2);
    putLittleEndian(dib, 0, 4); // uncompressed
    putLittleEndian(dib, uint32_t(stride * size_t(bitmap.height)), 4);
    for (int field = 0; field < 4; ++field) // resolution and palette sizes
        putLittleEndian(dib, 0, 4);
    for (int32_t y = bitmap.height - 1; y >= 0; --y) {
        const size_t start = dib.size();
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const COLORREF c = bitmap.at(x, y);
            dib.push_back(GetBValue(c));
            dib.push_back(GetGValue(c));
            dib.push_back(GetRValue(c));
        }
        dib.resize(start + stride, 0);
    }
    return dib;
}

} // namespace

MetafileDC::MetafileDC(const DeviceCaps& reference) : DeviceContext(reference) {}

void MetafileDC::write(uint16_t function, const std::vector<uint16_t>& params) {
    if (closed_) return;
    const uint32_t size = static_cast<uint32_t>(3 + params.size());
    words_.push_back(static_cast<uint16_t>(size & 0xFFFF));
    words_.push_back(static_cast<uint16_t>(size >> 16));
    words_.push_back(function);
    words_.insert(words_.end(), params.begin(), params.end());
    maxRecord_ = std::max(maxRecord_, size);
}

void MetafileDC::writeObject(const GdiObject& o) {
    std::vector<uint16_t> create;
    switch (o.type) {
    case OBJ_PEN:
        create = {META_CREATEPENINDIRECT, static_cast<uint16_t>(o.pen.lopnStyle),
                  word(o.pen.lopnWidth.x), 0};
        putColour(create, o.pen.lopnColor);
        break;
    case OBJ_BRUSH:
        create = {META_CREATEBRUSHINDIRECT, static_cast<uint16_t>(o.brush.lbStyle)};
        putColour(create, o.brush.lbColor);
        create.push_back(static_cast<uint16_t>(o.brush.lbHatch));
        break;
    case OBJ_FONT: {
        const LOGFONTA& f = o.logFont;
        create = {META_CREATEFONTINDIRECT,
                  word(f.lfHeight),
                  word(f.lfWidth),
                  word(f.lfEscapement),
                  word(f.lfOrientation),
                  word(f.lfWeight),
                  static_cast<uint16_t>(f.lfItalic | f.lfUnderline << 8),
                  static_cast<uint16_t>(f.lfStrikeOut | f.lfCharSet << 8),
                  static_cast<uint16_t>(f.lfOutPrecision | f.lfClipPrecision << 8),
                  static_cast<uint16_t>(f.lfQuality | f.lfPitchAndFamily << 8)};
        uint8_t face[LF_FACESIZE] = {};
        std::memcpy(face, f.lfFaceName, LF_FACESIZE - 1);
        putBytes(create, face, LF_FACESIZE);
        break;
    }
    default:
        return; // regions select the clip, which is not recorded
    }
    uint16_t slot = 0;
    if (const auto known = objects_.find(create); known != objects_.end()) {
        slot = known->second;
    } else {
        const std::optional<uint16_t> free = freeSlot();
        if (!free) {
            failed_ = true;
            return;
        }
        slot = *free;
        // A player puts the new object into the lowest free slot: this one.
        write(create[0], std::vector<uint16_t>(create.begin() + 1, create.end()));
        slots_[slot] = create;
        objects_.emplace(create, slot);
    }
    selected_[o.type == OBJ_PEN ? 0 : o.type == OBJ_BRUSH ? 1 : 2] = slot;
    write(META_SELECTOBJECT, {slot});
}

std::optional<uint16_t> MetafileDC::freeSlot() {
    if (slots_.size() < kMaxObjects) {
        slots_.emplace_back();
        return static_cast<uint16_t>(slots_.size() - 1);
    }
    // The table is full: the next object no state selects makes room. Slots
    // are taken in turn, so the oldest objects go first.
    for (size_t tried = 0; tried < slots_.size(); ++tried) {
        const uint16_t slot = nextEviction_;
        nextEviction_ = static_cast<uint16_t>((nextEviction_ + 1) % slots_.size());
        if (selects(selected_, slot) ||
            std::any_of(saved_.begin(), saved_.end(),
                        [&](const Selection& state) { return selects(state, slot); }))
            continue;
        write(META_DELETEOBJECT, {slot});
        objects_.erase(slots_[slot]);
        slots_[slot].clear();
        return slot;
    }
    return std::nullopt;
}

bool MetafileDC::selects(const Selection& state, uint16_t slot) {
    return std::find(state.begin(), state.end(), slot) != state.end();
}

void MetafileDC::writeText(const GdiRecord& r, const std::string& bytes) {
    std::vector<uint16_t> params = {static_cast<uint16_t>(std::min<size_t>(bytes.size(), 0x7FFF))};
    putBytes(params, reinterpret_cast<const uint8_t*>(bytes.data()), params[0]);
    params.push_back(word(r.args[1]));
    params.push_back(word(r.args[0]));
    write(META_TEXTOUT, params);
}

void MetafileDC::writePoints(uint16_t function, const POINT* points, size_t count) {
    std::vector<uint16_t> params = {static_cast<uint16_t>(count)};
    for (size_t i = 0; i < count; ++i) {
        params.push_back(word(points[i].x));
        params.push_back(word(points[i].y));
    }
    write(function, params);
}

void MetafileDC::writeBitmap(const GdiRecord& r) {
    const Bitmap& b = *r.bitmap;
    std::vector<uint16_t> params;
    putColour(params, SRCCOPY);
    params.insert(params.end(), {0, word(b.height), word(b.width), 0, 0, word(r.args[3]),
                                 word(r.args[2]), word(r.args[1]), word(r.args[0])});
    const std::vector<uint8_t> dib = packDib(b);
    putBytes(params, dib.data(), dib.size());
    write(META_STRETCHDIB, params);
}

void MetafileDC::onRecord(const GdiRecord& r) {
    const auto& a = r.args;
    switch (r.op) {
    case GdiOp::SetMapMode:
        return write(META_SETMAPMODE, {word(a[0])});
    case GdiOp::SetWindowOrgEx:
        return write(META_SETWINDOWORG, {word(a[1]), word(a[0])});
    case GdiOp::SetWindowExtEx:
        return write(META_SETWINDOWEXT, {word(a[1]), word(a[0])});
    case GdiOp::SetViewportOrgEx:
        return write(META_SETVIEWPORTORG, {word(a[1]), word(a[0])});
    case GdiOp::SetViewportExtEx:
        return write(META_SETVIEWPORTEXT, {word(a[1]), word(a[0])});
    case GdiOp::SaveDC:
        saved_.push_back(selected_);
        return write(META_SAVEDC, {});
    case GdiOp::RestoreDC: {
        // The context has checked the level: -n the n-th last state, n > 0
        // the state SaveDC numbered n.
        const int32_t level = a[0] < 0 ? int32_t(saved_.size()) + a[0] + 1 : a[0];
        if (level >= 1 && size_t(level) <= saved_.size()) {
            selected_ = saved_[size_t(level) - 1];
            saved_.resize(size_t(level) - 1);
        }
        return write(META_RESTOREDC, {word(a[0])});
    }
    case GdiOp::SelectObject:
        if (r.object) writeObject(*r.object);
        return;
    case GdiOp::SelectClipRgn:
    case GdiOp::SetMetaRgn:
        return;
    case GdiOp::IntersectClipRect:
        return write(META_INTERSECTCLIPRECT, reversedBox(a));
    case GdiOp::ExcludeClipRect:
        return write(META_EXCLUDECLIPRECT, reversedBox(a));
    case GdiOp::SetTextColor:
    case GdiOp::SetBkColor: {
        std::vector<uint16_t> params;
        putColour(params, static_cast<uint32_t>(a[0]));
        return write(r.op == GdiOp::SetTextColor ? META_SETTEXTCOLOR : META_SETBKCOLOR, params);
    }
    case GdiOp::SetBkMode:
        return write(META_SETBKMODE, {word(a[0])});
    case GdiOp::SetTextAlign:
        return write(META_SETTEXTALIGN, {word(a[0])});
    case GdiOp::MoveToEx:
        return write(META_MOVETO, {word(a[1]), word(a[0])});
    case GdiOp::LineTo:
        return write(META_LINETO, {word(a[1]), word(a[0])});
    case GdiOp::Polyline:
        // A record holds at most kMaxPoints points: a longer line goes on in
        // the next record from the point where the last one ended.
        for (size_t first = 0;; first += kMaxPoints - 1) {
            const size_t count = std::min(r.points.size() - first, kMaxPoints);
            writePoints(META_POLYLINE, r.points.data() + first, count);
            if (first + count >= r.points.size()) return;
        }
    case GdiOp::Polygon:
        // One polygon is one record: a larger one cannot be written.
        if (r.points.size() > kMaxPoints) {
            failed_ = true;
            return;
        }
        return writePoints(META_POLYGON, r.points.data(), r.points.size());
    case GdiOp::Rectangle:
        return write(META_RECTANGLE, reversedBox(a));
    case GdiOp::Ellipse:
        return write(META_ELLIPSE, reversedBox(a));
    case GdiOp::Arc:
        return write(META_ARC, {word(a[7]), word(a[6]), word(a[5]), word(a[4]), word(a[3]),
                                word(a[2]), word(a[1]), word(a[0])});
    case GdiOp::SetPixel: {
        std::vector<uint16_t> params;
        putColour(params, static_cast<uint32_t>(a[2]));
        params.push_back(word(a[1]));
        params.push_back(word(a[0]));
        return write(META_SETPIXEL, params);
    }
    case GdiOp::TextOutA:
        return writeText(r, r.text);
    case GdiOp::TextOutW: {
        LOGFONTA font;
        GetObjectA(GetCurrentObject(OBJ_FONT), &font);
        return writeText(
            r, platform::fromWide(r.wideText, platform::codePageOfCharset(font.lfCharSet)));
    }
    case GdiOp::StretchDIBits:
        return writeBitmap(r);
    case GdiOp::SetROP2:
        return write(META_SETROP2, {word(a[0])});
    }
}

std::vector<uint8_t> MetafileDC::close() {
    write(META_EOF, {});
    closed_ = true;
    if (failed_) {
        words_.clear();
        return {};
    }
    const uint32_t total = static_cast<uint32_t>(wmf::kHeaderBytes / 2 + words_.size());
    std::vector<uint8_t> out;
    putLittleEndian(out, 1, 2);      // in memory
    putLittleEndian(out, 9, 2);      // header words
    putLittleEndian(out, 0x0300, 2); // version
    putLittleEndian(out, total, 4);
    putLittleEndian(out, static_cast<uint32_t>(slots_.size()), 2);
    putLittleEndian(out, maxRecord_, 4);
    putLittleEndian(out, 0, 2);
    const size_t header = out.size();
    out.resize(header + words_.size() * 2);
    for (size_t i = 0; i < words_.size(); ++i) {
        out[header + 2 * i] = static_cast<uint8_t>(words_[i]);
        out[header + 2 * i + 1] = static_cast<uint8_t>(words_[i] >> 8);
    }
    words_.clear();
    return out;
}

std::vector<uint8_t> makePlaceable(const std::vector<uint8_t>& metafile, const RECT& box,
                                   uint16_t unitsPerInch) {
    std::vector<uint8_t> out;
    putLittleEndian(out, kPlaceableKey, 4);
    putLittleEndian(out, 0, 2);
    for (int32_t v : {box.left, box.top, box.right, box.bottom})
        putLittleEndian(out, word(v), 2);
    putLittleEndian(out, unitsPerInch, 2);
    putLittleEndian(out, 0, 4);
    uint16_t checksum = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        checksum ^= static_cast<uint16_t>(out[i] | out[i + 1] << 8);
    putLittleEndian(out, checksum, 2);
    out.insert(out.end(), metafile.begin(), metafile.end());
    return out;
}

} // namespace velkora::gdi
