#include "Gdi/MetafilePlayer.h"

#include <algorithm>
#include <cstdlib>

namespace velkora::gdi {

namespace {
// The largest bitmap a metafile may carry, in pixels.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;
} // namespace

void MetafilePlayer::store(const ObjectRecipe& recipe, size_t slot) {
    if (!drawing_) return;
    if (slot == SIZE_MAX) slot = freeSlots_.empty() ? objects_.size() : *freeSlots_.begin();
    for (size_t skipped = objects_.size(); skipped < slot; ++skipped)
        freeSlots_.insert(skipped);
    if (slot >= objects_.size()) objects_.resize(slot + 1);
    freeSlots_.erase(slot);
    objects_[slot] = recipe;
}

bool MetafilePlayer::select(size_t slot) {
    if (!drawing_ || slot >= objects_.size()) return true;
    const ObjectRecipe& o = objects_[slot];
    switch (o.type) {
    case OBJ_PEN:
        return selectNew(CreatePenIndirect(&o.pen));
    case OBJ_BRUSH:
        return selectNew(CreateBrushIndirect(&o.brush));
    case OBJ_FONT:
        return selectNew(CreateFontIndirectA(&o.font));
    default:
        return true;
    }
}

// The context keeps its own copy of what it selects, so the object is
// deleted at once: the player never holds more than one.
bool MetafilePlayer::selectNew(HGDIOBJ object) {
    if (!object) return false;
    dc_.SelectObject(object);
    DeleteObject(object);
    return true;
}

void MetafilePlayer::selectStock(int index) {
    if (!drawing_) return;
    if (const HGDIOBJ stock = GetStockObject(index)) dc_.SelectObject(stock);
}

void MetafilePlayer::remove(size_t slot) {
    if (!drawing_ || slot >= objects_.size() || objects_[slot].type == 0) return;
    objects_[slot] = {};
    freeSlots_.insert(slot);
}

void MetafilePlayer::call(GdiOp op, const int32_t* a) {
    if (!drawing_) return;
    switch (op) {
    case GdiOp::SetMapMode:
        if (!fit_) dc_.SetMapMode(a[0]);
        break;
    case GdiOp::SetWindowOrgEx:
        dc_.SetWindowOrgEx(a[0], a[1]);
        break;
    case GdiOp::SetWindowExtEx:
        dc_.SetWindowExtEx(a[0], a[1]);
        break;
    case GdiOp::SetViewportOrgEx:
        if (!fit_) dc_.SetViewportOrgEx(a[0], a[1]);
        break;
    case GdiOp::SetViewportExtEx:
        if (!fit_) dc_.SetViewportExtEx(a[0], a[1]);
        break;
    case GdiOp::SaveDC:
        dc_.SaveDC();
        break;
    case GdiOp::RestoreDC:
        dc_.RestoreDC(a[0]);
        break;
    default:
        callDrawing(op, a);
        break;
    }
}

void MetafilePlayer::callDrawing(GdiOp op, const int32_t* a) {
    switch (op) {
    case GdiOp::SetTextColor:
        dc_.SetTextColor(uint32_t(a[0]));
        break;
    case GdiOp::SetBkColor:
        dc_.SetBkColor(uint32_t(a[0]));
        break;
    case GdiOp::SetBkMode:
        dc_.SetBkMode(a[0]);
        break;
    case GdiOp::SetTextAlign:
        dc_.SetTextAlign(uint32_t(a[0]));
        break;
    case GdiOp::MoveToEx:
        dc_.MoveToEx(a[0], a[1]);
        break;
    case GdiOp::LineTo:
        dc_.LineTo(a[0], a[1]);
        break;
    case GdiOp::SetPixel:
        dc_.SetPixel(a[0], a[1], uint32_t(a[2]));
        break;
    case GdiOp::Rectangle:
        dc_.Rectangle(a[0], a[1], a[2], a[3]);
        break;
    case GdiOp::Ellipse:
        dc_.Ellipse(a[0], a[1], a[2], a[3]);
        break;
    case GdiOp::IntersectClipRect:
        dc_.IntersectClipRect(a[0], a[1], a[2], a[3]);
        break;
    case GdiOp::ExcludeClipRect:
        dc_.ExcludeClipRect(a[0], a[1], a[2], a[3]);
        break;
    case GdiOp::Arc:
        dc_.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        break;
    default:
        break;
    }
}

void MetafilePlayer::polyline(bool closed, const std::vector<POINT>& points) {
    if (!drawing_ || points.empty()) return;
    closed ? dc_.Polygon(points.data(), int(points.size()))
           : dc_.Polyline(points.data(), int(points.size()));
}

void MetafilePlayer::text(int32_t x, int32_t y, const std::string& bytes) {
    if (drawing_) dc_.TextOutA(x, y, bytes.data(), int(bytes.size()));
}

bool MetafilePlayer::bitmap(RecordBytes& p, size_t dib, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    const uint32_t header = p.u32(dib), depth = p.u16(dib + 14), compression = p.u32(dib + 16);
    const int32_t width = p.i32(dib + 4), height = p.i32(dib + 8);
    if (p.bad()) return true; // reported as too short
    if (header < 40 || (depth != 24 && depth != 32) || compression != 0 || width < 1 ||
        height == 0 || int64_t(width) * std::abs(int64_t(height)) > kMaxBitmapPixels)
        return false;
    const size_t stride = (size_t(width) * depth / 8 + 3) / 4 * 4;
    const size_t rows = size_t(std::abs(int64_t(height)));
    const uint8_t* bits = p.bytes(dib + header, stride * rows);
    if (!bits || !drawing_) return true;
    Bitmap b;
    b.width = width;
    b.height = int32_t(rows);
    b.rgb.reserve(size_t(width) * rows * 3);
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* in = bits + stride * (height > 0 ? rows - 1 - row : row);
        for (int32_t col = 0; col < width; ++col, in += depth / 8)
            b.rgb.insert(b.rgb.end(), {in[2], in[1], in[0]});
    }
    dc_.StretchDIBits(x, y, w, h, b);
    return true;
}

bool skipRecord(MetafilePlayer&, RecordBytes&, uint32_t) {
    return true;
}

bool playRecord(const RecordHandler& handler, MetafilePlayer& player, RecordBytes& record,
                uint32_t type) {
    if (handler.play) return handler.play(player, record, type);
    int32_t args[kMaxRecordArgs] = {};
    for (size_t i = 0; i < kMaxRecordArgs; ++i) {
        const RecordArg& arg = handler.args[i];
        switch (arg.kind) {
        case RecordArg::I16:
            args[i] = record.i16(arg.at);
            break;
        case RecordArg::U16:
            args[i] = record.u16(arg.at);
            break;
        case RecordArg::I32:
            args[i] = record.i32(arg.at);
            break;
        case RecordArg::U32:
            args[i] = int32_t(record.u32(arg.at));
            break;
        case RecordArg::None:
            break;
        }
    }
    player.call(handler.op, args);
    return true;
}

const RecordHandler* findHandler(std::span<const RecordHandler> table, uint32_t type) {
    const auto it = std::lower_bound(table.begin(), table.end(), type,
                                     [](const RecordHandler& h, uint32_t t) { return h.type < t; });
    return it != table.end() && it->type == type ? &*it : nullptr;
}

} // namespace velkora::gdi
