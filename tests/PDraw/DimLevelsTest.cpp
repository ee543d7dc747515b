// The level placement of automatic dimensioning, case by case.
#include "PDraw/DimLevels.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace velkora::draw;

// One dimension of a case: the span it measures along the drawing, and how far its geometry
// reaches across the drawing's 0 to 100 extent, which the placement uses to pick a side.
struct Dim {
    double start, end, low, high;
    int group = 1;
};

// The levels of a set from the drawing outwards, separated by "|", each
// with its lines in order as start-end (and "xN" when N dimensions share
// the line).
std::string describe(const DR_DIMLEVELSET& set) {
    std::ostringstream out;
    for (int i = 0; i < set.n; ++i) {
        std::vector<const DR_DIMLINE*> lines;
        for (int j = 0; j < set.levels[i].n; ++j)
            lines.push_back(&set.levels[i].lines[j]);
        // Sorting by start makes the text independent of the order in which the placement stored
        // lines within a level.
        std::sort(lines.begin(), lines.end(), [](const DR_DIMLINE* a, const DR_DIMLINE* b) {
            return lineStart(*a) < lineStart(*b);
        });
        out << (i ? " | " : "");
        for (size_t j = 0; j < lines.size(); ++j) {
            out << (j ? " " : "") << lineStart(*lines[j]) << "-" << lineEnd(*lines[j]);
            // A shared line gets its count only when more than one dimension lies on it, so a
            // single line reads plainly as 0-10.
            if (lines[j]->n > 1) out << "x" << lines[j]->n;
        }
    }
    return out.str();
}

// Going by the cases, location 2 makes below the primary side and 1 makes above it. Mode 1 splits
// by position, 2 fills the primary side first, and 3 uses only the primary side.
struct Case {
    const char* name;
    std::vector<Dim> dims;
    int location;
    int mode;
    const char* above; // set A
    const char* below; // set B
    // The default of 0 keeps every nonzero span. In the case that passes 5, the span 20-22 is 2
    // long and is dropped, while 0-10 stays.
    double minimumLength = 0;
};

// The drawing spans 0 to 100 across the dimensions: 38.2 and 61.8 split it.
TEST(DimLevels, PlacementCases) {
    // Geometry from 70 to 90 lies wholly past 61.8 and goes above under mode 1. Geometry from 5 to
    // 20 lies below 38.2. Geometry from 45 to 55 straddles the middle and goes to the primary
    // side.
    const Case cases[] = {
        {"identical spans share one line", {{0, 10, 0, 0}, {0, 10, 0, 0}}, 2, 1, "", "0-10x2"},
        {"a chain shares a level, its total goes further out",
         {{0, 10, 0, 0}, {10, 20, 0, 0}, {20, 30, 0, 0}, {0, 30, 0, 0}},
         2,
         1,
         "",
         "0-10 10-20 20-30 | 0-30"},
        {"the total first: the chain still comes nearer the drawing",
         {{0, 30, 0, 0}, {0, 10, 0, 0}, {10, 20, 0, 0}, {20, 30, 0, 0}},
         2,
         1,
         "",
         "0-10 10-20 20-30 | 0-30"},
        {"top geometry, split by position: above", {{0, 10, 70, 90}}, 2, 1, "0-10", ""},
        {"top geometry, primary side first: below", {{0, 10, 70, 90}}, 2, 2, "", "0-10"},
        {"top geometry, primary side only: below", {{0, 10, 70, 90}}, 2, 3, "", "0-10"},
        {"bottom geometry with primary above, split: below", {{0, 10, 5, 20}}, 1, 1, "", "0-10"},
        {"bottom geometry with primary above, primary only: above",
         {{0, 10, 5, 20}},
         1,
         3,
         "0-10",
         ""},
        {"the middle goes to the primary side", {{0, 10, 45, 55}}, 1, 1, "0-10", ""},
        {"partly overlapping spans go to opposite sides",
         {{0, 20, 0, 0}, {10, 30, 0, 0}},
         2,
         1,
         "10-30",
         "0-20"},
        {"primary side only: partly overlapping spans take further levels",
         {{0, 20, 0, 0}, {10, 30, 0, 0}},
         2,
         3,
         "",
         "0-20 | 10-30"},
        {"three partly overlapping spans, split: the third on a further level",
         {{0, 60, 0, 0}, {40, 100, 0, 0}, {20, 80, 0, 0}},
         2,
         1,
         "40-100",
         "0-60 | 20-80"},
        {"three partly overlapping spans, primary side first",
         {{0, 60, 0, 0}, {40, 100, 0, 0}, {20, 80, 0, 0}},
         2,
         2,
         "40-100",
         "0-60 | 20-80"},
        {"three partly overlapping spans, primary side only: all on it",
         {{0, 60, 0, 0}, {40, 100, 0, 0}, {20, 80, 0, 0}},
         2,
         3,
         "",
         "0-60 | 40-100 | 20-80"},
        {"three partly overlapping spans, primary side above",
         {{0, 60, 0, 0}, {40, 100, 0, 0}, {20, 80, 0, 0}},
         1,
         3,
         "0-60 | 40-100 | 20-80",
         ""},
        {"a lower group is placed nearer the drawing",
         {{0, 50, 0, 0, 20}, {60, 80, 0, 0, 1}, {0, 10, 0, 0, 1}},
         2,
         1,
         "",
         "0-10 60-80 | 0-50"},
        {"separate spans of one group close up onto one level",
         {{0, 10, 0, 0}, {20, 30, 5, 5}, {40, 50, 10, 10}},
         2,
         1,
         "",
         "0-10 20-30 40-50"},
        {"dimensions shorter than the minimum length are dropped",
         {{0, 10, 0, 0}, {20, 22, 0, 0}},
         2,
         1,
         "",
         "0-10",
         5},
        {"zero spans are left out", {{5, 5, 0, 0}, {0, 10, 0, 0}}, 2, 1, "", "0-10"},
    };
    for (const Case& c : cases) {
        std::vector<DR_DIMENSION> dims;
        for (size_t i = 0; i < c.dims.size(); ++i) {
            DR_DIMENSION d;
            d.spanStart = c.dims[i].start;
            d.spanEnd = c.dims[i].end;
            d.low = c.dims[i].low;
            d.high = c.dims[i].high;
            d.group = c.dims[i].group;
            // Each dimension's order is its index in the case. The chain-first and total-first
            // cases expect the same levels, so input order alone does not decide the nesting.
            d.order = static_cast<int>(i);
            dims.push_back(d);
        }
        auto above = std::make_unique<DR_DIMLEVELSET>();
        auto below = std::make_unique<DR_DIMLEVELSET>();
        // The 0 and 100 are the drawing's extent across the dimensions, against which low and high
        // are split.
        PlaceDimensionLinesToLevels(dims.data(), static_cast<int>(dims.size()), *above, *below,
                                    c.location, c.mode, 0, 100, c.minimumLength);
        // The case name is streamed after each expectation so a failure shows which case broke.
        EXPECT_EQ(describe(*above), c.above) << c.name;
        EXPECT_EQ(describe(*below), c.below) << c.name;
    }
}

// Going by the table, code 5 means a starts first and partly overlaps b, and 4 means b starts
// first. Code 3 means the spans are identical, 2 means a lies within b, 1 means b lies within a,
// and 0 means they only touch or are apart. A shared end still counts as containment, as
// {0,10,0,5} gives 1.
TEST(DimLevels, OverlapCodes) {
    struct Codes {
        double a1, a2, b1, b2;
        int code;
    };
    const Codes codes[] = {
        {0, 10, 5, 15, 5},  {5, 15, 0, 10, 4}, {0, 10, 0, 10, 3},        {2, 8, 0, 10, 2},
        {0, 10, 2, 8, 1},   {0, 10, 0, 5, 1},  {0, 5, 0, 10, 2},         {0, 10, 10, 20, 0},
        {10, 20, 0, 10, 0}, {0, 1, 5, 6, 0},   {0, 10, 5 + 1e-9, 15, 5},
    };
    for (const Codes& c : codes)
        EXPECT_EQ(overlapCode(c.a1, c.a2, c.b1, c.b2), c.code)
            << c.a1 << "-" << c.a2 << " against " << c.b1 << "-" << c.b2;
}

TEST(DimLevels, ASetHoldsTwentyLevels) {
    velkora::test::LogCapture log;
    // Twenty-one nested spans need a level each: the last one does not fit
    // below and goes above.
    std::vector<DR_DIMENSION> dims(21);
    for (int i = 0; i < 21; ++i) {
        // Span i runs from -(i+1) to i+1, so i=0 gives -1..1 and i=20 gives -21..21. Each span
        // contains the one before it, so no two can share a level.
        dims[i].spanStart = -i - 1;
        dims[i].spanEnd = i + 1;
    }
    auto above = std::make_unique<DR_DIMLEVELSET>();
    auto below = std::make_unique<DR_DIMLEVELSET>();
    // Mode 3 with location 2 keeps to the lower side until its twenty levels are full. The
    // twenty-first span then goes above without a warning, as the expectations below check.
    PlaceDimensionLinesToLevels(dims.data(), 21, *above, *below, 2, 3, 0, 100, 0);
    EXPECT_EQ(below->n, 20);
    EXPECT_EQ(above->n, 1);
    EXPECT_TRUE(log.contains("PDraw: InsertDimensionLineToLevels : nlevel = 20"));
    EXPECT_EQ(log.count("Warning"), 0u);
}

TEST(DimLevels, ADimensionNeitherSideCanHoldIsReported) {
    velkora::test::LogCapture log;
    // Forty-one nested spans: twenty levels on each side, the widest left.
    std::vector<DR_DIMENSION> dims(41);
    for (int i = 0; i < 41; ++i) {
        // The hDim values run from 100 upward, so the widest span, i=40 from -41 to 41, carries
        // 140. That number is what the single warning names.
        dims[i].hDim = 100 + i;
        dims[i].spanStart = -i - 1;
        dims[i].spanEnd = i + 1;
    }
    auto above = std::make_unique<DR_DIMLEVELSET>();
    auto below = std::make_unique<DR_DIMLEVELSET>();
    // Twenty levels below and twenty above take the forty narrower spans. The last span fits
    // neither set and is only reported.
    PlaceDimensionLinesToLevels(dims.data(), 41, *above, *below, 2, 3, 0, 100, 0);
    EXPECT_EQ(below->n, 20);
    EXPECT_EQ(above->n, 20);
    EXPECT_EQ(log.count("Warning"), 1u);
    EXPECT_TRUE(log.contains(
        "PDraw: PlaceDimensionLinesToLevels : dimension 140 from -41 to 41 has no place"));
}

} // namespace
