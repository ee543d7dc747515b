#include "Platform/SettingsTree.h"

#include "Platform/CodePage.h"
#include "Platform/Utf8.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace velkora::platform {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare as the registry compares them: the letters of every script
// fold to upper case (Unicode's simple case mapping), whatever the process's
// locale. A name that is not UTF-8 folds its ASCII letters only.
std::string folded(std::string_view text) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!unicode || !isUtf8(text)) {
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        return result;
    }
    std::wstring wide = toWide(text, kCodePageUtf8);
    for (wchar_t& c : wide)
        c = wchar_t(towupper_l(wint_t(c), unicode));
    return fromWide(wide, kCodePageUtf8);
}

bool sameName(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

} // namespace

// The registry editor's order of keys: the separator ranks below every
// character, letters as lower case, so a key comes right before the keys
// below it. It orders the folded paths, which identify keys: ordered by
// their spellings, the key "ı\x" (U+0131, dotless i, folds to I) below a key
// "i" would come before it, and the text would read back with the key "i"
// spelt "ı".
bool SettingsTree::PathOrder::operator()(const std::string& a, const std::string& b) const {
    const auto rank = [](char c) {
        return c == '\\' ? 0 : int(static_cast<unsigned char>(lower(c))) + 1;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return rank(x) < rank(y); });
}

std::string normalizeKeyPath(std::string_view path) {
    std::string result;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) {
            if (!result.empty()) result += '\\';
            result.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

const SettingsKey* SettingsTree::findKey(std::string_view path) const {
    const auto it = keys_.find(folded(normalizeKeyPath(path)));
    return it == keys_.end() ? nullptr : &it->second;
}

bool SettingsTree::keyExists(std::string_view path) const {
    const std::string key = folded(normalizeKeyPath(path));
    if (key.empty() || keys_.count(key)) return true;
    const auto below = keys_.lower_bound(key + '\\');
    return below != keys_.end() && below->first.compare(0, key.size() + 1, key + '\\') == 0;
}

const SettingValue* SettingsTree::findValue(std::string_view path, std::string_view name) const {
    const SettingsKey* key = findKey(path);
    if (!key) return nullptr;
    const auto it = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const SettingValue& v) { return sameName(v.name, name); });
    return it == key->values.end() ? nullptr : &*it;
}

SettingsKey& SettingsTree::createKey(std::string_view path) {
    const std::string normal = normalizeKeyPath(path);
    SettingsKey* key = nullptr;
    size_t end = 0;
    do {
        end = std::min(normal.find('\\', end + 1), normal.size());
        const std::string part = normal.substr(0, end);
        auto [it, added] = keys_.try_emplace(folded(part));
        if (added) it->second.path = part;
        key = &it->second;
    } while (end < normal.size());
    return *key;
}

void SettingsTree::setValue(std::string_view path, std::string_view name, uint32_t type,
                            std::string_view data) {
    SettingsKey& key = createKey(path);
    const auto it = std::find_if(key.values.begin(), key.values.end(),
                                 [&](const SettingValue& v) { return sameName(v.name, name); });
    if (it != key.values.end()) {
        it->type = type;
        it->data = std::string(data);
    } else {
        key.values.push_back({std::string(name), type, std::string(data)});
    }
}

bool SettingsTree::deleteValue(std::string_view path, std::string_view name) {
    const auto keyIt = keys_.find(folded(normalizeKeyPath(path)));
    if (keyIt == keys_.end()) return false;
    auto& values = keyIt->second.values;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const SettingValue& v) { return sameName(v.name, name); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

SettingsTree SettingsTree::subtree(std::string_view path) const {
    const std::string top = folded(normalizeKeyPath(path));
    SettingsTree result;
    for (const auto& [key, content] : keys_)
        if (top.empty() || key == top || key.compare(0, top.size() + 1, top + '\\') == 0)
            result.keys_.emplace(key, content);
    return result;
}

std::vector<const SettingsKey*> SettingsTree::keys() const {
    std::vector<const SettingsKey*> result;
    for (const auto& [folded, key] : keys_)
        result.push_back(&key);
    return result;
}

} // namespace velkora::platform
