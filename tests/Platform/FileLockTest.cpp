#include "Platform/FileLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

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

} // namespace
