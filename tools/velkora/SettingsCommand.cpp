// velkora settings: read and change the settings a host application keeps
// through Reg_*, in the user's or the machine's store.
#include "Command.h"
#include "SettingValueText.h"

#include "PLib/RegistryAccess.h"

#include "Platform/Settings.h"
#include "Platform/SettingsFormat.h"

#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

using platform::SettingsScope;

struct SettingsOptions {
    std::string company = "Any company";
    std::string application = "Any application";
    std::string version = "Any version";
    bool root = false; // names from the store's root instead of the application's key
    bool machine = false;
    bool user = false;
    std::string name;
    std::vector<std::string> values;
    std::string type = "string";
};

std::string baseKey(const SettingsOptions& o) {
    return o.root ? std::string()
                  : registry::applicationKeyPath(o.company.c_str(), o.application.c_str(),
                                                 o.version.c_str());
}

// The name as key path and value name below the store's root.
registry::SettingName fullName(const SettingsOptions& o) {
    const auto split = registry::parseSettingName(o.name.c_str());
    if (!split)
        failUsage("setting names are at most " + std::to_string(REG_NAME_MAX) + " characters");
    return {platform::normalizeKeyPath(baseKey(o) + '\\' + split->path), split->value,
            split->hasValueName};
}

std::shared_ptr<const platform::SettingsTree> store(SettingsScope scope) {
    const auto snapshot = platform::readSettings(scope);
    if (!snapshot.error.empty()) fail(snapshot.error);
    return snapshot.tree;
}

void runGet(const SettingsOptions& o) {
    const auto name = fullName(o);
    std::vector<SettingsScope> scopes;
    if (!o.machine) scopes.push_back(SettingsScope::User);
    if (!o.user) scopes.push_back(SettingsScope::Machine);
    for (const SettingsScope scope : scopes) {
        if (const auto* value = store(scope)->findValue(name.path, name.value)) {
            std::cout << settingValueText(*value) << '\n';
            return;
        }
    }
    fail(o.name + ": no such setting");
}

void runSet(const SettingsOptions& o) {
    const auto name = fullName(o);
    if (!platform::isStorableName(name.path) || !platform::isStorableName(name.value))
        failUsage("setting names hold no control characters");
    const uint32_t type = settingTypeNamed(o.type);
    const std::string data = settingValueBytes(type, o.values);
    const SettingsScope scope = o.machine ? SettingsScope::Machine : SettingsScope::User;
    const std::string error = platform::updateSettings(scope, [&](platform::SettingsTree& tree) {
        tree.setValue(name.path, name.value, type, data);
        return true;
    });
    if (!error.empty()) fail(error);
}

void runList(const SettingsOptions& o) {
    const SettingsScope scope = o.machine ? SettingsScope::Machine : SettingsScope::User;
    const std::string base = platform::normalizeKeyPath(baseKey(o) + '\\' + o.name);
    const platform::SettingsTree shown = store(scope)->subtree(base);
    std::cout << platform::formatSettings(shown, platform::settingsRoot(scope));
}

void addKeyOptions(CLI::App* cmd, SettingsOptions& o) {
    cmd->add_option("--company", o.company, "Company of the application's key")
        ->capture_default_str();
    cmd->add_option("--application", o.application, "Application of the application's key")
        ->capture_default_str();
    cmd->add_option("--version", o.version, "Version of the application's key")
        ->capture_default_str();
    cmd->add_flag("--root", o.root, "Names start at the store's root, not the application's key");
}

const CommandRegistration settingsCommand([](CLI::App& app) {
    static SettingsOptions options;
    auto* settings = app.add_subcommand(
        "settings", "Read and change the settings that programs keep through the library");
    settings->footer(
        "The user's store is $VELKORA_USER_SETTINGS, by default "
        "$XDG_CONFIG_HOME/velkora/user.reg; the machine's is $VELKORA_MACHINE_SETTINGS, by "
        "default $XDG_CONFIG_HOME/velkora/machine.reg; both are registry export texts. A NAME "
        "is a key path and a value name, as in \"Window\\Main\\Width\", below the "
        "application's key Software\\COMPANY\\APPLICATION\\VERSION (with --root: below "
        "the store's root).");
    settings->require_subcommand(1);

    auto* get = settings->add_subcommand(
        "get", "Print a value: the user's, else the machine's (texts as they are, dwords as "
               "integers, lists one text per line, other values as hexadecimal bytes)");
    get->add_option("NAME", options.name, "Setting name")->required();
    auto* scope = get->add_option_group("scope");
    scope->add_flag("--user", options.user, "Only the user's store");
    scope->add_flag("--machine", options.machine, "Only the machine's store");
    scope->require_option(0, 1);
    addKeyOptions(get, options);
    get->callback([] { runGet(options); });

    auto* set = settings->add_subcommand("set", "Store a value in the user's store");
    set->add_option("NAME", options.name, "Setting name")->required();
    set->add_option("VALUE", options.values,
                    "The value: a text, an integer, hexadecimal bytes, or the texts of a list");
    set->add_option("--type", options.type, "string, expand, dword, binary or list")
        ->capture_default_str();
    set->add_flag("--machine", options.machine, "Store it in the machine's store instead");
    addKeyOptions(set, options);
    set->callback([] { runSet(options); });

    auto* list = settings->add_subcommand(
        "list", "Print the application's keys (or those below KEY) as a registry export text");
    list->add_option("KEY", options.name, "Key path below the application's key");
    list->add_flag("--machine", options.machine, "The machine's store instead of the user's");
    addKeyOptions(list, options);
    list->callback([] { runList(options); });
});

} // namespace
} // namespace velkora::cli
