#pragma once
// Reading and writing one named setting through a key, shared by the typed
// Reg_* functions. Names are split and checked here; failures of the stores
// are reported here.
#include "velkora/Registry.h"

#include "Platform/SettingsTree.h"

#include <optional>
#include <string_view>

namespace velkora::registry {

// The value `name` names, looked for as Reg_* reading does (key 0: the user
// key, then the machine key); nothing when there is none.
std::optional<platform::SettingValue> readSetting(HKEY key, const char* name);

// Stores the value; 1 on success, else 0.
int writeSetting(HKEY key, const char* name, uint32_t type, std::string_view data);

} // namespace velkora::registry
