// velkora settings: read and change the settings a host application keeps
// through Reg_*, in the user's or the machine's store.
#include "Command.h"
#include "SettingValueText.h"

#include "velkora/Registry.h"
#include "velkora/Settings.h"

#include <iostream>
#include <memory>

namespace velkora::cli {
namespace {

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
                  : settingsApplicationKey(o.company.c_str(), o.application.c_str(),
                                           o.version.c_str());
}

// Fails the program on a result of the settings functions other than 0 and
// SETTINGS_E_NOTFOUND.
void failOn(int result, const SettingsOptions& o, const std::string& error) {
    if (result == SETTINGS_E_STORE) fail(error);
    if (result == SETTINGS_E_NAME && o.name.size() > static_cast<size_t>(REG_NAME_MAX))
        failUsage("setting names are at most " + std::to_string(REG_NAME_MAX) + " characters");
    if (result == SETTINGS_E_NAME) failUsage("setting names hold no control characters");
}

void runGet(const SettingsOptions& o) {
    std::vector<SettingsStore> stores;
    if (!o.machine) stores.push_back(SettingsStore::User);
    if (!o.user) stores.push_back(SettingsStore::Machine);
    for (const SettingsStore store : stores) {
        SettingValue value;
        std::string error;
        const int result = readSettingValue(store, baseKey(o), o.name, value, error);
        failOn(result, o, error);
        if (result == 0) {
            std::cout << settingValueText(value) << '\n';
            return;
        }
    }
    fail(o.name + ": no such setting");
}

void runSet(const SettingsOptions& o) {
    const uint32_t type = settingTypeNamed(o.type);
    const std::string data = settingValueBytes(type, o.values);
    const SettingsStore store = o.machine ? SettingsStore::Machine : SettingsStore::User;
    std::string error;
    failOn(writeSettingValue(store, baseKey(o), o.name, type, data, error), o, error);
}

void runList(const SettingsOptions& o) {
    const SettingsStore store = o.machine ? SettingsStore::Machine : SettingsStore::User;
    std::string text, error;
    failOn(exportSettings(store, baseKey(o) + '\\' + o.name, text, error), o, error);
    std::cout << text;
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
