#pragma once
// Reading and writing one named setting through a key, shared by the typed
// Reg_* functions. Names are split and checked here; failures of the stores
// are reported here.
#include "velkora/Registry.h"

#include "Platform/SettingsTree.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkora::registry {

// A setting name split into its sub-key path and value name: "/" counts as
// "\", the text after the last "\" is the value name. Without any "\" the
// whole name is the path (`hasValueName` false: the key's default value).
struct SettingName {
    std::string path;
    std::string value;
    bool hasValueName = true;
};

// Nothing for a null name or one longer than REG_NAME_MAX.
std::optional<SettingName> parseSettingName(const char* name);

// "Software\<company>\<application>\<version>", null parts standing for
// "Any company", "Any application" and "Any version".
std::string applicationKeyPath(const char* company, const char* application, const char* version);

// The value `name` names, looked for as Reg_* reading does (key 0: the user
// key, then the machine key); nothing when there is none.
std::optional<platform::SettingValue> readSetting(HKEY key, const char* name);

// Stores the value; 1 on success, else 0.
int writeSetting(HKEY key, const char* name, uint32_t type, std::string_view data);

} // namespace velkora::registry
