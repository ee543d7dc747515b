#include "PTech/CatalogueSource.h"

#include "PLib/QuotedText.h"
#include "PTech/AttributeType.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace velkora::tech {
namespace {

constexpr size_t kMaxClassLength = 3;
constexpr size_t kMaxKeyLength = 1023;
constexpr size_t kMaxValueBytes = 32767; // lengths travel as signed 16-bit values

std::map<std::string, AttributeFormat>& formats() {
    static std::map<std::string, AttributeFormat> registered;
    return registered;
}

struct NamedWriter {
    std::string name;
    AttributeWriter writer;
};

std::map<int, NamedWriter>& writers() {
    static std::map<int, NamedWriter> registered;
    return registered;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits off the first blank-separated word; `rest` is trimmed.
std::string firstWord(const std::string& text, std::string& rest) {
    const size_t end = text.find_first_of(" \t");
    rest = end == std::string::npos ? "" : trim(text.substr(end));
    return text.substr(0, end);
}

template <typename T> void appendLittleEndian(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

bool parseInteger(const std::string& word, int64_t& value) {
    const bool negative = !word.empty() && word[0] == '-';
    std::string digits = negative ? word.substr(1) : word;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    uint64_t magnitude = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        magnitude > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return true;
}

// Integers accept the signed range and, for convenience, the unsigned one of
// the same width (0xFF for an 8-bit value that reads back as -1).
bool appendInteger(AttributeType type, const std::string& word, std::vector<uint8_t>& out) {
    int64_t value = 0;
    if (!parseInteger(word, value)) return false;
    const int bits = int(attributeElementSize(type)) * 8;
    const int64_t low = -(int64_t(1) << (bits - 1));
    const int64_t high = (int64_t(1) << bits) - 1;
    if (value < low || value > high) return false;
    if (type == AttributeType::Int8) appendLittleEndian(out, static_cast<uint8_t>(value));
    if (type == AttributeType::Int16) appendLittleEndian(out, static_cast<uint16_t>(value));
    if (type == AttributeType::Int32) appendLittleEndian(out, static_cast<uint32_t>(value));
    return true;
}

bool appendReal(AttributeType type, const std::string& word, std::vector<uint8_t>& out) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return false;
    if (type == AttributeType::Float32)
        appendLittleEndian(out, static_cast<float>(value));
    else
        appendLittleEndian(out, value);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const std::string& text, std::vector<uint8_t>& out, std::string& error) {
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        const int digit = hexDigit(c);
        if (digit < 0) {
            error = std::string("bad hex digit '") + c + "'";
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) error = "odd number of hex digits";
    return high < 0;
}

bool parseQuoted(const std::string& text, std::vector<uint8_t>& out, std::string& error) {
    if (text.size() < 2 || text.front() != '"') {
        error = "a string value is written in double quotes";
        return false;
    }
    size_t i = 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char escaped = text[++i];
            if (escaped == 'n')
                c = '\n';
            else if (escaped == 't')
                c = '\t';
            else if (escaped == '"' || escaped == '\\')
                c = escaped;
            else if (escaped == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                     hexDigit(text[i + 2]) >= 0) {
                c = static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
                i += 2;
            } else {
                error = std::string("unknown escape \\") + escaped;
                return false;
            }
        }
        if (c == '\0') {
            error = "a string cannot hold a NUL character";
            return false;
        }
        out.push_back(static_cast<uint8_t>(c));
    }
    if (i != text.size() - 1) {
        error = i >= text.size() ? "unterminated string" : "text after the closing quote";
        return false;
    }
    return true;
}

bool parseValue(int attId, const std::string& text, std::vector<uint8_t>& out, std::string& error) {
    const AttributeType type = attributeType(attId);
    std::string rest;
    const std::string word = firstWord(text, rest);
    if (word == "hex") {
        if (!parseHex(rest, out, error)) return false;
        if (out.size() % attributeElementSize(type) != 0) {
            error = "hex bytes are not a whole number of elements";
            return false;
        }
        return true;
    }
    if (!word.empty() && word[0] == '@') {
        const auto format = formats().find(word.substr(1));
        if (format == formats().end()) {
            error = "unknown value format " + word;
            return false;
        }
        return format->second(rest, out, error);
    }
    switch (type) {
    case AttributeType::String:
        return parseQuoted(text, out, error);
    case AttributeType::Untyped:
        error = "attribute " + std::to_string(attId) +
                " has no type of its own; give its bytes with hex or @format";
        return false;
    default:
        break;
    }
    std::istringstream words(text);
    std::string number;
    while (words >> number) {
        const bool ok = (type == AttributeType::Float32 || type == AttributeType::Float64)
                            ? appendReal(type, number, out)
                            : appendInteger(type, number, out);
        if (!ok) {
            error = "'" + number + "' is not a value of attribute " + std::to_string(attId);
            return false;
        }
    }
    return true;
}

class Parser {
public:
    Parser(CatalogueSource& source) : source_(source) {}

    bool statement(const std::string& text, int line, std::string& error) {
        std::string rest;
        const std::string word = firstWord(text, rest);
        if (word == "dictionary") return dictionary(rest, error);
        if (word == "record") return record(rest, line, error);
        int64_t attId = 0;
        if (parseInteger(word, attId)) return attribute(attId, rest, line, error);
        error = "unknown statement '" + word + "'";
        return false;
    }

private:
    bool dictionary(const std::string& path, std::string& error) {
        if (!source_.dictionary.empty() || !source_.records.empty()) {
            error = "the dictionary is named once, before the records";
            return false;
        }
        if (path.empty()) error = "dictionary needs a file name";
        source_.dictionary = path;
        return !path.empty();
    }

    bool record(const std::string& text, int line, std::string& error) {
        if (source_.dictionary.empty()) {
            error = "name the dictionary before the first record";
            return false;
        }
        std::string key;
        const std::string classId = firstWord(text, key);
        if (classId.empty() || classId.size() > kMaxClassLength) {
            error = "a class ID has 1 to 3 characters";
            return false;
        }
        if (key.empty() || key.size() > kMaxKeyLength ||
            key.find_first_of(" \t") != std::string::npos) {
            error = "a key is one word of 1 to 1023 characters";
            return false;
        }
        if (!keys_.insert(classId + '\n' + key).second) {
            error = "record " + classId + " " + key + " is listed twice";
            return false;
        }
        source_.records.push_back({classId, key, {}, line});
        return true;
    }

    bool attribute(int64_t attId, const std::string& text, int line, std::string& error) {
        if (source_.records.empty()) {
            error = "an attribute belongs to a record; start one with 'record'";
            return false;
        }
        if (attId < std::numeric_limits<int16_t>::min() ||
            attId > std::numeric_limits<int16_t>::max()) {
            error = "attribute IDs are 16-bit numbers";
            return false;
        }
        SourceRecord& record = source_.records.back();
        for (const SourceAttribute& other : record.attributes)
            if (other.attId == attId) {
                error = "attribute " + std::to_string(attId) + " is given twice";
                return false;
            }
        SourceAttribute attribute{static_cast<int>(attId), {}, line};
        if (!parseValue(attribute.attId, text, attribute.value, error)) return false;
        if (attribute.value.empty()) {
            error = "attribute " + std::to_string(attId) + " has no value";
            return false;
        }
        if (attribute.value.size() > kMaxValueBytes) {
            error = "a value holds at most 32767 bytes";
            return false;
        }
        record.attributes.push_back(std::move(attribute));
        return true;
    }

    CatalogueSource& source_;
    std::set<std::string> keys_;
};

} // namespace

namespace {

template <typename T> T readLittleEndian(const uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

std::string formatElement(AttributeType type, const uint8_t* data) {
    char text[64];
    char* end = text;
    switch (type) {
    case AttributeType::Int8:
        end = std::to_chars(text, text + sizeof text, readLittleEndian<int8_t>(data)).ptr;
        break;
    case AttributeType::Int16:
        end = std::to_chars(text, text + sizeof text, readLittleEndian<int16_t>(data)).ptr;
        break;
    case AttributeType::Int32:
        end = std::to_chars(text, text + sizeof text, readLittleEndian<int32_t>(data)).ptr;
        break;
    case AttributeType::Float32:
        end = std::to_chars(text, text + sizeof text, readLittleEndian<float>(data)).ptr;
        break;
    case AttributeType::Float64:
        end = std::to_chars(text, text + sizeof text, readLittleEndian<double>(data)).ptr;
        break;
    default:
        break;
    }
    return std::string(text, end);
}

constexpr char kHexDigits[] = "0123456789abcdef";

std::string formatHex(const uint8_t* data, size_t size) {
    std::string text = "hex";
    for (size_t i = 0; i < size; ++i) {
        text += ' ';
        text += kHexDigits[data[i] >> 4];
        text += kHexDigits[data[i] & 15];
    }
    return text;
}

} // namespace

bool formatNamedValue(int attId, const uint8_t* data, size_t size, std::string& text) {
    const auto named = writers().find(attId);
    if (named == writers().end() || !named->second.writer(data, size, text)) return false;
    text = "@" + named->second.name + " " + text;
    return true;
}

std::string formatSourceValue(int attId, const uint8_t* data, size_t size) {
    if (std::string text; formatNamedValue(attId, data, size, text)) return text;
    const AttributeType type = attributeType(attId);
    const size_t width = attributeElementSize(type);
    if (type == AttributeType::String && size > 0 && !std::memchr(data, 0, size))
        return quoteText(data, size, QuoteStyle::Source);
    if (type == AttributeType::String || type == AttributeType::Untyped || size == 0 ||
        size % width != 0)
        return formatHex(data, size);
    std::string text;
    for (size_t i = 0; i < size; i += width) {
        if (i) text += ' ';
        text += formatElement(type, data + i);
    }
    return text;
}

bool registerAttributeFormat(const std::string& name, AttributeFormat format) {
    return formats().emplace(name, format).second;
}

bool registerAttributeWriter(int attId, const std::string& name, AttributeWriter writer) {
    return writers().emplace(attId, NamedWriter{name, writer}).second;
}

bool parseCatalogueSource(std::istream& in, const std::string& name, CatalogueSource& source,
                          std::string& error) {
    source = {};
    Parser parser(source);
    std::string raw;
    std::string statement;
    int lineNumber = 0;
    int statementLine = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string text = trim(raw);
        if (statement.empty() && (text.empty() || text[0] == '#')) continue;
        if (statement.empty()) statementLine = lineNumber;
        const bool continues = !text.empty() && text.back() == '\\';
        if (continues) text = trim(text.substr(0, text.size() - 1));
        statement += statement.empty() ? text : " " + text;
        if (continues) continue;
        std::string problem;
        if (!parser.statement(statement, statementLine, problem)) {
            error = name + ":" + std::to_string(statementLine) + ": " + problem;
            source = {};
            return false;
        }
        statement.clear();
    }
    if (!statement.empty()) {
        error =
            name + ":" + std::to_string(statementLine) + ": the last line continues past the end";
        source = {};
        return false;
    }
    if (source.dictionary.empty()) {
        error = name + ": no dictionary named";
        return false;
    }
    return true;
}

bool readCatalogueSource(const std::string& path, CatalogueSource& source, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    return parseCatalogueSource(in, path, source, error);
}

} // namespace velkora::tech
