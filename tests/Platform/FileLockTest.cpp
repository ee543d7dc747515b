#include "Platform/FileLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace velkora::platform;

namespace {

// The lock belongs to one open of the file: a second open is refused even in
// the same process, and closing the first frees it.
TEST(FileLock, EachOpenOfAFileIsItsOwnHolder) {
    velkora::test::TempDir dir;
    const std::string path = dir.file("lock");
    const int first = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int second = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(lockFile(first, false), LockResult::Taken);
    EXPECT_EQ(lockFile(first, false), LockResult::Taken); // again by its holder
    EXPECT_EQ(lockFile(second, false), LockResult::Busy);
    ::close(first);
    EXPECT_EQ(lockFile(second, false), LockResult::Taken);
    ::close(second);
    EXPECT_EQ(lockFile(-1, false), LockResult::Failed);

    {
        FileLockGuard guard(path.c_str());
        EXPECT_TRUE(guard.held());
        const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_EQ(lockFile(other, false), LockResult::Busy);
        ::close(other);
    }
    EXPECT_FALSE(FileLockGuard(dir.file("missing/lock").c_str()).held());
}

// A guard that made its lock file may remove it; one that waited for that
// lock meanwhile then holds the lock of the file at the path, made anew, not
// that of the removed one.
TEST(FileLock, AWaiterOfARemovedLockFileLocksTheFileAtItsPath) {
    velkora::test::TempDir dir;
    const std::string path = dir.file("lock");
    auto first = std::make_unique<FileLockGuard>(path.c_str());
    ASSERT_TRUE(first->held());
    bool heldByWaiter = false;
    LockResult another = LockResult::Failed;
    std::thread waiter([&] {
        FileLockGuard second(path.c_str());
        heldByWaiter = second.held();
        const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        another = lockFile(other, false);
        if (other >= 0) ::close(other);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the waiter waits
    first->removeIfCreated();
    first.reset();
    waiter.join();
    EXPECT_TRUE(heldByWaiter);
    EXPECT_EQ(another, LockResult::Busy);
}

} // namespace
