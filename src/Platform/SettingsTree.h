#pragma once
// The keys and values of one settings store (a registry hive) in memory.
// Key paths are backslash-separated below the store's root; key paths and
// value names compare without regard to ASCII case and keep the spelling
// they were created with. A value is a type number and its bytes.
#include "velkora/Settings.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::platform {

using velkora::SETTING_BINARY;
using velkora::SETTING_DWORD;
using velkora::SETTING_EXPAND_STRING;
using velkora::SETTING_NONE;
using velkora::SETTING_STRING;
using velkora::SETTING_STRING_LIST;
using velkora::SettingValue;

struct SettingsKey {
    std::string path;
    std::vector<SettingValue> values; // in the order they were first set
};

// A key path with empty components dropped ("a\\b\" is "a\b").
std::string normalizeKeyPath(std::string_view path);

class SettingsTree {
public:
    // The key at `path` ("" is the root), or null.
    const SettingsKey* findKey(std::string_view path) const;
    // True when the key or a key below it exists; the root always exists.
    bool keyExists(std::string_view path) const;
    const SettingValue* findValue(std::string_view path, std::string_view name) const;

    // Creates the key and every key above it that is missing; returns the key.
    SettingsKey& createKey(std::string_view path);
    // Sets (or replaces) a value, creating its key.
    void setValue(std::string_view path, std::string_view name, uint32_t type,
                  std::string_view data);
    // False when there was no such value.
    bool deleteValue(std::string_view path, std::string_view name);

    // Every key, parents before their children.
    std::vector<const SettingsKey*> keys() const;

    // The key at `path` and the keys below it, with their values ("" gives
    // the whole tree).
    SettingsTree subtree(std::string_view path) const;

private:
    // Orders folded paths so that a key comes right before the keys below it.
    struct PathOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, SettingsKey, PathOrder> keys_; // by normalised, case-folded path
};

} // namespace velkora::platform
