/*
 * Tests the settings stores on disk: updateSettings runs a change on the store's tree and writes
 * the whole file back, returning an empty string on success or an error text, and readSettings
 * returns a snapshot with a tree and an error. Each test runs in a SettingsSandbox, whose user and
 * machine files stand in for the real ones. The tests check the file written and its permissions,
 * edits made by other programs, broken files, where the files are found, links at and beside the
 * store, lock files, writers killed or running at once, and disk calls made to fail.
 */
#include "Platform/Settings.h"
#include "Platform/SettingsFormat.h"

#include "support/DiskFaults.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velkora::platform;
using velkora::test::readFile;
using velkora::test::SettingsSandbox;
using velkora::test::writeFile;

namespace {

namespace fs = std::filesystem;

// Writes one string value and returns updateSettings' result, so an empty string means the write
// succeeded.
std::string set(SettingsStore scope, const std::string& key, const std::string& name,
                const std::string& data) {
    return updateSettings(scope, [&](SettingsTree& tree) {
        tree.setValue(key, name, SETTING_STRING, data);
        return true;
    });
}

// Returns null when the value is missing; the callers dereference it at once, so each expects the
// value to be there.
const SettingValue* find(const SettingsSnapshot& s, const std::string& key,
                         const std::string& name) {
    return s.tree->findValue(key, name);
}

// Keeps the setuid, setgid and sticky bits so a stray one shows; a failed stat gives 0, which no
// expected mode equals.
mode_t permissionsOf(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SettingsStore, WritesWholeFilesAndSeesChangesFromOutside) {
    SettingsSandbox sandbox;
    // A store with no file yet reads as an empty tree, not as an error.
    EXPECT_TRUE(readSettings(SettingsStore::User).tree->keys().empty()); // no file yet
    ASSERT_EQ(set(SettingsStore::User, "Software\\A", "Name", "first"), "");
    EXPECT_EQ(readFile(sandbox.user()), "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_CURRENT_USER\\Software]\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\A]\n"
                                        "\"Name\"=\"first\"\n\n");
    struct stat st = {};
    ASSERT_EQ(::stat(sandbox.user().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left beside the store after a write.
    EXPECT_FALSE(std::filesystem::exists(sandbox.user() + ".tmp"));
    EXPECT_EQ(find(readSettings(SettingsStore::User), "software\\a", "name")->data, "first");

    // Another program rewrites the file: the next read sees it.
    writeFile(sandbox.user(), "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\Software\\A]\n\"Name\"=\"edited by hand\"\n");
    // The snapshot follows the file's new content, so every read goes back to the disk.
    EXPECT_EQ(find(readSettings(SettingsStore::User), "Software\\A", "Name")->data,
              "edited by hand");
    // The machine store is a file of its own.
    ASSERT_EQ(set(SettingsStore::Machine, "Software\\A", "Name", "machine"), "");
    // The machine file is written under HKEY_LOCAL_MACHINE and leaves the user file as the hand
    // edit made it.
    EXPECT_NE(readFile(sandbox.machine()).find("[HKEY_LOCAL_MACHINE\\Software\\A]"),
              std::string::npos);
    EXPECT_EQ(find(readSettings(SettingsStore::User), "Software\\A", "Name")->data,
              "edited by hand");
}

TEST(SettingsStore, ABrokenFileIsToldOnceAndNeverOverwritten) {
    SettingsSandbox sandbox;
    const std::string broken =
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=?\n";
    writeFile(sandbox.user(), broken);
    const auto first = readSettings(SettingsStore::User);
    // The first read reports the fault with its line and gives an empty tree; the second read of
    // the same file reports nothing.
    EXPECT_NE(first.error.find("line 3"), std::string::npos) << first.error;
    EXPECT_TRUE(first.tree->keys().empty());
    EXPECT_EQ(readSettings(SettingsStore::User).error, "");
    // The write is refused, so the broken file keeps every byte the user may still want.
    EXPECT_NE(set(SettingsStore::User, "A", "b", "c"), "");
    EXPECT_EQ(readFile(sandbox.user()), broken);
}

TEST(SettingsStore, PlacesFollowTheEnvironment) {
    SettingsSandbox sandbox;
    EXPECT_EQ(settingsFile(SettingsStore::User), sandbox.user());
    ::unsetenv("VELKORA_USER_SETTINGS");
    ::unsetenv("VELKORA_MACHINE_SETTINGS");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = savedConfig ? savedConfig : "";
    ::setenv("XDG_CONFIG_HOME", sandbox.dir().path().c_str(), 1);
    // With the override variables gone, both files lie under XDG_CONFIG_HOME in a velkora folder.
    EXPECT_EQ(settingsFile(SettingsStore::User), sandbox.dir().file("velkora/user.reg"));
    EXPECT_EQ(settingsFile(SettingsStore::Machine), sandbox.dir().file("velkora/machine.reg"));
    // The folder is made on the first write.
    EXPECT_EQ(set(SettingsStore::User, "A", "b", "c"), "");
    EXPECT_TRUE(std::filesystem::exists(sandbox.dir().file("velkora/user.reg")));
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        // A relative XDG_CONFIG_HOME is passed over for HOME's .config folder.
        EXPECT_EQ(settingsFile(SettingsStore::User),
                  std::string(home) + "/.config/velkora/user.reg");
    }
    // The variable is put back as it was, so later tests see the same environment.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// New stores get 0600 (the user's) or 0644 (the machine's) less the umask.
TEST(SettingsStore, NewStoresFollowTheUmask) {
    struct Case {
        mode_t umask, user, machine;
    };
    // With umask 022 the user file stays 0600 while the machine file gets 0644; with 027 the
    // machine file loses its bits for others, giving 0640.
    const Case cases[] = {{022, 0600, 0644}, {077, 0600, 0600}, {027, 0600, 0640}};
    const mode_t saved = ::umask(022);
    for (const Case& c : cases) {
        // A new sandbox for each case, so every write makes a new file and takes the mode from the
        // umask rather than from a file already there.
        SettingsSandbox sandbox;
        ::umask(c.umask);
        ASSERT_EQ(set(SettingsStore::User, "A", "b", "c"), "");
        ASSERT_EQ(set(SettingsStore::Machine, "A", "b", "c"), "");
        EXPECT_EQ(permissionsOf(sandbox.user()), c.user) << std::oct << c.umask;
        EXPECT_EQ(permissionsOf(sandbox.machine()), c.machine) << std::oct << c.umask;
    }
    ::umask(saved);
}

// A store that is a symbolic link is written through to the file the link
// leads to, however it is written, and stays a link.
TEST(SettingsStore, AStoreThatIsALinkIsWrittenThrough) {
    struct Case {
        const char* what;
        // Makes the link at the store's place and returns the path of the file it finally leads
        // to.
        std::function<std::string(const velkora::test::TempDir&)> link; // makes it; the file
    };
    const Case cases[] = {
        {"absolute",
         [](const velkora::test::TempDir& dir) {
             fs::create_symlink(dir.file("real/user.reg"), dir.file("user.reg"));
             return dir.file("real/user.reg");
         }},
        {"relative",
         [](const velkora::test::TempDir& dir) {
             // A relative link is taken from the link's own folder, not from the working
             // directory.
             fs::create_symlink("real/user.reg", dir.file("user.reg"));
             return dir.file("real/user.reg");
         }},
        {"through another link",
         [](const velkora::test::TempDir& dir) {
             // user.reg leads to linked/next.reg, linked to real, and real/next.reg to user.reg
             // beside it, so the chain ends at real/user.reg, which does not exist before the
             // first write.
             fs::create_symlink("real", dir.file("linked"));
             fs::create_symlink("linked/next.reg", dir.file("user.reg"));
             fs::create_symlink("user.reg", dir.file("real/next.reg"));
             return dir.file("real/user.reg");
         }},
    };
    for (const Case& c : cases) {
        SettingsSandbox sandbox;
        fs::create_directory(sandbox.dir().file("real"));
        const std::string file = c.link(sandbox.dir());
        for (const char* value : {"first", "second"}) { // a new file, then one replaced
            ASSERT_EQ(set(SettingsStore::User, "A", "b", value), "") << c.what;
            // After each write the store's own path is still a link, not a file put over it.
            EXPECT_TRUE(fs::is_symlink(sandbox.user())) << c.what;
            EXPECT_NE(readFile(file).find(value), std::string::npos) << c.what;
            EXPECT_EQ(find(readSettings(SettingsStore::User), "A", "b")->data, value) << c.what;
        }
    }
}

// A symbolic link planted where a writer might put its temporary file is
// never followed: the file it leads to keeps its content and permissions.
TEST(SettingsStore, ALinkPlantedBesideTheStoreIsNotFollowed) {
    SettingsSandbox sandbox;
    const std::string victim = sandbox.dir().file("victim");
    writeFile(victim, "not the store's");
    ::chmod(victim.c_str(), 0644);
    // A link named like the store's temporary, pointing at a file the store does not own.
    fs::create_symlink(victim, sandbox.user() + ".tmp");
    ASSERT_EQ(set(SettingsStore::User, "A", "b", "c"), "");
    EXPECT_EQ(readFile(victim), "not the store's");
    EXPECT_EQ(permissionsOf(victim), 0644u);
    // The store itself is a regular file made fresh, not the planted link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sandbox.user())));
    EXPECT_EQ(find(readSettings(SettingsStore::User), "A", "b")->data, "c");
}

// A write that is refused leaves no lock file beside the store, unless the
// lock file was there before.
TEST(SettingsStore, ARefusedWriteLeavesNoLockFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& store)> make;
    };
    const Case cases[] = {
        {"damaged", [](const std::string& store) { writeFile(store, "not a registry export\n"); }},
        {"a folder", [](const std::string& store) { fs::create_directory(store); }},
        {"a loop of links", [](const std::string& store) { fs::create_symlink(store, store); }},
    };
    for (const Case& c : cases) {
        SettingsSandbox sandbox;
        c.make(sandbox.user());
        EXPECT_NE(set(SettingsStore::User, "A", "b", "c"), "") << c.what;
        // symlink_status counts a dangling link as a file, so no kind of lock entry may remain.
        EXPECT_FALSE(fs::exists(fs::symlink_status(sandbox.user() + ".lock"))) << c.what;
    }
    SettingsSandbox sandbox;
    // A lock file that was there before the refused write is left where it was.
    writeFile(sandbox.user() + ".lock", "");
    writeFile(sandbox.user(), "not a registry export\n");
    EXPECT_NE(set(SettingsStore::User, "A", "b", "c"), "");
    EXPECT_TRUE(fs::exists(sandbox.user() + ".lock"));
}

// A writer killed at any moment leaves the old content or the new one,
// whole; its lock goes with it.
TEST(SettingsStore, AWriterKilledInMidWriteLeavesOneWholeVersion) {
    SettingsSandbox sandbox;
    // 64 KiB values make each write long enough that a kill can land in its middle.
    const std::string a(1 << 16, 'a');
    const std::string b(1 << 16, 'b');
    ASSERT_EQ(set(SettingsStore::User, "Big", "Value", a), "");
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes a and b by turns until it is killed; it never leaves the loop.
        if (child == 0) {
            for (int i = 0;; ++i)
                set(SettingsStore::User, "Big", "Value", i % 2 ? a : b);
        }
        // Rounds wait 3, 14, 25 and 36 ms, so the kill lands at different points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 11 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsTree tree;
        std::string error;
        // The file on disk must parse whole and hold exactly one of the two values, never a mix or
        // a cut.
        ASSERT_TRUE(parseSettings(readFile(sandbox.user()), "HKEY_CURRENT_USER", tree, error))
            << error;
        const SettingValue* value = tree.findValue("Big", "Value");
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->data == a || value->data == b) << "round " << round;
    }
    // A later write still succeeds, so a killed writer's lock does not block the store.
    EXPECT_EQ(set(SettingsStore::User, "Big", "Value", "after"), "");
    EXPECT_EQ(find(readSettings(SettingsStore::User), "Big", "Value")->data, "after");
}

// Two processes changing the store at once lose none of each other's values.
TEST(SettingsStore, ConcurrentWritersKeepEveryValue) {
    SettingsSandbox sandbox;
    constexpr int PER_WRITER = 15;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // After the fork both processes run the same loop, their value names told apart by this
    // prefix.
    const std::string who = child == 0 ? "child" : "parent";
    bool ok = true;
    for (int i = 0; i < PER_WRITER; ++i)
        ok = set(SettingsStore::User, "Shared", who + std::to_string(i), "x").empty() && ok;
    // _exit ends the child without running the test framework's exit handlers a second time.
    if (child == 0) ::_exit(ok ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(ok);
    const auto snapshot = readSettings(SettingsStore::User);
    // Neither writer may lose the other's values: all 2 × 15 = 30 names must be in the key.
    EXPECT_EQ(snapshot.tree->findKey("Shared")->values.size(), 2u * PER_WRITER);
}

} // namespace

namespace {

class SettingsUnderDiskFaults : public ::testing::TestWithParam<velkora::test::DiskFault> {};

// For each disk call the write makes, that call is made to fail, and after each failure the file
// on disk must still be the previous version byte for byte.
TEST_P(SettingsUnderDiskFaults, EveryFailedWriteKeepsThePreviousStore) {
    SettingsSandbox sandbox;
    ASSERT_EQ(set(SettingsStore::User, "Software\\A", "Name", "previous"), "");
    const std::string previous = readFile(sandbox.user());
    const int failed = velkora::test::failEachDiskCall(
        GetParam(), [] { return set(SettingsStore::User, "Software\\A", "Name", "next").empty(); },
        [&](int nth) {
            EXPECT_EQ(readFile(sandbox.user()), previous) << "disk call " << nth << " failed";
        });
    EXPECT_GE(failed, 2); // the write and the flush
    // Once the failures run out the write goes through, so the store holds the new value.
    EXPECT_EQ(find(readSettings(SettingsStore::User), "Software\\A", "Name")->data, "next");
}

// One run of the test for each fault in kDiskFaults.
INSTANTIATE_TEST_SUITE_P(Faults, SettingsUnderDiskFaults,
                         ::testing::ValuesIn(velkora::test::kDiskFaults));

} // namespace
