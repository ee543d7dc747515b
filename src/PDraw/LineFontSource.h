#pragma once
// The line font's glyphs as written in LineFontGlyphs.cpp: readable stroke
// texts, checked while compiling.
//
// A stroke text lists grid points "x,y" separated by blanks; "|" lifts the
// pen and starts a new stroke. "0,0 0,24 8,24" draws two lines from the
// origin. Every stroke has at least two points.
#include <span>
#include <string_view>

namespace velkora::draw::font {

// Calls point(x, y) for every grid point and endStroke() after every
// stroke; false when the text is malformed (then the calls made so far
// cover only its correct beginning).
template <class Point, class EndStroke>
constexpr bool walkStrokeText(std::string_view text, Point point, EndStroke endStroke) {
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ')
            ++at;
    };
    auto number = [&](int& value) {
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        const size_t start = at;
        value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3)
            value = value * 10 + (text[at++] - '0');
        if (negative) value = -value;
        return at > start;
    };
    int pointsInStroke = 0;
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == '|') {
            if (pointsInStroke < 2) return false;
            endStroke();
            pointsInStroke = 0;
            ++at;
        } else {
            int x = 0, y = 0;
            if (!number(x) || at >= text.size() || text[at++] != ',' || !number(y)) return false;
            if (at < text.size() && text[at] != ' ' && text[at] != '|') return false;
            point(x, y);
            ++pointsInStroke;
        }
        skipBlanks();
    }
    if (pointsInStroke == 1) return false;
    if (pointsInStroke > 1) endStroke();
    return true;
}

// True when the text is well formed and every point lies in the box.
constexpr bool strokeTextFits(std::string_view text, int minX, int maxX, int minY, int maxY) {
    bool inside = true;
    const bool wellFormed = walkStrokeText(
        text,
        [&](int x, int y) { inside = inside && x >= minX && x <= maxX && y >= minY && y <= maxY; },
        [] {});
    return wellFormed && inside;
}

inline constexpr int kLowestY = -8;  // descenders
inline constexpr int kHighestY = 30; // accents on capitals

// One glyph of its own: a code, its advance and its strokes, which stay
// between x = 0 and the advance.
struct GlyphSource {
    consteval GlyphSource(unsigned code_, int advance_, const char* strokes_)
        : code(static_cast<unsigned char>(code_)), advance(advance_), strokes(strokes_) {
        if (code_ > 255 || advance_ <= 0 ||
            !strokeTextFits(strokes_, 0, advance_, kLowestY, kHighestY))
            throw "malformed line-font glyph";
    }

    unsigned char code;
    int advance;
    std::string_view strokes;
};

// Marks drawn over or under a letter. Their strokes are written around the
// middle of the letter (x = 0) and from the bottom of the mark (y = 0).
enum class Accent { Grave, Acute, Circumflex, Tilde, Dieresis, Ring, Caron, Cedilla, Count };

// A letter built from a base letter and an accent centred over it: above
// small letters, above capitals, or the cedilla below. A wider advance
// than the base's centres the base in it, so that a mark wider than a
// narrow letter stays inside the glyph.
struct AccentedSource {
    unsigned char code;
    unsigned char base; // a code, or kDotlessI
    Accent accent;
    int advance = 0; // 0: the base's
};

// The small i without its dot, which carries accents in place of the dot.
inline constexpr unsigned char kDotlessI = 0;
inline constexpr int kAccentAboveSmall = 18;
inline constexpr int kAccentAboveCapital = 26;

std::span<const GlyphSource> glyphSources();
const GlyphSource& dotlessISource();
std::span<const AccentedSource> accentedSources();
// Indexed by Accent.
std::span<const std::string_view> accentStrokes();
const GlyphSource& defaultGlyphSource();

} // namespace velkora::draw::font
