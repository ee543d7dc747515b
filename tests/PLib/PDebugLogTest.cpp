#include "PLib/Report.h"
#include "Platform/Clock.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "support/LogCapture.h"
#include "velkora/PDebug.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kStamp = "2026.03.04 05:06:07:089";

mode_t permissionsOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// An environment variable set (or, for nullptr, unset) while the object
// lives; its previous value comes back after.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(saved_ ? saved_->c_str() : nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    void set(const char* value) {
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The log file in a scratch state folder ($XDG_STATE_HOME), with a clock the
// test controls. Scratch folders stand in for the library's folder and the
// temporary folder, and stay empty. Modes start at the defaults.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *PDebug::Settings;
        PDebug::Settings->SetDeaultLogMode();
        root_ = fs::temp_directory_path() / ("velkora-log-" + std::to_string(getpid()));
        fs::create_directories(root_ / "lib");
        fs::create_directories(root_ / "tmp");
        state_.set((root_ / "state").c_str());
        tmp_.set((root_ / "tmp").c_str());
        PDebug::CloseLog();
        velkora::platform::setModuleDirectory((root_ / "lib").string());
        velkora::platform::setClock(
            [] { return velkora::platform::SystemTime{2026, 3, 4, 5, 6, 7, 89}; });
    }
    void TearDown() override {
        PDebug::SetLogFile(nullptr);
        velkora::platform::setModuleDirectory("");
        velkora::platform::setClock({});
        *PDebug::Settings = saved_;
        EXPECT_TRUE(fs::is_empty(root_ / "lib"));
        EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
        fs::remove_all(root_);
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path logFile() const { return root_ / "state/velkora/pdbg_log.txt"; }

    fs::path root_;
    ScopedEnvironmentVariable state_{"XDG_STATE_HOME", nullptr};
    ScopedEnvironmentVariable home_{"HOME", nullptr};

private:
    ScopedEnvironmentVariable tmp_{"TMPDIR", nullptr};
    PDebugSettings saved_{0, 0, 0, 0};
};

TEST_F(LogFile, DefaultErrorLineInTheUsersStateFolder) {
    EXPECT_EQ(PDebug::Error("x", "f", 7, "g"), 0x7182u);
    EXPECT_EQ(std::string(PDebug::LogFileName), logFile().string());
    EXPECT_EQ(read(logFile()), std::string("Start log ") + kStamp + "\n" + kStamp +
                                   " Error  -  g(...)  -  \"x\"  -  f#7\n");
    EXPECT_EQ(permissionsOf(logFile()), 0600u);
    EXPECT_EQ(permissionsOf(logFile().parent_path()), 0700u);
    PDebug::CloseLog();
    EXPECT_EQ(read(logFile()).substr(read(logFile()).rfind("Stop")),
              std::string("Stop log ") + kStamp + "\n");
}

TEST_F(LogFile, MessagesHaveNoKindAndAreNotFlushed) {
    EXPECT_EQ(PDebug::Message("m", "f", 3, "g"), 0x3181u);
    EXPECT_EQ(read(logFile()), "");
    PDebug::FlushLog();
    EXPECT_EQ(read(logFile()), std::string("Start log ") + kStamp + "\ng(...)  -  \"m\"  -  f#3\n");
}

TEST_F(LogFile, SilentModeOpensNothing) {
    PDebug::SetLogMode(0, PDBG_SILENT | PDBG_TO_FILE, 0, 0);
    PDebug::Error("x", "f", 1, "g");
    EXPECT_EQ(PDebug::fOut, nullptr);
    EXPECT_FALSE(fs::exists(logFile()));
}

TEST_F(LogFile, LargeLogStartsAnew) {
    struct Case {
        std::uintmax_t size;
        bool kept;
    };
    fs::create_directories(logFile().parent_path());
    for (const Case c : {Case{16384, true}, Case{16385, false}}) {
        SCOPED_TRACE(c.size);
        PDebug::CloseLog();
        std::ofstream(logFile(), std::ios::binary | std::ios::trunc) << std::string(c.size, 'o');
        PDebug::Error("x", "f", 1, "g");
        const std::string text = read(logFile());
        EXPECT_EQ(text.rfind(std::string(c.size, 'o'), 0) == 0, c.kept);
        EXPECT_EQ(text.rfind("Start log ", 0) == 0, !c.kept);
    }
}

// The log goes to the file the host names, else to the user's state folder
// ($XDG_STATE_HOME when it is absolute, else ~/.local/state), whose missing
// folders are made private to the user; with neither there is no log file.
TEST_F(LogFile, ItsPlaceFollowsTheHostAndTheEnvironment) {
    const std::string root = root_.string(), home = root + "/home";
    const std::string inHome = home + "/.local/state/velkora/pdbg_log.txt";
    struct Case {
        std::optional<std::string> state, home, named; // unset when empty
        std::string log;                               // "" for no log file
        std::string made; // the outermost folder made private to the user
    };
    const Case cases[] = {
        {root + "/state", home, {}, root + "/state/velkora/pdbg_log.txt", root + "/state"},
        {{}, home, {}, inHome, home + "/.local"},
        {"relative/state", home, {}, inHome, home + "/.local"},
        {{}, {}, {}, "", ""},
        {root + "/state", home, root + "/host.log", root + "/host.log", ""},
        {{}, {}, root + "/host.log", root + "/host.log", ""},
    };
    const auto valueOf = [](const std::optional<std::string>& v) {
        return v ? v->c_str() : nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        fs::remove_all(root + "/state");
        fs::remove_all(home);
        fs::remove(root + "/host.log");
        fs::create_directories(home);
        state_.set(valueOf(c.state));
        home_.set(valueOf(c.home));
        ASSERT_EQ(PDebug::SetLogFile(valueOf(c.named)), 0);
        PDebug::Warning("w", "f", 2, "g");
        EXPECT_EQ(std::string(PDebug::LogFileName), c.log);
        EXPECT_EQ(PDebug::fOut == nullptr, c.log.empty());
        if (c.log.empty()) continue;
        PDebug::FlushLog();
        EXPECT_NE(read(c.log).find("Warning  -  g(...)  -  \"w\"  -  f#2\n"), std::string::npos);
        if (!c.made.empty())
            for (fs::path folder = fs::path(c.log).parent_path();; folder = folder.parent_path()) {
                EXPECT_EQ(permissionsOf(folder), 0700u) << folder;
                if (folder == c.made) break;
            }
    }
    EXPECT_EQ(PDebug::SetLogFile(std::string(300, 'n').c_str()), -1);
}

// A symbolic link where the log goes is not followed: its target stays as it
// was and nothing is logged to a file.
TEST_F(LogFile, ALinkWhereTheLogGoesIsNotFollowed) {
    const fs::path victim = root_ / "victim";
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        std::ofstream(victim) << "not a log";
        const fs::path link = named ? root_ / "host.log" : logFile();
        fs::create_directories(link.parent_path());
        fs::create_symlink(victim, link);
        ASSERT_EQ(PDebug::SetLogFile(named ? link.c_str() : nullptr), 0);
        PDebug::Error("x", "f", 1, "g");
        EXPECT_EQ(PDebug::fOut, nullptr);
        EXPECT_EQ(read(victim), "not a log");
    }
}

// Counts callback calls by kind into the int array passed as callback data.
void countFatal(void* data) {
    ++static_cast<int*>(data)[0];
}
void countError(void* data) {
    ++static_cast<int*>(data)[1];
}
void countWarning(void* data) {
    ++static_cast<int*>(data)[2];
}

TEST(PDebugCallbacks, RunAfterEachReportOfTheirSeverity) {
    velkora::test::LogCapture log;
    int calls[3] = {0, 0, 0};
    PDebug::SetLogCallbacks(calls, countFatal, countError, countWarning);
    PDebug::FatalError("a", "f", 1, "g");
    PDebug::Error("b", "f", 2, "g");
    PDebug::Error("c", "f", 3, "g");
    PDebug::Warning("d", "f", 4, "g");
    PDebug::Message("e", "f", 5, "g");
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(calls[2], 1);
    PDebug::SetLogCallbacks(calls, nullptr, nullptr, countWarning);
    PDebug::Error("f", "f", 6, "g");
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(log.reports.size(), 6u);
}

TEST(PDebugMessageBox, TextFollowsTheMode) {
    struct Shown {
        std::string caption, text;
    };
    std::vector<Shown> shown;
    const PDebugSettings saved = *PDebug::Settings;
    velkora::platform::setMessageBoxHook([&](const std::string& caption, const std::string& text) {
        shown.push_back({caption, text});
    });
    const uint32_t box = PDBG_TO_MSGBOX | PDBG_WITH_FUNCTION | PDBG_WITH_FILELINE;
    PDebug::SetLogMode(PDBG_TO_MSGBOX, box, PDBG_TO_MSGBOX | PDBG_WITH_FILELINE, box);
    PDebug::Error("x", "f", 7, "g");
    PDebug::Error("", "f", 8, "g");
    PDebug::Warning("w", nullptr, 9, nullptr);
    PDebug::Message("m", "f", 10, "g");
    PDebug::FatalError("boom", "f", 11, "g");
    velkora::platform::setMessageBoxHook({});
    *PDebug::Settings = saved;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Details\t:  x\nFunction\t:  g(...)\nFile\t:  f\nLine\t:  7");
    EXPECT_EQ(shown[1].text, "\nFunction\t:  g(...)\nFile\t:  f\nLine\t:  8");
    EXPECT_EQ(shown[2].caption, "Warning");
    EXPECT_EQ(shown[2].text, "Details\t:  w\nFile\t:  \nLine\t:  9");
    EXPECT_EQ(shown[3].caption, "");
    EXPECT_EQ(shown[4].caption, "Fatal Error");
    EXPECT_EQ(shown[4].text, "Details\t:  boom");
}

TEST(PDebugReport, BreakFlagWithoutDebuggerGoesOn) {
    velkora::test::LogCapture log;
    PDebug::SetLogMode(0, PDBG_BREAK | PDBG_TO_MSGBOX, 0, 0);
    EXPECT_EQ(VK_FAIL(-5, "PLib/Test", "PLib: %s() failed", "Test_Break"), -5);
    EXPECT_TRUE(log.contains("PLib: Test_Break() failed"));
}

TEST(PDebugText, ErrorTextsAndFormatting) {
    EXPECT_EQ(PDebug::GetWindowsLastErrorString(ENOENT),
              "No such file or directoryWinAPI last error = 2 ");
    errno = EACCES;
    EXPECT_EQ(PDebug::GetWindowsLastErrorString(), "Permission deniedWinAPI last error = 13 ");
    EXPECT_EQ(PDebug::FormatOutputString("%s=%d", "n", 5), "n=5");
    EXPECT_EQ(PDebug::FormatOutputString("%s", std::string(5000, 'a').c_str()).size(), 4096u);
}

} // namespace
