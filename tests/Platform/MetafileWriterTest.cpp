// The metafile writer at the limits of the format: point counts and object
// counts are 16-bit fields, so long lines take several records and the
// object table reuses the slots of objects no longer selected.
#include "Gdi/GdiObjects.h"
#include "Gdi/MetafileDC.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace velkora::gdi;

namespace {

struct Record {
    uint16_t function;
    std::vector<uint16_t> params;
};

// The header's object count and the records, read by the format's rules.
struct Metafile {
    uint16_t objects = 0;
    std::vector<Record> records;
};

Metafile readMetafile(const std::vector<uint8_t>& bytes) {
    const auto word = [&](size_t at) { return uint16_t(bytes[2 * at] | bytes[2 * at + 1] << 8); };
    Metafile file;
    file.objects = word(5);
    for (size_t at = 9; 2 * at + 6 <= bytes.size();) {
        const uint32_t size = word(at) | uint32_t(word(at + 1)) << 16;
        Record record{word(at + 2), {}};
        for (size_t i = 3; i < size; ++i)
            record.params.push_back(word(at + i));
        file.records.push_back(record);
        if (size < 3) break;
        at += size;
    }
    return file;
}

TEST(MetafileWriter, LongPolylinesGoOnInTheNextRecord) {
    std::vector<POINT> line;
    for (int32_t i = 0; i < 40000; ++i)
        line.push_back({i % 1000, i / 1000});
    MetafileDC dc;
    dc.Polyline(line.data(), int(line.size()));
    const Metafile file = readMetafile(dc.close());
    std::vector<POINT> written;
    for (const Record& r : file.records) {
        if (r.function != 0x0325) continue; // META_POLYLINE
        ASSERT_EQ(r.params.size(), 1 + 2 * size_t(r.params[0]));
        EXPECT_LE(r.params[0], 32767);
        for (size_t i = 0; i < r.params[0]; ++i) {
            const POINT p{int16_t(r.params[1 + 2 * i]), int16_t(r.params[2 + 2 * i])};
            // Each record after the first starts where the last one ended.
            if (i == 0 && !written.empty()) {
                EXPECT_EQ(p.x, written.back().x);
                EXPECT_EQ(p.y, written.back().y);
                continue;
            }
            written.push_back(p);
        }
    }
    ASSERT_EQ(written.size(), line.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), line.begin(),
                           [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; }));
}

TEST(MetafileWriter, PolygonsTheFormatCannotHoldGiveNoMetafile) {
    std::vector<POINT> polygon(40000, POINT{1, 2});
    MetafileDC dc;
    dc.Polygon(polygon.data(), int(polygon.size()));
    EXPECT_TRUE(dc.close().empty());
}

// 66,000 pens selected one after the other in a table of at most 65,535
// slots: a player that numbers objects by the lowest free slot selects
// each pen in turn, and a brush a saved state holds stays.
TEST(MetafileWriter, ObjectSlotsAreReusedWhenTheTableIsFull) {
    constexpr int kPens = 66000;
    MetafileDC dc;
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    dc.SelectObject(brush);
    dc.SaveDC(); // the brush stays selected in a saved state
    dc.SelectObject(GetStockObject(WHITE_BRUSH));
    HPEN previous = 0;
    for (int i = 0; i < kPens; ++i) {
        const HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(i));
        dc.SelectObject(pen);
        if (previous) DeleteObject(previous);
        previous = pen;
    }
    dc.SelectObject(GetStockObject(BLACK_PEN));
    DeleteObject(previous);
    dc.RestoreDC(-1);
    dc.Rectangle(0, 0, 10, 10);
    DeleteObject(brush);
    const Metafile file = readMetafile(dc.close());
    EXPECT_LE(file.objects, 65535);

    std::vector<std::vector<uint16_t>> table;
    std::set<size_t> free;                              // slots of deleted objects
    std::map<uint16_t, std::vector<uint16_t>> selected; // by creation function
    std::vector<std::vector<uint16_t>> saved;
    int pens = 0;
    for (const Record& r : file.records) {
        switch (r.function) {
        case 0x02FA: // META_CREATEPENINDIRECT
        case 0x02FC: // META_CREATEBRUSHINDIRECT
        case 0x02FB: // META_CREATEFONTINDIRECT
        {
            std::vector<uint16_t> object = r.params;
            object.insert(object.begin(), r.function);
            if (free.empty()) {
                table.push_back(object);
            } else { // the lowest free slot
                table[*free.begin()] = object;
                free.erase(free.begin());
            }
            ASSERT_LE(table.size(), file.objects);
            break;
        }
        case 0x01F0: // META_DELETEOBJECT
            table.at(r.params.at(0)).clear();
            free.insert(r.params.at(0));
            break;
        case 0x012D: { // META_SELECTOBJECT; the n-th pen has colour n
            const std::vector<uint16_t>& object = table.at(r.params.at(0));
            ASSERT_FALSE(object.empty()) << "a deleted slot is selected";
            selected[object[0]] = object;
            if (object[0] == 0x02FA && pens < kPens) {
                EXPECT_EQ(object[4] | uint32_t(object[5]) << 16, uint32_t(pens)) << pens;
                ++pens;
            }
            break;
        }
        case 0x041B: { // META_RECTANGLE: with the brush of the saved state
            const std::vector<uint16_t>& brushRecord = selected.at(0x02FC);
            EXPECT_EQ(brushRecord[2] | uint32_t(brushRecord[3]) << 16, RGB(1, 2, 3));
            break;
        }
        case 0x001E: // META_SAVEDC
            saved.push_back(selected.at(0x02FC));
            break;
        case 0x0127: // META_RESTOREDC
            selected[0x02FC] = saved.back();
            saved.pop_back();
            break;
        }
    }
    EXPECT_EQ(pens, kPens);
}

} // namespace
