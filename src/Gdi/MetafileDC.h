#pragma once
// A device context recording into a Windows metafile (WMF) in memory, the
// stand-in for CreateMetaFile / CloseMetaFile / GetMetaFileBitsEx. Every
// drawing and state call becomes one record; pens, brushes and fonts become
// object records, each distinct object written once. Coordinates are stored
// as the format's 16-bit values (clamped). Clip regions and meta regions are
// not recorded; clip rectangles are.
#include "Gdi/DeviceContext.h"

#include <map>
#include <string>
#include <vector>

namespace velkora::gdi {

class MetafileDC : public DeviceContext {
public:
    // `reference` is the device the drawing is meant for (its resolution
    // answers GetDeviceCaps while recording).
    explicit MetafileDC(const DeviceCaps& reference = {1000, 1000, 96, 96, 24, DT_METAFILE});

    // The metafile: header, records and the end record. Recording ends;
    // later calls are not recorded.
    std::vector<uint8_t> close();

protected:
    void onRecord(const GdiRecord& record) override;

private:
    void write(uint16_t function, const std::vector<uint16_t>& params);
    void writeObject(const GdiObject& object);
    void writeText(const GdiRecord& record, const std::string& bytes);
    void writeBitmap(const GdiRecord& record);

    std::vector<uint16_t> words_;                       // the records written so far
    uint32_t maxRecord_ = 0;                            // in words
    std::map<std::vector<uint16_t>, uint16_t> objects_; // creation record -> object index
    bool closed_ = false;
};

// The metafile with a placeable header before it: the bounding box in the
// metafile's logical units and how many of them make an inch.
std::vector<uint8_t> makePlaceable(const std::vector<uint8_t>& metafile, const RECT& box,
                                   uint16_t unitsPerInch);

} // namespace velkora::gdi
