#include "velkora/Registry.h"

#include "Platform/WindowPlacement.h"
#include "velkora/GdiBasicTypes.h"
#include "velkora/PMemoryTrack.h"

#include "support/LogCapture.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using velkora::gdi::RECT;
using velkora::test::LogCapture;
using velkora::test::readFile;
using velkora::test::SettingsSandbox;
using velkora::test::writeFile;

constexpr const char* BASE = "Software\\Any company\\Any application\\Any version";

// Settings in a sandbox, the library's keys open on the default base path.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { Reg_Init(nullptr, nullptr, nullptr); }
    void TearDown() override { Reg_Close(); }

    void writeMachine(const std::string& values) {
        writeFile(sandbox.machine(),
                  std::string("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\") +
                      BASE + "\\Window]\n" + values);
    }

    SettingsSandbox sandbox;
};

TEST_F(Registry, ValuesLandUnderTheBasePathOfTheUserStore) {
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "Window/Main/Width", 5), 1);
    const std::string file = readFile(sandbox.user());
    EXPECT_NE(file.find(std::string("[HKEY_CURRENT_USER\\") + BASE +
                        "\\Window\\Main]\n"
                        "\"Width\"=dword:00000005\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Main\\Width", 0), 5);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "WINDOW/main\\width", 0), 5);
    EXPECT_EQ(
        Reg_GetIntAtt(HKEY_CURRENT_USER, (std::string(BASE) + "\\Window\\Main\\Width").c_str(), 0),
        5);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Main\\Height", -7), -7);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "Window\\Main\\Width", -2), 1);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Main\\Width", 0), -2);

    EXPECT_EQ(Reg_SetStringAtt(nullptr, "Recent File List\\File1", "C:\\a.vpr"), 1);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Recent File List\\File1", "none"), "C:\\a.vpr");
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Recent File List\\File2", "none"), "none");

    EXPECT_EQ(Reg_DeleteAtt(nullptr, "Recent File List\\File1"), 1);
    EXPECT_EQ(Reg_DeleteAtt(nullptr, "Recent File List\\File1"), 0);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Recent File List\\File1", "none"), "none");
}

TEST_F(Registry, TheMachineKeyIsReadAfterTheUserKeyAndNeverWritten) {
    writeMachine("\"Width\"=dword:00000280\n\"Title\"=\"machine\"\n");
    EXPECT_EQ(Reg_Init(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Width", 0), 640);
    const HKEY machine = Reg_GetStdHKEY(HKEY_LOCAL_MACHINE);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(Reg_GetIntAtt(machine, "Window\\Width", 0), 640);
    EXPECT_EQ(Reg_GetIntAtt(Reg_GetStdHKEY(HKEY_CURRENT_USER), "Window\\Width", 0), 0);

    const std::string before = readFile(sandbox.machine());
    EXPECT_EQ(Reg_DeleteAtt(nullptr, "Window\\Width"), 0);
    EXPECT_EQ(Reg_SetIntAtt(machine, "Window\\Width", 1), 0);
    EXPECT_EQ(readFile(sandbox.machine()), before);

    // A user value hides the machine's.
    EXPECT_EQ(Reg_SetStringAtt(nullptr, "Window\\Title", "user"), 1);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window\\Title", ""), "user");
    EXPECT_STREQ(Reg_GetStringAtt(machine, "Window\\Title", ""), "machine");

    EXPECT_EQ(Reg_Close(), 1);
    EXPECT_EQ(Reg_GetStdHKEY(HKEY_LOCAL_MACHINE), nullptr);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Width", 0), 0);
    EXPECT_EQ(Reg_GetIntAtt(machine, "Window\\Width", 0), 0); // a closed key is stale
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "Window\\Width", 1), 0);
}

TEST_F(Registry, BaseKeysNameTheApplication) {
    EXPECT_EQ(Reg_Init("Velkora", "Designer", "2.1"), 0); // no machine key
    EXPECT_NE(
        readFile(sandbox.user()).find("[HKEY_CURRENT_USER\\Software\\Velkora\\Designer\\2.1]"),
        std::string::npos);
    LogCapture log;
    const std::string longName(300, 'x');
    EXPECT_EQ(Reg_Init(longName.c_str(), nullptr, nullptr), 0);
    EXPECT_TRUE(log.contains("base path longer"));
    EXPECT_EQ(Reg_GetStdHKEY(HKEY_CURRENT_USER), nullptr);
}

TEST_F(Registry, FloatsAreTextsInTheCLocale) {
    EXPECT_EQ(Reg_SetFloatAtt(nullptr, "Units\\Scale", 2.5f), 1);
    EXPECT_NE(readFile(sandbox.user()).find("\"Scale\"=\"2.500000\""), std::string::npos);
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Scale", 0), 2.5f);
    Reg_SetStringAtt(nullptr, "Units\\Text", "abc");
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Text", 9), 0.0f);
    Reg_SetStringAtt(nullptr, "Units\\Signed", "  +1e3 mm");
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Signed", 9), 1000.0f);
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Missing", 9), 9.0f);
    Reg_SetStringAtt(nullptr, "Units\\Long", std::string(41, '1').c_str());
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Long", 9), 9.0f);
}

// Every float reads back as the very value written: "%f" where that form
// keeps it, the shortest exact form where it does not (huge or tiny values).
TEST_F(Registry, EveryFloatReadsBackExactly) {
    for (const float value : {1e33f, -1e32f, 3.4028235e38f, -3.4028235e38f, 1e-7f, 1.17549435e-38f,
                              0.1f, 2.5f, -1234.5678f, 16777217.0f}) {
        ASSERT_EQ(Reg_SetFloatAtt(nullptr, "Units\\Value", value), 1);
        EXPECT_EQ(Reg_GetFloatAtt(nullptr, "Units\\Value", 9), value) << value;
    }
    ASSERT_EQ(Reg_SetFloatAtt(nullptr, "Units\\Value", NAN), 1);
    EXPECT_TRUE(std::isnan(Reg_GetFloatAtt(nullptr, "Units\\Value", 9)));
}

// A control character in the application's names would break the store's
// key line: refused, and the store stays readable for every other setting.
TEST_F(Registry, BaseKeyNamesWithControlCharactersAreRefused) {
    ASSERT_EQ(Reg_SetIntAtt(nullptr, "Window\\Width", 640), 1);
    LogCapture log;
    for (const auto& names : {std::array<const char*, 3>{"Velkora\nLtd", "Designer", "1"},
                              std::array<const char*, 3>{"Velkora", "Desi\rgner", "1"},
                              std::array<const char*, 3>{"Velkora", "Designer", "1\t0"}}) {
        EXPECT_EQ(Reg_Init(names[0], names[1], names[2]), 0);
        EXPECT_EQ(Reg_GetStdHKEY(HKEY_CURRENT_USER), nullptr);
    }
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_TRUE(log.contains("a name of the base key holds a control character"));
    Reg_Init(nullptr, nullptr, nullptr);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Width", 0), 640);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "Window\\Height", 480), 1);
}

TEST_F(Registry, BinaryValuesFitTheirBuffers) {
    const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(Reg_SetAtt(nullptr, "Blocks\\Eight", 8, data), 1);
    int size = 0;
    unsigned char small[4] = {};
    EXPECT_EQ(Reg_GetAtt(nullptr, "Blocks\\Eight", &size, small, 4), nullptr);
    EXPECT_EQ(size, 8);
    unsigned char exact[8] = {};
    EXPECT_EQ(Reg_GetAtt(nullptr, "Blocks\\Eight", &size, exact, 8), exact);
    EXPECT_EQ(std::memcmp(exact, data, 8), 0);
    void* block = Reg_GetAtt(nullptr, "Blocks\\Eight", nullptr, nullptr, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, data, 8), 0);
    MT_Free(block, nullptr, 0);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Blocks\\Eight", 42), 42); // longer than an integer
    {
        LogCapture log;
        EXPECT_EQ(Reg_GetAtt(nullptr, "Blocks\\Eight", &size, exact, 0), nullptr);
        EXPECT_TRUE(log.contains("needs the size of its buffer"));
        EXPECT_EQ(Reg_SetAtt(nullptr, "Blocks\\Null", 4, nullptr), 0);
    }
    EXPECT_EQ(Reg_SetAtt(nullptr, "Blocks\\Empty", 0, nullptr), 1);
    EXPECT_NE(Reg_GetAtt(nullptr, "Blocks\\Empty", &size, exact, 8), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(Registry, TextsComeInARingOfTenBuffers) {
    Reg_SetStringAtt(nullptr, "Texts\\Long", std::string(400, 'x').c_str());
    const char* first = Reg_GetStringAtt(nullptr, "Texts\\Long", "");
    EXPECT_EQ(std::strlen(first), REG_STRING_SIZE - 1u);
    Reg_SetStringAtt(nullptr, "Texts\\Short", "short");
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(Reg_GetStringAtt(nullptr, "Texts\\Short", ""), first);
    EXPECT_EQ(std::strlen(first), REG_STRING_SIZE - 1u); // still the first text
    EXPECT_EQ(Reg_GetStringAtt(nullptr, "Texts\\Short", ""), first);
    EXPECT_STREQ(first, "short");
}

TEST_F(Registry, NamesWithoutAValueAndNamesTooLong) {
    LogCapture log;
    EXPECT_EQ(Reg_SetStringAtt(nullptr, "Plain", "default"), 1);
    EXPECT_TRUE(log.contains("SplitKey: split key into path and value name failed s == NULL"));
    EXPECT_NE(readFile(sandbox.user()).find("\\Plain]\n@=\"default\""), std::string::npos);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Plain\\", ""), "default");

    const std::string longest = "Key\\" + std::string(REG_NAME_MAX - 4, 'v');
    EXPECT_EQ(Reg_SetIntAtt(nullptr, longest.c_str(), 1), 1);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, (longest + "v").c_str(), 1), 0);
    EXPECT_TRUE(log.contains("setting name longer than 259"));
    EXPECT_EQ(Reg_GetIntAtt(nullptr, (longest + "v").c_str(), 3), 3);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "Key\\Line\nbreak", 1), 0);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, nullptr, 4), 4);
}

TEST_F(Registry, ABrokenStoreIsReportedAndKept) {
    Reg_Close();
    const std::string broken = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\n";
    writeFile(sandbox.user(), broken);
    LogCapture log;
    EXPECT_EQ(Reg_Init(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(log.contains("user key cannot be created"));
    EXPECT_EQ(Reg_SetIntAtt(HKEY_CURRENT_USER, "A\\B", 1), 0);
    EXPECT_EQ(readFile(sandbox.user()), broken);
}

// A window system with one window.
class OneWindow : public velkora::platform::WindowSystem {
public:
    bool isWindow(HWND w) const override { return w == handle; }
    bool placement(HWND, velkora::platform::WindowPlacement& p) const override {
        p = current;
        return true;
    }
    void place(HWND, const velkora::platform::WindowPlacement& p) override { current = p; }

    HWND handle = reinterpret_cast<HWND>(uintptr_t{0x1234});
    velkora::platform::WindowPlacement current{10, 20, 310, 220, 1};
};

TEST_F(Registry, WindowPositionsRoundTrip) {
    OneWindow windows;
    velkora::platform::setWindowSystem(&windows);
    EXPECT_EQ(Reg_SetWindowPos(nullptr, "Main", windows.handle), 1);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Main\\Position", ""), "10 20 300 200");
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Main\\Show", ""), "1");
    EXPECT_EQ(Reg_SetWindowPos(nullptr, "Other", reinterpret_cast<HWND>(uintptr_t{99})), 0);

    windows.current = {};
    RECT rect;
    int show = 0;
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Main", windows.handle, &rect, &show), 1);
    EXPECT_EQ(rect, (RECT{10, 20, 310, 220}));
    EXPECT_EQ(show, 1);
    EXPECT_EQ(windows.current.right, 310); // the window was placed
    EXPECT_EQ(windows.current.show, 1);
    velkora::platform::setWindowSystem(nullptr);

    // Without a Show value the rectangle is read, the result is 0.
    Reg_SetStringAtt(nullptr, "Half\\Position", "1 2 3 4");
    RECT half;
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Half", nullptr, &half, nullptr), 0);
    EXPECT_EQ(half, (RECT{1, 2, 4, 6}));
    for (const char* bad : {"1 2 3", "a b c d", "1 2 3 99999999999"}) {
        Reg_SetStringAtt(nullptr, "Bad\\Position", bad);
        Reg_SetStringAtt(nullptr, "Bad\\Show", "1");
        EXPECT_EQ(Reg_GetWindowPos(nullptr, "Bad", nullptr, nullptr, nullptr), 0) << bad;
    }
}

} // namespace
