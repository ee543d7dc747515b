#include "PDxf/XDataGroups.h"

#include "PDxf/GroupWriter.h"
#include "PDxf/Names.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace velkora::dxf {

namespace {
template <class Number> bool isWhole(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Binary data: pairs of hexadecimal digits, at most 127 bytes.
bool isBinaryChunk(std::string_view text) {
    constexpr size_t kMaxBytes = 127;
    return text.size() % 2 == 0 && text.size() <= 2 * kMaxBytes &&
           text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// One line of `text` from `pos`, without its CR LF or LF; false at the end.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return true;
}
} // namespace

bool isXDataCode(int code) {
    return (code >= 1000 && code <= 1005) || (code >= 1010 && code <= 1013) ||
           (code >= 1020 && code <= 1023) || (code >= 1030 && code <= 1033) ||
           (code >= 1040 && code <= 1042) || code == 1070 || code == 1071;
}

bool isXDataValue(int code, const char* value) {
    if (!value) return false;
    const std::string_view text(value, strnlen(value, kMaxText + 1));
    if (text.size() > kMaxText || hasControlCharacter(text)) return false;
    if (code == 1002) return text == "{" || text == "}";
    if (code == 1004) return isBinaryChunk(text);
    switch (valueType(code)) {
    case ValueType::Real: {
        double number = 0;
        return isWhole(text, number) && std::isfinite(number);
    }
    case ValueType::Int16: {
        short number = 0;
        return isWhole(text, number);
    }
    case ValueType::Int32: {
        int number = 0;
        return isWhole(text, number);
    }
    default:
        return true;
    }
}

void appendXDataGroup(std::string& record, int code, std::string_view value) {
    record += std::to_string(code);
    record += "\r\n";
    record += value;
    record += "\r\n";
}

bool splitXDataGroups(std::string_view text, std::vector<XDataGroup>& groups) {
    size_t pos = 0;
    std::string_view codeLine, valueLine;
    while (nextLine(text, pos, codeLine)) {
        while (!codeLine.empty() && codeLine.front() == ' ')
            codeLine.remove_prefix(1);
        int code = 0;
        if (!isWhole(codeLine, code) || !nextLine(text, pos, valueLine)) return false;
        groups.emplace_back(code, std::string(valueLine));
    }
    return true;
}

} // namespace velkora::dxf
