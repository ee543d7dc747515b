#pragma once
// Test helper: compares a text with a golden file of the test folder
// (tests/<folder>/golden/<name>); with VELKORA_UPDATE_GOLDEN set, the file is
// written from the text first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velkora::test {

inline std::string goldenPath(const std::string& folder, const std::string& name) {
    const char* data = std::getenv("VELKORA_DATA");
    return std::string(data ? data : "data") + "/../tests/" + folder + "/golden/" + name;
}

inline void expectGolden(const std::string& folder, const std::string& name,
                         const std::string& text) {
    const std::string path = goldenPath(folder, name);
    if (std::getenv("VELKORA_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

} // namespace velkora::test
