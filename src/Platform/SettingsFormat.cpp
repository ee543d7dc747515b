#include "Platform/SettingsFormat.h"

#include "Platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace velkora::platform {
namespace {

constexpr std::string_view HEADER = "Windows Registry Editor Version 5.00";
constexpr std::string_view OLD_HEADER = "REGEDIT4";
constexpr size_t HEX_LINE_WIDTH = 78;

bool sameText(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string withQuotes(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') result += '\\';
        result += c;
    }
    return result + '"';
}

bool isQuotableText(std::string_view data) {
    return isStorableName(data) && isUtf8(data);
}

// "hex:" or "hex(N):" and the bytes, wrapped as the registry editor wraps
// them: lines end in ",\" and go on indented by two blanks.
std::string hexValue(std::string_view prefix, std::string_view data, size_t column) {
    static const char digits[] = "0123456789abcdef";
    std::string result(prefix);
    column += prefix.size();
    for (size_t i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<uint8_t>(data[i]);
        result += digits[byte >> 4];
        result += digits[byte & 15];
        column += 2;
        if (i + 1 == data.size()) break;
        result += ',';
        ++column;
        if (column >= HEX_LINE_WIDTH) {
            result += "\\\n  ";
            column = 2;
        }
    }
    return result;
}

std::string formatValue(const SettingValue& value, size_t column) {
    if (value.type == SETTING_STRING && isQuotableText(value.data)) return withQuotes(value.data);
    if (value.type == SETTING_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | static_cast<uint8_t>(value.data[static_cast<size_t>(i)]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    if (value.type == SETTING_BINARY) return hexValue("hex:", value.data, column);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return hexValue(prefix, value.data, column);
}

std::string valueName(std::string_view name) {
    return name.empty() ? "@" : withQuotes(name);
}

// Reads the text lines one by one, joining hex lines continued with "\".
class Parser {
public:
    Parser(std::string_view text, std::string_view root, SettingsTree& tree)
        : text_(text), root_(root), tree_(tree) {}

    bool run(std::string& error) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
        bool header = false;
        std::string_view line;
        while (nextLine(line)) {
            if (line.empty() || line.front() == ';') continue;
            const bool ok = !header               ? (header = line == HEADER || line == OLD_HEADER)
                            : line.front() == '[' ? section(line)
                                                  : value(line);
            if (!ok) {
                error = "line " + std::to_string(lineNumber_) + ": " +
                        (header ? fault_ : "not a registry export text");
                return false;
            }
        }
        if (!header) error = "not a registry export text";
        return header;
    }

private:
    bool nextLine(std::string_view& line) {
        if (position_ >= text_.size()) return false;
        const size_t end = std::min(text_.find('\n', position_), text_.size());
        line = text_.substr(position_, end - position_);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        position_ = end + 1;
        ++lineNumber_;
        return true;
    }

    bool fail(const char* fault) {
        fault_ = fault;
        return false;
    }

    bool section(std::string_view line) {
        if (line.back() != ']') return fail("a key line ends with \"]\"");
        line = line.substr(1, line.size() - 2);
        if (!line.empty() && line.front() == '-') return fail("key deletions are not read");
        const std::string_view top = line.substr(0, line.find('\\'));
        if (!sameText(top, root_)) return fail("the key is not under this file's root");
        key_ = normalizeKeyPath(line.substr(top.size()));
        tree_.createKey(key_);
        inSection_ = true;
        return true;
    }

    // A quoted text with \\ and \" escapes, from `at` on; moves `at` past it.
    bool quotedText(std::string_view line, size_t& at, std::string& out) {
        if (at >= line.size() || line[at] != '"') return false;
        for (++at; at < line.size(); ++at) {
            char c = line[at];
            if (c == '"') {
                ++at;
                return true;
            }
            if (c == '\\') {
                if (++at == line.size() || (line[at] != '\\' && line[at] != '"')) return false;
                c = line[at];
            }
            out += c;
        }
        return false;
    }

    bool value(std::string_view line) {
        if (!inSection_) return fail("a value before the first key");
        size_t at = 0;
        std::string name;
        if (line.front() == '@')
            ++at;
        else if (!quotedText(line, at, name))
            return fail("a value name is \"@\" or a quoted text");
        if (at >= line.size() || line[at] != '=') return fail("\"=\" must follow the value name");
        std::string_view rest = line.substr(at + 1);
        std::string data;
        uint32_t type = SETTING_STRING;
        if (!rest.empty() && rest.front() == '"') {
            size_t end = 0;
            if (!quotedText(rest, end, data) || end != rest.size())
                return fail("a quoted text must end the line");
        } else if (rest.substr(0, 6) == "dword:") {
            uint32_t number = 0;
            const auto digits = rest.substr(6);
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
            if (digits.size() != 8 || ec != std::errc() || ptr != digits.data() + 8)
                return fail("a dword is eight hexadecimal digits");
            type = SETTING_DWORD;
            for (int i = 0; i < 4; ++i)
                data += static_cast<char>(number >> (8 * i) & 0xFF);
        } else if (rest.substr(0, 3) == "hex") {
            if (!hexBytes(rest.substr(3), type, data)) return false;
        } else {
            return fail(rest == "-" ? "value deletions are not read" : "unknown value form");
        }
        tree_.setValue(key_, name, type, data);
        return true;
    }

    // "(N):" or ":" then comma-separated bytes, continued over lines ending
    // in "\".
    bool hexBytes(std::string_view rest, uint32_t& type, std::string& data) {
        type = SETTING_BINARY;
        if (rest.substr(0, 1) == "(") {
            const auto [ptr, ec] =
                std::from_chars(rest.data() + 1, rest.data() + rest.size(), type, 16);
            const size_t used = static_cast<size_t>(ptr - rest.data());
            if (ec != std::errc() || rest.substr(used, 1) != ")")
                return fail("a hex type is a hexadecimal number in brackets");
            rest.remove_prefix(used + 1);
        }
        if (rest.substr(0, 1) != ":") return fail("\":\" must follow hex");
        rest.remove_prefix(1);
        for (;;) {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                rest.remove_prefix(1);
            if (rest.empty()) return true;
            if (rest == "\\") {
                if (!nextLine(rest)) return fail("the text ends inside a hex value");
                continue;
            }
            uint8_t byte = 0;
            const auto [ptr, ec] =
                std::from_chars(rest.data(), rest.data() + rest.size(), byte, 16);
            if (ec != std::errc() || ptr != rest.data() + 2)
                return fail("a byte is two hex digits");
            data += static_cast<char>(byte);
            rest.remove_prefix(2);
            if (!rest.empty() && rest.front() == ',')
                rest.remove_prefix(1);
            else if (!rest.empty())
                return fail("bytes are separated by commas");
        }
    }

    std::string_view text_;
    std::string_view root_;
    SettingsTree& tree_;
    size_t position_ = 0;
    int lineNumber_ = 0;
    std::string key_;
    bool inSection_ = false;
    const char* fault_ = "";
};

} // namespace

bool isStorableName(std::string_view name) {
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool parseSettings(std::string_view text, std::string_view root, SettingsTree& tree,
                   std::string& error) {
    return Parser(text, root, tree).run(error);
}

std::string formatSettings(const SettingsTree& tree, std::string_view root) {
    std::string text(HEADER);
    text += "\n\n";
    for (const SettingsKey* key : tree.keys()) {
        text += '[';
        text += root;
        if (!key->path.empty()) text += '\\' + key->path;
        text += "]\n";
        for (const SettingValue& value : key->values) {
            const std::string name = valueName(value.name) + '=';
            text += name + formatValue(value, name.size()) + '\n';
        }
        text += '\n';
    }
    return text;
}

} // namespace velkora::platform
