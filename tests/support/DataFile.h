#pragma once
// Test helper: the path of a file of the sample data (VELKORA_DATA, set by
// the test runner; "data" when run by hand from the source tree).
#include <cstdlib>
#include <string>

namespace velkora::test {

inline std::string dataFile(const std::string& name) {
    const char* data = std::getenv("VELKORA_DATA");
    return std::string(data ? data : "data") + "/" + name;
}

} // namespace velkora::test
