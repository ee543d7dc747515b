#pragma once
// The fonts of a PDF file. The fourteen standard fonts are written by name
// while their bytes mean 1252; other fonts of single-byte code pages are
// simple TrueType fonts, fonts whose texts are set glyph by glyph (double-byte
// and shaped code pages) composite fonts (Type0, Identity-H, one CIDFontType2
// descendant per face a text showed, widths per glyph in /W, glyphs placed
// apart from them shifted in the text). Every TrueType font carries a
// ToUnicode map, from each code to the characters it stands for. Each
// face of a font file is embedded once, shared by every font made from it,
// as a subset of the glyphs the texts showed, numbered in the order they were
// first shown, so that composite fonts address them directly.
#include "PPrint/PdfContent.h"
#include "PPrint/PdfOutput.h"
#include "PPrint/PrintObj.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velkora::pprint {

// One of the fourteen fonts every PDF reader has ("Helvetica", "Times-Bold", ...).
bool isStandardFontName(const std::string& name);

// A standard font is written by name only while its bytes mean 1252.
bool writesAsStandardFont(const std::string& name, int codePage);

class PdfFontSet {
public:
    // With `embed` false, simple TrueType fonts name their font without its
    // program; composite fonts are always embedded, as their glyph numbers
    // mean nothing without it.
    PdfFontSet(PdfOutput& out, bool embed) : out_(out), embed_(embed) {}

    // Takes `font` into the file; its objects are made when a text first
    // shows one of its faces, so a font or face that shows nothing is left out.
    void add(const PPrint_Font& font);
    bool contains(const PPrint_Font* font) const { return indexOf_.count(font) != 0; }
    // Resource numbers (object numbers) of the font objects made, in order.
    std::vector<int> resources() const;

    // The string operands that show `text` (bytes of the font's code page)
    // in `font`, noting the glyphs and characters shown.
    std::vector<PdfTextRun> encode(const PPrint_Font& font, std::string_view text);

    // Writes the font objects, their ToUnicode maps and the font programs;
    // after every text has been encoded.
    void write();

private:
    // An embedded face of a font file.
    struct Program {
        const std::vector<unsigned char>* file = nullptr;
        int faceIndex = 0;
        bool subset = false;
        bool symbolic = false;
        int object = 0;
        std::vector<unsigned> glyphs{0};                         // by number: glyph in the file
        std::unordered_map<unsigned, unsigned> numberOf{{0, 0}}; // glyph in the file: number
        std::map<char32_t, unsigned> characters;                 // the subset's character map
        unsigned number(unsigned glyph);
    };
    // One font object: a simple font, or one face of a composite font.
    struct Face {
        int object = 0;
        int slot = 0;                             // the face of the PPrint_Font (0 own, 1 linked)
        Program* program = nullptr;               // null when not embedded
        std::map<unsigned, std::u32string> shown; // code (byte or glyph number): characters
    };
    struct Font {
        const PPrint_Font* font = nullptr;
        bool standard = false;
        std::vector<Face> faces;
    };

    Face& used(Font& font, int slot);
    std::vector<PdfTextRun> encodeGlyphs(Font& font, std::string_view text);
    Program* programOf(const PPrint_Font& font, int slot);
    void writeStandard(const Font& font, const Face& face);
    void writeSimple(const Font& font, const Face& face);
    void writeComposite(const Font& font, const Face& face);
    int writeDescriptor(const TrueTypeFace& metrics, const std::string& name, int program);
    int writeToUnicode(const Face& face, int codeBytes);
    std::string baseName(const TrueTypeFace& metrics, const Program* program) const;

    PdfOutput& out_;
    bool embed_;
    std::vector<Font> fonts_;
    std::unordered_map<const PPrint_Font*, size_t> indexOf_;
    std::map<std::pair<std::string, int>, Program> programs_; // by file and face
};

} // namespace velkora::pprint
