// Files written whole through a temporary: its name, its permissions, and
// the removal of temporaries that killed processes left behind.
#include "Platform/TemporaryFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

using namespace velkora::test;
using velkora::platform::TemporaryFile;

namespace {
int umaskCalls = 0;
} // namespace

// Stands in for the C library's umask() in this program, counting its calls,
// so that a test can tell that the library reads the mask without setting it.
extern "C" mode_t umask(mode_t mask) noexcept {
    ++umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

mode_t modeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

void writeThrough(TemporaryFile& temporary, const std::string& content) {
    ASSERT_TRUE(temporary.write(content.data(), content.size()));
}

// Last changed an hour ago, as what a killed process left.
void makeOld(const std::string& path) {
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimes(path.c_str(), hourAgo);
}

void writeOld(const std::string& path) {
    writeFile(path, "left behind");
    makeOld(path);
}

TEST(TemporaryFile, NothingIsWrittenOrReplacedBeforeCreate) {
    TemporaryFile temporary;
    errno = 0;
    EXPECT_FALSE(temporary.write("x", 1));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(temporary.replaceTarget());
    EXPECT_EQ(temporary.fd(), -1);
    EXPECT_EQ(temporary.path(), "");
}

TEST(TemporaryFile, ReplacesTheTargetUnderTheUmaskOrWithItsPermissions) {
    TempDir dir;
    const mode_t saved = ::umask(022);
    // A name of 255 bytes, the longest a folder takes: the temporary is short.
    const std::string target = dir.file(std::string(251, 'n') + ".out");
    {
        TemporaryFile temporary;
        ASSERT_TRUE(temporary.create(target));
        EXPECT_EQ(temporary.path().size(), dir.path().size() + 20);
        writeThrough(temporary, "first");
        ASSERT_TRUE(temporary.replaceTarget());
    }
    EXPECT_EQ(readFile(target), "first");
    EXPECT_EQ(modeOf(target), 0644u);
    ::chmod(target.c_str(), 0600);
    {
        TemporaryFile temporary;
        ASSERT_TRUE(temporary.create(target));
        writeThrough(temporary, "second");
        // Not put in place: the target stays and the temporary goes.
    }
    EXPECT_EQ(readFile(target), "first");
    TemporaryFile temporary;
    ASSERT_TRUE(temporary.create(target));
    writeThrough(temporary, "third");
    ASSERT_TRUE(temporary.replaceTarget());
    EXPECT_EQ(readFile(target), "third");
    EXPECT_EQ(modeOf(target), 0600u);
    ::umask(saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A new target gets the mode asked for less the umask, which is read without
// being set: setting it to 0 for a moment would leave the files other
// threads create meanwhile open to everyone.
TEST(TemporaryFile, ANewTargetFollowsTheUmaskWhichIsNeverSet) {
    struct Case {
        mode_t umask, asked, mode;
    };
    const Case cases[] = {
        {022, 0666, 0644}, {077, 0666, 0600}, {027, 0644, 0640}, {002, 0666, 0664}, {0, 0600, 0600},
    };
    const mode_t saved = ::umask(022);
    for (const Case& c : cases) {
        TempDir dir;
        ::umask(c.umask);
        const int calls = umaskCalls;
        TemporaryFile temporary;
        ASSERT_TRUE(temporary.create(dir.file("new"), c.asked));
        EXPECT_EQ(umaskCalls, calls) << std::oct << c.umask;
        ASSERT_TRUE(temporary.replaceTarget());
        EXPECT_EQ(modeOf(dir.file("new")), c.mode) << std::oct << c.umask << " " << c.asked;
    }
    ::umask(saved);
}

// A replaced target keeps its permissions but never a setuid, setgid or
// sticky bit: those belonged to the file that was replaced.
TEST(TemporaryFile, AReplacedTargetLosesSetuidSetgidAndSticky) {
    TempDir dir;
    const std::string target = dir.file("target");
    for (const mode_t mode : {0600, 0755, 04755, 02755, 06755, 01644, 07777}) {
        writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        TemporaryFile temporary;
        ASSERT_TRUE(temporary.create(target));
        ASSERT_TRUE(temporary.replaceTarget());
        EXPECT_EQ(modeOf(target), mode & 0777) << std::oct << mode;
    }
}

TEST(TemporaryFile, OnlyStaleUnlockedTemporariesAreRemoved) {
    TempDir dir;
    writeOld(dir.file(".velkora-aaaaaa.tmp"));         // stale
    writeOld(dir.file(".velkora-bbbbbb.tmp"));         // old, but still being written
    writeFile(dir.file(".velkora-cccccc.tmp"), "new"); // written since this process started
    writeOld(dir.file("velkora-dddddd.tmp"));          // not a name of ours
    writeOld(dir.file(".velkora-eeeeee.tmpx"));        // nor this
    const int writer = ::open(dir.file(".velkora-bbbbbb.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    velkora::platform::removeStaleTemporaries(dir.path());
    ::close(writer);
    EXPECT_FALSE(std::filesystem::exists(dir.file(".velkora-aaaaaa.tmp")));
    for (const char* kept : {".velkora-bbbbbb.tmp", ".velkora-cccccc.tmp", "velkora-dddddd.tmp",
                             ".velkora-eeeeee.tmpx"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(kept))) << kept;
}

// Folders of files put in place together: named and locked as the files
// are, taken away with their content when they go or when a killed process
// left them.
TEST(TemporaryFolder, LivesLockedAndGoesWithItsContent) {
    TempDir dir;
    std::filesystem::create_directory(dir.file(".velkora-ffffff.tmp"));
    writeFile(dir.file(".velkora-ffffff.tmp/staged.pdf"), "left behind");
    makeOld(dir.file(".velkora-ffffff.tmp"));
    std::string path;
    {
        velkora::platform::TemporaryFolder folder;
        ASSERT_TRUE(folder.create(dir.path()));
        path = folder.path();
        EXPECT_FALSE(std::filesystem::exists(dir.file(".velkora-ffffff.tmp"))); // stale
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_TRUE(name.starts_with(".velkora-") && name.ends_with(".tmp")) << name;
        writeFile(path + "/a.pdf", "staged");
        makeOld(path);
        velkora::platform::removeStaleTemporaries(dir.path()); // locked: kept
        EXPECT_TRUE(std::filesystem::exists(path + "/a.pdf"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(velkora::platform::TemporaryFolder().create(dir.file("missing")));
}

} // namespace
