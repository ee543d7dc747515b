#include "ServiceLib/Dictionary.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace velkora::qbase {
namespace {

struct TypeName {
    const char* name;
    ElementType type;
    uint16_t size;
};
constexpr TypeName kTypes[] = {
    {"int8", ElementType::Int8, 1},     {"int16", ElementType::Int16, 2},
    {"int32", ElementType::Int32, 4},   {"float", ElementType::Float, 4},
    {"double", ElementType::Double, 8}, {"text", ElementType::Text, 1},
};

bool parseInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "A" or "A-B" within [0, limit].
bool parseRange(const std::string& word, int limit, int& from, int& to) {
    const size_t dash = word.find('-', 1);
    if (dash == std::string::npos) {
        if (!parseInt(word, from)) return false;
        to = from;
    } else if (!parseInt(word.substr(0, dash), from) || !parseInt(word.substr(dash + 1), to)) {
        return false;
    }
    return from >= 0 && from <= to && to <= limit;
}

// The element type named by the words from `next` on ("int16", "bytes 12").
bool parseType(std::istringstream& words, ElementSpec& elementSpec) {
    std::string word;
    if (!(words >> word)) return false;
    if (word == "bytes") {
        int size = 0;
        if (!(words >> word) || !parseInt(word, size) || size < 1 || size > 32767) return false;
        elementSpec = {ElementType::Block, static_cast<uint16_t>(size)};
        return true;
    }
    for (const TypeName& t : kTypes)
        if (word == t.name) {
            elementSpec = {t.type, t.size};
            return true;
        }
    return false;
}

} // namespace

std::string elementTypeName(const ElementSpec& elementSpec) {
    if (elementSpec.type == ElementType::Block) return "bytes " + std::to_string(elementSpec.size);
    for (const TypeName& t : kTypes)
        if (elementSpec.type == t.type) return t.name;
    return "undeclared";
}

std::shared_ptr<const Dictionary> Dictionary::parse(const std::string& text, std::string& error) {
    std::shared_ptr<Dictionary> dictionary(new Dictionary);
    Dictionary& d = *dictionary;
    d.source_ = text;
    d.elements_.assign(kMaxAttribute + 1, ElementSpec{});
    std::vector<ElementSpec> every(1000);
    std::vector<bool> declared(kMaxAttribute + 1, false);

    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string keyword, word, extra;
        if (!(words >> keyword)) continue;
        int value = 0, from = 0, to = 0;
        if (keyword == "dictionary") {
            if (!(words >> d.name_)) return fail("dictionary needs a name");
        } else if (keyword == "id") {
            if (!(words >> word)) return fail("id needs \"dword\" or \"text LENGTH\"");
            if (word == "dword") {
                d.idType_ = kIdTypeDword;
                d.idLength_ = 4;
            } else if (word == "text" && words >> word && parseInt(word, value) && value >= 1 &&
                       value <= kMaxTextIdLength) {
                d.idType_ = kIdTypeText;
                d.idLength_ = static_cast<int16_t>(value);
            } else {
                return fail("id needs \"dword\" or \"text LENGTH\" (1 to 1023)");
            }
        } else if (keyword == "class") {
            if (!(words >> word) || !parseInt(word, value) || value < 1 || value > kMaxClassLength)
                return fail("class length must be 1 to 3");
            d.classLength_ = static_cast<int16_t>(value);
        } else if (keyword == "scope") {
            if (!(words >> word) || !parseInt(word, value) || (value != 0 && value != 1))
                return fail("scope must be 0 or 1");
            d.scope_ = static_cast<int16_t>(value);
        } else if (keyword == "every" || keyword == "att") {
            const bool perThousand = keyword == "every";
            ElementSpec elementSpec;
            if (!(words >> word) || !parseRange(word, perThousand ? 999 : kMaxAttribute, from, to))
                return fail("bad attribute range \"" + word + "\"");
            if (!parseType(words, elementSpec)) return fail("unknown element type");
            for (int n = from; n <= to; ++n) {
                if (perThousand) {
                    every[n] = elementSpec;
                } else {
                    d.elements_[n] = elementSpec;
                    declared[n] = true;
                }
            }
        } else {
            return fail("unknown statement \"" + keyword + "\"");
        }
        if (words >> extra) return fail("unexpected \"" + extra + "\"");
    }
    if (d.name_.empty()) return fail("no dictionary name");
    if (d.idType_ == 0) return fail("no id statement");
    if (d.classLength_ == 0) return fail("no class statement");
    for (int n = 0; n <= kMaxAttribute; ++n)
        if (!declared[n]) d.elements_[n] = every[n % 1000];
    return dictionary;
}

std::shared_ptr<const Dictionary> Dictionary::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

} // namespace velkora::qbase
