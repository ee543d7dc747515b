#pragma once
// A device context recording into a Windows metafile (WMF) in memory, the
// stand-in for CreateMetaFile / CloseMetaFile / GetMetaFileBitsEx. Every
// drawing and state call becomes one record (a polyline of more points than
// a record holds, several); pens, brushes and fonts become object records,
// each distinct object written once while the object table (at most 65,535
// slots, the header's count) has room, after that objects no state selects
// are deleted to make room. Coordinates are stored as the format's 16-bit
// values (clamped). Clip regions and meta regions are not recorded; clip
// rectangles are. A drawing the format cannot hold (a polygon of more than
// 32,767 points, more objects selected at once than the table holds) gives
// an empty metafile.
#include "Gdi/DeviceContext.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkora::gdi {

class MetafileDC : public DeviceContext {
public:
    // `reference` is the device the drawing is meant for (its resolution
    // answers GetDeviceCaps while recording).
    explicit MetafileDC(const DeviceCaps& reference = {1000, 1000, 96, 96, 24, DT_METAFILE});

    // The metafile: header, records and the end record; empty when the
    // drawing could not be written. Recording ends; later calls are not
    // recorded.
    std::vector<uint8_t> close();

protected:
    void onRecord(const GdiRecord& record) override;

private:
    static constexpr size_t kMaxPoints = 32767;  // the 16-bit point count of a record
    static constexpr size_t kMaxObjects = 65535; // the 16-bit object count of the header
    using Selection = std::array<int32_t, 3>;    // slots of the pen, brush and font selected

    void write(uint16_t function, const std::vector<uint16_t>& params);
    void writeObject(const GdiObject& object);
    void writePoints(uint16_t function, const POINT* points, size_t count);
    void writeText(const GdiRecord& record, const std::string& bytes);
    void writeBitmap(const GdiRecord& record);
    // The slot a new object takes, as a player numbers them (the lowest free
    // one); when the table is full, an object no state selects is deleted.
    std::optional<uint16_t> freeSlot();
    static bool selects(const Selection& state, uint16_t slot);

    std::vector<uint16_t> words_; // the records written so far
    uint32_t maxRecord_ = 0;      // in words
    // The object table as a player builds it: the creation record in each
    // slot (empty when free) and the slot of each object written.
    std::vector<std::vector<uint16_t>> slots_;
    std::map<std::vector<uint16_t>, uint16_t> objects_;
    Selection selected_ = {-1, -1, -1};
    std::vector<Selection> saved_; // by SaveDC, restored by RestoreDC
    uint16_t nextEviction_ = 0;
    bool failed_ = false;
    bool closed_ = false;
};

// The metafile with a placeable header before it: the bounding box in the
// metafile's logical units and how many of them make an inch.
std::vector<uint8_t> makePlaceable(const std::vector<uint8_t>& metafile, const RECT& box,
                                   uint16_t unitsPerInch);

} // namespace velkora::gdi
