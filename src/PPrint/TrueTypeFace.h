#pragma once
// What a report needs of a TrueType font, read once with FreeType: metrics
// for layout and for the PDF font descriptor, and the advance widths and
// glyphs of the 256 byte values of a code page.
#include <array>
#include <string>
#include <vector>

namespace velkora::pprint {

struct TrueTypeFace {
    std::string baseName; // PostScript name, else the family name
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;
    int capHeight = 0; // 0 when the font gives none
    std::array<int, 4> bbox{};
    int italicAngle = 0;
    int weightClass = 400;
    bool fixedPitch = false;
    bool symbolic = false;              // Microsoft symbol character map
    std::array<int, 256> widths{};      // font units
    std::array<unsigned, 256> glyphs{}; // glyph index of each byte value, 0 when missing
};

// Reads the face from the font file in `data`. `unicode` gives the character
// behind each byte value. On failure `error` holds the reason (the texts
// callers report) and `ftError` FreeType's code.
bool readTrueTypeFace(const std::vector<unsigned char>& data,
                      const std::array<wchar_t, 256>& unicode, TrueTypeFace& face,
                      std::string& error, int& ftError);

} // namespace velkora::pprint
