#pragma once
// Lines of a script whose letters join and run right to left (Arabic), set
// as its readers expect: FriBidi finds the runs of each direction and their
// order on the line (Unicode bidirectional algorithm, the base direction
// taken from the first strong character), HarfBuzz picks the glyphs of each
// run with their joined forms, ligatures and mark positions from the face
// that shows its characters.
#include "PPrint/FontSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::pprint {

// One glyph of a line, in font units of its face.
struct ShapedGlyph {
    int face = 0; // the face showing it, as numbered by its maker
    unsigned glyph = 0;
    // The characters the glyph stands for, in reading order: one for most,
    // two or more for a ligature, none for the further glyphs of a character
    // drawn with several.
    std::u32string characters;
    int advance = 0;
    int xOffset = 0, yOffset = 0; // where it is drawn from its pen position
    bool rightToLeft = false;     // set in a right-to-left run
};

class TextShaper {
public:
    // Faces in order of preference: a character is set in the first face
    // that shows it (a combining mark in its base's face), in the first face
    // when none does. The files' bytes are kept while the shaper lives.
    explicit TextShaper(const std::vector<const FontFile*>& faces);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The glyphs of one line in visual order, from left to right.
    std::vector<ShapedGlyph> shape(std::u32string_view text) const;

    struct Face; // a face as HarfBuzz reads it

private:
    std::vector<std::unique_ptr<Face>> faces_;
};

} // namespace velkora::pprint
