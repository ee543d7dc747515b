#include "Platform/PathSearch.h"
#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using velkora::platform::searchPath;

// A scratch tree with folders "cwd", "extra" and "onpath"; the current
// directory and VELKORA_PATH/PATH are restored afterwards.
class PathSearch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velkora-pathsearch-" + std::to_string(getpid()));
        for (const char* folder : {"cwd", "extra", "onpath"})
            fs::create_directories(root_ / folder);
        savedCwd_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        save("VELKORA_PATH", savedVelkoraPath_);
        save("PATH", savedPath_);
        setenv("VELKORA_PATH", ("/nonexistent::" + (root_ / "extra").string()).c_str(), 1);
        setenv("PATH", (root_ / "onpath").string().c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(savedCwd_);
        restore("VELKORA_PATH", savedVelkoraPath_);
        restore("PATH", savedPath_);
        fs::remove_all(root_);
    }
    fs::path touch(const fs::path& path) {
        std::ofstream(path) << "x";
        return path;
    }

    fs::path root_;

private:
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    fs::path savedCwd_;
    std::optional<std::string> savedVelkoraPath_, savedPath_;
};

TEST_F(PathSearch, AbsolutePathIsTakenAsGiven) {
    const fs::path file = touch(root_ / "extra" / "a.dat");
    EXPECT_EQ(searchPath(file.string()), file.string());
    EXPECT_EQ(searchPath((root_ / "cwd" / "a.dat").string()), std::nullopt);
}

TEST_F(PathSearch, CurrentDirectoryComesBeforeVelkoraPath) {
    touch(root_ / "extra" / "b.dat");
    EXPECT_EQ(searchPath("b.dat"), (root_ / "extra" / "b.dat").string());
    touch(root_ / "cwd" / "b.dat");
    EXPECT_EQ(searchPath("b.dat"), (root_ / "cwd" / "b.dat").string());
}

TEST_F(PathSearch, ExecutableDirectoryComesBeforeVelkoraPath) {
    const std::string name = "velkora-pathsearch-" + std::to_string(getpid()) + ".dat";
    touch(root_ / "extra" / name);
    const fs::path beside = touch(fs::path(velkora::platform::executableDirectory()) / name);
    const auto found = searchPath(name);
    fs::remove(beside);
    EXPECT_EQ(found, beside.string());
}

TEST_F(PathSearch, PathAndFoldersAreNeverFound) {
    touch(root_ / "onpath" / "c.dat");
    EXPECT_EQ(searchPath("c.dat"), std::nullopt);
    EXPECT_EQ(searchPath("extra"), std::nullopt);
    EXPECT_EQ(searchPath(""), std::nullopt);
}

} // namespace
