// A save killed half-way leaves the previous save whole.
#include "ProjectTestSupport.h"
#include "velkora/PDebug.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velkora::test;

namespace {

// A temporary file that a save is writing in `dir`, or "".
std::string temporaryIn(const std::string& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".velkora-") && name.ends_with(".tmp")) return name;
    }
    return "";
}

// A large project saved once (stamp 1) and then changed in memory (stamp 2),
// so that the next save replaces every record of the file.
class ProjectReliability : public ::testing::Test {
protected:
    static constexpr int kParts = 20000;

    void SetUp() override {
        project.fill(kParts, 1, 1024);
        ASSERT_EQ(Proj_SaveAsFile(project.handle, path.c_str()), 0);
        project.fill(kParts, 2, 1024);
    }

    TempDir dir;
    const std::string path = dir.file("big.vkr");
    Project project;
};

TEST_F(ProjectReliability, ASaveKilledHalfWayLeavesThePreviousSaveWhole) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;)
            Proj_SaveFile(project.handle);
    }
    // Kill the saving child as soon as its new file exists beside the old.
    std::string temporary;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((temporary = temporaryIn(dir.path())).empty() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(temporary.empty()) << "the save was not caught half-way";

    Project reader;
    ASSERT_EQ(Proj_OpenFile(reader.handle, path.c_str(), PROJ_MODE_READ), 0);
    int attachments = 0;
    const std::vector<int32_t> stamps = reader.stamps(&attachments);
    ASSERT_EQ(stamps.size(), static_cast<size_t>(kParts));
    EXPECT_EQ(attachments, kParts / 10);
    // One whole save: every record from the same one.
    EXPECT_EQ(std::set<int32_t>(stamps.begin(), stamps.end()).size(), 1u);
}

TEST_F(ProjectReliability, ASaveThatCannotWriteKeepsThePreviousFileAndReturnsTheFailure) {
    // In a child limited to files of 256 KB, the save fails while it writes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
        const int rc = Proj_SaveFile(project.handle);
        ::_exit(rc == PROJ_ERR_SAVERECORD ? 0 : rc == 0 ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save succeeded, 2: another code";

    Project reader;
    ASSERT_EQ(Proj_OpenFile(reader.handle, path.c_str(), PROJ_MODE_READ), 0);
    EXPECT_EQ(reader.stamps(), std::vector<int32_t>(kParts, 1));
    EXPECT_TRUE(temporaryIn(dir.path()).empty());
}

} // namespace
