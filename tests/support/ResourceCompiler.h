#pragma once
// Test helper: compiles resource script text with an independent resource
// compiler (i686-w64-mingw32-windres, UTF-8 source, no preprocessor) into a
// .res file of a scratch directory.
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>

namespace velkora::test {

class ResourceCompiler {
public:
    // The .res file, or "" when the compiler failed (its messages in error()).
    std::string compile(const std::string& script) {
        const std::string rc = dir_.file("dialogs.rc");
        const std::string res = dir_.file("dialogs.res");
        std::ofstream(rc, std::ios::binary) << script;
        int status = -1;
        error_ = runTool("i686-w64-mingw32-windres --preprocessor=cat -c 65001 -i " + rc + " -o " +
                             res + " -O res 2>&1",
                         &status);
        return status == 0 ? res : std::string();
    }
    const std::string& error() const { return error_; }

private:
    TempDir dir_;
    std::string error_;
};

} // namespace velkora::test
