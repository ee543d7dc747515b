/*
 * Drives the `settings` command through `runCli` inside a `SettingsSandbox`, and checks the same
 * store through the `Reg_*` library calls. The first test stores one value of each type and reads
 * it back, then reads and writes it through the library. It then lists a key as registry export
 * text. The second test covers the user and machine stores and keys chosen by company, application
 * and version. The last maps each refusal to exit status 1 or 2 and checks that a malformed user
 * file stays as it was.
 */
#include "velkora/Registry.h"

#include "support/RunCli.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkora::test::readFile;
using velkora::test::runCli;
using velkora::test::SettingsSandbox;
using velkora::test::writeFile;

// Takes `args` by value and appends `more`, so each case's values and options follow the fixed
// command words.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(SettingsCommand, EveryTypeRoundTripsAndTheLibraryReadsIt) {
    SettingsSandbox sandbox;
    struct Case {
        const char* name;
        std::vector<std::string> set; // values and options
        const char* printed;
    };
    // A dword is printed as a signed 32-bit number, so 0xffffffff reads back as -1. Several binary
    // arguments join into one byte string, and list items print one per line.
    const Case cases[] = {
        {"Window\\Title", {"Main window"}, "Main window"},
        {"Window/Width", {"640", "--type", "dword"}, "640"},
        {"Window\\Mask", {"0xffffffff", "--type", "dword"}, "-1"},
        {"Data\\Bytes", {"01 02", "ff", "--type", "binary"}, "01 02 ff"},
        {"Recent\\Files", {"a.vpr", "b.vpr", "--type", "list"}, "a.vpr\nb.vpr"},
        {"Paths\\Home", {"%HOME%\\x", "--type", "expand"}, "%HOME%\\x"},
    };
    for (const Case& c : cases) {
        const auto set = runCli(with({"settings", "set", c.name}, c.set));
        ASSERT_EQ(set.status, 0) << c.name << ": " << set.err;
        const auto get = runCli({"settings", "get", c.name});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(get.out, std::string(c.printed) + "\n") << c.name;
    }
    // The library reads the file the command wrote; `Reg_Close` ends its session before the
    // listing is checked.
    ASSERT_EQ(Reg_Init(nullptr, nullptr, nullptr), 0); // no machine key
    // The value was set as "Window/Width", so lookups match names regardless of case and of '/' or
    // '\'.
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "window\\width", 0), 640);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window\\Title", ""), "Main window");
    // The float is stored as text with six decimals, as the get below and the listing show.
    EXPECT_EQ(Reg_SetFloatAtt(nullptr, "Window\\Zoom", 1.5f), 1);
    EXPECT_EQ(runCli({"settings", "get", "Window\\Zoom"}).out, "1.500000\n");
    Reg_Close();

    const auto list = runCli({"settings", "list", "Window"});
    // Only the Window key's values appear, in the order they were set. Dwords are shown in hex:
    // 640 is 00000280.
    EXPECT_EQ(list.out, "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Any company\\Any application\\Any "
                        "version\\Window]\n"
                        "\"Title\"=\"Main window\"\n"
                        "\"Width\"=dword:00000280\n"
                        "\"Mask\"=dword:ffffffff\n"
                        "\"Zoom\"=\"1.500000\"\n\n");
}

TEST(SettingsCommand, StoresKeysAndApplications) {
    SettingsSandbox sandbox;
    // With no user value, a plain get falls back to the machine store; once the user sets one, it
    // takes precedence.
    ASSERT_EQ(runCli({"settings", "set", "--machine", "Window\\Title", "site default"}).status, 0);
    EXPECT_EQ(runCli({"settings", "get", "Window\\Title"}).out, "site default\n");
    EXPECT_EQ(runCli({"settings", "get", "--user", "Window\\Title"}).status, 1);
    ASSERT_EQ(runCli({"settings", "set", "Window\\Title", "mine"}).status, 0);
    EXPECT_EQ(runCli({"settings", "get", "Window\\Title"}).out, "mine\n");
    EXPECT_EQ(runCli({"settings", "get", "--machine", "Window\\Title"}).out, "site default\n");
    EXPECT_NE(readFile(sandbox.machine()).find("[HKEY_LOCAL_MACHINE\\Software\\Any company"),
              std::string::npos);

    // Company, application and version form the key path. `--root` reads that full path, and the
    // default application does not see the value.
    ASSERT_EQ(runCli({"settings", "set", "--company", "Velkora", "--application", "Designer",
                      "--version", "2", "Units\\Flow", "l/s"})
                  .status,
              0);
    EXPECT_EQ(
        runCli({"settings", "get", "--root", "Software\\Velkora\\Designer\\2\\Units\\Flow"}).out,
        "l/s\n");
    EXPECT_EQ(runCli({"settings", "get", "Units\\Flow"}).status, 1); // another application
}

TEST(SettingsCommand, RefusalsNameTheirCause) {
    SettingsSandbox sandbox;
    // A setting that does not exist is a failure (1); a command line that
    // cannot be used, a malformed value among them, a usage error (2).
    const struct {
        std::vector<std::string> args;
        const char* cause;
        int status;
    } cases[] = {
        {{"settings", "get", "No\\Such"}, "No\\Such: no such setting", 1},
        {{"settings", "set", "A\\B", "1e3", "--type", "dword"}, "no 32-bit integer", 2},
        {{"settings", "set", "A\\B", "4294967296", "--type", "dword"}, "no 32-bit integer", 2},
        {{"settings", "set", "A\\B", "0g", "--type", "binary"}, "hexadecimal", 2},
        {{"settings", "set", "A\\B", "abc", "--type", "binary"}, "two digits each", 2},
        {{"settings", "set", "A\\B", "x", "--type", "text"}, "unknown value type", 2},
        {{"settings", "set", "A\\B", "x", "y"}, "one text", 2},
        {{"settings", "set", "A\\B", "", "--type", "list"}, "must not be empty", 2},
        {{"settings", "set", std::string(300, 'n'), "x"}, "at most 259", 2},
        {{"settings", "set", "A\nB\\C", "x"}, "control characters", 2},
        {{"settings", "get", "--user", "--machine", "A\\B"}, "(see --help)", 2},
        {{"settings"}, "(see --help)", 2},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_NE(result.err.find(c.cause), std::string::npos) << result.err;
    }
    const std::string broken = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\n";
    writeFile(sandbox.user(), broken);
    const auto refused = runCli({"settings", "set", "A\\B", "x"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("line 3"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(sandbox.user()), broken);
    EXPECT_EQ(runCli({"settings", "list"}).status, 1);
    EXPECT_EQ(runCli({"settings", "--help"}).status, 0);
}

} // namespace
