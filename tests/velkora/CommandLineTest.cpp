// Command lines the program cannot use: one line on standard error and exit
// status 2, whichever subcommand they are for; failures of the work itself
// exit with 1.
#include "support/RunCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

TEST(CommandLine, BadCommandLinesGetOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "A subcommand is required"},
        {{"no-such-command"}, "velkora: unknown command 'no-such-command' (see --help)"},
        {{"catalogue", "bogus"}, "velkora: unknown command 'bogus' (see --help)"},
        {{"demo", "--language", "xx"}, "--language"},
        {{"flow"}, "required"},
        {{"flow", "c.tdb", "X", "--flow", "fast"}, "--flow"},
        {{"db", "dump"}, "FILE is required"},
        {{"texts", "build", "only-one-argument"}, "TABLE is required"},
        {{"db", "check", "x.vkr", "--bogus-option"}, "--bogus-option"},
        // Numbers: an empty value or one that is not wholly a number.
        {{"psychro", "--temp", "", "--rh", "50"}, "--temp: \"\" is not a number"},
        {{"psychro", "--temp", "20", "--rh", ""}, "--rh: \"\" is not a number"},
        {{"psychro", "--temp", "20 ", "--rh", "50"}, "--temp: \"20 \" is not a number"},
        {{"catalogue", "get", "c.tdb", "-", "X", ""}, "ATTRIBUTE: \"\" is not a number"},
        {{"date", "--gdn", ""}, "--gdn: \"\" is not a number"},
        {{"date", "--gdn", "12x"}, "--gdn: \"12x\" is not a number"},
        {{"demo", "--rooms", "abc"}, "--rooms: \"abc\" is not a number"},
        // A mistyped option is answered with the nearest one.
        {{"psychro", "--tmep", "20", "--rh", "50"}, "did you mean --temp?"},
        {{"flow", "c.tdb", "X", "--flwo", "2"}, "did you mean --flow?"},
        // An output's name does not promise another format than the one written.
        {{"diagram", "c.tdb", "X", "--flow", "1", "--png", "out.jpg"},
         "--png: \"out.jpg\" names another format than .png"},
        {{"print-sample", "x.docx"}, "OUT: \"x.docx\" names another format than .pdf or .rtf"},
    };
    for (const Case& c : cases) {
        const auto result = velkora::test::runCli(c.args);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("velkora: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(CommandLine, FailuresOfTheWorkExitWithOne) {
    const auto result = velkora::test::runCli({"db", "check", "/nonexistent/file.vkr"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velkora: /nonexistent/file.vkr: no such file\n");
}

// A record file that is no file at all is named for what it is.
TEST(CommandLine, RecordFilesThatAreNoFilesSayWhatTheyAre) {
    velkora::test::TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "a character device, not a file"},
        {dir.path(), "a folder, not a file"},
        {pipe, "a pipe, not a file"},
    };
    for (const auto& [path, what] : cases)
        for (const char* command : {"check", "dump"}) {
            const auto result = velkora::test::runCli({"db", command, path});
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "velkora: " + path + ": " + what + "\n");
        }
}

TEST(CommandLine, VersionAndHelpSucceed) {
    const auto version = velkora::test::runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velkora ", 0), 0u) << version.out;
    const auto help = velkora::test::runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("demo"), std::string::npos);
}

// Paths the system cannot look up (a name too long, a loop of symbolic
// links) get one line and status 1 from every command that reads a file.
TEST(CommandLine, UnusablePathsGetOneLine) {
    velkora::test::TempDir dir;
    const std::string tooLong = "/tmp/" + std::string(300, 'x') + ".tdb";
    const std::vector<std::vector<std::string>> commands = {
        {"catalogue", "dump", tooLong},
        {"catalogue", "get", tooLong, "-", "X", "501"},
        {"texts", "dump", tooLong},
        {"flow", tooLong, "X", "--flow", "10"},
        {"diagram", tooLong, "X", "--flow", "10", "--png", "x.png"},
        {"demo", "--catalogue", tooLong, "--out", dir.file("out")},
    };
    for (const auto& args : commands) {
        const auto result = velkora::test::runCli(args);
        EXPECT_EQ(result.status, 1) << args[0] << ": " << result.err;
        EXPECT_NE(result.err.find(": File name too long\n"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

} // namespace
