#pragma once
// Test helper: a fresh directory under the temporary directory, removed with
// everything in it when the helper goes; and paths into the sample data.
#include "Platform/Process.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velkora::test {

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = platform::tempDirectory() + "/velkora-test-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file of the sample data (VELKORA_DATA, set by the test runner).
inline std::string dataFile(const std::string& name) {
    const char* data = std::getenv("VELKORA_DATA");
    return std::string(data ? data : "data") + "/" + name;
}

} // namespace velkora::test
