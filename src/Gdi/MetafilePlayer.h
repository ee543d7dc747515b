#pragma once
// What the metafile player shares between its Windows-metafile and its
// enhanced-metafile record handlers: a checked little-endian reader of one
// record, the player (device context, object table, dry run or drawing) and
// the handler tables, each entry a record type, the fewest bytes its fixed
// fields take and either the function that plays it or, for a record that
// is one call of the context with numbers, the call and where its arguments
// lie in the record.
#include "Gdi/DeviceContext.h"
#include "Gdi/GdiObjects.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace velkora::gdi {

// Little-endian reads inside one record; a read past its end gives 0 and
// marks the record bad.
class RecordBytes {
public:
    RecordBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t u32(size_t at) {
        return fits(at, 4) ? u16raw(at) | uint32_t(u16raw(at + 2)) << 16 : 0;
    }
    int32_t i32(size_t at) { return int32_t(u32(at)); }
    uint16_t u16(size_t at) { return fits(at, 2) ? u16raw(at) : 0; }
    int16_t i16(size_t at) { return int16_t(u16(at)); }
    uint8_t u8(size_t at) { return fits(at, 1) ? data_[at] : 0; }
    // `count` bytes from `at`, or null (and the record bad) past its end.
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

// A pen, brush or font as a metafile record creates it. The player keeps
// these descriptions and makes a real object only to select it, so a
// metafile may hold as many objects as its format allows, whatever room the
// process's object table has left.
struct ObjectRecipe {
    int type = 0; // OBJ_PEN, OBJ_BRUSH or OBJ_FONT
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTA font{};
};

// Plays records into a device context, or in a dry run only checks them.
class MetafilePlayer {
public:
    MetafilePlayer(DeviceContext& dc, bool fit) : dc_(dc), fit_(fit) {}
    MetafilePlayer(const MetafilePlayer&) = delete;
    MetafilePlayer& operator=(const MetafilePlayer&) = delete;

    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // The context, for records that draw; only called while drawing.
    DeviceContext& dc() { return dc_; }

    // Stores a new object in `slot`, or in the lowest free slot as Windows
    // metafiles number them.
    void store(const ObjectRecipe& recipe, size_t slot = SIZE_MAX);
    // Selects the object of `slot` (an empty slot selects nothing); false
    // when the object cannot be created.
    bool select(size_t slot);
    // Selects a stock object; an index that names none selects nothing.
    void selectStock(int index);
    void remove(size_t slot);
    // One call of the context with its numeric arguments (mapping, saved
    // states, colours, modes, lines, boxes, arcs, pixels). When the picture
    // is fitted to a target, only the window is the picture's own: the
    // records' mapping mode and viewport are passed over.
    void call(GdiOp op, const int32_t* a);
    void polyline(bool closed, const std::vector<POINT>& points);
    void text(int32_t x, int32_t y, const std::string& bytes);
    // A bottom-up or top-down 24- or 32-bit device-independent bitmap at
    // `dib` in the record, stretched over the box; false for other formats.
    bool bitmap(RecordBytes& p, size_t dib, int32_t x, int32_t y, int32_t w, int32_t h);

private:
    void callDrawing(GdiOp op, const int32_t* a);
    bool selectNew(HGDIOBJ object);

    DeviceContext& dc_;
    bool fit_ = false;
    bool drawing_ = false;
    std::vector<ObjectRecipe> objects_; // type 0: a free slot
    std::set<size_t> freeSlots_;        // the free slots below objects_.size()
};

// Plays one record; false when the record asks for what cannot be played.
using PlayRecord = bool (*)(MetafilePlayer& player, RecordBytes& record, uint32_t type);
// A record that changes nothing a drawing shows.
bool skipRecord(MetafilePlayer& player, RecordBytes& record, uint32_t type);

// Where one numeric argument of a call lies in a record.
struct RecordArg {
    enum Kind : uint8_t { None, I16, U16, I32, U32 };
    Kind kind = None;
    uint8_t at = 0;
};
constexpr RecordArg i16(uint8_t at) {
    return {RecordArg::I16, at};
}
constexpr RecordArg u16(uint8_t at) {
    return {RecordArg::U16, at};
}
constexpr RecordArg i32(uint8_t at) {
    return {RecordArg::I32, at};
}
constexpr RecordArg u32(uint8_t at) {
    return {RecordArg::U32, at};
}

constexpr size_t kMaxRecordArgs = 8;

struct RecordHandler {
    uint32_t type;
    size_t minimumBytes; // of the parameters (Windows) or of the record (enhanced)
    PlayRecord play;     // null: the record is `op` with `args`
    GdiOp op = GdiOp::SaveDC;
    RecordArg args[kMaxRecordArgs] = {};
};

// Plays a record by its handler: false when it cannot be played.
bool playRecord(const RecordHandler& handler, MetafilePlayer& player, RecordBytes& record,
                uint32_t type);

// The handler of a record type in a table sorted by type, or null.
const RecordHandler* findHandler(std::span<const RecordHandler> table, uint32_t type);

constexpr bool sortedByType(std::span<const RecordHandler> table) {
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].type >= table[i].type) return false;
    return true;
}

// The handler of a record type, or null when the type cannot be played.
const RecordHandler* findWmfHandler(uint32_t function);
const RecordHandler* findEmfHandler(uint32_t type);

} // namespace velkora::gdi
