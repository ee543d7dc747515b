#include "PDiagrams/GridWalk.h"

#include <gtest/gtest.h>

using velkora::diagrams::gridLabel;
using velkora::diagrams::kMaxGridLines;
using velkora::diagrams::walkGrid;

namespace {

PLogGrid grid(float min, float max, const char* steps, float factor = 1.0f) {
    return PLogGrid(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LINEAR, factor, min, max, steps,
                    100, 100, nullptr, 6, 100, 0);
}

std::string labels(const PLogGrid& g, double lo, double hi) {
    std::string out;
    for (const auto& mark : walkGrid(g, lo, hi).marks)
        out += (out.empty() ? "" : " ") + mark.label;
    return out;
}

} // namespace

TEST(GridWalkTest, StepsListsAndLabels) {
    struct Case {
        float min, max;
        const char* steps;
        float factor;
        double lo, hi;
        const char* labels;
    };
    const Case cases[] = {
        {0.3f, 1.5f, "0.5;1;2", 1, 0.3f, 1.5f, "0.5 1"}, // the walk stops at 2
        {0, 20, "5", 1, 0, 20, "0 5 10 15 20"},          // a single step from the start
        {0, 20, "5.00", 1, 0, 20, "0.00 5.00 10.00 15.00 20.00"},
        {0, 20, "7", 1, 0, 20, "0 7 14"}, // 21 passes the end
        {0, 2000, "500;1000;1500", 0.001f, 0, 2000, "0.5 1 1.5"},
        {0, 10, "2;4;;8", 1, 0, 10, "2 4 4 8"},              // an empty entry repeats
        {0, 1, "0,25", 1, 0, 1, "0.00 0.25 0.50 0.75 1.00"}, // a decimal comma
        {0, 1, "0.1", 1, 0, 1, "0.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"},
        {0, 100, "10", 1, 20, 50, "20 30 40 50"}, // cut to the primary range
        {0, 10, "", 1, 0, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(grid(c.min, c.max, c.steps, c.factor), c.lo, c.hi), c.labels) << c.steps;
    PLogGrid overridden = grid(0, 10, "5");
    overridden.steps_override = "2.5";
    EXPECT_EQ(labels(overridden, 0, 10), "0.0 2.5 5.0 7.5 10.0");
}

TEST(GridWalkTest, StepsThatCannotEndStopTheWalk) {
    struct Case {
        const char* steps;
        size_t marks;
    };
    // Zero, negative, not a number, too small to move the value.
    const Case cases[] = {{"0", 1}, {"-5", 1}, {"abc", 1}, {"0.0000000000001", 1}};
    for (const Case& c : cases) {
        const auto walk = walkGrid(grid(1e8f, 2e8f, c.steps), 1e8, 2e8);
        EXPECT_EQ(walk.marks.size(), c.marks) << c.steps;
        EXPECT_FALSE(walk.capped);
    }
    const auto dense = walkGrid(grid(0, 1000, "0.001"), 0, 1000);
    EXPECT_EQ(dense.marks.size(), static_cast<size_t>(kMaxGridLines));
    EXPECT_TRUE(dense.capped);
}

TEST(GridWalkTest, LabelFactorBelowOneUsesAtMostOneDecimal) {
    EXPECT_EQ(gridLabel(1500, 3, 0.001f), "1.5");
    EXPECT_EQ(gridLabel(2000, 3, 0.001f), "2");
    EXPECT_EQ(gridLabel(1234, 0, 0.001f), "1.2");
    // Pa shown in kPa: small values keep their digits.
    EXPECT_EQ(gridLabel(50, 0, 0.001f), "0.05");
    EXPECT_EQ(gridLabel(20, 0, 0.001f), "0.02");
    EXPECT_EQ(gridLabel(300, 0, 0.001f), "0.3");
    EXPECT_EQ(gridLabel(5, 0, 0.001f), "0.005");
    EXPECT_EQ(gridLabel(2.5, 2, 10), "25.00");
    EXPECT_EQ(gridLabel(-0.0001, 0, 1), "0");
}
