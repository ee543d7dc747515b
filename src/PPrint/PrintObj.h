#pragma once
// The recorded document: one command object per call that places or sets
// something. A writer keeps three lists of them (body, header, footer).
#include "PPrint/FontSource.h"
#include "PPrint/TextShaper.h"
#include "PPrint/TrueTypeFace.h"
#include "velkora/PPrint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum PPrintCommandType : int {
    POT_NEW_PAGE = 1,
    POT_NEW_LINE = 2,
    POT_FONT = 3,
    POT_SET_FONT = 4,
    POT_SET_TEXT_COLOR = 5,
    POT_TEXT = 6,
    POT_TEXT_XY = 7,
    POT_IMAGE = 8,
    POT_PRINT_IMAGE = 9,
    POT_DRAW_IMAGE = 10,
    POT_SET_COLOR = 11,
    POT_SET_FILL_COLOR = 12,
    POT_SET_LINE_WIDTH = 13,
    POT_SET_LINE_STYLE = 14,
    POT_LINE = 15,
    POT_POLYLINE = 16,
    POT_POLYGON = 17,
    POT_CIRCLE = 18,
    POT_START_DRAWING = 19,
    POT_STOP_DRAWING = 20,
    POT_USER_DATA = 21,
};

struct PPrint_Command {
    explicit PPrint_Command(PPrintCommandType type) : CommandType(type) {}
    virtual ~PPrint_Command() = default;
    PPrint_Command(const PPrint_Command&) = delete;
    PPrint_Command& operator=(const PPrint_Command&) = delete;
    const PPrintCommandType CommandType;
};

using PPrintCommandList = std::vector<std::unique_ptr<PPrint_Command>>;

// A command that carries one value (colours, widths, styles, user data).
template <PPrintCommandType Type, typename T> struct PPrint_Value : PPrint_Command {
    explicit PPrint_Value(T v) : PPrint_Command(Type), value(v) {}
    T value;
};

struct PPrint_New_Page : PPrint_Command {
    PPrint_New_Page() : PPrint_Command(POT_NEW_PAGE) {}
};
struct PPrint_New_Line : PPrint_Command {
    PPrint_New_Line() : PPrint_Command(POT_NEW_LINE) {}
};
struct PPrint_Stop_Drawing : PPrint_Command {
    PPrint_Stop_Drawing() : PPrint_Command(POT_STOP_DRAWING) {}
};

// A face that shows what a font's own face lacks, and its file.
struct PPrint_Linked_Face {
    velkora::pprint::TrueTypeFace face;
    velkora::pprint::FontFile file;
};

// A font with the metrics of its TrueType file, measured for the code page
// of its character set. Texts of a double-byte code page are decoded per
// character, texts of 1256 also shaped and ordered right to left; a
// character the font's face lacks is shown by the linked face (a face for
// the code page's language), as the platform links fonts.
struct PPrint_Font : PPrint_Command {
    // Finds, reads and measures the font; null (reported, -5004 in `code`)
    // when it cannot be read.
    static std::unique_ptr<PPrint_Font> create(const char* name, int size, int style, int charset,
                                               int& code);

    // Lengths in units (tenths of a millimetre) at this font's size.
    int textWidth(const char* text, size_t length, int unitsPerMm) const;
    int ascent(int unitsPerMm) const;
    int lineHeight(int unitsPerMm) const;
    int codePage() const;
    // Texts are set glyph by glyph (double-byte and shaped code pages), not
    // byte by byte.
    bool setsGlyphs() const;

    // The glyphs of a text set glyph by glyph, from left to right: the face
    // showing each (0 the font's own, 1 the linked face), its index there and
    // the characters it stands for.
    using Glyph = velkora::pprint::ShapedGlyph;
    std::vector<Glyph> glyphsOf(std::string_view text) const;
    const velkora::pprint::TrueTypeFace& faceAt(int slot) const {
        return slot ? linked->face : face;
    }
    // Bold was asked for and the face is not: it is drawn emboldened.
    bool emboldens(int slot) const;

    std::string name;
    int size = 0;
    int style = 0;
    int charset = 0;
    velkora::pprint::TrueTypeFace face;
    std::string filePath;
    int faceIndex = 0; // within a collection
    velkora::pprint::FontBytes fileData;
    std::array<wchar_t, 256> characters{}; // behind each byte value of the code page
    std::unique_ptr<const PPrint_Linked_Face> linked;
    std::unique_ptr<const velkora::pprint::TextShaper> shaper; // texts of a shaped code page

private:
    PPrint_Font() : PPrint_Command(POT_FONT) {}
    int toUnits(long long fontUnits, int unitsPerMm) const;
    int unitsOfEms(double ems, int unitsPerMm) const;
    // Ascender (and descender) in ems, the larger of both faces.
    double ems(bool ascentOnly) const;
};

struct PPrint_Set_Font : PPrint_Command {
    PPrint_Set_Font(const PPrint_Font* f, int h)
        : PPrint_Command(POT_SET_FONT), font(f), handle(h) {}
    const PPrint_Font* font;
    int handle;
};

using PPrint_Set_Text_Color = PPrint_Value<POT_SET_TEXT_COLOR, uint32_t>;
using PPrint_Set_Color = PPrint_Value<POT_SET_COLOR, uint32_t>;
using PPrint_Set_Fill_Color = PPrint_Value<POT_SET_FILL_COLOR, uint32_t>;
using PPrint_Set_Line_Width = PPrint_Value<POT_SET_LINE_WIDTH, int>;
using PPrint_Set_Line_Style = PPrint_Value<POT_SET_LINE_STYLE, int>;
using PPrint_User_Data = PPrint_Value<POT_USER_DATA, int32_t>;

// Commands placed at a tab keep its position as it was when they were
// recorded: a later tab table does not move them.
struct PPrint_Text : PPrint_Command {
    PPrint_Text(std::string t, int tabNumber, int tabX, int f)
        : PPrint_Command(POT_TEXT), text(std::move(t)), tab(tabNumber), x(tabX), flags(f) {}
    std::string text;
    int tab;
    int x;
    int flags;
};

struct PPrint_Text_XY : PPrint_Command {
    PPrint_Text_XY(std::string t, int px, int py, int f, int a)
        : PPrint_Command(POT_TEXT_XY), text(std::move(t)), x(px), y(py), flags(f), angle(a) {}
    std::string text;
    int x, y;
    int flags;
    int angle;
};

enum PPrintImageKind : int {
    PPRINT_IMAGE_JPEG = 1,
    PPRINT_IMAGE_PNG = 2,
    PPRINT_IMAGE_METAFILE = 4,
};

// An image loaded once: its pixel size, colour layout and encoded bytes.
struct PPrint_Image : PPrint_Command {
    PPrint_Image() : PPrint_Command(POT_IMAGE) {}
    std::string name;
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;
    int components = 3; // of the encoded data: 1 grey, 3 RGB
    PPrintImageKind kind = PPRINT_IMAGE_JPEG;
    bool grey = false; // converted to grey on request
    std::vector<unsigned char> data;
};

struct PPrint_Print_Image : PPrint_Command {
    PPrint_Print_Image(const PPrint_Image* i, int t, int tabX, int w, int h)
        : PPrint_Command(POT_PRINT_IMAGE), image(i), tab(t), x(tabX), width(w), height(h) {}
    const PPrint_Image* image;
    int tab, x, width, height;
};

struct PPrint_Draw_Image : PPrint_Command {
    PPrint_Draw_Image(const PPrint_Image* i, int px, int py, int w, int h)
        : PPrint_Command(POT_DRAW_IMAGE), image(i), x(px), y(py), width(w), height(h) {}
    const PPrint_Image* image;
    int x, y, width, height;
};

struct PPrint_Line : PPrint_Command {
    PPrint_Line(int ax, int ay, int bx, int by)
        : PPrint_Command(POT_LINE), x1(ax), y1(ay), x2(bx), y2(by) {}
    int x1, y1, x2, y2;
};

// Polylines and polygons.
template <PPrintCommandType Type> struct PPrint_Points : PPrint_Command {
    PPrint_Points(const PPrintPoint* p, int count) : PPrint_Command(Type), points(p, p + count) {}
    std::vector<PPrintPoint> points;
};
using PPrint_Polyline = PPrint_Points<POT_POLYLINE>;
using PPrint_Polygon = PPrint_Points<POT_POLYGON>;

struct PPrint_Circle : PPrint_Command {
    PPrint_Circle(int px, int py, int r) : PPrint_Command(POT_CIRCLE), x(px), y(py), radius(r) {}
    int x, y, radius;
};

struct PPrint_Start_Drawing : PPrint_Command {
    PPrint_Start_Drawing(int t, int tabX, int w, int h)
        : PPrint_Command(POT_START_DRAWING), tab(t), x(tabX), width(w), height(h) {}
    int tab, x, width, height;
};
