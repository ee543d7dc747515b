#pragma once
// The "ndx" file: the byte form of an AttributeIndex, kept beside the data
// file of a catalogue. All integers are 32-bit little-endian:
//
//   pool size, pool (distinct NUL-terminated patterns in byte order),
//   entry count, entries (attribute ID, first reference, reference count),
//   references to the end of the file (pattern offset, 4-byte class ID).
//
// A file is accepted only when every size, offset and range in it is sound;
// anything else is refused as damaged, never read out of bounds.
#include "PTech/AttributeIndex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkora::tech {

// The data file's path with the extension of its last component replaced by
// "ndx" (appended when that component has none); folders keep their dots.
std::string indexFilePath(const std::string& dataPath);

std::vector<uint8_t> encodeIndex(const AttributeIndex& index);

// Fills `index` from the bytes of a file; on damage returns false, leaves
// `index` empty and says why in `problem`.
bool decodeIndex(const std::vector<uint8_t>& bytes, AttributeIndex& index, std::string& problem);

enum class IndexReadResult { Loaded, Missing, Damaged };

// Reads and checks an index file. Reports nothing; `problem` says why a file
// was refused.
IndexReadResult readIndexFile(const std::string& path, AttributeIndex& index, std::string& problem);

// Writes the file through a temporary file in the same folder that is renamed
// over the old one, so a failed write leaves no damaged or half-current file.
// Reports nothing; false with `problem` on failure.
bool writeIndexFile(const std::string& path, const AttributeIndex& index, std::string& problem);

} // namespace velkora::tech
