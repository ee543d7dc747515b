#pragma once
// Shared by the fuzz targets: how a target is declared, the library's
// reports kept quiet (a refused input is the normal case, not worth a log
// line), the sample data folder, and a file holding an input for readers that
// take a path.
#include "velkora/PDebug.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace velkora::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Replay builds link every target into one program: each registers itself
// under its name (the name of its file without "Fuzz.cpp").
bool registerTarget(const char* name, Target target);

} // namespace velkora::fuzz

// Declares the target `name`, a function of the input `data` of `size` bytes:
// libFuzzer's entry point in a fuzzing build, a registered target otherwise.
#ifdef VELKORA_FUZZ_REPLAY
#define VELKORA_FUZZ_TARGET(name, data, size)                                                      \
    static int fuzz##name(const uint8_t* data, size_t size);                                       \
    [[maybe_unused]] static const bool registered##name =                                          \
        velkora::fuzz::registerTarget(#name, fuzz##name);                                          \
    static int fuzz##name(const uint8_t* data, size_t size)
#else
#define VELKORA_FUZZ_TARGET(name, data, size)                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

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
    // The bytes up to the next zero byte, which ends the text and is passed
    // over, or up to the end: the texts of a script, each one a C string.
    std::string text() {
        size_t length = 0;
        while (length < size_ && data_[length] != 0)
            ++length;
        std::string result(reinterpret_cast<const char*>(data_), length);
        const size_t used = length < size_ ? length + 1 : length;
        data_ += used;
        size_ -= used;
        return result;
    }
    const uint8_t* rest() const { return data_; }
    size_t restSize() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

} // namespace velkora::fuzz
