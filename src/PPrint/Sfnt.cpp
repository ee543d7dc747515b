#include "PPrint/Sfnt.h"

namespace velkora::pprint {
namespace {

constexpr size_t kCheckSumAdjustmentOffset = 8;

uint32_t checksum(const unsigned char* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < size ? data[i + k] : 0u);
        sum += word;
    }
    return sum;
}

// The offset of the table directory of face `faceIndex`; 0 when there is none.
size_t directoryOffset(const SfntBytes& file, int faceIndex) {
    if (file.size() < 12 || faceIndex < 0) return 0;
    if (sfntU32(file.data()) != sfntTag("ttcf")) return faceIndex == 0 ? 0 : SIZE_MAX;
    const uint64_t faces = sfntU32(file.data() + 8);
    if (static_cast<uint64_t>(faceIndex) >= faces || 12 + 4 * faces > file.size()) return SIZE_MAX;
    return sfntU32(file.data() + 12 + 4 * static_cast<size_t>(faceIndex));
}

} // namespace

void sfntPut16(SfntBytes& out, size_t at, uint32_t value) {
    out[at] = static_cast<unsigned char>(value >> 8);
    out[at + 1] = static_cast<unsigned char>(value);
}

void sfntPut32(SfntBytes& out, size_t at, uint32_t value) {
    sfntPut16(out, at, value >> 16);
    sfntPut16(out, at + 2, value & 0xFFFF);
}

void sfntAppend16(SfntBytes& out, uint32_t value) {
    out.resize(out.size() + 2);
    sfntPut16(out, out.size() - 2, value);
}

void sfntAppend32(SfntBytes& out, uint32_t value) {
    out.resize(out.size() + 4);
    sfntPut32(out, out.size() - 4, value);
}

bool readSfntTables(const SfntBytes& file, int faceIndex, SfntTables& tables) {
    const size_t at = directoryOffset(file, faceIndex);
    if (at == SIZE_MAX || file.size() < 12 || at > file.size() - 12) return false;
    const uint32_t version = sfntU32(file.data() + at);
    if (version != 0x00010000 && version != sfntTag("true")) return false;
    const size_t count = sfntU16(file.data() + at + 4);
    if (at + 12 + 16 * count > file.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = file.data() + at + 12 + 16 * i;
        const uint64_t offset = sfntU32(record + 8), length = sfntU32(record + 12);
        if (offset + length > file.size()) return false;
        tables[sfntU32(record)].assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                                       file.begin() + static_cast<std::ptrdiff_t>(offset + length));
    }
    return true;
}

SfntBytes writeSfnt(SfntTables& tables) {
    const auto head = tables.find(sfntTag("head"));
    if (head != tables.end() && head->second.size() >= kCheckSumAdjustmentOffset + 4)
        sfntPut32(head->second, kCheckSumAdjustmentOffset, 0);
    const size_t count = tables.size();
    unsigned selector = 0;
    while ((2u << selector) <= count)
        ++selector;
    const uint32_t searchRange = 16u << selector;
    SfntBytes out(12 + 16 * count);
    sfntPut32(out, 0, 0x00010000);
    sfntPut16(out, 4, static_cast<uint32_t>(count));
    sfntPut16(out, 6, searchRange);
    sfntPut16(out, 8, selector);
    sfntPut16(out, 10, static_cast<uint32_t>(16 * count - searchRange));
    size_t record = 12, headOffset = 0;
    for (const auto& [name, data] : tables) {
        if (name == sfntTag("head")) headOffset = out.size();
        sfntPut32(out, record, name);
        sfntPut32(out, record + 4, checksum(data.data(), data.size()));
        sfntPut32(out, record + 8, static_cast<uint32_t>(out.size()));
        sfntPut32(out, record + 12, static_cast<uint32_t>(data.size()));
        record += 16;
        out.insert(out.end(), data.begin(), data.end());
        out.resize((out.size() + 3) & ~size_t{3});
    }
    if (head != tables.end() && head->second.size() >= kCheckSumAdjustmentOffset + 4)
        sfntPut32(out, headOffset + kCheckSumAdjustmentOffset,
                  0xB1B0AFBAu - checksum(out.data(), out.size()));
    return out;
}

} // namespace velkora::pprint
