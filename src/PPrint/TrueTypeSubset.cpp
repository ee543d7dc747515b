#include "PPrint/TrueTypeSubset.h"

#include "PPrint/Sfnt.h"

#include <algorithm>
#include <unordered_map>

namespace velkora::pprint {
namespace {

// What a reader of an embedded TrueType program uses: outlines, metrics,
// the character map and the hinting programs.
constexpr uint32_t kKeptTables[] = {sfntTag("OS/2"), sfntTag("cmap"), sfntTag("cvt "),
                                    sfntTag("fpgm"), sfntTag("glyf"), sfntTag("head"),
                                    sfntTag("hhea"), sfntTag("hmtx"), sfntTag("loca"),
                                    sfntTag("maxp"), sfntTag("post"), sfntTag("prep")};
constexpr size_t kLocFormatOffset = 50;
constexpr size_t kNumberOfHMetricsOffset = 34;
constexpr size_t kPostHeaderSize = 32; // format 3: no glyph names

struct SubsetFace {
    SfntTables tables;
    std::vector<uint32_t> loca; // byte offsets into glyf, one per glyph and one more
    size_t longMetrics = 0;     // hhea.numberOfHMetrics
};

bool readGlyphLocations(SubsetFace& face) {
    auto& t = face.tables;
    for (uint32_t required : {sfntTag("head"), sfntTag("hhea"), sfntTag("hmtx"), sfntTag("maxp"),
                              sfntTag("loca"), sfntTag("glyf")})
        if (!t.count(required)) return false;
    const SfntBytes& head = t[sfntTag("head")];
    const SfntBytes& maxp = t[sfntTag("maxp")];
    const SfntBytes& hhea = t[sfntTag("hhea")];
    const SfntBytes& loca = t[sfntTag("loca")];
    if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36) return false;
    const size_t glyphs = sfntU16(maxp.data() + 4);
    face.longMetrics = sfntU16(hhea.data() + kNumberOfHMetricsOffset);
    if (face.longMetrics == 0 || face.longMetrics > glyphs ||
        t[sfntTag("hmtx")].size() < 4 * face.longMetrics + 2 * (glyphs - face.longMetrics))
        return false;
    const bool longOffsets = sfntU16(head.data() + kLocFormatOffset) == 1;
    if (loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2)) return false;
    face.loca.resize(glyphs + 1);
    for (size_t g = 0; g <= glyphs; ++g) {
        face.loca[g] =
            longOffsets ? sfntU32(loca.data() + 4 * g) : 2u * sfntU16(loca.data() + 2 * g);
        if (g > 0 && face.loca[g] < face.loca[g - 1]) return false;
    }
    return face.loca[glyphs] <= t[sfntTag("glyf")].size();
}

bool readFace(const SfntBytes& font, int faceIndex, SubsetFace& face) {
    return readSfntTables(font, faceIndex, face.tables) && readGlyphLocations(face);
}

// The offsets (within the glyph's data) of the glyph indices of a composite
// glyph's components; none for a simple glyph.
std::vector<size_t> componentOffsets(const SfntBytes& glyph) {
    enum : uint16_t {
        kWordArgs = 0x1,
        kScale = 0x8,
        kMoreComponents = 0x20,
        kXYScale = 0x40,
        kTwoByTwo = 0x80
    };
    std::vector<size_t> offsets;
    if (glyph.size() < 10 || static_cast<int16_t>(sfntU16(glyph.data())) >= 0) return offsets;
    size_t at = 10;
    uint16_t flags = kMoreComponents;
    while ((flags & kMoreComponents) && at + 4 <= glyph.size()) {
        flags = sfntU16(glyph.data() + at);
        offsets.push_back(at + 2);
        at += 4 + ((flags & kWordArgs) ? 4 : 2);
        at += (flags & kScale) ? 2 : (flags & kXYScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
    }
    return offsets;
}

SfntBytes glyphData(const SubsetFace& face, unsigned glyph) {
    const SfntBytes& glyf = face.tables.at(sfntTag("glyf"));
    return SfntBytes(glyf.begin() + face.loca[glyph], glyf.begin() + face.loca[glyph + 1]);
}

// The glyphs of the subset in order: those asked for, each at its place
// (one outside the font as .notdef), then the components they need.
std::vector<unsigned> subsetOrder(const SubsetFace& face, const std::vector<unsigned>& asked) {
    const size_t count = face.loca.size() - 1;
    std::vector<unsigned> order;
    std::vector<bool> taken(count, false);
    for (unsigned glyph : asked) {
        order.push_back(glyph < count ? glyph : 0);
        taken[order.back()] = true;
    }
    if (order.empty()) order.push_back(0);
    for (size_t i = 0; i < order.size(); ++i) {
        const SfntBytes glyph = glyphData(face, order[i]);
        for (size_t at : componentOffsets(glyph)) {
            const unsigned component = sfntU16(glyph.data() + at);
            if (component < count && !taken[component]) {
                order.push_back(component);
                taken[component] = true;
            }
        }
    }
    return order;
}

// glyf and loca (short offsets when they fit) of the subset, components
// renumbered.
void writeOutlines(SubsetFace& face, const std::vector<unsigned>& order,
                   const std::unordered_map<unsigned, unsigned>& numberOf) {
    SfntBytes outlines;
    std::vector<size_t> offsets;
    for (unsigned old : order) {
        offsets.push_back(outlines.size());
        SfntBytes glyph = glyphData(face, old);
        for (size_t at : componentOffsets(glyph)) {
            const auto number = numberOf.find(sfntU16(glyph.data() + at));
            sfntPut16(glyph, at, number != numberOf.end() ? number->second : 0);
        }
        outlines.insert(outlines.end(), glyph.begin(), glyph.end());
        outlines.resize((outlines.size() + 1) & ~size_t{1}); // short offsets count words
    }
    offsets.push_back(outlines.size());
    const bool shortOffsets = outlines.size() < 0x20000;
    SfntBytes loca;
    for (size_t offset : offsets) {
        if (shortOffsets)
            sfntAppend16(loca, static_cast<uint32_t>(offset / 2));
        else
            sfntAppend32(loca, static_cast<uint32_t>(offset));
    }
    face.tables[sfntTag("glyf")] = std::move(outlines);
    face.tables[sfntTag("loca")] = std::move(loca);
    sfntPut16(face.tables[sfntTag("head")], kLocFormatOffset, shortOffsets ? 0 : 1);
}

// hmtx of the subset: the trailing run of glyphs as wide as the last long
// metric keep only their left side bearing.
void writeMetrics(SubsetFace& face, const std::vector<unsigned>& order) {
    const SfntBytes& hmtx = face.tables[sfntTag("hmtx")];
    const auto advance = [&](unsigned g) {
        return sfntU16(hmtx.data() + 4 * std::min<size_t>(g, face.longMetrics - 1));
    };
    const auto bearing = [&](unsigned g) {
        return g < face.longMetrics
                   ? sfntU16(hmtx.data() + 4 * g + 2)
                   : sfntU16(hmtx.data() + 4 * face.longMetrics + 2 * (g - face.longMetrics));
    };
    size_t longMetrics = order.size();
    while (longMetrics > 1 && advance(order[longMetrics - 2]) == advance(order[longMetrics - 1]))
        --longMetrics;
    SfntBytes metrics;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i < longMetrics) sfntAppend16(metrics, advance(order[i]));
        sfntAppend16(metrics, bearing(order[i]));
    }
    face.tables[sfntTag("hmtx")] = std::move(metrics);
    sfntPut16(face.tables[sfntTag("hhea")], kNumberOfHMetricsOffset,
              static_cast<uint32_t>(longMetrics));
    sfntPut16(face.tables[sfntTag("maxp")], 4, static_cast<uint32_t>(order.size()));
}

// A format 4 map: one segment per run of consecutive characters whose
// glyphs are consecutive too, and the closing 0xFFFF segment.
SfntBytes characterMap(std::vector<std::pair<char32_t, unsigned>> characters, bool symbolic) {
    std::erase_if(characters, [](const auto& entry) { return entry.first >= 0xFFFF; });
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     characters.end());
    struct Segment {
        uint32_t start, end, delta;
    };
    std::vector<Segment> segments;
    for (const auto& [c, glyph] : characters) {
        if (!segments.empty() && segments.back().end + 1 == c &&
            ((c + segments.back().delta) & 0xFFFF) == glyph)
            segments.back().end = c;
        else
            segments.push_back({c, c, (glyph - c) & 0xFFFF});
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const size_t n = segments.size();
    unsigned selector = 0;
    while ((2u << selector) <= n)
        ++selector;
    SfntBytes map;
    sfntAppend16(map, 0); // version
    sfntAppend16(map, 1); // one subtable
    sfntAppend16(map, 3);
    sfntAppend16(map, symbolic ? 0 : 1);
    sfntAppend32(map, 12);
    sfntAppend16(map, 4);                                 // format
    sfntAppend16(map, static_cast<uint32_t>(16 + 8 * n)); // length
    sfntAppend16(map, 0);                                 // language
    sfntAppend16(map, static_cast<uint32_t>(2 * n));      // segCountX2
    sfntAppend16(map, 2u << selector);                    // searchRange
    sfntAppend16(map, selector);                          // entrySelector
    sfntAppend16(map, static_cast<uint32_t>(2 * n - (2u << selector)));
    for (const Segment& s : segments)
        sfntAppend16(map, s.end);
    sfntAppend16(map, 0); // reservedPad
    for (const Segment& s : segments)
        sfntAppend16(map, s.start);
    for (const Segment& s : segments)
        sfntAppend16(map, s.delta);
    for (size_t i = 0; i < n; ++i)
        sfntAppend16(map, 0); // idRangeOffset
    return map;
}

} // namespace

bool canSubsetTrueType(const std::vector<unsigned char>& font, int faceIndex) {
    SubsetFace face;
    return readFace(font, faceIndex, face);
}

std::vector<unsigned char> subsetTrueType(const std::vector<unsigned char>& font,
                                          const TrueTypeSubsetRequest& request) {
    SubsetFace face;
    if (!readFace(font, request.faceIndex, face)) return {};
    std::erase_if(face.tables, [](const auto& table) {
        return std::find(std::begin(kKeptTables), std::end(kKeptTables), table.first) ==
               std::end(kKeptTables);
    });
    const std::vector<unsigned> order = subsetOrder(face, request.glyphs);
    std::unordered_map<unsigned, unsigned> numberOf;
    for (size_t i = 0; i < order.size(); ++i)
        numberOf.emplace(order[i], static_cast<unsigned>(i));
    writeOutlines(face, order, numberOf);
    writeMetrics(face, order);
    face.tables[sfntTag("cmap")] = characterMap(request.characters, request.symbolic);
    if (auto post = face.tables.find(sfntTag("post")); post != face.tables.end()) {
        post->second.resize(kPostHeaderSize);
        sfntPut32(post->second, 0, 0x00030000);
        std::fill(post->second.begin() + 16, post->second.end(), 0);
    }
    return writeSfnt(face.tables);
}

} // namespace velkora::pprint
