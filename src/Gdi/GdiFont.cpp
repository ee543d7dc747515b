#include "Gdi/GdiFont.h"

#include "Gdi/GdiTypes.h"

#include <fontconfig/fontconfig.h>

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <tuple>

namespace velkora::gdi {
namespace {

// The Windows core families and the metric-compatible faces that stand in.
std::string familyFor(std::string_view faceName) {
    struct Alias {
        const char* windows;
        const char* family;
    };
    static const Alias aliases[] = {
        {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"}};
    if (faceName.empty()) return "Liberation Sans";
    for (const Alias& a : aliases)
        if (faceName.size() == std::strlen(a.windows) &&
            strncasecmp(faceName.data(), a.windows, faceName.size()) == 0)
            return a.family;
    return std::string(faceName);
}

class FontCache {
public:
    const FontFace* find(std::string_view faceName, int weight, bool italic) {
        const std::string family = familyFor(faceName);
        const auto key = std::make_tuple(family, weight >= 600, italic);
        auto known = byRequest_.find(key);
        if (known != byRequest_.end()) return known->second;
        const FontFace* face = load(family, weight, italic);
        byRequest_.emplace(key, face);
        return face;
    }

private:
    const FontFace* load(const std::string& family, int weight, bool italic) {
        if (!library_ && FT_Init_FreeType(&library_) != 0) return nullptr;
        std::string path;
        int index = 0;
        if (!matchFontFile(family, weight >= 600, italic, nullptr, path, index)) return nullptr;
        const auto fileKey = std::make_pair(path, index);
        auto loaded = byFile_.find(fileKey);
        if (loaded != byFile_.end()) return loaded->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return nullptr;
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
        auto owned = std::make_unique<FontFace>(face, path);
        const FontFace* result = owned.get();
        byFile_.emplace(fileKey, std::move(owned));
        return result;
    }

    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> byFile_;
    std::map<std::tuple<std::string, bool, bool>, const FontFace*> byRequest_;
};

} // namespace

FontFace::FontFace(FT_Face face, std::string path) : face_(face), path_(std::move(path)) {
    unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    ascent_ = face->ascender;
    descent_ = -face->descender;
    maxWidth_ = static_cast<int>(face->max_advance_width);
    averageWidth_ = maxWidth_ / 2;
    // The character cell follows the OS/2 Windows ascent and descent, as
    // the Windows font mapper does, so cell heights agree with Windows.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascent_ = os2->usWinAscent;
            descent_ = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) averageWidth_ = os2->xAvgCharWidth;
    }
    advances_.assign(static_cast<size_t>(face->num_glyphs), -1);
}

std::string FontFace::familyName() const {
    return face_->family_name ? face_->family_name : "";
}

unsigned FontFace::glyphIndex(char32_t c) const {
    return FT_Get_Char_Index(face_, c);
}

int FontFace::advance(unsigned glyph) const {
    if (glyph >= advances_.size()) return 0;
    int& cached = advances_[glyph];
    if (cached < 0) {
        FT_Fixed value = 0;
        cached = FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &value) == 0
                     ? static_cast<int>(value)
                     : 0;
    }
    return cached;
}

bool matchFontFile(const std::string& family, bool bold, bool italic, const char* format,
                   std::string& path, int& index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (format)
        FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* file = nullptr;
    FcChar8* matchedFormat = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        (!format || (FcPatternGetString(match, FC_FONTFORMAT, 0, &matchedFormat) == FcResultMatch &&
                     std::strcmp(reinterpret_cast<const char*>(matchedFormat), format) == 0))) {
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        found = true;
    }
    if (match) FcPatternDestroy(match);
    return found;
}

const FontFace* findFontFace(std::string_view faceName, int weight, bool italic) {
    // Kept for the life of the process: drawing surfaces may hold the faces.
    static FontCache* cache = new FontCache;
    return cache->find(faceName, weight, italic);
}

} // namespace velkora::gdi
