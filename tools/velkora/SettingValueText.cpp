#include "SettingValueText.h"

#include "HexBytes.h"
#include "Messages.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace velkora::cli {
namespace {

struct TypeName {
    const char* name;
    uint32_t type;
};

constexpr TypeName TYPE_NAMES[] = {{"string", SETTING_STRING},
                                   {"expand", SETTING_EXPAND_STRING},
                                   {"dword", SETTING_DWORD},
                                   {"binary", SETTING_BINARY},
                                   {"list", SETTING_STRING_LIST}};

std::string dwordBytes(const std::string& text) {
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    const char* begin = text.c_str() + (hex ? 2 : 0);
    const char* end = text.c_str() + text.size();
    long long number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number, hex ? 16 : 10);
    if (ec != std::errc() || ptr != end || begin == end ||
        number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<uint32_t>::max())
        failUsage("\"" + text + "\" is no 32-bit integer");
    const auto bits = static_cast<uint32_t>(number);
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}

} // namespace

uint32_t settingTypeNamed(const std::string& name) {
    for (const TypeName& t : TYPE_NAMES)
        if (name == t.name) return t.type;
    failUsage("unknown value type \"" + name + "\" (string, expand, dword, binary or list)");
}

std::string settingValueBytes(uint32_t type, const std::vector<std::string>& texts) {
    if (type == SETTING_STRING_LIST) {
        std::string bytes;
        for (const std::string& text : texts) {
            if (text.empty()) failUsage("a text of a list must not be empty");
            bytes += text + '\0';
        }
        return bytes + '\0';
    }
    if (type == SETTING_BINARY) {
        std::string bytes;
        for (const std::string& text : texts)
            bytes += parseHexBytes(text, "binary value");
        return bytes;
    }
    if (texts.size() != 1) failUsage("a value of this type is one text");
    return type == SETTING_DWORD ? dwordBytes(texts[0]) : texts[0];
}

std::string settingValueText(const SettingValue& value) {
    const std::string& data = value.data;
    if (value.type == SETTING_STRING || value.type == SETTING_EXPAND_STRING) return data;
    if (value.type == SETTING_DWORD && data.size() == 4) {
        uint32_t bits = 0;
        for (size_t i = 4; i-- > 0;)
            bits = bits << 8 | static_cast<uint8_t>(data[i]);
        return std::to_string(static_cast<int32_t>(bits));
    }
    if (value.type == SETTING_STRING_LIST) {
        std::string lines;
        for (size_t at = 0; at < data.size() && data[at] != '\0';) {
            const size_t end = std::min(data.find('\0', at), data.size());
            lines += data.substr(at, end - at) + '\n';
            at = end + 1;
        }
        return lines.empty() ? lines : lines.substr(0, lines.size() - 1);
    }
    return formatHexBytes(data.data(), data.size());
}

} // namespace velkora::cli
