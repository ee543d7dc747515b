#include "PDxf/Names.h"

#include "velkora/PDxf.h"

#include <cstring>

// The characters DXF gives a meaning in names (wild cards, separators,
// quoting, symbol prefixes).
const char PDxf::WrongNameChars[] = "{}<>/\\\"':;?*|,=`()#$%!~^@+";

namespace velkora::dxf {

namespace {
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool hasControlCharacter(std::string_view text) {
    for (char c : text)
        if (isControl(c)) return true;
    return false;
}

bool isValidName(const char* name) {
    if (!name) return false;
    const size_t length = std::strlen(name);
    return length >= 1 && length <= kMaxNameInput &&
           std::strpbrk(name, PDxf::WrongNameChars) == nullptr && !hasControlCharacter(name);
}

std::string storedName(const char* name, bool replaceBlanks) {
    std::string stored(name, strnlen(name, kMaxName));
    if (replaceBlanks)
        for (char& c : stored)
            if (c == ' ') c = '_';
    return stored;
}

std::string storedReference(const char* name, const char* fallback) {
    return storedName(name ? name : fallback, true);
}

std::string oneLine(const char* text, size_t max) {
    std::string line;
    if (!text) return line;
    for (const char* p = text; *p && line.size() < max; ++p) {
        if (p[0] == '\r' && p[1] == '\n') ++p;
        line += isControl(*p) ? ' ' : *p;
    }
    return line;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

} // namespace velkora::dxf
