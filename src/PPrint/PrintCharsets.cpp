#include "PPrint/PrintCharsets.h"

#include "PLib/Report.h"
#include "PPrint/GlyphNames.h"

#include <algorithm>
#include <array>
#include <string>

namespace velkora::pprint {
namespace {

// Code pages printed with single-byte fonts, each with its glyph-name table.
constexpr int kSingleByteCodePages[] = {1250, 1251, 1252, 1253, 1254, 1256, 1257};
constexpr const char* kUndefined = "arrowvertex"; // shown for bytes a code page leaves undefined

using GlyphTable = std::array<const char*, 256>;

// The name of a character, or null when the glyph list has none.
const char* nameOf(char16_t character) {
    const GlyphName* end = kGlyphNames + kGlyphNameCount;
    const GlyphName* found =
        std::lower_bound(kGlyphNames, end, character,
                         [](const GlyphName& g, char16_t c) { return g.character < c; });
    return found != end && found->character == character ? found->name : nullptr;
}

// The glyph names of every byte of a code page, from the character the
// code-page module gives the byte.
GlyphTable buildTable(int codePage) {
    GlyphTable table;
    table[0] = ".notdef";
    for (int byte = 1; byte < 256; ++byte) {
        const std::wstring wide = platform::toWide(std::string(1, char(byte)), codePage);
        const wchar_t c = wide.size() == 1 ? wide[0] : 0xFFFD;
        const bool control = c >= 0x80 && c <= 0x9F; // what Windows gives undefined bytes
        const char* name = control || c > 0xFFFF ? nullptr : nameOf(char16_t(c));
        table[size_t(byte)] = name ? name : kUndefined;
    }
    return table;
}

bool isSingleByte(int codePage) {
    return std::find(std::begin(kSingleByteCodePages), std::end(kSingleByteCodePages), codePage) !=
           std::end(kSingleByteCodePages);
}

} // namespace

bool isPrintableCodePage(int codePage) {
    return isSingleByte(codePage) || isDoubleByteCodePage(codePage);
}

bool isDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool isShapedCodePage(int codePage) {
    return codePage == 1256;
}

int checkCodePage(int codePage) {
    if (isPrintableCodePage(codePage)) return 0;
    return VK_FAIL(kErrWrongCodePage, "PPrint/PrintCharsets", "PPrint: Wrong code page %d",
                   codePage);
}

const char* const* glyphNames(int codePage) {
    static const auto tables = [] {
        std::array<GlyphTable, std::size(kSingleByteCodePages)> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = buildTable(kSingleByteCodePages[i]);
        return all;
    }();
    const auto* at = std::find(std::begin(kSingleByteCodePages), std::end(kSingleByteCodePages),
                               isSingleByte(codePage) ? codePage : kDefaultCodePage);
    return tables[size_t(at - std::begin(kSingleByteCodePages))].data();
}

} // namespace velkora::pprint
