#pragma once
// The ToUnicode CMap of a font: the character behind each code its texts
// show, so that readers copy, search and extract exactly the printed text.
#include <map>
#include <string>

namespace velkora::pprint {

// A CMap program for codes of `codeBytes` bytes (1 for simple fonts, 2 for
// composite fonts) to their characters (UTF-16BE, surrogate pairs beyond
// U+FFFF), several for a ligature; runs of consecutive codes and single
// characters become ranges.
std::string toUnicodeCMap(const std::map<unsigned, std::u32string>& characters, int codeBytes);

} // namespace velkora::pprint
