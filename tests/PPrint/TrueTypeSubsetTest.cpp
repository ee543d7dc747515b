#include "PPrint/TrueTypeSubset.h"
#include "PPrint/FontSource.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace velkora::pprint;

// FreeType's view of a font program held in memory.
class Outlines {
public:
    explicit Outlines(const std::vector<unsigned char>& data) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(
            FT_New_Memory_Face(library_, data.data(), static_cast<FT_Long>(data.size()), 0, &face_),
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
        ASSERT_TRUE(findTrueTypeFile("Liberation Sans", false, false, font, error)) << error;
    }
    FontFile font;
};

// The glyphs asked for, their components and .notdef keep their outlines;
// every other glyph is empty but keeps its ID.
TEST_F(TrueTypeSubsetTest, KeepsOutlinesOfUsedGlyphsAndTheirComponents) {
    const Outlines whole(font.data);
    const unsigned aAcute = whole.glyphOf(0xC1), a = whole.glyphOf('A'), b = whole.glyphOf('B');
    ASSERT_TRUE(whole.composite(aAcute));
    ASSERT_GT(whole.points(b), 0);

    ASSERT_TRUE(canSubsetTrueType(font.data));
    const auto subset = subsetTrueType(font.data, {aAcute});
    ASSERT_FALSE(subset.empty());
    EXPECT_LT(subset.size(), font.data.size() / 4);
    EXPECT_EQ(subset.size() % 4, 0u);
    EXPECT_EQ(wholeChecksum(subset), 0xB1B0AFBAu); // head.checkSumAdjustment is right

    const Outlines part(subset);
    EXPECT_EQ(part.glyphCount(), whole.glyphCount());
    EXPECT_EQ(part.glyphOf(0xC1), aAcute);
    for (unsigned glyph : {aAcute, a, 0u})
        EXPECT_EQ(part.points(glyph), whole.points(glyph)) << glyph;
    EXPECT_EQ(part.points(b), 0);
}

TEST_F(TrueTypeSubsetTest, RefusesWhatIsNoSingleTrueTypeFont) {
    std::vector<unsigned char> truncated(font.data.begin(), font.data.begin() + 400);
    std::vector<unsigned char> collection = font.data;
    collection[0] = 't', collection[1] = 't', collection[2] = 'c', collection[3] = 'f';
    for (const auto& bad : {std::vector<unsigned char>{}, truncated, collection}) {
        EXPECT_FALSE(canSubsetTrueType(bad));
        EXPECT_TRUE(subsetTrueType(bad, {1, 2}).empty());
    }
}

} // namespace
