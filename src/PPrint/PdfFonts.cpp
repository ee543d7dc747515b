/*
 * Turns the fonts a document uses into PDF font objects and embedded font programs. add registers
 * a PPrint_Font. encode then turns each text into PdfTextRun operands. The first text that shows a
 * face makes used reserve that face's object and, when the font is embedded, find or create the
 * Program shared by every font of the same file and face. While encoding, each Face records the
 * codes shown and their characters, and each Program collects the glyphs and character map its
 * subset needs. write must come after every encode: it writes each shown face as a standard,
 * simple or composite font, then one FontFile2 stream per program.
 */
#include "PPrint/PdfFonts.h"

#include "PPrint/PdfToUnicode.h"
#include "PPrint/PrintCharsets.h"
#include "PPrint/TrueTypeSubset.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velkora::pprint {
namespace {

// isStandardFontName matches these names exactly, case and all.
constexpr std::array<std::string_view, 14> kStandardFonts = {
    "Courier",          "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",        "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol",           "Times-Roman",    "Times-Bold",        "Times-Italic",
    "Times-BoldItalic", "ZapfDingbats"};

// A glyph shown for this character gets no entry in a subset's character map.
constexpr char32_t kNoCharacter = 0xFFFD;

// Scales font units to thousandths of an em, truncating toward zero; the 64-bit product keeps
// value * 1000 from overflowing int. With a 2048-unit em, 1229 units gives 1229000 / 2048 = 600.
// unitsPerEm must not be zero.
int perMille(int value, int unitsPerEm) {
    return static_cast<int>(static_cast<long long>(value) * 1000 / unitsPerEm);
}

// Builds the descriptor's /Flags from the face: fixed pitch, exactly one of the symbolic or
// nonsymbolic bits (4 or 32), a negative italic angle, a base name containing "Caps" or ending in
// "SC", and a base name containing "Bold". The name tests are plain substring matches, so
// "BoldCaps" sets both name bits.
int descriptorFlags(const TrueTypeFace& face) {
    const std::string& name = face.baseName;
    int flags = face.fixedPitch ? 1 : 0;
    flags |= face.symbolic ? 4 : 32;
    if (face.italicAngle < 0) flags |= 64;
    if (name.find("Caps") != std::string::npos ||
        (name.size() >= 2 && name.compare(name.size() - 2, 2, "SC") == 0))
        flags |= 131072;
    if (name.find("Bold") != std::string::npos) flags |= 262144;
    return flags;
}

// Code page 1252 names the reader's built-in encoding. Any other code page gets a /Differences
// array naming the glyph for every code from 32 to 255, taken from glyphNames.
void writeEncoding(PdfOutput& out, int codePage) {
    if (codePage == 1252) {
        out.write("/Encoding/WinAnsiEncoding\n");
        return;
    }
    const char* const* names = glyphNames(codePage);
    out.write("/Encoding <<\n/Differences [32 ");
    for (int code = 32; code < 256; ++code) {
        // The first name follows the "32 " already written, so it has no leading space. A newline
        // follows codes 39, 47, … 255, each one less than a multiple of 8, so each line holds
        // eight names.
        out.format("%s/%s%s", code == 32 ? "" : " ", names[code], (code + 1) % 8 == 0 ? "\n" : "");
    }
    out.write("]\n/Type /Encoding\n>>\n");
}

// /DW and /W of a composite font: the commonest width is the default, runs
// of consecutive glyph numbers list the others.
void writeGlyphWidths(PdfOutput& out, const std::map<unsigned, int>& widths) {
    // Counts how many glyphs share each width. The width with the highest count becomes /DW;
    // counts is ordered and only a strictly greater count replaces it, so a tie goes to the
    // smallest width. With no glyphs /DW stays 1000.
    std::map<int, int> counts;
    for (const auto& [number, width] : widths)
        ++counts[width];
    int common = 1000;
    int most = 0;
    for (const auto& [width, count] : counts)
        if (count > most) most = count, common = width;
    out.format("/DW %i\n/W[", common);
    // Only widths that differ from /DW are listed, and consecutive glyph numbers share one
    // bracket. Widths {3:500, 4:550, 5:600, 9:700} all have count 1, so /DW is 500 and the output
    // is /W[4[550 600]9[700]].
    unsigned next = 0;
    bool open = false;
    for (const auto& [number, width] : widths) {
        if (width == common) continue;
        if (!open || number != next) {
            if (open) out.write("]");
            out.format("%u[", number);
            open = true;
        } else {
            out.write(" ");
        }
        out.format("%i", width);
        next = number + 1;
    }
    if (open) out.write("]");
    out.write("]\n");
}

} // namespace

bool isStandardFontName(const std::string& name) {
    return std::find(kStandardFonts.begin(), kStandardFonts.end(), name) != kStandardFonts.end();
}

bool writesAsStandardFont(const std::string& name, int codePage) {
    return codePage == 1252 && isStandardFontName(name);
}

unsigned PdfFontSet::Program::number(unsigned glyph) {
    // Without a subset the program is the whole file, so glyph numbers stay the file's own.
    if (!subset) return glyph;
    // Number 0 is preset to glyph 0, so new glyphs get 1, 2, … in the order they are first asked
    // for. Asking again for a glyph returns its existing number.
    const auto [at, added] = numberOf.emplace(glyph, static_cast<unsigned>(glyphs.size()));
    if (added) glyphs.push_back(glyph);
    return at->second;
}

// Slot 0 uses the font's own file and face, slot 1 its linked file. The first request for a path
// and face index fills in the Program and reserves its object number, which fixes the subset tag
// that baseName derives from it. symbolic comes from the font that created the Program.
PdfFontSet::Program* PdfFontSet::programOf(const PPrint_Font& font, int slot) {
    const bool own = slot == 0;
    const std::string& path = own ? font.filePath : font.linked->file.path;
    const int index = own ? font.faceIndex : font.linked->file.index;
    const auto [at, added] = programs_.try_emplace({path, index});
    Program& program = at->second;
    if (added) {
        program.file = own ? font.fileData.get() : font.linked->file.data.get();
        program.faceIndex = index;
        program.subset = canSubsetTrueType(*program.file, index);
        program.symbolic = font.faceAt(slot).symbolic;
        program.object = out_.newObject();
    }
    return &program;
}

void PdfFontSet::add(const PPrint_Font& font) {
    if (contains(&font)) return;
    Font entry{&font, writesAsStandardFont(font.name, font.codePage()), {}};
    // A font that sets glyphs and has a linked file gets a second face for glyphs taken from that
    // file. Each Face stores its slot so that writeComposite can find its metrics.
    entry.faces.resize(font.setsGlyphs() && font.linked ? 2 : 1);
    for (size_t slot = 0; slot < entry.faces.size(); ++slot)
        entry.faces[slot].slot = static_cast<int>(slot);
    // Entries are found by the address of the caller's PPrint_Font, so that object must stay at
    // the same address while the set is in use. contains checks the same map, so adding the same
    // font twice does nothing.
    indexOf_[&font] = fonts_.size();
    fonts_.push_back(std::move(entry));
}

// The face's font object and program are made when a text first shows it.
PdfFontSet::Face& PdfFontSet::used(Font& font, int slot) {
    Face& face = font.faces[static_cast<size_t>(slot)];
    // A nonzero object means the face is already in use, and it is returned unchanged.
    if (face.object) return face;
    face.object = out_.newObject();
    // A standard font never gets a program. Other fonts get one when embedding is on or when they
    // set glyphs.
    if (!font.standard && (embed_ || font.font->setsGlyphs()))
        face.program = programOf(*font.font, slot);
    return face;
}

// Only faces that some text showed have an object. Fonts come in the order they were added, and
// each font's faces in slot order.
std::vector<int> PdfFontSet::resources() const {
    std::vector<int> numbers;
    for (const Font& font : fonts_)
        for (const Face& face : font.faces)
            if (face.object) numbers.push_back(face.object);
    return numbers;
}

std::vector<PdfTextRun> PdfFontSet::encode(const PPrint_Font& pfont, std::string_view text) {
    const auto index = indexOf_.find(&pfont);
    // A font that was never added yields no runs.
    if (index == indexOf_.end()) return {};
    Font& font = fonts_[index->second];
    if (pfont.setsGlyphs()) return encodeGlyphs(font, text);
    Face& face = used(font, 0);
    for (unsigned char byte : text) {
        const char32_t c = static_cast<char32_t>(pfont.characters[byte]);
        // emplace keeps the character recorded the first time a byte is shown.
        face.shown.emplace(byte, std::u32string(1, c));
        if (!face.program) continue;
        const unsigned number = face.program->number(pfont.face.glyphs[byte]);
        // A symbolic program's character map is keyed by 0xF000 plus the byte; any other program's
        // is keyed by the byte's character. Glyph 0 and bytes without a character get no entry.
        const char32_t key = face.program->symbolic ? 0xF000 + byte : c;
        if (pfont.face.glyphs[byte] && key != kNoCharacter)
            face.program->characters.emplace(key, number);
    }
    // In a simple font each byte is its own code, so the text goes out unchanged as one run of
    // face 0.
    return {{face.object, std::string(text), pfont.emboldens(0)}};
}

// Two bytes per glyph number; a new run where the face or the rise changes.
// A glyph whose place differs from where the widths (/W) of the glyphs
// before it put it is shifted there.
std::vector<PdfTextRun> PdfFontSet::encodeGlyphs(Font& font, std::string_view text) {
    const PPrint_Font& pfont = *font.font;
    std::vector<PdfTextRun> runs;
    // A slot of -1 makes the first glyph start a run, so runs.back() is never called on an empty
    // vector.
    int slot = -1;
    double pending = 0; // thousandths of an em still to move before the next glyph
    for (const PPrint_Font::Glyph& glyph : pfont.glyphsOf(text)) {
        Face& face = used(font, glyph.face);
        const TrueTypeFace& metrics = pfont.faceAt(glyph.face);
        const unsigned number = face.program->number(glyph.glyph);
        // Readers spread a code's characters over its glyph from left to right
        // before they put the line in reading order: a glyph set right to left
        // lists them reversed.
        const std::u32string characters =
            glyph.rightToLeft ? std::u32string(glyph.characters.rbegin(), glyph.characters.rend())
                              : glyph.characters;
        const auto [shown, added] = face.shown.emplace(number, characters);
        // The first characters recorded for a glyph number are kept. An entry stored with no
        // characters is filled in by a later glyph that has some.
        if (!added && shown->second.empty()) shown->second = characters;
        // The character map of the subset names a glyph only as its nominal one.
        const char32_t c = glyph.characters.size() == 1 ? glyph.characters[0] : kNoCharacter;
        if (glyph.glyph && c != kNoCharacter && metrics.glyphOf(c) == glyph.glyph)
            face.program->characters.emplace(c, number);
        // em turns font units into thousandths of an em. At 2048 units per em, em is 0.48828125,
        // so a yOffset of 205 gives a rise of about 100.
        const double em = 1000.0 / metrics.unitsPerEm;
        const double rise = glyph.yOffset * em;
        // A new run starts when the face changes or the rise differs from the current run's.
        if (glyph.face != slot || runs.back().rise != rise)
            runs.push_back({face.object, {}, pfont.emboldens(glyph.face), {}, rise});
        slot = glyph.face;
        PdfTextRun& run = runs.back();
        // The shift before this glyph is what the previous glyph left over plus this glyph's own
        // xOffset. It is stored with the glyph's byte position in the run.
        const double shift = pending + glyph.xOffset * em;
        if (shift != 0) run.shifts.push_back({run.bytes.size(), shift});
        // The reader advances by the glyph's /W width, advanceOf. The shaped advance minus that
        // width, less the xOffset already applied, carries to the next glyph. At 1000 units per
        // em, advance 520, xOffset 20 and advanceOf 500 leave 0.
        pending = (glyph.advance - glyph.xOffset - metrics.advanceOf(glyph.glyph)) * em;
        // Each code is two bytes, high byte first.
        run.bytes += static_cast<char>(number >> 8);
        run.bytes += static_cast<char>(number & 0xFF);
    }
    return runs;
}

// A subset is named with a tag of six capital letters, one per program of
// the document, before the PostScript name ("AAAAAJ+LiberationSans").
std::string PdfFontSet::baseName(const TrueTypeFace& metrics, const Program* program) const {
    // Fonts that are not embedded, and programs embedded whole, keep the face's own name.
    if (!program || !program->subset) return metrics.baseName;
    std::string tag(6, 'A');
    // The tag spells the program's object number in base 26, lowest letter last: object 27 gives
    // "AAAABB".
    for (int i = 5, n = program->object; i >= 0; --i, n /= 26)
        tag[static_cast<size_t>(i)] = static_cast<char>('A' + n % 26);
    return tag + "+" + metrics.baseName;
}

void PdfFontSet::write() {
    for (const Font& font : fonts_) {
        for (const Face& face : font.faces) {
            if (!face.object) continue; // never shown
            if (font.standard)
                writeStandard(font, face);
            else if (!font.font->setsGlyphs())
                writeSimple(font, face);
            else
                writeComposite(font, face);
        }
    }
    // Programs are written after all fonts, ordered by file path and face index. A program that
    // cannot be subset is embedded as the whole file.
    for (const auto& [key, program] : programs_) {
        TrueTypeSubsetRequest request;
        request.faceIndex = program.faceIndex;
        request.glyphs = program.glyphs;
        // The character map is passed in character order, as the std::map holds it.
        request.characters.assign(program.characters.begin(), program.characters.end());
        request.symbolic = program.symbolic;
        const std::vector<unsigned char> subset =
            program.subset ? subsetTrueType(*program.file, request) : std::vector<unsigned char>();
        const std::vector<unsigned char>& data = program.subset ? subset : *program.file;
        out_.beginObject(program.object);
        char lengthEntry[32];
        // /Length1 gives the program's uncompressed size, since writeStream may deflate it.
        snprintf(lengthEntry, sizeof lengthEntry, "/Length1 %zu\n", data.size());
        out_.writeStream(lengthEntry, data.data(), data.size(), true);
        out_.endObject();
    }
}

void PdfFontSet::writeStandard(const Font& font, const Face& face) {
    // Only code page 1252 reaches here, so standard fonts carry no widths, descriptor or ToUnicode
    // map.
    out_.beginObject(face.object);
    out_.format("<</Type/Font\n/Subtype/Type1\n/BaseFont/%s\n", font.font->name.c_str());
    writeEncoding(out_, 1252);
    out_.write(">>\n");
    out_.endObject();
}

void PdfFontSet::writeSimple(const Font& font, const Face& face) {
    const TrueTypeFace& metrics = font.font->face;
    const std::string name = baseName(metrics, face.program);
    // The descriptor and ToUnicode objects are written in full before the font's own object is
    // begun, because objects go out one after another.
    const int descriptor = writeDescriptor(metrics, name, face.program ? face.program->object : 0);
    const int toUnicode = writeToUnicode(face, 1);
    // Widths of the codes shown (all 256 when none was).
    const unsigned first = face.shown.empty() ? 0 : face.shown.begin()->first;
    const unsigned last = face.shown.empty() ? 255 : face.shown.rbegin()->first;
    out_.beginObject(face.object);
    out_.format("<</Type/Font\n/Subtype/TrueType\n/BaseFont/%s\n/FirstChar %u\n/LastChar %u\n"
                "/Widths[",
                name.c_str(), first, last);
    // Sixteen widths per line, looked up by byte in the face's width table.
    for (unsigned code = first; code <= last; ++code)
        out_.format("%s%i",
                    code == first              ? ""
                    : (code - first) % 16 == 0 ? "\n"
                                               : " ",
                    perMille(metrics.widths[code], metrics.unitsPerEm));
    out_.format("]\n/FontDescriptor %i 0 R\n", descriptor);
    writeEncoding(out_, font.font->codePage());
    if (toUnicode) out_.format("/ToUnicode %i 0 R\n", toUnicode);
    out_.write(">>\n");
    out_.endObject();
}

void PdfFontSet::writeComposite(const Font& font, const Face& face) {
    // face.program is used without a null check; used gives every face of a glyph-setting font a
    // program.
    const TrueTypeFace& metrics = font.font->faceAt(face.slot);
    const std::string name = baseName(metrics, face.program);
    const int descriptor = writeDescriptor(metrics, name, face.program->object);
    const int toUnicode = writeToUnicode(face, 2);
    // The descendant's number is reserved first so the Type0 object can refer to it before it is
    // written.
    const int descendant = out_.newObject();
    out_.beginObject(face.object);
    out_.format("<</Type/Font\n/Subtype/Type0\n/BaseFont/%s\n/Encoding/Identity-H\n"
                "/DescendantFonts[%i 0 R]\n",
                name.c_str(), descendant);
    if (toUnicode) out_.format("/ToUnicode %i 0 R\n", toUnicode);
    out_.write(">>\n");
    out_.endObject();
    std::map<unsigned, int> widths;
    // With a subset, a glyph number indexes glyphs to find the file's glyph whose advance is
    // measured; without one, the number is that glyph. Only shown codes are listed.
    for (const auto& [number, character] : face.shown)
        widths[number] = perMille(
            metrics.advanceOf(face.program->subset ? face.program->glyphs[number] : number),
            metrics.unitsPerEm);
    out_.beginObject(descendant);
    out_.format("<</Type/Font\n/Subtype/CIDFontType2\n/BaseFont/%s\n"
                "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>\n"
                "/FontDescriptor %i 0 R\n/CIDToGIDMap/Identity\n",
                name.c_str(), descriptor);
    writeGlyphWidths(out_, widths);
    out_.write(">>\n");
    out_.endObject();
}

int PdfFontSet::writeDescriptor(const TrueTypeFace& face, const std::string& name, int program) {
    const int number = out_.newObject();
    const int em = face.unitsPerEm;
    // Estimates the stem width from the weight class. 400 gives 400 / 65 = 6 and /StemV 6 * 6 + 50
    // = 86; 700 gives 10 and 150.
    const int stem = face.weightClass / 65;
    out_.beginObject(number);
    out_.format("<</Type/FontDescriptor\n/Ascent %i\n/CapHeight %i\n/Descent %i\n/Flags %i\n"
                "/FontBBox[%i %i %i %i]\n/FontName/%s\n/ItalicAngle %i\n/StemV %i\n",
                perMille(face.ascender, em), face.capHeight ? perMille(face.capHeight, em) : 650,
                perMille(face.descender, em), descriptorFlags(face), perMille(face.bbox[0], em),
                perMille(face.bbox[1], em), perMille(face.bbox[2], em), perMille(face.bbox[3], em),
                name.c_str(), face.italicAngle, stem * stem + 50);
    if (program) out_.format("/FontFile2 %i 0 R\n", program);
    out_.write(">>\n");
    out_.endObject();
    return number;
}

int PdfFontSet::writeToUnicode(const Face& face, int codeBytes) {
    std::map<unsigned, std::u32string> characters;
    // Glyph number 0 of a composite font stands for every character its
    // faces lack: it names none of them.
    for (const auto& [code, text] : face.shown)
        if (!text.empty() && text != U"\uFFFD" && text != std::u32string(1, 0) &&
            (codeBytes == 1 || code != 0))
            characters.emplace(code, text);
    // When no code remains, no ToUnicode object is made, and callers read the 0 as "none".
    if (characters.empty()) return 0;
    const std::string cmap = toUnicodeCMap(characters, codeBytes);
    const int number = out_.newObject();
    out_.beginObject(number);
    out_.writeStream({}, cmap.data(), cmap.size(), true);
    out_.endObject();
    return number;
}

} // namespace velkora::pprint
