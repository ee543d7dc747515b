// The 256 glyphs of the line font, built once from their stroke texts, and
// the conversion of wide text to line-font codes.
#include "PDraw/LineFont.h"
#include "PDraw/LineFontSource.h"

#include "Platform/CodePage.h"

#include <array>
#include <cctype>
#include <utility>

namespace velkora::draw {
namespace {

constexpr int kCodePage = 1252;
constexpr wchar_t kDiameterSign = 0x2300;

// Appends the strokes of a text, moved by (dx, dy).
void addStrokes(LineFontGlyph& glyph, std::string_view text, double dx, double dy) {
    LineFontStroke stroke;
    font::walkStrokeText(
        text,
        [&](int x, int y) {
            stroke.push_back({x + dx, y + dy});
        },
        [&] { glyph.strokes.push_back(std::exchange(stroke, {})); });
}

LineFontGlyph makeGlyph(const font::GlyphSource& source, bool own) {
    LineFontGlyph glyph;
    glyph.advance = source.advance;
    glyph.own = own;
    addStrokes(glyph, source.strokes, 0, 0);
    return glyph;
}

using GlyphTable = std::array<LineFontGlyph, 256>;

GlyphTable buildTable() {
    GlyphTable table;
    table.fill(makeGlyph(font::defaultGlyphSource(), false));
    for (const font::GlyphSource& source : font::glyphSources())
        table[source.code] = makeGlyph(source, true);
    for (const font::AccentedSource& letter : font::accentedSources()) {
        const bool dotless = letter.base == font::kDotlessI;
        LineFontGlyph glyph =
            dotless ? makeGlyph(font::dotlessISource(), true) : table[letter.base];
        if (letter.advance > glyph.advance) {
            const double shift = (letter.advance - glyph.advance) / 2.0;
            for (LineFontStroke& stroke : glyph.strokes)
                for (LineFontPoint& point : stroke)
                    point.x += shift;
            glyph.advance = letter.advance;
        }
        const bool below = letter.accent == font::Accent::Cedilla;
        const bool capital = std::isupper(letter.base) != 0;
        const double level =
            below ? 0 : (capital ? font::kAccentAboveCapital : font::kAccentAboveSmall);
        addStrokes(glyph, font::accentStrokes()[static_cast<size_t>(letter.accent)],
                   glyph.advance / 2.0, level);
        table[letter.code] = std::move(glyph);
    }
    return table;
}

const GlyphTable& glyphTable() {
    static const GlyphTable table = buildTable();
    return table;
}

// The wide characters of the codes 0x80-0x9F, where code page 1252 differs
// from Latin-1.
std::array<wchar_t, 32> windowsRange() {
    std::array<wchar_t, 32> characters{};
    for (int code = 0x80; code < 0xA0; ++code) {
        const char byte = static_cast<char>(code);
        const std::wstring wide = platform::toWide(std::string_view(&byte, 1), kCodePage);
        characters[code - 0x80] = wide.size() == 1 ? wide[0] : 0;
    }
    return characters;
}

unsigned char codeOf(wchar_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    if (character == kDiameterSign) return 0xD8;
    static const std::array<wchar_t, 32> windows = windowsRange();
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i] == character && character != 0xFFFD)
            return static_cast<unsigned char>(0x80 + i);
    return kLineFontNoGlyph;
}

} // namespace

const LineFontGlyph& lineFontGlyph(unsigned char code) {
    return glyphTable()[code];
}

std::string lineFontCodes(std::wstring_view text) {
    std::string codes;
    codes.reserve(text.size());
    for (wchar_t character : text)
        codes.push_back(static_cast<char>(codeOf(character)));
    return codes;
}

} // namespace velkora::draw
