#include "PDiagrams/LogFields.h"

#include "PLib/Report.h"

#include <charconv>
#include <vector>

namespace velkora::diagrams {
namespace {

constexpr size_t kMaxField = 127;

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' ||
                          s.front() == '\r' || s.front() == '\v' || s.front() == '\f'))
        s.remove_prefix(1);
    return s;
}

} // namespace

int32_t fieldInt(std::string_view field) {
    field = skipBlanks(field);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        value &= 0xFFFFFFFFull; // only the low 32 bits are kept
    }
    const uint32_t low = static_cast<uint32_t>(negative ? (0 - value) : value);
    return static_cast<int32_t>(low);
}

float fieldFloat(std::string_view field) {
    field = skipBlanks(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return result.ec == std::errc() ? static_cast<float>(value) : 0.0f;
}

std::string formatFloat(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string joinFields(std::initializer_list<std::string> fields) {
    std::string out;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out += '!';
        out += field;
        first = false;
    }
    return out;
}

int refuseNullText(const char* className) {
    return VK_FAIL(-1, "PDiagrams/PLogObject", "%s::FromString() : _str == NULL", className);
}

int readFields(const char* className, const char* text,
               std::initializer_list<FieldSetter> setters) {
    std::vector<std::string> fields;
    std::string_view rest(text);
    while (true) {
        const size_t bang = rest.find('!');
        fields.emplace_back(rest.substr(0, std::min(bang, kMaxField)));
        if (bang == std::string_view::npos) break;
        rest.remove_prefix(bang + 1);
    }
    auto setter = setters.begin();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (setter != setters.end()) {
            (*setter++)(fields[i]);
            continue;
        }
        VK_WARN(-1, "PDiagrams/PLogObject",
                "%s::FromString ( const char *_str ) wrong parameter #%i in string \"%s\"",
                className, static_cast<int>(i + 1), text);
    }
    return fields.size() == setters.size() ? 0 : -1;
}

} // namespace velkora::diagrams
