#pragma once
// What a report needs of a TrueType font, read once with FreeType: metrics
// for layout and for the PDF font descriptor, the advance widths and glyphs
// of the 256 byte values of a code page and, for texts of double-byte code
// pages, the glyph and advance of every character the font maps.
#include <array>
#include <string>
#include <utility>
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

    // Read only on request: every character of the Unicode map with its
    // glyph, by character, and the advance of every glyph.
    std::vector<std::pair<char32_t, unsigned>> characterMap;
    std::vector<int> advances;
    unsigned glyphOf(char32_t character) const; // 0 when the face has none
    int advanceOf(unsigned glyph) const;
};

// Reads face `faceIndex` (0 in a single font, the face within a collection)
// from the font file in `data`; with `wholeMap` also its character map and
// every advance. `unicode` gives the character behind each byte value. On
// failure `error` holds the reason (the texts callers report) and `ftError`
// FreeType's code.
bool readTrueTypeFace(const std::vector<unsigned char>& data, int faceIndex,
                      const std::array<wchar_t, 256>& unicode, bool wholeMap, TrueTypeFace& face,
                      std::string& error, int& ftError);

} // namespace velkora::pprint
