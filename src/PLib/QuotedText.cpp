#include "PLib/QuotedText.h"

namespace velkora {

std::string quoteText(const uint8_t* data, size_t size, QuoteStyle style) {
    static const char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        const bool control = c < 0x20 || c == 0x7F;
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (style == QuoteStyle::Source && c == '\n') {
            text += "\\n";
        } else if (style == QuoteStyle::Source && c == '\t') {
            text += "\\t";
        } else if (control || (style == QuoteStyle::Ascii && c >= 0x80)) {
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

} // namespace velkora
