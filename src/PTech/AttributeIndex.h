#pragma once
// The attribute index of a catalogue in memory: for every indexed attribute
// ID, the key patterns and classes of the records that carry it, most
// specific pattern first. Its byte form is the "ndx" file (IndexFile.h).
#include <array>
#include <cstdint>
#include <vector>

namespace velkora::tech {

struct IndexEntry {
    int32_t attId;
    uint32_t firstRef; // index into AttributeIndex::refs
    uint32_t refCount;
};

struct IndexReference {
    uint32_t patternOffset;      // byte offset of a NUL-terminated pattern in the pool
    std::array<char, 4> classId; // NUL-terminated, at most 3 characters
};

struct AttributeIndex {
    std::vector<char> pool;          // distinct patterns, NUL-terminated, in byte order
    std::vector<IndexEntry> entries; // ascending by attribute ID
    std::vector<IndexReference> refs;

    bool empty() const { return entries.empty(); }
    const char* pattern(const IndexReference& ref) const { return pool.data() + ref.patternOffset; }
    // The entry of `attId`, or null when the attribute is not indexed.
    const IndexEntry* find(int32_t attId) const;
};

} // namespace velkora::tech
