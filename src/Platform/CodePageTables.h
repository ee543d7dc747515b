#pragma once
// Byte-to-Unicode tables of the Windows single-byte code pages (generated
// into CodePageTables.cpp by scripts/gen-codepage-tables.py). Bytes below
// 0x80 are ASCII in every one of them, so a table holds the upper half.
#include <cstddef>

namespace velkora::platform::detail {

inline constexpr char16_t kUnassigned = 0xFFFD;

struct SingleByteTable {
    int codePage;
    char16_t upper[128]; // characters of bytes 0x80-0xFF
};

inline constexpr std::size_t kSingleByteTableCount = 10;
extern const SingleByteTable kSingleByteTables[kSingleByteTableCount];

} // namespace velkora::platform::detail
