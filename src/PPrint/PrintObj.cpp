/*
 * Builds and measures a report font. create finds the TrueType file, records the character behind
 * each code-page byte and reads the face with that table. For a double-byte or 1256 font whose
 * face misses a sample character of its code page, it links a second face, and for 1256 it adds a
 * shaper. Single-byte text is measured byte by byte through the face's widths. Glyph-set text sums
 * the advances glyphsOf returns, in ems of whichever face shows each glyph; with a linked face,
 * ascent and line height take the larger of the two faces.
 */
#include "PPrint/PrintObj.h"

#include "PLib/Report.h"
#include "PPrint/FontSource.h"
#include "PPrint/PrintCharsets.h"
#include "PPrint/PrintErrors.h"
#include "Platform/CodePage.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace velkora::pprint;

constexpr const char* kPrintObjSource = "PPrint/PrintObj";

// The character behind each byte value of the code page (U+FFFD where the
// code page defines none, as for the lead bytes of a double-byte one).
std::array<wchar_t, 256> charactersOf(int codePage) {
    // Byte 0 keeps the zero the array starts with; the loop fills 1 to 255.
    std::array<wchar_t, 256> characters{};
    for (int code = 1; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const std::wstring wide = velkora::platform::toWide(std::string_view(&byte, 1), codePage);
        // A byte that decodes to no character, or to more than one, gets U+FFFD.
        characters[static_cast<size_t>(code)] = wide.size() == 1 ? wide[0] : L'\xFFFD';
    }
    return characters;
}

bool shows(const TrueTypeFace& face, std::u32string_view characters) {
    // Glyph 0 is the face's missing glyph, so a single character mapping to it fails the whole
    // set.
    return std::all_of(characters.begin(), characters.end(),
                       [&](char32_t c) { return face.glyphOf(c) != 0; });
}

// The face for the characters of a double-byte code page that `font` lacks;
// null (with a warning) when no installed face shows them.
std::unique_ptr<const PPrint_Linked_Face> linkedFace(const PPrint_Font& font, bool bold,
                                                     bool italic) {
    const int codePage = font.codePage();
    auto linked = std::make_unique<PPrint_Linked_Face>();
    std::string error;
    int ftError = 0;
    if (!findCodePageFile(codePage, bold, italic, linked->file, error) ||
        !readTrueTypeFace(*linked->file.data, linked->file.index, font.characters, true,
                          linked->face, error, ftError)) {
        // The font still goes on, without a linked face, so characters its own face lacks keep
        // glyph 0 of that face.
        VK_WARN(0, kPrintObjSource, "PPrint_Font: font \"%s\" cannot show code page %d: %s",
                font.name.c_str(), codePage, error.c_str());
        return nullptr;
    }
    return linked;
}

} // namespace

std::unique_ptr<PPrint_Font> PPrint_Font::create(const char* name, int size, int style, int charset,
                                                 int& code) {
    // Style 1 is bold, 2 italic and 3 both; any other value asks for neither.
    const bool bold = style == 1 || style == 3;
    const bool italic = style == 2 || style == 3;
    // new rather than make_unique, since the constructor is private.
    std::unique_ptr<PPrint_Font> font(new PPrint_Font);
    font->name = name;
    font->size = size;
    font->style = style;
    font->charset = charset;
    FontFile file;
    std::string error;
    if (!findTrueTypeFile(name, bold, italic, file, error)) {
        code = kErrFontNotCreated;
        VK_WARN(0, kPrintObjSource,
                "PPrint_Font::PPrint_Font GetFontData failed error = %d %s, font name = %s, "
                "size = %d, CharSet = %d",
                code, error.c_str(), name, size, charset);
        return nullptr;
    }
    // The byte-to-character table is built before the face is read, because readTrueTypeFace takes
    // it.
    font->characters = charactersOf(font->codePage());
    int ftError = 0;
    if (!readTrueTypeFace(*file.data, file.index, font->characters, font->setsGlyphs(), font->face,
                          error, ftError)) {
        // The FreeType error is used when there is one; otherwise the code is -5004.
        code = ftError ? ftError : kErrFontNotCreated;
        VK_FAIL(0, kPrintObjSource, "%s", error.c_str());
        return nullptr;
    }
    if (font->setsGlyphs() && !shows(font->face, codePageSamples(font->codePage())))
        font->linked = linkedFace(*font, bold, italic);
    if (isShapedCodePage(font->codePage())) {
        // The shaper gets the font's own file first, then the linked one when there is one.
        std::vector<const FontFile*> faces{&file};
        if (font->linked) faces.push_back(&font->linked->file);
        font->shaper = std::make_unique<const TextShaper>(faces);
    }
    font->filePath = std::move(file.path);
    font->faceIndex = file.index;
    font->fileData = std::move(file.data);
    code = 0;
    return font;
}

int PPrint_Font::codePage() const {
    return codePageOfCharset(charset);
}

bool PPrint_Font::setsGlyphs() const {
    return isDoubleByteCodePage(codePage()) || isShapedCodePage(codePage());
}

std::vector<PPrint_Font::Glyph> PPrint_Font::glyphsOf(std::string_view text) const {
    const std::wstring wide = velkora::platform::toWide(text, codePage());
    if (shaper) return shaper->shape(std::u32string(wide.begin(), wide.end()));
    std::vector<Glyph> glyphs;
    glyphs.reserve(wide.size());
    for (wchar_t w : wide) {
        const auto c = static_cast<char32_t>(w);
        const unsigned own = face.glyphOf(c);
        // The linked face is tried only when the own face has no glyph; if neither has one, slot 0
        // and glyph 0 remain.
        const unsigned other = own || !linked ? 0 : linked->face.glyphOf(c);
        const int slot = other ? 1 : 0;
        const unsigned glyph = other ? other : own;
        glyphs.push_back({slot, glyph, std::u32string(1, c), faceAt(slot).advanceOf(glyph), 0, 0});
    }
    return glyphs;
}

bool PPrint_Font::emboldens(int slot) const {
    // Example: a face of weight class 400 asked for bold is emboldened; a face of 700 is not.
    constexpr int kSemiBold = 600;
    return (style & PPRINT_FONT_BOLD) && faceAt(slot).weightClass < kSemiBold;
}

int PPrint_Font::toUnits(long long fontUnits, int unitsPerMm) const {
    // Points times font units over units per em, then 25.4 / 72 mm per point: size 10, 1000 units,
    // 2048 per em and 10 units per mm give 2540000 / 147456 = 17.2, so 17.
    return static_cast<int>(std::lround(static_cast<double>(size) * static_cast<double>(fontUnits) *
                                        25.4 * unitsPerMm / (72.0 * face.unitsPerEm)));
}

int PPrint_Font::unitsOfEms(double ems, int unitsPerMm) const {
    return static_cast<int>(std::lround(size * ems * 25.4 * unitsPerMm / 72.0));
}

double PPrint_Font::ems(bool ascentOnly) const {
    double height = 0;
    for (int slot = 0; slot < (linked ? 2 : 1); ++slot) {
        const TrueTypeFace& f = faceAt(slot);
        // The descender is subtracted, so the usual negative descender adds the depth below the
        // baseline.
        height = std::max(height, static_cast<double>(f.ascender - (ascentOnly ? 0 : f.descender)) /
                                      f.unitsPerEm);
    }
    return height;
}

int PPrint_Font::textWidth(const char* text, size_t length, int unitsPerMm) const {
    if (setsGlyphs()) {
        double sum = 0;
        for (const Glyph& g : glyphsOf(std::string_view(text, length)))
            sum += static_cast<double>(g.advance) / faceAt(g.face).unitsPerEm;
        return unitsOfEms(sum, unitsPerMm);
    }
    long long sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += face.widths[static_cast<unsigned char>(text[i])];
    return toUnits(sum, unitsPerMm);
}

int PPrint_Font::ascent(int unitsPerMm) const {
    // With a linked face the taller of the two faces sets the ascent, so glyphs from either one
    // fit.
    return linked ? unitsOfEms(ems(true), unitsPerMm) : toUnits(face.ascender, unitsPerMm);
}

int PPrint_Font::lineHeight(int unitsPerMm) const {
    return linked ? unitsOfEms(ems(false), unitsPerMm)
                  : toUnits(face.ascender - face.descender, unitsPerMm);
}
