#include "Gdi/Metafile.h"

#include "Gdi/EmfRecords.h"
#include "Gdi/MetafilePlayer.h"
#include "Gdi/WmfRecords.h"
#include "PLib/Report.h"

#include <limits>
#include <vector>

namespace velkora {
namespace {

using namespace gdi;

constexpr const char* kMetafileSource = "Gdi/Metafile";

struct Record {
    uint32_t type;
    size_t offset; // of the parameters (Windows) or of the record (enhanced) in the file
    size_t size;
};

struct Picture {
    MetafileKind kind = MetafileKind::Unknown;
    std::vector<Record> records;
    RECT frame{}; // in the units the records draw in; empty when unknown
};

bool refuse(const char* format, size_t a, size_t b = 0) {
    VK_REPORT(Severity::Error, kMetafileSource, format, a, b);
    return false;
}

bool parseWmf(const uint8_t* data, size_t size, Picture& picture) {
    size_t at = 0;
    RecordBytes file(data, size);
    if (file.u32(0) == wmf::kPlaceableKey) {
        picture.kind = MetafileKind::Placeable;
        picture.frame = {file.i16(6), file.i16(8), file.i16(10), file.i16(12)};
        at = wmf::kPlaceableHeaderBytes;
    } else {
        picture.kind = MetafileKind::Plain;
    }
    if (file.u16(at + 2) != 9 || file.bad())
        return refuse("Metafile: no Windows metafile header at byte %zu", at);
    at += wmf::kHeaderBytes;
    while (true) {
        const size_t words = file.u32(at);
        if (file.bad() || words < 3 || words > (size - at) / 2)
            return refuse("Metafile: record at byte %zu runs past the end of %zu bytes", at, size);
        const uint16_t function = file.u16(at + 4);
        if (function == wmf::META_EOF) return true;
        picture.records.push_back({function, at + 6, words * 2 - 6});
        at += words * 2;
    }
}

bool fitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The frame (0.01 mm) in pixels of the reference device, as the records
// draw in them. A frame whose corners or sides do not fit 32 bits is refused.
bool parseEmfFrame(RecordBytes& header, RECT& frame) {
    using namespace emf;
    const int64_t pixelsX = header.i32(kHeaderDevicePixels);
    const int64_t pixelsY = header.i32(kHeaderDevicePixels + 4);
    const int64_t mmX = header.i32(kHeaderDeviceMm), mmY = header.i32(kHeaderDeviceMm + 4);
    if (mmX <= 0 || mmY <= 0) return true; // no reference device: the frame stays unknown
    // Each product of two 32-bit values fits 64 bits; the quotient is cut
    // towards zero.
    const int64_t corners[4] = {header.i32(kHeaderFrame) * pixelsX / (mmX * 100),
                                header.i32(kHeaderFrame + 4) * pixelsY / (mmY * 100),
                                header.i32(kHeaderFrame + 8) * pixelsX / (mmX * 100),
                                header.i32(kHeaderFrame + 12) * pixelsY / (mmY * 100)};
    for (int64_t c : corners)
        if (!fitsInt32(c)) return false;
    if (!fitsInt32(corners[2] - corners[0]) || !fitsInt32(corners[3] - corners[1])) return false;
    frame = {int32_t(corners[0]), int32_t(corners[1]), int32_t(corners[2]), int32_t(corners[3])};
    return true;
}

bool parseEmf(const uint8_t* data, size_t size, Picture& picture) {
    picture.kind = MetafileKind::Enhanced;
    RecordBytes file(data, size);
    const size_t headerBytes = file.u32(4);
    if (headerBytes < emf::kHeaderBytes || headerBytes > size)
        return refuse("Metafile: enhanced metafile header of %zu bytes in a file of %zu bytes",
                      headerBytes, size);
    RecordBytes header(data, headerBytes);
    if (!parseEmfFrame(header, picture.frame))
        return refuse("Metafile: the frame of the enhanced metafile does not fit in device "
                      "units (%zu bytes)",
                      size);
    size_t at = 0;
    while (true) {
        const uint32_t type = file.u32(at), bytes = file.u32(at + 4);
        if (file.bad() || bytes < emf::kRecordHeaderBytes || bytes % 4 || bytes > size - at)
            return refuse("Metafile: record at byte %zu runs past the end of %zu bytes", at, size);
        if (type == emf::EMR_EOF) return true;
        if (at > 0) picture.records.push_back({type, at, bytes});
        at += bytes;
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

// Plays (or, in a dry run, only checks) every record of the picture.
bool run(MetafilePlayer& player, const Picture& picture, const uint8_t* data) {
    const bool enhanced = picture.kind == MetafileKind::Enhanced;
    for (const Record& r : picture.records) {
        const RecordHandler* handler = enhanced ? findEmfHandler(r.type) : findWmfHandler(r.type);
        if (!handler)
            return refuse("Metafile: record 0x%04zX at byte %zu cannot be played", r.type,
                          r.offset);
        RecordBytes bytes(data + r.offset, r.size);
        if (r.size < handler->minimumBytes)
            return refuse("Metafile: record 0x%04zX at byte %zu is too short", r.type, r.offset);
        if (!playRecord(*handler, player, bytes, r.type))
            return refuse("Metafile: record 0x%04zX at byte %zu cannot be played", r.type,
                          r.offset);
        if (bytes.bad())
            return refuse("Metafile: record 0x%04zX at byte %zu is too short", r.type, r.offset);
    }
    return true;
}

// Maps the picture's frame onto the target (logical units of dc).
void fitToTarget(DeviceContext& dc, RECT frame, const RECT& target) {
    POINT corners[2] = {{target.left, target.top}, {target.right, target.bottom}};
    dc.LPtoDP(corners, 2);
    if (frame.right == frame.left || frame.bottom == frame.top)
        frame = {0, 0, corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrgEx(frame.left, frame.top);
    dc.SetWindowExtEx(frame.right - frame.left, frame.bottom - frame.top);
    dc.SetViewportOrgEx(corners[0].x, corners[0].y);
    dc.SetViewportExtEx(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
}

bool play(DeviceContext& dc, const uint8_t* data, size_t size, const RECT* target) {
    Picture picture;
    if (!data || !parse(data, size, picture)) return false;
    MetafilePlayer player(dc, target != nullptr);
    if (!run(player, picture, data)) return false;
    const int level = dc.SaveDC();
    if (target) fitToTarget(dc, picture.frame, *target);
    player.setDrawing(true);
    // Records that passed the dry run fail now only when an object cannot be made.
    const bool played = run(player, picture, data);
    dc.RestoreDC(level);
    return played;
}

} // namespace

MetafileKind metafileKind(const uint8_t* data, size_t size) {
    if (!data) return MetafileKind::Unknown;
    RecordBytes file(data, size);
    if (file.u32(0) == emf::EMR_HEADER && file.u32(emf::kHeaderSignature) == emf::kSignature)
        return MetafileKind::Enhanced;
    if (file.u32(0) == wmf::kPlaceableKey) return MetafileKind::Placeable;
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
