#include "PPrint/FontSource.h"

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace velkora::pprint {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

bool findTrueTypeFile(const std::string& family, bool bold, bool italic, FontFile& file,
                      std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not be initialised";
        return false;
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern) {
        error = "no memory";
        return false;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only TrueType outlines can be embedded as a TrueType font program.
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    FcChar8* format = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
        error = "no font matches \"" + family + "\"";
        return false;
    }
    if (FcPatternGetString(match.get(), FC_FONTFORMAT, 0, &format) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0) {
        error = "no TrueType font matches \"" + family + "\"";
        return false;
    }
    file.path = reinterpret_cast<const char*>(path);
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.path + ": " + std::strerror(errno);
        return false;
    }
    file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file.data.empty()) {
        error = "empty font file " + file.path;
        return false;
    }
    return true;
}

} // namespace velkora::pprint
