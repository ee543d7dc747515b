#pragma once
// How report texts and picture bytes are spelt inside an RTF file, so that
// no text can change the file's structure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkora::pprint {

// Appends 8-bit text of `codePage` as RTF text: backslash and braces get a
// backslash before them, characters below 32 become blanks, and every byte
// of a character outside 7-bit ASCII is written as \'hh (the reader decodes
// it with the code page of the font's character set).
void appendRtfText(std::string& out, std::string_view text, int codePage);
// The same for a name in the font table, where a semicolon ends the name.
void appendRtfFontName(std::string& out, std::string_view name, int codePage);

// Appends bytes as picture data: two upper-case hexadecimal digits a byte,
// a line break before every 127th byte starting with the first.
void appendRtfHex(std::string& out, const uint8_t* data, size_t size);

} // namespace velkora::pprint
