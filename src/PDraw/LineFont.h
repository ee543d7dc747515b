#pragma once
// The line font: a stroke font whose glyphs are polylines on a grid 12 units
// wide and 24 units high, so that text drawn with it is plain geometry that
// scales, rotates and hides like any other line of a drawing.
//
// Grid: the baseline is y = 0, capitals and digits rise to y = 24, small
// letters to y = 16, descenders reach y = -8 and accents on capitals y = 30.
// A glyph starts at x = 0 and ends at its advance; the spacing of the
// metrics is added between characters. The text cell used for alignment
// reaches 24 units above and 12 units below the baseline.
//
// Codes are bytes of code page 1252: every character of the code page has a
// glyph of its own; the control codes and the five codes 1252 leaves
// undefined share the default glyph, an 8 x 24 rectangle. Wide text is
// turned into such codes first (`lineFontCodes`).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::gdi {
class DeviceContext;
}

namespace velkora::draw {

inline constexpr int kLineFontCapHeight = 24;   // grid units above the baseline
inline constexpr int kLineFontCellDescent = 12; // grid units below the baseline
inline constexpr int kLineFontGridWidth = 12;
inline constexpr int kLineFontDefaultAdvance = 8;
// The code the default glyph stands for in converted wide text.
inline constexpr unsigned char kLineFontNoGlyph = 0x7F;

struct LineFontPoint {
    double x = 0;
    double y = 0;
};

using LineFontStroke = std::vector<LineFontPoint>;

struct LineFontGlyph {
    int advance = kLineFontDefaultAdvance; // in width units
    bool own = false;                      // false: the default rectangle
    std::vector<LineFontStroke> strokes;   // grid units, from the glyph origin
};

// The glyph drawn for a code.
const LineFontGlyph& lineFontGlyph(unsigned char code);

// Wide text as line-font codes: characters of code page 1252 become their
// code, the diameter sign U+2300 the slashed O, anything else
// kLineFontNoGlyph.
std::string lineFontCodes(std::wstring_view text);

// Sizes of one grid step and the extra advance after each character.
struct LineFontMetrics {
    double heightUnit = 1; // one grid step in y
    double widthUnit = 1;  // one grid step in x
    double spacing = 0;

    // Capital height `height`; the grid width 12 spans `width`, or the
    // glyphs keep their proportions when `width` is 0.
    static LineFontMetrics forSize(double height, double width, double spacing);
};

// Advance of the whole text: the glyph advances with the spacing between
// them (none after the last character); 0 for an empty text.
double lineFontTextWidth(std::string_view codes, const LineFontMetrics& metrics);

// Where the text lies around the reference point, without rotation: the
// first glyph origin as an offset from the reference point, and the cell.
struct LineFontBox {
    double originX = 0; // offset of the first glyph origin along the text
    double originY = 0; // offset of the baseline across the text
    double width = 0;
    double ascent = 0;  // cell above the baseline
    double descent = 0; // cell below the baseline
};

// Alignment flags as for DeviceContext::SetTextAlign: TA_LEFT, TA_RIGHT or
// TA_CENTER across; TA_TOP (the capital height), TA_BOTTOM (the cell
// bottom) or TA_BASELINE, and 16 for the middle of the capital height.
LineFontBox lineFontBox(std::string_view codes, const LineFontMetrics& metrics, uint32_t alignment);

struct LineFontPlacement {
    LineFontPoint reference;
    double angle = 0;        // direction of the text, radians counter-clockwise
    uint32_t alignment = 24; // TA_BASELINE | TA_LEFT
};

// Lays out a text and hands every stroke, in the caller's units (x right,
// y up), to `sink`. The points stay valid only during the call.
using LineFontSink = std::function<void(std::span<const LineFontPoint>)>;
void layoutLineFont(std::string_view codes, const LineFontMetrics& metrics,
                    const LineFontPlacement& placement, const LineFontSink& sink);

// The same, gathered.
std::vector<LineFontStroke> lineFontStrokes(std::string_view codes, const LineFontMetrics& metrics,
                                            const LineFontPlacement& placement);

// Draws strokes as one shape of polylines with the selected pen, in logical
// units (rounded to whole units); false when they cannot be drawn.
bool drawLineFontStrokes(gdi::DeviceContext& dc, std::span<const LineFontStroke> strokes);

// Draws a text with the selected pen, the reference point and the metrics in
// logical units. The text reads upright on the device and its angle turns
// counter-clockwise as seen there, whichever way the logical axes point. A
// context that keeps CAD data takes it as text (StrokeTextOut) instead of
// its strokes.
bool drawLineFont(gdi::DeviceContext& dc, std::string_view codes, const LineFontMetrics& metrics,
                  const LineFontPlacement& placement);

} // namespace velkora::draw
