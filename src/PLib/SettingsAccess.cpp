// Any value of the settings stores, read and written by its full name, and
// whole keys as text (velkora/Settings.h): what Reg_* does for one
// application's keys, for tools that manage the stores.
#include "velkora/Settings.h"

#include "PLib/RegistryAccess.h"
#include "Platform/Settings.h"
#include "Platform/SettingsFormat.h"

namespace velkora {
namespace {

// The key path and value name that `name` names below `base`; false when
// `name` is too long to be a setting name.
bool locate(const std::string& base, const std::string& name, std::string& path,
            std::string& value) {
    const auto split = registry::parseSettingName(name.c_str());
    if (!split) return false;
    path = platform::normalizeKeyPath(base + '\\' + split->path);
    value = split->value;
    return true;
}

// The store's content, or null with `error`.
std::shared_ptr<const platform::SettingsTree> readStore(SettingsStore store, std::string& error) {
    auto snapshot = platform::readSettings(store);
    if (!snapshot.error.empty()) {
        error = snapshot.error;
        return nullptr;
    }
    return std::move(snapshot.tree);
}

} // namespace

std::string settingsApplicationKey(const char* company, const char* application,
                                   const char* version) {
    return registry::applicationKeyPath(company, application, version);
}

int readSettingValue(SettingsStore store, const std::string& base, const std::string& name,
                     SettingValue& value, std::string& error) {
    std::string path, valueName;
    if (!locate(base, name, path, valueName)) return SETTINGS_E_NAME;
    const auto tree = readStore(store, error);
    if (!tree) return SETTINGS_E_STORE;
    const SettingValue* found = tree->findValue(path, valueName);
    if (!found) return SETTINGS_E_NOTFOUND;
    value = *found;
    return 0;
}

int writeSettingValue(SettingsStore store, const std::string& base, const std::string& name,
                      uint32_t type, const std::string& data, std::string& error) {
    std::string path, valueName;
    if (!locate(base, name, path, valueName) || !platform::isStorableName(path) ||
        !platform::isStorableName(valueName))
        return SETTINGS_E_NAME;
    error = platform::updateSettings(store, [&](platform::SettingsTree& tree) {
        tree.setValue(path, valueName, type, data);
        return true;
    });
    return error.empty() ? 0 : SETTINGS_E_STORE;
}

int exportSettings(SettingsStore store, const std::string& keyPath, std::string& text,
                   std::string& error) {
    const auto tree = readStore(store, error);
    if (!tree) return SETTINGS_E_STORE;
    text = platform::formatSettings(tree->subtree(platform::normalizeKeyPath(keyPath)),
                                    platform::settingsRoot(store));
    return 0;
}

} // namespace velkora
