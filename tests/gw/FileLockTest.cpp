#include "velkora/FileLock.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using velkora::test::LogCapture;
using velkora::test::readFile;
using velkora::test::TempDir;

std::string padded(const std::string& owner) {
    return owner + std::string(GWFLOCK_OWNER_SIZE - owner.size(), '*');
}

// The message boxes shown, apart from the reports of the log.
std::vector<std::string> boxes(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& report : log.reports)
        if (report.kind == "Information") texts.push_back(report.message);
    return texts;
}

// Runs `body` in a child process and returns its exit status.
template <typename Body> int inChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileLock : public ::testing::Test {
protected:
    void SetUp() override {
        gwflock_init(&first);
        gwflock_init(&second);
    }
    void TearDown() override {
        gwflock_unlock(&first);
        gwflock_unlock(&second);
    }
    gwflock first;
    gwflock second;
    TempDir dir;
    std::string path = dir.file("project.lck");
    char holder[GWFLOCK_HOLDER_SIZE] = "junk";
};

TEST_F(FileLock, TheHolderIsToldToWhoeverComesNext) {
    EXPECT_EQ(first.descriptor, -1);
    ASSERT_EQ(gwflock_lock(nullptr, &first, path.c_str(), "alice", holder, 1), GWFLOCK_TAKEN);
    EXPECT_STREQ(holder, "");
    EXPECT_GE(first.descriptor, 0);
    EXPECT_STREQ(first.path, path.c_str());
    EXPECT_EQ(readFile(path), padded("alice"));

    LogCapture log;
    EXPECT_EQ(gwflock_lock(nullptr, &second, path.c_str(), "bob", holder, 1), GWFLOCK_IN_USE);
    EXPECT_STREQ(holder, "alice");
    EXPECT_EQ(second.descriptor, -1);
    EXPECT_EQ(boxes(log), std::vector<std::string>{"File is in use by\r\nalice"});
    EXPECT_EQ(readFile(path), padded("alice"));

    gwflock_unlock(&first);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(first.descriptor, -1);
    EXPECT_STREQ(first.path, "");
    EXPECT_EQ(gwflock_lock(nullptr, &second, path.c_str(), "bob", holder, 1), GWFLOCK_TAKEN);
    EXPECT_EQ(readFile(path), padded("bob"));
    EXPECT_EQ(log.reports.size(), 1u); // "in use" is an answer, not an error
}

TEST_F(FileLock, OwnerTextsAreDataNeverFormats) {
    const std::string longOwner(150, 'L');
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},             // an empty owner is not told
        {"%s%n%x", "%s%n%x"}, // shown as it stands
        {"a*b", "a"},         // "*" ends the owner
        {longOwner, longOwner.substr(0, GWFLOCK_OWNER_SIZE)},
    };
    for (const auto& [owner, told] : cases) {
        ASSERT_EQ(gwflock_lock(nullptr, &first, path.c_str(), owner.c_str(), nullptr, 0), 0);
        LogCapture log;
        EXPECT_EQ(gwflock_lock(nullptr, &second, path.c_str(), "x", holder, 1), GWFLOCK_IN_USE);
        EXPECT_EQ(holder, told);
        EXPECT_EQ(boxes(log),
                  std::vector<std::string>{told.empty() ? "File is currently in use"
                                                        : "File is in use by\r\n" + told});
        gwflock_unlock(&first);
    }
    EXPECT_EQ(gwflock_lock(nullptr, &first, path.c_str(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(readFile(path), std::string(GWFLOCK_OWNER_SIZE, '*'));
}

TEST_F(FileLock, LockingAgainReleasesTheRecordsFirstLock) {
    const std::string other = dir.file("other.lck");
    ASSERT_EQ(gwflock_lock(nullptr, &first, path.c_str(), "alice", nullptr, 0), 0);
    ASSERT_EQ(gwflock_lock(nullptr, &first, other.c_str(), "alice", nullptr, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_STREQ(first.path, other.c_str());
    EXPECT_EQ(gwflock_lock(nullptr, &first, other.c_str(), "again", nullptr, 0), 0);
    EXPECT_EQ(readFile(other), padded("again"));
}

TEST_F(FileLock, PathsThatCannotBeLockFiles) {
    LogCapture log;
    const std::string tooLong = dir.path() + "/" + std::string(GWFLOCK_PATH_SIZE, 'x');
    EXPECT_EQ(gwflock_lock(nullptr, &first, tooLong.c_str(), "a", holder, 1), GWFLOCK_IO_ERROR);
    EXPECT_TRUE(log.contains("longer than 299"));
    EXPECT_EQ(gwflock_lock(nullptr, &first, nullptr, "a", holder, 0), GWFLOCK_IO_ERROR);
    EXPECT_EQ(gwflock_lock(nullptr, &first, dir.file("no/such/dir.lck").c_str(), "a", holder, 0),
              GWFLOCK_IO_ERROR);
    EXPECT_EQ(boxes(log), std::vector<std::string>{"I/O - error"});
    EXPECT_EQ(first.descriptor, -1);

    // A directory the user may not write in; the superuser tries as nobody.
    const std::string closed = dir.file("closed");
    std::filesystem::create_directory(closed);
    ::chmod(closed.c_str(), 0500);
    const auto refused = [&] {
        LogCapture log;
        gwflock mine;
        gwflock_init(&mine);
        const int rc = gwflock_lock(nullptr, &mine, (closed + "/a.lck").c_str(), "a", nullptr, 1);
        return rc == GWFLOCK_NO_PERMISSION &&
                       boxes(log) ==
                           std::vector<std::string>{
                               "You have not permission\r\nto the specific directory"}
                   ? 0
                   : 1;
    };
    if (::geteuid() == 0)
        EXPECT_EQ(inChild([&] { return ::setuid(65534) == 0 ? refused() : 2; }), 0);
    else
        EXPECT_EQ(refused(), 0);
}

TEST_F(FileLock, TwoProcessesContendAndADeadHoldersLockIsStale) {
    ASSERT_EQ(gwflock_lock(nullptr, &first, path.c_str(), "parent", nullptr, 0), 0);
    // The child is refused and told who holds the lock.
    EXPECT_EQ(inChild([&] {
                  gwflock mine;
                  gwflock_init(&mine);
                  char told[GWFLOCK_HOLDER_SIZE];
                  const int rc = gwflock_lock(nullptr, &mine, path.c_str(), "child", told, 0);
                  return rc == GWFLOCK_IN_USE && std::string(told) == "parent" ? 0 : 1;
              }),
              0);
    gwflock_unlock(&first);

    // A child that takes the lock and dies without unlocking leaves the file.
    EXPECT_EQ(inChild([&] {
                  gwflock mine;
                  gwflock_init(&mine);
                  return gwflock_lock(nullptr, &mine, path.c_str(), "dead", nullptr, 0) == 0 ? 0
                                                                                             : 1;
              }),
              0);
    EXPECT_EQ(readFile(path), padded("dead"));
    ASSERT_EQ(gwflock_lock(nullptr, &first, path.c_str(), "parent", holder, 0), GWFLOCK_TAKEN);
    EXPECT_EQ(readFile(path), padded("parent"));
}

} // namespace
