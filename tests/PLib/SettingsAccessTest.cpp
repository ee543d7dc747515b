// The settings stores read and changed by full names, as a tool that manages
// the settings of host applications does; Reg_* sees what it writes.
#include "support/SettingsSandbox.h"
#include "velkora/Registry.h"
#include "velkora/Settings.h"

#include <gtest/gtest.h>

namespace velkora::test {
namespace {

TEST(SettingsAccess, ValuesWrittenInOneStoreAreReadBackFromIt) {
    SettingsSandbox sandbox;
    const std::string app = settingsApplicationKey("Maker", "Designer", "2.0");
    EXPECT_EQ(app, "Software\\Maker\\Designer\\2.0");
    EXPECT_EQ(settingsApplicationKey(nullptr, nullptr, nullptr),
              "Software\\Any company\\Any application\\Any version");
    std::string error;
    const std::string width("\x80\x02\0\0", 4);
    ASSERT_EQ(writeSettingValue(SettingsStore::User, app, "Window/Main\\Width", SETTING_DWORD,
                                width, error),
              0)
        << error;
    ASSERT_EQ(writeSettingValue(SettingsStore::Machine, "", "Software\\Shared\\Title",
                                SETTING_STRING, "Plant", error),
              0)
        << error;

    struct Case {
        SettingsStore store;
        std::string base;
        std::string name;
        int result;
        uint32_t type;
        std::string data;
    };
    const Case cases[] = {
        {SettingsStore::User, app, "window\\main\\WIDTH", 0, SETTING_DWORD, width},
        {SettingsStore::User, "", app + "\\Window\\Main\\Width", 0, SETTING_DWORD, width},
        {SettingsStore::Machine, "Software", "Shared\\Title", 0, SETTING_STRING, "Plant"},
        {SettingsStore::Machine, app, "Window\\Main\\Width", SETTINGS_E_NOTFOUND, 0, ""},
        {SettingsStore::User, app, "Window\\Main", SETTINGS_E_NOTFOUND, 0, ""},
        {SettingsStore::User, app, std::string(REG_NAME_MAX + 1, 'x'), SETTINGS_E_NAME, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingValue value;
        EXPECT_EQ(readSettingValue(c.store, c.base, c.name, value, error), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.data, c.data);
    }

    Reg_Init("Maker", "Designer", "2.0");
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window\\Main\\Width", 0), 640);
    Reg_Close();
}

TEST(SettingsAccess, KeysAreExportedAsRegistryText) {
    SettingsSandbox sandbox;
    std::string text, error;
    ASSERT_EQ(exportSettings(SettingsStore::User, "", text, error), 0) << error;
    EXPECT_EQ(text, "Windows Registry Editor Version 5.00\n\n");
    ASSERT_EQ(writeSettingValue(SettingsStore::User, "A", "B\\C", SETTING_STRING, "x", error), 0);
    ASSERT_EQ(writeSettingValue(SettingsStore::User, "Z", "Y", SETTING_STRING, "z", error), 0);
    ASSERT_EQ(exportSettings(SettingsStore::User, "a\\\\b\\", text, error), 0) << error;
    EXPECT_EQ(text,
              "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\\B]\n\"C\"=\"x\"\n\n");
}

TEST(SettingsAccess, RefusalsSayWhy) {
    SettingsSandbox sandbox;
    std::string error;
    EXPECT_EQ(writeSettingValue(SettingsStore::User, "", "Key\\Na\tme", SETTING_STRING, "x", error),
              SETTINGS_E_NAME);
    writeFile(sandbox.user(), "not a settings text\n");
    SettingValue value;
    EXPECT_EQ(readSettingValue(SettingsStore::User, "", "Key\\Name", value, error),
              SETTINGS_E_STORE);
    EXPECT_NE(error.find(sandbox.user()), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(writeSettingValue(SettingsStore::User, "", "Key\\Name", SETTING_STRING, "x", error),
              SETTINGS_E_STORE);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(sandbox.user()), "not a settings text\n");
}

} // namespace
} // namespace velkora::test
