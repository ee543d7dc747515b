#pragma once
// Glyph subsetting of a TrueType font program for embedding: the outlines of
// the glyphs a document does not show are emptied, so glyph IDs, character
// maps and metrics stay as they are, and the tables a reader of an embedded
// font does not use are dropped.
#include <set>
#include <vector>

namespace velkora::pprint {

// True when `font` is a single TrueType font whose tables and glyph
// locations can be read (a collection or a damaged file cannot be subset).
bool canSubsetTrueType(const std::vector<unsigned char>& font);

// The program of `font` keeping the outlines of `glyphs`, of glyph 0
// (.notdef) and of the components of composite glyphs among them, with
// fresh table checksums. Empty when `font` cannot be subset.
std::vector<unsigned char> subsetTrueType(const std::vector<unsigned char>& font,
                                          const std::set<unsigned>& glyphs);

} // namespace velkora::pprint
