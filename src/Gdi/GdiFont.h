#pragma once
// Real fonts behind logical fonts: fontconfig finds the TrueType file of a
// face name, weight and slant (the Liberation families stand in for Arial,
// Times New Roman and Courier New); FreeType reads its metrics and glyphs.
// Faces are loaded once per process and stay loaded.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <string_view>
#include <vector>

namespace velkora::gdi {

class FontFace {
public:
    FontFace(FT_Face face, std::string path);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face ftFace() const { return face_; }
    const std::string& path() const { return path_; }
    std::string familyName() const;
    int unitsPerEm() const { return unitsPerEm_; }
    // Ascent and descent of the character cell in font units (both positive).
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int averageWidth() const { return averageWidth_; }
    int maxWidth() const { return maxWidth_; }
    // Glyph index of a character (0, the missing-glyph box, when absent).
    unsigned glyphIndex(char32_t c) const;
    // Advance width of a glyph in font units.
    int advance(unsigned glyph) const;

private:
    FT_Face face_;
    std::string path_;
    int unitsPerEm_ = 1000;
    int ascent_ = 0;
    int descent_ = 0;
    int averageWidth_ = 0;
    int maxWidth_ = 0;
    mutable std::vector<int> advances_; // by glyph index, -1 until read
};

// The face for a logical font's face name (empty: the default sans-serif),
// weight (600 and above is bold) and italic flag; null when no font file can
// be found or read.
const FontFace* findFontFace(std::string_view faceName, int weight, bool italic);

// The file fontconfig matches to a family, weight and slant (a similar
// family when the named one is missing), and the face's index in it. With a
// `format` ("TrueType"), only a file of that format matches. False when none
// is found.
bool matchFontFile(const std::string& family, bool bold, bool italic, const char* format,
                   std::string& path, int& index);

} // namespace velkora::gdi
