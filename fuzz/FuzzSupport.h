#pragma once
// Shared by the fuzz targets: the library's reports kept quiet (a refused
// input is the normal case, not worth a log line), the sample data folder,
// and a file holding an input for readers that take a path.
#include "velkora/PDebug.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace velkora::fuzz {

inline const bool quiet = [] {
    PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
    return true;
}();

// A file of the sample data folder (data/ of the source tree).
inline std::string dataFile(const std::string& name) {
    return std::string(VELKORA_DATA_DIR) + "/" + name;
}

// Writes the input to this process's own scratch file and gives its path.
inline std::string inputFile(const uint8_t* data, size_t size, const char* extension = "") {
    const std::string path = "/tmp/velkora-fuzz-" + std::to_string(::getpid()) + extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Reads the input from the front: numbers for choices, then the rest.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return size_ ? (--size_, *data_++) : 0; }
    const uint8_t* rest() const { return data_; }
    size_t restSize() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

} // namespace velkora::fuzz
