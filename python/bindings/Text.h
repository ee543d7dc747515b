// Python text (UTF-8 inside pybind11) to and from the 8-bit code page a
// library function takes or gives.
#pragma once

#include <string>
#include <string_view>

namespace velkora::python {

// `text` in `codePage`; raises ValueError naming the character when the code
// page cannot hold it (the library would write "?").
std::string encodeText(std::string_view text, int codePage);

// 8-bit text of `codePage` as UTF-8; a byte the code page does not define
// becomes U+FFFD.
std::string decodeText(std::string_view bytes, int codePage);

// The code page of a language ID of the text tables (1252 for an unknown one).
int codePageOfLanguage(int language);

} // namespace velkora::python
