/*
 * Converts between UTF-8 and the 8-bit code pages the library uses. encodeText checks that the
 * text survives a round trip and, if not, names the first character lost. decodeText converts
 * directly, and codePageOfLanguage asks the text library.
 */
#include "Text.h"

#include "velkora/CodePages.h"
#include "velkora/TextAPI.h"

#include <pybind11/pybind11.h>

namespace velkora::python {

std::string encodeText(std::string_view text, int codePage) {
    // Text is already UTF-8, so it is returned as it stands.
    if (codePage == kCodePageUtf8) return std::string(text);
    std::string encoded = convertCodePage(text, kCodePageUtf8, codePage);
    // Encoding and then decoding back must give the same text; any difference means some character
    // could not be represented.
    if (convertCodePage(encoded, codePage, kCodePageUtf8) != text) {
        // Name the first character that did not come back.
        const std::wstring wide = toWide(text, kCodePageUtf8);
        // Each character is tried on its own, so the message can name the first one that fails.
        for (const wchar_t c : wide)
            if (toWide(fromWide(std::wstring(1, c), codePage), codePage) != std::wstring(1, c))
                throw pybind11::value_error("code page " + std::to_string(codePage) +
                                            " cannot hold the character '" +
                                            fromWide(std::wstring(1, c), kCodePageUtf8) + "'");
        // Reached when no single character fails but the whole text still does not round-trip.
        throw pybind11::value_error("code page " + std::to_string(codePage) +
                                    " cannot hold the text");
    }
    return encoded;
}

std::string decodeText(std::string_view bytes, int codePage) {
    return convertCodePage(bytes, codePage, kCodePageUtf8);
}

int codePageOfLanguage(int language) {
    return TextAPI_GetCodePage(static_cast<int16_t>(language));
}

} // namespace velkora::python
