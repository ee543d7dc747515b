#include "PTech/IndexFile.h"

#include "Platform/DiskCalls.h"
#include "Platform/TemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::tech {

std::string indexFilePath(const std::string& dataPath) {
    const size_t slash = dataPath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = dataPath.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return dataPath + ".ndx";
    return dataPath.substr(0, dot + 1) + "ndx";
}

namespace {

constexpr size_t kEntrySize = 12;
constexpr size_t kReferenceSize = 8;

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads the fixed-size parts of the file in order, refusing to step past
// its end.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    size_t remaining() const { return bytes_.size() - pos_; }
    bool u32(uint32_t& value) {
        if (remaining() < 4) return false;
        value = getU32(bytes_.data() + pos_);
        pos_ += 4;
        return true;
    }
    const uint8_t* take(uint64_t count) {
        if (count > remaining()) return nullptr;
        const uint8_t* start = bytes_.data() + pos_;
        pos_ += static_cast<size_t>(count);
        return start;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

// Checks that the pool is a run of distinct NUL-terminated patterns in
// ascending byte order; marks where each pattern starts.
bool checkPool(const std::vector<char>& pool, std::vector<bool>& patternStarts,
               std::string& problem) {
    patternStarts.assign(pool.size(), false);
    if (pool.empty()) return true;
    if (pool.back() != '\0') {
        problem = "pattern pool is not terminated";
        return false;
    }
    const char* previous = nullptr;
    for (size_t offset = 0; offset < pool.size();) {
        const char* pattern = pool.data() + offset;
        if (previous && std::strcmp(previous, pattern) >= 0) {
            problem = "pattern pool is not in ascending order";
            return false;
        }
        patternStarts[offset] = true;
        previous = pattern;
        offset += std::strlen(pattern) + 1;
    }
    return true;
}

bool checkEntries(const AttributeIndex& index, std::string& problem) {
    for (size_t i = 0; i < index.entries.size(); ++i) {
        const IndexEntry& entry = index.entries[i];
        if (i > 0 && index.entries[i - 1].attId >= entry.attId) {
            problem = "entries are not in ascending attribute order";
            return false;
        }
        if (uint64_t(entry.firstRef) + entry.refCount > index.refs.size()) {
            problem = "entry refers past the reference table";
            return false;
        }
    }
    return true;
}

bool checkReferences(const AttributeIndex& index, const std::vector<bool>& patternStarts,
                     std::string& problem) {
    for (const IndexReference& ref : index.refs) {
        if (ref.patternOffset >= index.pool.size() || !patternStarts[ref.patternOffset]) {
            problem = "reference points outside the pattern pool";
            return false;
        }
        if (std::memchr(ref.classId.data(), '\0', ref.classId.size()) == nullptr) {
            problem = "class ID is not terminated";
            return false;
        }
    }
    return true;
}

bool decodeTables(const std::vector<uint8_t>& bytes, AttributeIndex& index, std::string& problem) {
    ByteReader reader(bytes);
    uint32_t poolSize = 0;
    uint32_t entryCount = 0;
    const uint8_t* pool = nullptr;
    const uint8_t* entries = nullptr;
    if (!reader.u32(poolSize) || !(pool = reader.take(poolSize)) || !reader.u32(entryCount) ||
        !(entries = reader.take(uint64_t(entryCount) * kEntrySize))) {
        problem = "sizes exceed the file";
        return false;
    }
    if (reader.remaining() % kReferenceSize != 0) {
        problem = "reference table has a partial reference";
        return false;
    }
    const size_t refCount = reader.remaining() / kReferenceSize;
    const uint8_t* refs = reader.take(reader.remaining());

    index.pool.assign(pool, pool + poolSize);
    index.entries.resize(entryCount);
    for (uint32_t i = 0; i < entryCount; ++i) {
        const uint8_t* p = entries + i * kEntrySize;
        index.entries[i] = {static_cast<int32_t>(getU32(p)), getU32(p + 4), getU32(p + 8)};
    }
    index.refs.resize(refCount);
    for (size_t i = 0; i < refCount; ++i) {
        const uint8_t* p = refs + i * kReferenceSize;
        index.refs[i].patternOffset = getU32(p);
        std::memcpy(index.refs[i].classId.data(), p + 4, 4);
    }

    std::vector<bool> patternStarts;
    return checkPool(index.pool, patternStarts, problem) && checkEntries(index, problem) &&
           checkReferences(index, patternStarts, problem);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

std::vector<uint8_t> encodeIndex(const AttributeIndex& index) {
    std::vector<uint8_t> out;
    out.reserve(8 + index.pool.size() + index.entries.size() * kEntrySize +
                index.refs.size() * kReferenceSize);
    putU32(out, static_cast<uint32_t>(index.pool.size()));
    out.insert(out.end(), index.pool.begin(), index.pool.end());
    putU32(out, static_cast<uint32_t>(index.entries.size()));
    for (const IndexEntry& entry : index.entries) {
        putU32(out, static_cast<uint32_t>(entry.attId));
        putU32(out, entry.firstRef);
        putU32(out, entry.refCount);
    }
    for (const IndexReference& ref : index.refs) {
        putU32(out, ref.patternOffset);
        out.insert(out.end(), ref.classId.begin(), ref.classId.end());
    }
    return out;
}

bool decodeIndex(const std::vector<uint8_t>& bytes, AttributeIndex& index, std::string& problem) {
    index = {};
    if (decodeTables(bytes, index, problem)) return true;
    index = {};
    return false;
}

IndexReadResult readIndexFile(const std::string& path, AttributeIndex& index,
                              std::string& problem) {
    index = {};
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        problem = std::strerror(errno);
        return IndexReadResult::Missing;
    }
    return decodeIndex(bytes, index, problem) ? IndexReadResult::Loaded : IndexReadResult::Damaged;
}

bool writeIndexFile(const std::string& path, const AttributeIndex& index, std::string& problem) {
    platform::TemporaryFile temporary;
    const std::vector<uint8_t> bytes = encodeIndex(index);
    if (!temporary.create(path) ||
        !platform::writeWhole(temporary.fd(), bytes.data(), bytes.size()) ||
        !temporary.replaceTarget()) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace velkora::tech
