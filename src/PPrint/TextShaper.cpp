#include "PPrint/TextShaper.h"

#include "PLib/Report.h"

#include <fribidi.h>
#include <hb.h>

#include <numeric>
#include <set>

namespace velkora::pprint {

struct TextShaper::Face {
    explicit Face(const FontFile& file)
        : bytes(file.data), blob(hb_blob_create(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<unsigned>(bytes->size()),
                                                HB_MEMORY_MODE_READONLY, nullptr, nullptr)),
          face(hb_face_create(blob, static_cast<unsigned>(file.index))),
          font(hb_font_create(face)) {}
    ~Face() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool shows(char32_t character) const {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font, character, &glyph) && glyph != 0;
    }

    FontBytes bytes;
    hb_blob_t* blob;
    hb_face_t* face;
    hb_font_t* font; // scaled to font units (HarfBuzz's default)
};

namespace {

constexpr const char* kTextShaperSource = "PPrint/TextShaper";

// Marks and joiners belong to the character before them: they are shaped
// with it.
bool followsItsBase(char32_t character) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

// Blanks, digits and punctuation serve every script: they stay in the face
// of the text before them while it shows them, so that a run of words is
// set in one face.
bool servesEveryScript(char32_t character) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), character) == HB_SCRIPT_COMMON;
}

// The faces of the characters, in logical order.
std::vector<int> facesOf(const std::vector<uint32_t>& text,
                         const std::vector<std::unique_ptr<TextShaper::Face>>& faces) {
    std::vector<int> chosen(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const int previous = i > 0 ? chosen[i - 1] : -1;
        if (previous >= 0 &&
            (followsItsBase(text[i]) || (servesEveryScript(text[i]) &&
                                         faces[static_cast<size_t>(previous)]->shows(text[i])))) {
            chosen[i] = previous;
            continue;
        }
        for (size_t f = 0; f < faces.size(); ++f) {
            if (faces[f]->shows(text[i])) {
                chosen[i] = static_cast<int>(f);
                break;
            }
        }
    }
    return chosen;
}

// The resolved embedding levels of the line and its characters in visual
// order (logical indices); every level 0 when FriBidi fails.
void bidiOrder(const std::vector<uint32_t>& text, std::vector<FriBidiLevel>& levels,
               std::vector<FriBidiStrIndex>& order) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    levels.assign(text.size(), 0);
    order.resize(text.size());
    std::iota(order.begin(), order.end(), 0);
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                             levels.data()) ||
        !fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                              order.data())) {
        VK_WARN(0, kTextShaperSource,
                "TextShaper: no bidirectional order for a line of %d characters",
                static_cast<int>(length));
        levels.assign(text.size(), 0);
        std::iota(order.begin(), order.end(), 0);
    }
}

// Shapes text[start, start + length), all of one direction and face, with
// the rest of the line as context, and appends its glyphs in visual order.
void shapeSegment(const std::vector<uint32_t>& text, size_t start, size_t length, bool rightToLeft,
                  int face, hb_font_t* font, std::vector<ShapedGlyph>& glyphs) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(length));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    if (!hb_buffer_allocation_successful(buffer)) {
        VK_WARN(0, kTextShaperSource, "TextShaper: cannot shape %d characters",
                static_cast<int>(length));
        hb_buffer_destroy(buffer);
        return;
    }
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // A cluster's characters run up to the next cluster; its first glyph in
    // reading order stands for them.
    std::set<unsigned> starts{static_cast<unsigned>(start + length)};
    for (unsigned i = 0; i < count; ++i)
        starts.insert(infos[i].cluster);
    const size_t first = glyphs.size();
    glyphs.resize(first + count);
    std::set<unsigned> claimed;
    for (unsigned k = 0; k < count; ++k) {
        const unsigned i = rightToLeft ? count - 1 - k : k;
        ShapedGlyph& glyph = glyphs[first + i];
        glyph.face = face;
        glyph.glyph = infos[i].codepoint;
        glyph.advance = positions[i].x_advance;
        glyph.xOffset = positions[i].x_offset;
        glyph.yOffset = positions[i].y_offset;
        glyph.rightToLeft = rightToLeft;
        const unsigned cluster = infos[i].cluster;
        if (claimed.insert(cluster).second)
            glyph.characters.assign(text.begin() + cluster,
                                    text.begin() + *starts.upper_bound(cluster));
    }
    hb_buffer_destroy(buffer);
}

} // namespace

TextShaper::TextShaper(const std::vector<const FontFile*>& faces) {
    for (const FontFile* file : faces)
        faces_.push_back(std::make_unique<Face>(*file));
}

TextShaper::~TextShaper() = default;

std::vector<ShapedGlyph> TextShaper::shape(std::u32string_view line) const {
    const std::vector<uint32_t> text(line.begin(), line.end());
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiStrIndex> order;
    bidiOrder(text, levels, order);
    const std::vector<int> faces = facesOf(text, faces_);
    // Segments: the longest stretches of the visual order that are one run
    // of consecutive characters of one level and one face.
    std::vector<ShapedGlyph> glyphs;
    for (size_t v = 0; v < order.size();) {
        const auto at = static_cast<size_t>(order[v]);
        const bool rightToLeft = FRIBIDI_LEVEL_IS_RTL(levels[at]);
        size_t end = v + 1;
        while (end < order.size()) {
            const auto next = static_cast<size_t>(order[end]);
            const size_t expected = rightToLeft ? at - (end - v) : at + (end - v);
            if (next != expected || levels[next] != levels[at] || faces[next] != faces[at]) break;
            ++end;
        }
        const size_t length = end - v;
        const size_t start = rightToLeft ? at + 1 - length : at;
        shapeSegment(text, start, length, rightToLeft, faces[at],
                     faces_[static_cast<size_t>(faces[at])]->font, glyphs);
        v = end;
    }
    return glyphs;
}

} // namespace velkora::pprint
