#include "PPrint/TrueTypeSubset.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace velkora::pprint {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t tag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(name[3]));
}

// What a reader of an embedded TrueType program uses: outlines, metrics,
// character maps, hinting programs and glyph names.
constexpr uint32_t kKeptTables[] = {tag("OS/2"), tag("cmap"), tag("cvt "), tag("fpgm"),
                                    tag("glyf"), tag("head"), tag("hhea"), tag("hmtx"),
                                    tag("loca"), tag("maxp"), tag("post"), tag("prep")};
constexpr size_t kLocFormatOffset = 50;
constexpr size_t kCheckSumAdjustmentOffset = 8;

uint16_t u16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t u32(const unsigned char* p) {
    return static_cast<uint32_t>(u16(p)) << 16 | u16(p + 2);
}

void put16(Bytes& out, size_t at, uint32_t value) {
    out[at] = static_cast<unsigned char>(value >> 8);
    out[at + 1] = static_cast<unsigned char>(value);
}

void put32(Bytes& out, size_t at, uint32_t value) {
    put16(out, at, value >> 16);
    put16(out, at + 2, value & 0xFFFF);
}

void append32(Bytes& out, uint32_t value) {
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, value);
}

struct Sfnt {
    std::map<uint32_t, Bytes> tables; // by tag, in the order the directory needs
    std::vector<uint32_t> loca;       // byte offsets into glyf, one per glyph and one more
};

bool readTables(const Bytes& font, Sfnt& sfnt) {
    if (font.size() < 12) return false;
    const uint32_t version = u32(font.data());
    if (version != 0x00010000 && version != tag("true")) return false;
    const size_t count = u16(font.data() + 4);
    if (12 + 16 * count > font.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = font.data() + 12 + 16 * i;
        const uint64_t offset = u32(record + 8), length = u32(record + 12);
        if (offset + length > font.size()) return false;
        sfnt.tables[u32(record)].assign(font.begin() + static_cast<std::ptrdiff_t>(offset),
                                        font.begin() +
                                            static_cast<std::ptrdiff_t>(offset + length));
    }
    return true;
}

bool readGlyphLocations(Sfnt& sfnt) {
    for (uint32_t required :
         {tag("head"), tag("hhea"), tag("hmtx"), tag("maxp"), tag("loca"), tag("glyf")})
        if (!sfnt.tables.count(required)) return false;
    const Bytes& head = sfnt.tables[tag("head")];
    const Bytes& maxp = sfnt.tables[tag("maxp")];
    const Bytes& loca = sfnt.tables[tag("loca")];
    if (head.size() < 54 || maxp.size() < 6) return false;
    const size_t glyphs = u16(maxp.data() + 4);
    const bool longOffsets = u16(head.data() + kLocFormatOffset) == 1;
    if (loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2)) return false;
    sfnt.loca.resize(glyphs + 1);
    for (size_t g = 0; g <= glyphs; ++g) {
        sfnt.loca[g] = longOffsets ? u32(loca.data() + 4 * g) : 2u * u16(loca.data() + 2 * g);
        if (g > 0 && sfnt.loca[g] < sfnt.loca[g - 1]) return false;
    }
    return sfnt.loca[glyphs] <= sfnt.tables[tag("glyf")].size();
}

bool readSfnt(const Bytes& font, Sfnt& sfnt) {
    return readTables(font, sfnt) && readGlyphLocations(sfnt);
}

// The glyphs a composite glyph is built from; none for a simple glyph.
std::vector<unsigned> componentsOf(const Sfnt& sfnt, const Bytes& glyf, unsigned glyph) {
    enum : uint16_t {
        kWordArgs = 0x1,
        kScale = 0x8,
        kMoreComponents = 0x20,
        kXYScale = 0x40,
        kTwoByTwo = 0x80
    };
    std::vector<unsigned> components;
    size_t at = sfnt.loca[glyph];
    const size_t end = sfnt.loca[glyph + 1];
    if (end - at < 10 || static_cast<int16_t>(u16(glyf.data() + at)) >= 0) return components;
    at += 10;
    uint16_t flags = kMoreComponents;
    while ((flags & kMoreComponents) && at + 4 <= end) {
        flags = u16(glyf.data() + at);
        components.push_back(u16(glyf.data() + at + 2));
        at += 4 + ((flags & kWordArgs) ? 4 : 2);
        at += (flags & kScale) ? 2 : (flags & kXYScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
    }
    return components;
}

std::vector<bool> keptGlyphs(const Sfnt& sfnt, const std::set<unsigned>& glyphs) {
    const Bytes& glyf = sfnt.tables.at(tag("glyf"));
    const size_t count = sfnt.loca.size() - 1;
    std::vector<bool> kept(count, false);
    std::vector<unsigned> pending(glyphs.begin(), glyphs.end());
    pending.push_back(0);
    while (!pending.empty()) {
        const unsigned glyph = pending.back();
        pending.pop_back();
        if (glyph >= count || kept[glyph]) continue;
        kept[glyph] = true;
        for (unsigned component : componentsOf(sfnt, glyf, glyph))
            pending.push_back(component);
    }
    return kept;
}

// glyf with only the kept outlines, and loca (long offsets) to match.
void emptyUnusedOutlines(Sfnt& sfnt, const std::vector<bool>& kept) {
    const Bytes& glyf = sfnt.tables[tag("glyf")];
    Bytes outlines, loca;
    for (size_t g = 0; g < kept.size(); ++g) {
        append32(loca, static_cast<uint32_t>(outlines.size()));
        if (!kept[g]) continue;
        outlines.insert(outlines.end(), glyf.begin() + sfnt.loca[g],
                        glyf.begin() + sfnt.loca[g + 1]);
        outlines.resize((outlines.size() + 3) & ~size_t{3});
    }
    append32(loca, static_cast<uint32_t>(outlines.size()));
    sfnt.tables[tag("glyf")] = std::move(outlines);
    sfnt.tables[tag("loca")] = std::move(loca);
    put16(sfnt.tables[tag("head")], kLocFormatOffset, 1);
}

uint32_t checksum(const unsigned char* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < size ? data[i + k] : 0u);
        sum += word;
    }
    return sum;
}

Bytes writeSfnt(Sfnt& sfnt) {
    Bytes& head = sfnt.tables[tag("head")];
    put32(head, kCheckSumAdjustmentOffset, 0);
    const size_t count = sfnt.tables.size();
    unsigned selector = 0;
    while ((2u << selector) <= count)
        ++selector;
    const uint32_t searchRange = 16u << selector;
    Bytes out(12 + 16 * count);
    put32(out, 0, 0x00010000);
    put16(out, 4, static_cast<uint32_t>(count));
    put16(out, 6, searchRange);
    put16(out, 8, selector);
    put16(out, 10, static_cast<uint32_t>(16 * count - searchRange));
    size_t record = 12, headOffset = 0;
    for (const auto& [name, data] : sfnt.tables) {
        if (name == tag("head")) headOffset = out.size();
        put32(out, record, name);
        put32(out, record + 4, checksum(data.data(), data.size()));
        put32(out, record + 8, static_cast<uint32_t>(out.size()));
        put32(out, record + 12, static_cast<uint32_t>(data.size()));
        record += 16;
        out.insert(out.end(), data.begin(), data.end());
        out.resize((out.size() + 3) & ~size_t{3});
    }
    put32(out, headOffset + kCheckSumAdjustmentOffset,
          0xB1B0AFBAu - checksum(out.data(), out.size()));
    return out;
}

} // namespace

bool canSubsetTrueType(const std::vector<unsigned char>& font) {
    Sfnt sfnt;
    return readSfnt(font, sfnt);
}

std::vector<unsigned char> subsetTrueType(const std::vector<unsigned char>& font,
                                          const std::set<unsigned>& glyphs) {
    Sfnt sfnt;
    if (!readSfnt(font, sfnt)) return {};
    std::erase_if(sfnt.tables, [](const auto& table) {
        return std::find(std::begin(kKeptTables), std::end(kKeptTables), table.first) ==
               std::end(kKeptTables);
    });
    emptyUnusedOutlines(sfnt, keptGlyphs(sfnt, glyphs));
    return writeSfnt(sfnt);
}

} // namespace velkora::pprint
