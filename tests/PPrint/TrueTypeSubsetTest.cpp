#include "PPrint/TrueTypeSubset.h"
#include "FontCollection.h"
#include "PPrint/FontSource.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace velkora::pprint;

// FreeType's view of a font program held in memory.
class Outlines {
public:
    explicit Outlines(const std::vector<unsigned char>& data, int index = 0) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Memory_Face(library_, data.data(), static_cast<FT_Long>(data.size()),
                                     index, &face_),
                  0);
    }
    ~Outlines() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    unsigned glyphOf(FT_ULong ch) const { return FT_Get_Char_Index(face_, ch); }
    // Points of the glyph's outline with components resolved; -1 when it does not load.
    int points(unsigned glyph) const {
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) != 0) return -1;
        return face_->glyph->outline.n_points;
    }
    long advance(unsigned glyph) const {
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) != 0) return -1;
        return face_->glyph->advance.x;
    }
    bool composite(unsigned glyph) const {
        return FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) == 0 &&
               face_->glyph->format == FT_GLYPH_FORMAT_COMPOSITE;
    }
    long glyphCount() const { return face_->num_glyphs; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

uint32_t wholeChecksum(const std::vector<unsigned char>& data) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 3 < data.size(); i += 4)
        sum += uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 |
               data[i + 3];
    return sum;
}

class TrueTypeSubsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        FontFile file;
        ASSERT_TRUE(findTrueTypeFile("Liberation Sans", false, false, file, error)) << error;
        font = *file.data;
    }
    std::vector<unsigned char> font;
};

// The glyphs asked for keep their outlines and advances under their new
// numbers, in the order asked; the components of a composite glyph follow
// them; the character map leads to the new numbers.
TEST_F(TrueTypeSubsetTest, RenumbersTheGlyphsShownAndTheirComponents) {
    const Outlines whole(font);
    const unsigned aAcute = whole.glyphOf(0xC1), b = whole.glyphOf('B');
    ASSERT_TRUE(whole.composite(aAcute));

    ASSERT_TRUE(canSubsetTrueType(font, 0));
    TrueTypeSubsetRequest request;
    request.glyphs = {0, b, aAcute};
    request.characters = {{U'B', 1}, {U'\u00C1', 2}};
    const auto subset = subsetTrueType(font, request);
    ASSERT_FALSE(subset.empty());
    EXPECT_LT(subset.size(), 10000u) << "the whole font is " << font.size();
    EXPECT_EQ(subset.size() % 4, 0u);
    EXPECT_EQ(wholeChecksum(subset), 0xB1B0AFBAu); // head.checkSumAdjustment is right

    const Outlines part(subset);
    EXPECT_EQ(part.glyphCount(), 5) << ".notdef, B, Aacute, then A and the acute";
    EXPECT_EQ(part.glyphOf('B'), 1u);
    EXPECT_EQ(part.glyphOf(0xC1), 2u);
    EXPECT_EQ(part.glyphOf('A'), 0u) << "not shown as a character";
    const std::pair<unsigned, unsigned> same[] = {{0, 0}, {1, b}, {2, aAcute}};
    for (const auto& [number, glyph] : same) {
        EXPECT_EQ(part.points(number), whole.points(glyph)) << glyph;
        EXPECT_EQ(part.advance(number), whole.advance(glyph)) << glyph;
    }
    EXPECT_TRUE(part.composite(2));
    EXPECT_GT(part.points(3), 0);
}

TEST_F(TrueTypeSubsetTest, RefusesWhatIsNoTrueTypeFace) {
    std::vector<unsigned char> truncated(font.begin(), font.begin() + 400);
    std::vector<unsigned char> collection = font;
    collection[0] = 't', collection[1] = 't', collection[2] = 'c', collection[3] = 'f';
    TrueTypeSubsetRequest request;
    request.glyphs = {0, 1, 2};
    for (const auto& bad : {std::vector<unsigned char>{}, truncated, collection}) {
        EXPECT_FALSE(canSubsetTrueType(bad, 0));
        EXPECT_TRUE(subsetTrueType(bad, request).empty());
    }
    EXPECT_FALSE(canSubsetTrueType(font, 1)) << "a single font has one face";
}

// A face of a collection is subset as itself, not as the collection's first.
TEST_F(TrueTypeSubsetTest, SubsetsTheFaceOfACollectionAskedFor) {
    const std::string bytes = velkora::test::fontCollection();
    ASSERT_FALSE(bytes.empty());
    const std::vector<unsigned char> collection(bytes.begin(), bytes.end());
    const Outlines regular(collection, 0), bold(collection, 1);
    const unsigned i = bold.glyphOf('i');
    ASSERT_NE(regular.advance(regular.glyphOf('i')), bold.advance(i));

    ASSERT_TRUE(canSubsetTrueType(collection, 1));
    EXPECT_FALSE(canSubsetTrueType(collection, 2));
    TrueTypeSubsetRequest request;
    request.faceIndex = 1;
    request.glyphs = {0, i};
    request.characters = {{U'i', 1}};
    const Outlines part(subsetTrueType(collection, request));
    EXPECT_EQ(part.advance(part.glyphOf('i')), bold.advance(i));
    EXPECT_EQ(part.points(part.glyphOf('i')), bold.points(i));
}

} // namespace
