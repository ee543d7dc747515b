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
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kStamp = "2026.03.04 05:06:07:089";

// The log file kept in a scratch directory standing in for the library's
// directory, with a clock the test controls. Modes start at the defaults.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *PDebug::Settings;
        PDebug::Settings->SetDeaultLogMode();
        root_ = fs::temp_directory_path() / ("velkora-log-" + std::to_string(getpid()));
        fs::create_directories(root_ / "lib");
        fs::create_directories(root_ / "tmp");
        if (const char* tmp = std::getenv("TMPDIR")) savedTmp_ = tmp;
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        PDebug::CloseLog();
        velkora::platform::setModuleDirectory((root_ / "lib").string());
        velkora::platform::setClock(
            [] { return velkora::platform::SystemTime{2026, 3, 4, 5, 6, 7, 89}; });
    }
    void TearDown() override {
        PDebug::CloseLog();
        velkora::platform::setModuleDirectory("");
        velkora::platform::setClock({});
        if (savedTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp_.c_str(), 1);
        *PDebug::Settings = saved_;
        fs::remove_all(root_);
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path logIn(const char* folder) const { return root_ / folder / "pdbg_log.txt"; }

    fs::path root_;

private:
    PDebugSettings saved_{0, 0, 0, 0};
    std::string savedTmp_;
};

TEST_F(LogFile, DefaultErrorLineInTheLibraryDirectory) {
    EXPECT_EQ(PDebug::Error("x", "f", 7, "g"), 0x7182u);
    EXPECT_EQ(std::string(PDebug::LogFileName), logIn("lib").string());
    EXPECT_EQ(read(logIn("lib")), std::string("Start log ") + kStamp + "\n" + kStamp +
                                      " Error  -  g(...)  -  \"x\"  -  f#7\n");
    PDebug::CloseLog();
    EXPECT_EQ(read(logIn("lib")).substr(read(logIn("lib")).rfind("Stop")),
              std::string("Stop log ") + kStamp + "\n");
}

TEST_F(LogFile, MessagesHaveNoKindAndAreNotFlushed) {
    EXPECT_EQ(PDebug::Message("m", "f", 3, "g"), 0x3181u);
    EXPECT_EQ(read(logIn("lib")), "");
    PDebug::FlushLog();
    EXPECT_EQ(read(logIn("lib")),
              std::string("Start log ") + kStamp + "\ng(...)  -  \"m\"  -  f#3\n");
}

TEST_F(LogFile, SilentModeOpensNothing) {
    PDebug::SetLogMode(0, PDBG_SILENT | PDBG_TO_FILE, 0, 0);
    PDebug::Error("x", "f", 1, "g");
    EXPECT_EQ(PDebug::fOut, nullptr);
    EXPECT_FALSE(fs::exists(logIn("lib")));
}

TEST_F(LogFile, LargeLogStartsAnew) {
    struct Case {
        std::uintmax_t size;
        bool kept;
    };
    for (const Case c : {Case{16384, true}, Case{16385, false}}) {
        SCOPED_TRACE(c.size);
        PDebug::CloseLog();
        std::ofstream(logIn("lib"), std::ios::binary | std::ios::trunc) << std::string(c.size, 'o');
        PDebug::Error("x", "f", 1, "g");
        const std::string text = read(logIn("lib"));
        EXPECT_EQ(text.rfind(std::string(c.size, 'o'), 0) == 0, c.kept);
        EXPECT_EQ(text.rfind("Start log ", 0) == 0, !c.kept);
    }
}

TEST_F(LogFile, FallsBackToTheTemporaryDirectory) {
    for (const fs::path& library : {root_ / "missing", root_ / std::string(300, 'd')}) {
        PDebug::CloseLog();
        fs::remove(logIn("tmp"));
        velkora::platform::setModuleDirectory(library.string());
        PDebug::Warning("w", "f", 2, "g");
        EXPECT_EQ(std::string(PDebug::LogFileName), logIn("tmp").string());
        EXPECT_NE(read(logIn("tmp")).find("Warning  -  g(...)  -  \"w\"  -  f#2\n"),
                  std::string::npos);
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
