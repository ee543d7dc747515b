#include "HexBytes.h"

#include "Messages.h"

#include <cctype>

namespace velkora::cli {

std::string parseHexBytes(const std::string& text, const std::string& what) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c != ' ' && c != ',')
            failUsage(what + ": \"" + text + "\" is no list of hexadecimal bytes");
    }
    if (digits.size() % 2) failUsage(what + ": hexadecimal bytes take two digits each");
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string formatHexBytes(const void* data, size_t size) {
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i) text += ' ';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

} // namespace velkora::cli
