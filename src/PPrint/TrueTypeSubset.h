#pragma once
// Subsetting of a TrueType font program for embedding: only the glyphs a
// document shows (and the components they are built from) remain, numbered
// afresh in the order the document first showed them, with a character map
// of the characters shown; tables a PDF reader does not use are dropped.
#include <utility>
#include <vector>

namespace velkora::pprint {

struct TrueTypeSubsetRequest {
    int faceIndex = 0;            // the face within a collection
    std::vector<unsigned> glyphs; // glyph i of the subset is glyphs[i]; glyphs[0] is .notdef (0)
    // Characters and their glyphs in the subset: its (3,1) Unicode map, or
    // its (3,0) symbol map when `symbolic` (characters 0xF000 + byte).
    std::vector<std::pair<char32_t, unsigned>> characters;
    bool symbolic = false;
};

// True when face `faceIndex` of `font` is a TrueType font whose tables and
// glyph locations can be read.
bool canSubsetTrueType(const std::vector<unsigned char>& font, int faceIndex);

// The subset program: glyphs as asked, then the components of composite
// glyphs among them that were not asked for, with fresh table checksums.
// Empty when the face cannot be subset.
std::vector<unsigned char> subsetTrueType(const std::vector<unsigned char>& font,
                                          const TrueTypeSubsetRequest& request);

} // namespace velkora::pprint
