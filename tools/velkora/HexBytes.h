#pragma once
// Bytes written as hexadecimal pairs on the command line ("05 03 e8 07").
#include <cstddef>
#include <string>

namespace velkora::cli {

// The bytes of pairs of hexadecimal digits, blanks and commas between them
// allowed; fails the program, naming `what`, on anything else.
std::string parseHexBytes(const std::string& text, const std::string& what);

// "05 03 e8 07".
std::string formatHexBytes(const void* data, size_t size);

} // namespace velkora::cli
