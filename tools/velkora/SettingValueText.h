#pragma once
// Setting values on the command line: a type by name, the bytes of a value
// from its texts, and a value as `settings get` prints it.
#include "velkora/Settings.h"

#include <cstdint>

#include <string>
#include <vector>

namespace velkora::cli {

// The type names: string, expand, dword, binary, list. Names the others.
uint32_t settingTypeNamed(const std::string& name);

// The bytes of a value: one text for string and expand, an integer (decimal,
// or hexadecimal after "0x") for dword, hexadecimal bytes for binary, any
// number of texts for list. Fails the program on a text that does not fit.
std::string settingValueBytes(uint32_t type, const std::vector<std::string>& texts);

// Texts as they are, a dword as a signed decimal, a list one text per line,
// anything else as hexadecimal bytes.
std::string settingValueText(const SettingValue& value);

} // namespace velkora::cli
