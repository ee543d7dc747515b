// What a save returns is what the next open reads: whatever journals earlier
// processes left, whatever other processes save meanwhile, and whichever disk
// call fails.
#include "ProjectTestSupport.h"
#include "support/DiskFaults.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace velkora::test;

namespace {

constexpr int kSavedParts = 400;

pid_t startChild(const std::function<int()>& job) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(job());
    return child;
}

// The exit status of a child, or -1 when it was killed.
int exitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Leaves beside `path` the journal of a writer that died in the middle of a
// transaction on the file there: a child rewrites every record in place
// through a page cache too small to hold them (so the old pages are in the
// journal on disk and part of the new ones in the file) and is killed before
// it commits.
void leaveJournalOfAKilledWriter(const std::string& path) {
    exitStatus(startChild([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA cache_size = 2; BEGIN;"
                     "UPDATE records SET attributes = attributes || zeroblob(600)",
                     nullptr, nullptr, nullptr);
        ::raise(SIGKILL);
        return 0;
    }));
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
}

// Whether `path` opens as one whole save of `stamp` (reported when not).
void expectWholeSave(const std::string& path, int32_t stamp, const std::string& when) {
    Project reader;
    ASSERT_EQ(Proj_OpenFile(reader.handle, path.c_str(), PROJ_MODE_READ), 0) << when;
    EXPECT_EQ(reader.stamps(), std::vector<int32_t>(kSavedParts, stamp)) << when;
}

struct LeftJournal {
    const char* name;
    bool fileRemoved; // the journal's file was deleted, the journal left
    bool saveAgain;   // another project is saved under the name before the open
};

class JournalLeftBehind : public ::testing::TestWithParam<LeftJournal> {};

// The journal never reaches another save under the name, and the file it
// belongs to opens for reading rolled back.
TEST_P(JournalLeftBehind, StaysWithTheFileItBelongsTo) {
    TempDir dir;
    const std::string path = dir.file("project.vkr");
    {
        Project previous;
        previous.fill(kSavedParts, 1, 700);
        ASSERT_EQ(Proj_SaveAsFile(previous.handle, path.c_str()), 0);
    }
    leaveJournalOfAKilledWriter(path);
    if (GetParam().fileRemoved) std::filesystem::remove(path);
    if (GetParam().saveAgain) {
        Project next;
        next.fill(kSavedParts, 2, 700);
        ASSERT_EQ(Proj_SaveAsFile(next.handle, path.c_str()), 0);
    }
    expectWholeSave(path, GetParam().saveAgain ? 2 : 1, "opened");
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalLeftBehind,
                         ::testing::Values(LeftJournal{"BesideTheReplacedFile", false, true},
                                           LeftJournal{"WithoutItsFile", true, true},
                                           LeftJournal{"OpenedForReading", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ProjectSaveUnderDiskFaults : public ::testing::TestWithParam<DiskFault> {};

TEST_P(ProjectSaveUnderDiskFaults, EveryFailedSaveReportsAndKeepsThePreviousFile) {
    TempDir dir;
    const std::string path = dir.file("project.vkr");
    Project project;
    project.fill(kSavedParts, 1);
    ASSERT_EQ(Proj_SaveAsFile(project.handle, path.c_str()), 0);
    project.fill(kSavedParts, 2);
    const int failed = failEachDiskCall(
        GetParam(), [&] { return Proj_SaveFile(project.handle) == 0; },
        [&](int nth) { expectWholeSave(path, 1, "disk call " + std::to_string(nth) + " failed"); });
    EXPECT_GT(failed, 3);
    expectWholeSave(path, 2, "after the save");
}

INSTANTIATE_TEST_SUITE_P(Faults, ProjectSaveUnderDiskFaults, ::testing::ValuesIn(kDiskFaults));

// Two processes save one project again and again (opening it for writing
// between saves, which marks it in use in place) while a third reads it.
TEST(SharedProjectFile, EveryReadIsOneWholeSaveWhileTwoProcessesSave) {
    TempDir dir;
    const std::string path = dir.file("shared.vkr");
    {
        Project first;
        first.fill(kSavedParts, 0);
        ASSERT_EQ(Proj_SaveAsFile(first.handle, path.c_str()), 0);
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(3);
    enum Failure { kNone, kSaveFailed, kOpenFailed, kMixedRead, kNothingDone };

    const auto writer = [&](int32_t id) {
        return [&, id] {
            Project project;
            int saves = 0;
            for (int32_t n = 1; Clock::now() < end; ++n, ++saves) {
                project.fill(kSavedParts, id * 1000000 + n);
                if (Proj_SaveAsFile(project.handle, path.c_str()) != 0) return kSaveFailed;
                if (Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_RDWR) != 0)
                    return kOpenFailed;
                Proj_CloseFile(project.handle, false);
            }
            return saves > 0 ? kNone : kNothingDone;
        };
    };
    const auto reader = [&] {
        int reads = 0;
        for (; Clock::now() < end; ++reads) {
            Project project;
            if (Proj_OpenFile(project.handle, path.c_str(), PROJ_MODE_READ) != 0)
                return kOpenFailed;
            const std::vector<int32_t> stamps = project.stamps();
            if (stamps.size() != kSavedParts || std::set(stamps.begin(), stamps.end()).size() != 1)
                return kMixedRead;
        }
        return reads > 0 ? kNone : kNothingDone;
    };

    const pid_t children[] = {startChild(writer(1)), startChild(writer(2)), startChild(reader)};
    const char* roles[] = {"first writer", "second writer", "reader"};
    for (size_t i = 0; i < std::size(children); ++i)
        EXPECT_EQ(exitStatus(children[i]), kNone)
            << roles[i] << ": -1 died, 1 a save failed, 2 an open failed, 3 a read mixed two saves";

    Project last;
    ASSERT_EQ(Proj_OpenFile(last.handle, path.c_str(), PROJ_MODE_READ), 0);
    const std::vector<int32_t> stamps = last.stamps();
    EXPECT_EQ(stamps.size(), static_cast<size_t>(kSavedParts));
    EXPECT_EQ(std::set(stamps.begin(), stamps.end()).size(), 1u);
}

} // namespace
