#include "Platform/Process.h"
#include "velkora/FileSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using velkora::findDataDirectory;
using velkora::searchPath;

// A scratch tree with folders "cwd", "extra" and "onpath"; the current
// directory and VELKORA_PATH, PATH and VELKORA_DATA are restored afterwards.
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
        save("VELKORA_DATA", savedData_);
        setenv("VELKORA_PATH", ("/nonexistent::" + (root_ / "extra").string()).c_str(), 1);
        setenv("PATH", (root_ / "onpath").string().c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(savedCwd_);
        restore("VELKORA_PATH", savedVelkoraPath_);
        restore("PATH", savedPath_);
        restore("VELKORA_DATA", savedData_);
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
    std::optional<std::string> savedVelkoraPath_, savedPath_, savedData_;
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

TEST_F(PathSearch, DataFolderIsTheOneGivenElseVelkoraData) {
    const std::string extra = (root_ / "extra").string();
    const std::string missing = (root_ / "missing").string();
    struct Case {
        std::string given;
        std::string environment;
        std::optional<std::string> found;
        std::string firstTried;
    };
    const Case cases[] = {
        {extra, missing, extra, extra},
        {missing, extra, std::nullopt, missing},
        {"", extra, extra, extra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        setenv("VELKORA_DATA", c.environment.c_str(), 1);
        const velkora::DataDirectorySearch search = findDataDirectory(c.given);
        EXPECT_EQ(search.found, c.found);
        ASSERT_FALSE(search.tried.empty());
        EXPECT_EQ(search.tried.front(), c.firstTried);
        if (!c.given.empty()) {
            EXPECT_EQ(search.tried.size(), 1u);
        }
    }
}

// A file in the data folder is found by name when nothing else has it.
TEST_F(PathSearch, DataFolderComesLast) {
    touch(root_ / "onpath" / "d.dat");
    setenv("VELKORA_DATA", (root_ / "onpath").string().c_str(), 1);
    EXPECT_EQ(searchPath("d.dat"), (root_ / "onpath" / "d.dat").string());
    touch(root_ / "extra" / "d.dat");
    EXPECT_EQ(searchPath("d.dat"), (root_ / "extra" / "d.dat").string());
}

} // namespace
