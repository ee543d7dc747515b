#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace velkora::platform;

TEST(Process, ModuleDirectoryHoldsTheLibrary) {
    EXPECT_TRUE(fs::exists(fs::path(moduleDirectory()) / "libvelkora.so")) << moduleDirectory();
    setModuleDirectory("/somewhere/else");
    EXPECT_EQ(moduleDirectory(), "/somewhere/else");
    setModuleDirectory("");
    EXPECT_TRUE(fs::exists(fs::path(moduleDirectory()) / "libvelkora.so"));
}

TEST(Process, ExecutableDirectoryHoldsThisProgram) {
    EXPECT_TRUE(fs::exists(fs::path(executableDirectory()) / "test_Platform"));
}

TEST(Process, UmaskIsReadAsItIs) {
    const mode_t saved = ::umask(0);
    for (const mode_t mask : {0, 02, 022, 027, 077, 0777}) {
        ::umask(mask);
        EXPECT_EQ(currentUmask(), mask) << std::oct << mask;
    }
    ::umask(saved);
}

TEST(Process, NoDebuggerNoBreak) {
    if (debuggerAttached()) GTEST_SKIP() << "running under a debugger";
    debugBreak(); // must return
    SUCCEED();
}

} // namespace
