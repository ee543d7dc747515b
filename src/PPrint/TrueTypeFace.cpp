#include "PPrint/TrueTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>

namespace velkora::pprint {
namespace {

class FreeTypeLibrary {
public:
    FreeTypeLibrary() : error_(FT_Init_FreeType(&library_)) {}
    ~FreeTypeLibrary() {
        if (error_ == 0) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }
    int error() const { return error_; }

private:
    FT_Library library_ = nullptr;
    int error_;
};

class Face {
public:
    Face(FT_Library library, const std::vector<unsigned char>& data, int index)
        : error_(FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), index,
                                    &face_)) {}
    ~Face() {
        if (error_ == 0) FT_Done_Face(face_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face get() const { return face_; }
    int error() const { return error_; }

private:
    FT_Face face_ = nullptr;
    int error_;
};

bool hasTrueTypeOutlines(FT_Face face) {
    FT_ULong length = 0;
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 &&
           length > 0;
}

// Symbol fonts map their glyphs at U+F000 + byte under the symbol cmap.
bool selectCharMap(FT_Face face) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return false;
    return FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
}

void readGlyphs(FT_Face face, const std::array<wchar_t, 256>& unicode, bool symbolic,
                std::array<int, 256>& widths, std::array<unsigned, 256>& glyphs) {
    for (int code = 0; code < 256; ++code) {
        const FT_ULong ch = symbolic ? 0xF000u + static_cast<FT_ULong>(code)
                                     : static_cast<FT_ULong>(unicode[static_cast<size_t>(code)]);
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        glyphs[static_cast<size_t>(code)] = glyph;
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            advance = code > 0 ? widths[0] : 0;
        widths[static_cast<size_t>(code)] = static_cast<int>(advance);
    }
}

void readWholeMap(FT_Face face, TrueTypeFace& f) {
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph))
        f.characterMap.emplace_back(static_cast<char32_t>(c), glyph);
    std::vector<FT_Fixed> advances(static_cast<size_t>(face->num_glyphs));
    if (!advances.empty() && FT_Get_Advances(face, 0, static_cast<FT_UInt>(advances.size()),
                                             FT_LOAD_NO_SCALE, advances.data()) != 0)
        advances.assign(advances.size(), 0);
    f.advances.assign(advances.begin(), advances.end());
}

} // namespace

unsigned TrueTypeFace::glyphOf(char32_t character) const {
    const auto at =
        std::lower_bound(characterMap.begin(), characterMap.end(), std::make_pair(character, 0u));
    return at != characterMap.end() && at->first == character ? at->second : 0;
}

int TrueTypeFace::advanceOf(unsigned glyph) const {
    if (advances.empty()) return 0;
    return advances[std::min<size_t>(glyph, advances.size() - 1)];
}

bool readTrueTypeFace(const std::vector<unsigned char>& data, int faceIndex,
                      const std::array<wchar_t, 256>& unicode, bool wholeMap, TrueTypeFace& out,
                      std::string& error, int& ftError) {
    FreeTypeLibrary library;
    if ((ftError = library.error()) != 0) {
        error = "Could not initialise FreeType library";
        return false;
    }
    Face holder(library.get(), data, faceIndex);
    if ((ftError = holder.error()) != 0) {
        error = "FT_New_Memory_Face failed";
        return false;
    }
    FT_Face face = holder.get();
    if (!hasTrueTypeOutlines(face) || face->units_per_EM == 0) {
        error = "This is not a TrueType font";
        return false;
    }
    TrueTypeFace f;
    const char* psName = FT_Get_Postscript_Name(face);
    f.baseName = psName ? psName : (face->family_name ? face->family_name : "");
    // A PDF name may not contain blanks.
    for (char& c : f.baseName)
        if (c == ' ') c = '-';
    f.unitsPerEm = face->units_per_EM;
    f.ascender = face->ascender;
    f.descender = face->descender;
    f.bbox = {static_cast<int>(face->bbox.xMin), static_cast<int>(face->bbox.yMin),
              static_cast<int>(face->bbox.xMax), static_cast<int>(face->bbox.yMax)};
    f.fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        f.weightClass = os2->usWeightClass;
        if (os2->version >= 2) f.capHeight = os2->sCapHeight;
    }
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        f.italicAngle = static_cast<int>(std::lround(post->italicAngle / 65536.0));
    f.symbolic = selectCharMap(face);
    readGlyphs(face, unicode, f.symbolic, f.widths, f.glyphs);
    if (wholeMap) readWholeMap(face, f);
    out = std::move(f);
    ftError = 0;
    return true;
}

} // namespace velkora::pprint
