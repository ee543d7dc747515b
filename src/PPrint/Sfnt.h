#pragma once
// The tables of one face of a TrueType file or collection (.ttc), and an
// sfnt file written back from tables with fresh checksums.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace velkora::pprint {

using SfntBytes = std::vector<unsigned char>;

constexpr uint32_t sfntTag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[3]));
}

inline uint16_t sfntU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t sfntU32(const unsigned char* p) {
    return static_cast<uint32_t>(sfntU16(p)) << 16 | sfntU16(p + 2);
}
// Big-endian values written at `at` or appended.
void sfntPut16(SfntBytes& out, size_t at, uint32_t value);
void sfntPut32(SfntBytes& out, size_t at, uint32_t value);
void sfntAppend16(SfntBytes& out, uint32_t value);
void sfntAppend32(SfntBytes& out, uint32_t value);

using SfntTables = std::map<uint32_t, SfntBytes>; // by tag, in directory order

// The tables of face `faceIndex`: of a single font (index 0) or of a
// collection. False when the file is neither or a table lies outside it.
bool readSfntTables(const SfntBytes& file, int faceIndex, SfntTables& tables);

// A single TrueType font of `tables`, with table checksums and the head
// table's checkSumAdjustment set.
SfntBytes writeSfnt(SfntTables& tables);

} // namespace velkora::pprint
