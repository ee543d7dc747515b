// Subsetting a CJK TrueType face for embedding, two ways in one run: our
// subsetter and HarfBuzz's hb-subset, asked for the same glyphs and
// characters of IPAGothic and keeping the same tables (hinting included).
// The argument is the number of ideographs shown (JIS level 1 in order,
// after the kana). Counters: "bytes" the program, "deflated" the program as
// a PDF file stores it.
#include "PPrint/FontSource.h"
#include "PPrint/PdfOutput.h"
#include "PPrint/TrueTypeFace.h"
#include "PPrint/TrueTypeSubset.h"
#include "Platform/CodePage.h"

#include <benchmark/benchmark.h>
#include <hb-subset.h>

#include <string>
#include <vector>

namespace {

using namespace velkora::pprint;

struct Sample {
    FontFile file;
    std::vector<unsigned> glyphs;                          // in the order shown, .notdef first
    std::vector<std::pair<char32_t, unsigned>> characters; // and their place in `glyphs`
};

// The kana, then `ideographs` kanji of code page 932 from its first one.
Sample sample(int ideographs) {
    Sample s;
    std::string error;
    if (!findTrueTypeFile("IPAGothic", false, false, s.file, error)) return s;
    TrueTypeFace face;
    int ftError = 0;
    if (!readTrueTypeFace(*s.file.data, s.file.index, {}, true, face, error, ftError)) return s;
    s.glyphs.push_back(0);
    const auto show = [&](char32_t c) {
        if (const unsigned glyph = face.glyphOf(c)) {
            s.characters.emplace_back(c, static_cast<unsigned>(s.glyphs.size()));
            s.glyphs.push_back(glyph);
        }
    };
    for (char32_t c = 0x3041; c <= 0x30FA; ++c)
        show(c);
    for (unsigned code = 0x889F; ideographs > 0 && code < 0x9FFC; ++code) {
        const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::wstring wide = velkora::platform::toWide(std::string_view(bytes, 2), 932);
        if (wide.size() == 1 && wide[0] != L'\xFFFD')
            show(static_cast<char32_t>(wide[0])), --ideographs;
    }
    return s;
}

void count(benchmark::State& state, size_t bytes, size_t deflated) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["deflated"] = static_cast<double>(deflated);
}

void BM_TrueTypeSubsetCjk(benchmark::State& state) {
    const Sample s = sample(static_cast<int>(state.range(0)));
    TrueTypeSubsetRequest request{s.file.index, s.glyphs, s.characters, false};
    std::vector<unsigned char> program;
    for (auto _ : state)
        program = subsetTrueType(*s.file.data, request);
    if (program.empty()) state.SkipWithError("no subset");
    count(state, program.size(), deflateIfSmaller(program.data(), program.size()).size());
}

void BM_HarfBuzzSubsetCjk(benchmark::State& state) {
    const Sample s = sample(static_cast<int>(state.range(0)));
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(s.file.data->data()),
                                     static_cast<unsigned>(s.file.data->size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(s.file.index));
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    for (unsigned glyph : s.glyphs)
        hb_set_add(hb_subset_input_glyph_set(input), glyph);
    for (const auto& [c, place] : s.characters)
        hb_set_add(hb_subset_input_unicode_set(input), c);
    // Every table but those our subsetter keeps.
    const hb_tag_t kept[] = {
        HB_TAG('O', 'S', '/', '2'), HB_TAG('c', 'm', 'a', 'p'), HB_TAG('c', 'v', 't', ' '),
        HB_TAG('f', 'p', 'g', 'm'), HB_TAG('g', 'l', 'y', 'f'), HB_TAG('h', 'e', 'a', 'd'),
        HB_TAG('h', 'h', 'e', 'a'), HB_TAG('h', 'm', 't', 'x'), HB_TAG('l', 'o', 'c', 'a'),
        HB_TAG('m', 'a', 'x', 'p'), HB_TAG('p', 'o', 's', 't'), HB_TAG('p', 'r', 'e', 'p')};
    hb_tag_t tags[64];
    unsigned tagCount = 64;
    hb_face_get_table_tags(face, 0, &tagCount, tags);
    for (unsigned i = 0; i < tagCount; ++i)
        if (std::find(std::begin(kept), std::end(kept), tags[i]) == std::end(kept))
            hb_set_add(hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG), tags[i]);
    size_t bytes = 0;
    std::string program;
    for (auto _ : state) {
        hb_face_t* subset = hb_subset_or_fail(face, input);
        hb_blob_t* result = subset ? hb_face_reference_blob(subset) : nullptr;
        unsigned length = 0;
        const char* data = result ? hb_blob_get_data(result, &length) : nullptr;
        program.assign(data ? data : "", length);
        hb_blob_destroy(result);
        hb_face_destroy(subset);
    }
    bytes = program.size();
    if (bytes == 0) state.SkipWithError("no subset");
    count(state, bytes, deflateIfSmaller(program.data(), program.size()).size());
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

BENCHMARK(BM_TrueTypeSubsetCjk)->Arg(100)->Arg(2965)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzSubsetCjk)->Arg(100)->Arg(2965)->Unit(benchmark::kMillisecond);

} // namespace
