#include "PPrint/RtfText.h"

#include "Platform/CodePage.h"

namespace velkora::pprint {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kLowerHexDigits[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

void appendEscapedByte(std::string& out, unsigned char byte) {
    out += "\\'";
    out += kLowerHexDigits[byte >> 4];
    out += kLowerHexDigits[byte & 0x0F];
}

} // namespace

void appendRtfText(std::string& out, std::string_view text, int codePage) {
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 32) {
            out += ' ';
        } else if (byte == '\\' || byte == '{' || byte == '}') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            appendEscapedByte(out, byte);
            // The second byte of a double-byte character may look like ASCII.
            if (platform::isLeadByte(codePage, byte) && i + 1 < text.size())
                appendEscapedByte(out, static_cast<unsigned char>(text[++i]));
        }
    }
}

void appendRtfFontName(std::string& out, std::string_view name, int codePage) {
    // A semicolon ends a name in the font table: one inside the name is
    // written as its code.
    for (size_t start = 0;;) {
        const size_t semicolon = name.find(';', start);
        appendRtfText(out, name.substr(start, semicolon - start), codePage);
        if (semicolon == std::string_view::npos) return;
        appendEscapedByte(out, ';');
        start = semicolon + 1;
    }
}

void appendRtfHex(std::string& out, const uint8_t* data, size_t size) {
    out.reserve(out.size() + size * 2 + size / 127 * 2 + 2);
    for (size_t i = 0; i < size; ++i) {
        if (i % 127 == 0) out += "\r\n";
        appendHexByte(out, data[i]);
    }
}

} // namespace velkora::pprint
