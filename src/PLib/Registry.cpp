// The Reg_* settings functions over the platform's settings stores: the
// library's own user and machine keys, name splitting, typed reading and
// writing.
#include "PLib/RegistryAccess.h"
#include "PLib/Report.h"
#include "velkora/PMemoryTrack.h"

#include "Platform/HandleTable.h"
#include "Platform/Settings.h"
#include "Platform/SettingsFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace velkora::registry {
namespace {

using platform::SettingsStore;
using platform::SettingValue;

constexpr const char* kRegistrySource = "PLib/Registry";
constexpr size_t BASE_PATH_MAX = 260;
constexpr int STRING_RING = 10;
constexpr size_t FLOAT_TEXT_MAX = 40;

// An open key: a store and a path in it.
struct OpenKey {
    SettingsStore scope = SettingsStore::User;
    std::string path;
    bool writable = false;
};

struct RegistryState {
    HKEY userKey = nullptr;
    HKEY machineKey = nullptr;
    platform::HandleTable<OpenKey> keys;
    char ring[STRING_RING][REG_STRING_SIZE] = {};
    int nextString = 0;
};

RegistryState& state() {
    static RegistryState s;
    return s;
}

HKEY keyHandle(int32_t handle) {
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(handle));
}

// The key behind a handle: a predefined root or one of the library's keys.
std::optional<OpenKey> resolve(HKEY key) {
    if (key == HKEY_CURRENT_USER) return OpenKey{SettingsStore::User, "", true};
    if (key == HKEY_LOCAL_MACHINE) return OpenKey{SettingsStore::Machine, "", true};
    const auto raw = reinterpret_cast<uintptr_t>(key);
    if (raw == 0 || raw > 0x7FFFFFFF) return std::nullopt;
    const OpenKey* open = state().keys.get(static_cast<int32_t>(raw));
    return open ? std::optional<OpenKey>(*open) : std::nullopt;
}

// Reports what parseSettingName refuses or reads as a default value.
std::optional<SettingName> splitKey(const char* name) {
    auto split = parseSettingName(name);
    if (!split && name)
        VK_REPORT(Severity::Error, kRegistrySource,
                  "PRegistry: setting name longer than %d characters: %.40s...", REG_NAME_MAX,
                  name);
    if (split && !split->hasValueName)
        report(Severity::Error, kRegistrySource, __LINE__, "SplitKey",
               "SplitKey: split key into path and value name failed s == NULL");
    return split;
}

std::string joinPath(const std::string& base, const std::string& sub) {
    return platform::normalizeKeyPath(base + '\\' + sub);
}

std::optional<SettingValue> readFrom(const OpenKey& key, const SettingName& name) {
    const auto snapshot = platform::readSettings(key.scope);
    if (!snapshot.error.empty())
        VK_REPORT(Severity::Error, kRegistrySource, "PRegistry: settings cannot be read: %s",
                  snapshot.error.c_str());
    const SettingValue* value = snapshot.tree->findValue(joinPath(key.path, name.path), name.value);
    return value ? std::optional<SettingValue>(*value) : std::nullopt;
}

// The open key to write through: key 0 is the user key.
std::optional<OpenKey> writeTarget(HKEY key) {
    return key ? resolve(key) : resolve(state().userKey);
}

} // namespace

std::optional<SettingName> parseSettingName(const char* name) {
    if (!name) return std::nullopt;
    std::string text(name);
    if (text.size() > static_cast<size_t>(REG_NAME_MAX)) return std::nullopt;
    std::replace(text.begin(), text.end(), '/', '\\');
    const size_t last = text.rfind('\\');
    if (last == std::string::npos) return SettingName{text, "", false};
    return SettingName{text.substr(0, last), text.substr(last + 1), true};
}

std::string applicationKeyPath(const char* company, const char* application, const char* version) {
    return std::string("Software\\") + (company ? company : "Any company") + '\\' +
           (application ? application : "Any application") + '\\' +
           (version ? version : "Any version");
}

std::optional<SettingValue> readSetting(HKEY key, const char* name) {
    const auto split = splitKey(name);
    if (!split) return std::nullopt;
    if (key) {
        const auto open = resolve(key);
        return open ? readFrom(*open, *split) : std::nullopt;
    }
    for (HKEY own : {state().userKey, state().machineKey}) {
        const auto open = resolve(own);
        if (!open) continue;
        if (auto value = readFrom(*open, *split)) return value;
    }
    return std::nullopt;
}

int writeSetting(HKEY key, const char* name, uint32_t type, std::string_view data) {
    const auto split = splitKey(name);
    const auto open = writeTarget(key);
    if (!split || !open || !open->writable) return 0;
    if (!platform::isStorableName(split->path) || !platform::isStorableName(split->value))
        return VK_FAIL(0, kRegistrySource, "PRegistry: a setting name holds a control character");
    const std::string path = joinPath(open->path, split->path);
    const std::string error =
        platform::updateSettings(open->scope, [&](platform::SettingsTree& tree) {
            tree.setValue(path, split->value, type, data);
            return true;
        });
    if (!error.empty())
        return VK_FAIL(0, kRegistrySource, "PRegistry: setting not stored: %s", error.c_str());
    return 1;
}

} // namespace velkora::registry

using namespace velkora;
using namespace velkora::registry;
using platform::SettingsStore;

int Reg_Init(const char* company, const char* application, const char* version) {
    Reg_Close();
    for (const char* name : {company, application, version})
        if (name && !platform::isStorableName(name))
            return VK_FAIL(0, kRegistrySource,
                           "PRegistry: a name of the base key holds a control character");
    RegistryState& s = state();
    const std::string base = applicationKeyPath(company, application, version) + '\\';
    if (base.size() >= BASE_PATH_MAX)
        return VK_FAIL(0, kRegistrySource, "PRegistry: base path longer than %zu characters: %s",
                       BASE_PATH_MAX - 1, base.c_str());
    const std::string path = platform::normalizeKeyPath(base);
    const std::string error = platform::updateSettings(SettingsStore::User, [&](auto& tree) {
        if (tree.findKey(path)) return false;
        tree.createKey(path);
        return true;
    });
    if (!error.empty())
        return VK_FAIL(0, kRegistrySource, "PRegistry: user key cannot be created: %s",
                       error.c_str());
    s.userKey =
        keyHandle(s.keys.add(std::make_unique<OpenKey>(OpenKey{SettingsStore::User, path, true})));
    const auto machine = platform::readSettings(SettingsStore::Machine);
    if (!machine.error.empty())
        VK_REPORT(Severity::Error, kRegistrySource, "PRegistry: settings cannot be read: %s",
                  machine.error.c_str());
    if (!machine.tree->keyExists(path)) return 0;
    s.machineKey = keyHandle(
        s.keys.add(std::make_unique<OpenKey>(OpenKey{SettingsStore::Machine, path, false})));
    return 1;
}

int Reg_Close() {
    RegistryState& s = state();
    for (HKEY key : {s.userKey, s.machineKey})
        if (key) s.keys.remove(static_cast<int32_t>(reinterpret_cast<uintptr_t>(key)));
    s.userKey = s.machineKey = nullptr;
    return 1;
}

HKEY Reg_GetStdHKEY(HKEY root) {
    if (root == HKEY_LOCAL_MACHINE) return state().machineKey;
    if (root == HKEY_CURRENT_USER) return state().userKey;
    return nullptr;
}

void* Reg_GetAtt(HKEY key, const char* name, int* size, void* buffer, int bufferSize) {
    if (buffer && bufferSize < 1)
        return VK_FAIL(nullptr, kRegistrySource,
                       "PRegistry: Reg_GetAtt() needs the size of its buffer");
    const auto value = readSetting(key, name);
    if (!value) return nullptr;
    const auto length = static_cast<unsigned>(value->data.size());
    if (size) *size = static_cast<int>(length);
    if (buffer && static_cast<unsigned>(bufferSize) < length) return nullptr;
    if (!buffer && !(buffer = MT_Alloc(length, nullptr, 0))) return nullptr;
    std::memcpy(buffer, value->data.data(), length);
    return buffer;
}

int Reg_GetIntAtt(HKEY key, const char* name, int def) {
    const auto value = readSetting(key, name);
    if (!value || value->data.size() > 4) return def;
    uint32_t number = 0;
    for (size_t i = value->data.size(); i-- > 0;)
        number = number << 8 | static_cast<uint8_t>(value->data[i]);
    return static_cast<int>(number);
}

float Reg_GetFloatAtt(HKEY key, const char* name, float def) {
    const auto value = readSetting(key, name);
    if (!value || value->data.size() > FLOAT_TEXT_MAX) return def;
    const std::string& text = value->data;
    const char* begin = text.data();
    const char* end = begin + std::strlen(text.c_str());
    while (begin < end && std::strchr(" \t\n\r\f\v", *begin))
        ++begin;
    if (begin < end && *begin == '+') ++begin;
    float number = 0;
    const auto result = std::from_chars(begin, end, number);
    return result.ec == std::errc() ? number : 0.0f;
}

const char* Reg_GetStringAtt(HKEY key, const char* name, const char* def) {
    const auto value = readSetting(key, name);
    if (!value) return def;
    RegistryState& s = state();
    char* text = s.ring[s.nextString];
    s.nextString = (s.nextString + 1) % STRING_RING;
    const size_t length = std::min(value->data.size(), static_cast<size_t>(REG_STRING_SIZE - 1));
    std::memcpy(text, value->data.data(), length);
    text[length] = '\0';
    return text;
}

int Reg_SetAtt(HKEY key, const char* name, int size, const void* data) {
    if (size < 0 || (size > 0 && !data))
        return VK_FAIL(0, kRegistrySource, "PRegistry: Reg_SetAtt() without data (size %d)", size);
    return writeSetting(key, name, platform::SETTING_BINARY,
                        {static_cast<const char*>(data), static_cast<size_t>(size)});
}

int Reg_SetIntAtt(HKEY key, const char* name, int value) {
    const auto bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    return writeSetting(key, name, platform::SETTING_DWORD, {bytes, 4});
}

int Reg_SetFloatAtt(HKEY key, const char* name, float value) {
    char text[64]; // "%f" of the largest float takes 47 characters
    auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    // "%f" as long as it reads back as the same value and fits what the
    // reader takes; else the shortest text that reads back exactly.
    float back = 0;
    std::from_chars(text, result.ptr, back);
    if (size_t(result.ptr - text) > FLOAT_TEXT_MAX || back != value)
        result = std::to_chars(text, text + sizeof text, value);
    return writeSetting(key, name, platform::SETTING_STRING,
                        {text, static_cast<size_t>(result.ptr - text)});
}

int Reg_SetStringAtt(HKEY key, const char* name, const char* text) {
    if (!text) return VK_FAIL(0, kRegistrySource, "PRegistry: Reg_SetStringAtt() without a text");
    return writeSetting(key, name, platform::SETTING_STRING, text);
}

int Reg_DeleteAtt(HKEY key, const char* name) {
    const auto split = splitKey(name);
    const auto open = writeTarget(key);
    if (!split || !open || !open->writable) return 0;
    const std::string path = joinPath(open->path, split->path);
    bool deleted = false;
    const std::string error =
        platform::updateSettings(open->scope, [&](platform::SettingsTree& tree) {
            return deleted = tree.deleteValue(path, split->value);
        });
    if (!error.empty())
        return VK_FAIL(0, kRegistrySource, "PRegistry: setting not deleted: %s", error.c_str());
    return deleted ? 1 : 0;
}
