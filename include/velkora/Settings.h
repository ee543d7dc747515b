#ifndef VELKORA_SETTINGS_H
#define VELKORA_SETTINGS_H
/// @file
/// The settings stores behind Reg_* (Registry.h), read and changed directly:
/// any value in the user's or the machine's store with its type, and whole
/// keys as registry export text. For tools that manage the settings of host
/// applications; an application keeps its own settings through Reg_*.
///
/// The stores are files in the registry export text format: the user's is
/// $VELKORA_USER_SETTINGS, by default $XDG_CONFIG_HOME/velkora/user.reg; the
/// machine's $VELKORA_MACHINE_SETTINGS, by default machine.reg beside it. A
/// change is written whole under a lock, so a reader sees the store before or
/// after it.
///
/// Names: a key path is backslash-separated below the store's root
/// (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE); a setting name is a key path and
/// a value name as Registry.h describes it ("Window\Main\Width": "/" counts as
/// "\", the part after the last "\" is the value name; a name without "\" is
/// a key's default value). Key paths and value names ignore case.
///
/// Functions return 0 or one of the SETTINGS_E_* codes; with
/// SETTINGS_E_STORE, `error` says why the store could not be read or written.
/// A store file that cannot be read is told once each time it changes (reads
/// after that find it empty) and is never written over. Nothing is reported
/// through PDebug.
#include "velkora/Export.h"

#include <cstdint>
#include <string>

namespace velkora {

/// The two stores of settings.
enum class SettingsStore {
    User,   ///< the user's own settings
    Machine ///< settings of every user of the machine
};

/// Value types, numbered as the registry numbers them.
constexpr uint32_t SETTING_NONE = 0;          ///< no type
constexpr uint32_t SETTING_STRING = 1;        ///< a text
constexpr uint32_t SETTING_EXPAND_STRING = 2; ///< a text with %VARIABLES%
constexpr uint32_t SETTING_BINARY = 3;        ///< bytes
constexpr uint32_t SETTING_DWORD = 4;         ///< 4 bytes, little-endian
constexpr uint32_t SETTING_STRING_LIST = 7;   ///< texts each ended by a null, then a null

/// One value: its name ("" for the key's default value), type and bytes
/// (texts without a terminator).
struct SettingValue {
    std::string name;             ///< "" for the default value
    uint32_t type = SETTING_NONE; ///< a SETTING_* type
    std::string data;             ///< the bytes
};

/// Result codes.
constexpr int SETTINGS_E_NOTFOUND = -1; ///< no such value
constexpr int SETTINGS_E_NAME =
    -2; ///< a setting name longer than REG_NAME_MAX, or with control characters
constexpr int SETTINGS_E_STORE = -3; ///< the store cannot be read or written

/// The key path of an application's settings,
/// "Software\<company>\<application>\<version>"; null parts stand for "Any
/// company", "Any application" and "Any version", as with Reg_Init.
VELKORA_API std::string settingsApplicationKey(const char* company, const char* application,
                                               const char* version);

/// The value that the setting name `name` names below the key path `base`
/// ("" for the store's root) into `value`.
VELKORA_API int readSettingValue(SettingsStore store, const std::string& base,
                                 const std::string& name, SettingValue& value, std::string& error);

/// Sets the value that `name` names below `base` to `type` and `data`, making
/// the keys that are missing.
VELKORA_API int writeSettingValue(SettingsStore store, const std::string& base,
                                  const std::string& name, uint32_t type, const std::string& data,
                                  std::string& error);

/// The key at `keyPath` ("" for the root) and the keys below it with their
/// values, as a registry export text into `text` (only its header when there
/// is no such key).
VELKORA_API int exportSettings(SettingsStore store, const std::string& keyPath, std::string& text,
                               std::string& error);

} // namespace velkora

#endif // VELKORA_SETTINGS_H
