#pragma once
// Runs the independent PDF readers (qpdf, poppler's tools) on files the
// tests write, and gives back what they print.
#include <cstdio>
#include <filesystem>
#include <string>

namespace velkora::test {

struct ToolResult {
    int status = -1;
    std::string output; // standard output and standard error
};

inline ToolResult runTool(const std::string& command) {
    ToolResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

inline std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// A fresh directory for one test's files.
inline std::filesystem::path scratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("velkora-pprint-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace velkora::test
