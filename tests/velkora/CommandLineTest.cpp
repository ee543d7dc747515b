// Command lines the program cannot parse: one line on standard error and
// exit status 2, whichever subcommand they are for.
#include "support/RunCli.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CommandLine, BadCommandLinesGetOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},       {"no-such-command"}, {"demo", "--language", "xx"},
        {"flow"}, {"db", "dump"},      {"texts", "build", "only-one-argument"},
    };
    for (const auto& args : cases) {
        const auto result = velkora::test::runCli(args);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("velkora: ", 0), 0u) << result.err;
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

} // namespace
