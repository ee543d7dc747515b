#pragma once
// The Adobe Glyph List names of the characters of the printable code pages,
// sorted by character (generated into GlyphNames.cpp by
// scripts/gen-glyph-names.py from the library's code-page tables).
#include <cstddef>

namespace velkora::pprint {

struct GlyphName {
    char16_t character;
    const char* name;
};

extern const GlyphName kGlyphNames[];
extern const size_t kGlyphNameCount;

} // namespace velkora::pprint
