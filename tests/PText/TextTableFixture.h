#pragma once
// Test helpers: a text table built from source text in a scratch directory
// and opened through TextAPI_Init; and the open descriptors of a file.
#include "PText/TextSource.h"
#include "support/DataFile.h"
#include "support/TempDir.h"
#include "velkora/TextAPI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velkora::test {

// Builds `sourceText` into a table file (the sample dictionary) and opens it.
class TextTable {
public:
    explicit TextTable(const std::string& sourceText) : path_(dir_.file("texts.vkr")) {
        text::TextSource source;
        std::istringstream in(sourceText);
        std::string error;
        EXPECT_TRUE(text::parseTextSource(in, "fixture", source, error)) << error;
        EXPECT_TRUE(text::buildTextTable(source, ddq(), path_, error)) << error;
        handle = TextAPI_Init(path_.c_str(), ddq().c_str());
        EXPECT_GT(handle, 0);
    }
    ~TextTable() {
        if (handle > 0) TextAPI_Close(handle);
    }
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    static std::string ddq() { return dataFile("texts.ddq"); }
    const std::string& path() const { return path_; }
    const TempDir& dir() const { return dir_; }

    int handle = 0;

private:
    TempDir dir_;
    std::string path_;
};

// The sample table of data/texts.txs.
inline std::string sampleSource() {
    std::ifstream in(dataFile("texts.txs"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many descriptors of this process are open on `path`.
inline int openDescriptors(const std::string& path) {
    int count = 0;
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const auto link = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError && (link == target || link.string().rfind(target.string(), 0) == 0)) ++count;
    }
    return count;
}

} // namespace velkora::test
