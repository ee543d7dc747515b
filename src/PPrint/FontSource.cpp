#include "PPrint/FontSource.h"

#include "Gdi/GdiFont.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <map>
#include <mutex>

namespace velkora::pprint {
namespace {

struct CodePageLanguage {
    int codePage;
    const char* language; // as fontconfig names it
    std::u32string_view samples;
};

constexpr CodePageLanguage kLanguages[] = {
    {932, "ja", U"\u3042\u30A2\u65E5\u672C\uFF71"},              // あア日本 and half-width ｱ
    {936, "zh-cn", U"\u7684\u56FD\u8FD9\u4EEC"},                 // 的国这们
    {949, "ko", U"\uAC00\uD55C\uAD6D\uC5B4"},                    // 가한국어
    {950, "zh-tw", U"\u7684\u570B\u9019\u5011\u3105"},           // 的國這們ㄅ
    {1256, "ar", U"\u0627\u0644\u0639\u0631\u0628\u067E\u06AF"}, // العرب and Persian پگ
};

const CodePageLanguage* languageOf(int codePage) {
    for (const auto& entry : kLanguages)
        if (entry.codePage == codePage) return &entry;
    return nullptr;
}

bool readWhole(FontFile& file, std::string& error) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> read;
    const std::lock_guard<std::mutex> lock(guard);
    if ((file.data = read[file.path].lock())) return true;
    std::ifstream in(file.path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    auto bytes = std::make_shared<std::vector<unsigned char>>(
        static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    in.seekg(0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        error = "cannot read " + file.path + ": " + std::strerror(errno);
        return false;
    }
    if (bytes->empty()) {
        error = "empty font file " + file.path;
        return false;
    }
    read[file.path] = bytes;
    file.data = std::move(bytes);
    return true;
}

// The first face of fontconfig's ranking for `pattern` that holds TrueType
// outlines and every sample character.
bool firstShowing(FcPattern* pattern, std::u32string_view samples, FontFile& file) {
    FcResult result = FcResultNoMatch;
    FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    if (!ranked) return false;
    bool found = false;
    for (int i = 0; i < ranked->nfont && !found; ++i) {
        FcPattern* candidate = FcFontRenderPrepare(nullptr, pattern, ranked->fonts[i]);
        FcChar8* format = nullptr;
        FcChar8* path = nullptr;
        FcCharSet* characters = nullptr;
        if (candidate &&
            FcPatternGetString(candidate, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 &&
            FcPatternGetString(candidate, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) == FcResultMatch) {
            found = true;
            for (char32_t c : samples)
                found = found && FcCharSetHasChar(characters, c);
            if (found) {
                file.path = reinterpret_cast<const char*>(path);
                if (FcPatternGetInteger(candidate, FC_INDEX, 0, &file.index) != FcResultMatch)
                    file.index = 0;
            }
        }
        if (candidate) FcPatternDestroy(candidate);
    }
    FcFontSetDestroy(ranked);
    return found;
}

} // namespace

bool findTrueTypeFile(const std::string& family, bool bold, bool italic, FontFile& file,
                      std::string& error) {
    // Only TrueType outlines can be embedded as a TrueType font program.
    if (!velkora::gdi::matchFontFile(family, bold, italic, "TrueType", file.path, file.index)) {
        error = "no TrueType font matches \"" + family + "\"";
        return false;
    }
    return readWhole(file, error);
}

std::u32string_view codePageSamples(int codePage) {
    const CodePageLanguage* language = languageOf(codePage);
    return language ? language->samples : std::u32string_view();
}

bool findCodePageFile(int codePage, bool bold, bool italic, FontFile& file, std::string& error) {
    const CodePageLanguage* language = languageOf(codePage);
    FcPattern* pattern = language ? FcPatternCreate() : nullptr;
    bool found = false;
    if (pattern) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language->language));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        found = firstShowing(pattern, language->samples, file);
        FcPatternDestroy(pattern);
    }
    if (!found) {
        error = "no TrueType font shows the characters of code page " + std::to_string(codePage);
        return false;
    }
    return readWhole(file, error);
}

} // namespace velkora::pprint
