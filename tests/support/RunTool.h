#pragma once
// Test helper: runs a command-line tool through the shell and returns what it
// wrote to standard output; the exit status goes to `status`. Only for
// commands the tests build from their own fixed texts and paths.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace velkora::test {

inline std::string runTool(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

} // namespace velkora::test
