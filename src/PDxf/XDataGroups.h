#pragma once
// Groups of extended data: the codes a record takes and the values that suit
// them, so that a record always reads back as the groups it was given.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkora::dxf {

using XDataGroup = std::pair<int, std::string>;

// Codes 1000-1005, 1010-1013, 1020-1023, 1030-1033, 1040-1042, 1070, 1071.
bool isXDataCode(int code);

// Whether the value suits the code: under 256 characters without a control
// character; for 1002 "{" or "}"; for the number codes a whole number in the
// C locale (a finite real, a 16-bit or a 32-bit integer); for 1004 (binary
// data) pairs of hexadecimal digits, at most 127 bytes.
bool isXDataValue(int code, const char* value);

// Appends the group as "%3d\r\n%s\r\n".
void appendXDataGroup(std::string& record, int code, std::string_view value);

// Reads "code\r\nvalue\r\n" lines (LF alone also ends a line); false when a
// line is missing or a code is not a number.
bool splitXDataGroups(std::string_view text, std::vector<XDataGroup>& groups);

} // namespace velkora::dxf
