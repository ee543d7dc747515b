#pragma once
// Bytes written as a text in double quotes, the one writer behind the
// readable dumps and the catalogue sources: `"` and `\` are escaped with a
// backslash, and bytes that are not shown as they are become \xNN.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velkora {

enum class QuoteStyle {
    Source, // readable sources: 8-bit bytes as they are, \n and \t, other controls as \xNN
    Ascii,  // dumps: printable ASCII as it is, every other byte as \xNN
};

std::string quoteText(const uint8_t* data, size_t size, QuoteStyle style);

} // namespace velkora
