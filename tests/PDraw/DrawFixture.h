#pragma once
// Test helpers of the drawing engine: a drawing state that finds its
// private project database's dictionary in the sample data.
#include "support/DataFile.h"
#include "support/LogCapture.h"
#include "velkora/GdiTypes.h"
#include "velkora/PDraw.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace velkora::test {

// Puts the sample data folder on VELKORA_PATH while alive.
class DataOnSearchPath {
public:
    DataOnSearchPath() {
        if (const char* old = std::getenv("VELKORA_PATH")) saved_ = old;
        const std::string data = dataFile("");
        setenv("VELKORA_PATH", data.c_str(), 1);
    }
    ~DataOnSearchPath() {
        if (saved_)
            setenv("VELKORA_PATH", saved_->c_str(), 1);
        else
            unsetenv("VELKORA_PATH");
    }
    DataOnSearchPath(const DataOnSearchPath&) = delete;
    DataOnSearchPath& operator=(const DataOnSearchPath&) = delete;

private:
    std::optional<std::string> saved_;
};

// The background of the pictures the tests draw.
inline constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

} // namespace velkora::test
