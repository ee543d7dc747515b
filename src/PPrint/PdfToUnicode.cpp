/*
 * Builds the text of a ToUnicode CMap from a map of codes to characters. Consecutive codes whose
 * single characters also run consecutively merge into ranges; every other code stays a single
 * entry. Each kind is written in blocks of at most 100 entries, after a codespace range covering
 * every one- or two-byte code.
 */
#include "PPrint/PdfToUnicode.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace velkora::pprint {
namespace {

constexpr size_t kEntriesPerBlock = 100; // the most a CMap block may hold

std::string hexCode(unsigned code, int codeBytes) {
    char text[8];
    // One-byte codes get two hex digits, two-byte codes four: 0x41 gives <41> or <0041>.
    snprintf(text, sizeof text, codeBytes == 1 ? "<%02X>" : "<%04X>", code);
    return text;
}

std::string hexCharacters(std::u32string_view characters) {
    std::string out = "<";
    for (const char32_t c : characters) {
        char text[16];
        // A character beyond U+FFFF becomes a surrogate pair. For U+1F600, v = 0xF600, giving D83D
        // DE00.
        if (c > 0xFFFF && c <= 0x10FFFF) {
            const char32_t v = c - 0x10000;
            snprintf(text, sizeof text, "%04X%04X", 0xD800u + (v >> 10), 0xDC00u + (v & 0x3FF));
        } else {
            // Values past U+10FFFF are written as U+FFFD.
            snprintf(text, sizeof text, "%04X", c > 0xFFFF ? 0xFFFDu : static_cast<unsigned>(c));
        }
        out += text;
    }
    return out + ">";
}

struct Range {
    unsigned first, last;
    std::u32string characters; // of the first code; a range's codes show one character each
};

void writeBlocks(std::string& out, const std::vector<std::string>& entries, const char* kind) {
    for (size_t at = 0; at < entries.size(); at += kEntriesPerBlock) {
        const size_t n = std::min(kEntriesPerBlock, entries.size() - at);
        out += std::to_string(n) + " begin" + kind + "\n";
        for (size_t i = at; i < at + n; ++i)
            out += entries[i];
        out += std::string("end") + kind + "\n";
    }
}

} // namespace

std::string toUnicodeCMap(const std::map<unsigned, std::u32string>& characters, int codeBytes) {
    // A range stays within one last code byte and within the BMP.
    std::vector<Range> ranges;
    for (const auto& [code, text] : characters) {
        Range* last = ranges.empty() ? nullptr : &ranges.back();
        const char32_t c = text.size() == 1 ? text[0] : 0;
        // A code joins the last range only if it follows the range's last code and its character
        // keeps the same distance from the range's first character. Codes 0x41, 0x42 and 0x43
        // showing A, B and C give one entry, <41> <43> <0041>. A code with several characters,
        // such as a ligature, always stands alone.
        if (last && c && last->characters.size() == 1 && code == last->last + 1 &&
            (code & 0xFF) != 0 && c == last->characters[0] + (code - last->first) &&
            (c & 0xFF) != 0 && c <= 0xFFFF)
            last->last = code;
        else
            ranges.push_back({code, code, text});
    }
    std::vector<std::string> singles, spans;
    for (const Range& r : ranges) {
        if (r.first == r.last)
            singles.push_back(hexCode(r.first, codeBytes) + " " + hexCharacters(r.characters) +
                              "\n");
        else
            spans.push_back(hexCode(r.first, codeBytes) + " " + hexCode(r.last, codeBytes) + " " +
                            hexCharacters(r.characters) + "\n");
    }
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n";
    out += codeBytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n";
    out += "endcodespacerange\n";
    writeBlocks(out, singles, "bfchar");
    writeBlocks(out, spans, "bfrange");
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace velkora::pprint
