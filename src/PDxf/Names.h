#pragma once
// Names and texts as a DXF file can hold them: symbol-table names are short
// and free of the characters DXF reserves, and no value may hold a line
// break, since every value is one line of the file.
#include <string>
#include <string_view>

namespace velkora::dxf {

constexpr size_t kMaxNameInput = 31; // longest name accepted
constexpr size_t kMaxName = 30;      // characters of a name that are kept
constexpr size_t kMaxText = 255;     // longest text value of a group

// Whether `name` has 1 to 31 characters, none of PDxf::WrongNameChars and no
// control character.
bool isValidName(const char* name);

// The stored form of a checked name: its first 30 characters, blanks
// replaced by '_' when `replaceBlanks` is set (layers and blocks).
std::string storedName(const char* name, bool replaceBlanks);

// The stored form of a reference to a layer or block: null is `fallback`,
// then as storedName with blanks replaced.
std::string storedReference(const char* name, const char* fallback);

// The text with every line break (CR LF, CR or LF) and other control
// character replaced by one blank, cut to `max` characters; null is "".
std::string oneLine(const char* text, size_t max = kMaxText);

// Whether the text holds a control character (a line break among them).
bool hasControlCharacter(std::string_view text);

// Whole names compared regardless of ASCII case, as DXF readers compare them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace velkora::dxf
