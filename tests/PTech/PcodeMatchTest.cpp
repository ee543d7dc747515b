#include "PTech/PcodeSyntax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velkora::tech {
namespace {

enum class Mode { Field, Position };

struct MatchCase {
    Mode mode;
    const char* code;
    const char* pattern;
    bool matches;
    const char* separators = "-";
};

class PcodeMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(PcodeMatch, AgreesWithTheRules) {
    const MatchCase& c = GetParam();
    PcodeSyntax syntax;
    syntax.setPositionMatch(c.mode == Mode::Position);
    ASSERT_TRUE(syntax.setSeparators(c.separators));
    EXPECT_EQ(matchPcode(syntax, c.code, c.pattern), c.matches)
        << (c.mode == Mode::Field ? "field" : "position") << " mode: " << c.code << " against "
        << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PcodeMatch,
    testing::Values(
        // Field mode: a wild card takes the rest of one field of the code.
        MatchCase{Mode::Field, "ABC-100-200", "ABC-*-200", true},
        MatchCase{Mode::Field, "ABC-100-200", "ABC-100-*", true},
        MatchCase{Mode::Field, "ABC-100-200", "AB*-100-200", true},
        MatchCase{Mode::Field, "ABC-100", "ABC-100-*", false},
        MatchCase{Mode::Field, "ABC-1x-200", "ABC-*-200", true},
        MatchCase{Mode::Field, "ABC-100", "A*C-100", false},
        MatchCase{Mode::Field, "ABC--200", "ABC-*-200", true},
        MatchCase{Mode::Field, "AB", "AB-*", false}, MatchCase{Mode::Field, "AB-", "AB-*", false},
        MatchCase{Mode::Field, "ABC-1-2", "ABC-***", false},
        MatchCase{Mode::Field, "ABC/100", "ABC-100", true, "-/"},
        MatchCase{Mode::Field, "ABC/100", "ABC-100", false},
        MatchCase{Mode::Field, "ABC-100", "abc-100", false},
        // Position mode: a wild card takes exactly one character.
        MatchCase{Mode::Position, "ABC-150", "ABC-1*0", true},
        MatchCase{Mode::Position, "ABC-1500", "ABC-1*0", false},
        MatchCase{Mode::Position, "ABC-1-2", "ABC-***", true},
        MatchCase{Mode::Position, "ABC-100-200", "ABC-*-200", false},
        MatchCase{Mode::Position, "ABC/150", "ABC-1*0", true, "-/"},
        // Wild cards count only in the pattern; empty strings match nothing.
        MatchCase{Mode::Field, "ABC-*", "ABC-*", true},
        MatchCase{Mode::Position, "ABC-*", "ABC-*", true},
        MatchCase{Mode::Field, "ABC-1", "ABC-\\*", false}, MatchCase{Mode::Field, "", "*", false},
        MatchCase{Mode::Position, "", "*", false}, MatchCase{Mode::Field, "A", "", false}));

TEST(PcodeMatch, NullStringsMatchNothing) {
    PcodeSyntax syntax;
    EXPECT_FALSE(matchPcode(syntax, nullptr, "*"));
    EXPECT_FALSE(matchPcode(syntax, "A", nullptr));
}

TEST(PcodeMatch, ACharacterInBothSetsIsBoth) {
    PcodeSyntax syntax;
    ASSERT_TRUE(syntax.setWildCards("*#"));
    ASSERT_TRUE(syntax.setSeparators("-#"));
    EXPECT_TRUE(matchPcode(syntax, "ABX", "AB#"));    // a wild card in the pattern
    EXPECT_TRUE(matchPcode(syntax, "AB#12", "AB-*")); // a separator in the code
    EXPECT_FALSE(matchPcode(syntax, "AB#12", "AB#")); // the wild card stops at it
}

TEST(PcodeSyntax, SetsHoldAtMost127Characters) {
    PcodeSyntax syntax;
    EXPECT_TRUE(syntax.setWildCards(std::string(127, '?').c_str()));
    EXPECT_FALSE(syntax.setWildCards(std::string(128, '+').c_str()));
    EXPECT_EQ(std::string(syntax.wildCards()), std::string(127, '?'));
    EXPECT_FALSE(syntax.isWildCard('+'));
    EXPECT_FALSE(syntax.isWildCard('\0'));
    EXPECT_FALSE(syntax.isSeparator('\0'));
}

struct OrderCase {
    const char* a;
    const char* b;
    int expected;
};

class PcodeOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(PcodeOrder, RanksBySpecificity) {
    const OrderCase& c = GetParam();
    PcodeSyntax syntax;
    EXPECT_EQ(comparePcodes(syntax, c.a, c.b), c.expected)
        << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
    EXPECT_EQ(comparePcodes(syntax, c.b, c.a), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, PcodeOrder,
                         testing::Values(OrderCase{"A-2-1", "A-*-1", -1},
                                         OrderCase{"A-1-*", "A-*-1", -1},
                                         OrderCase{"A-*", "B-*", -1}, OrderCase{"A-1", "A-2", 0},
                                         OrderCase{"A-1*-2", "A-*1-2", -1},
                                         OrderCase{"AB*", "AC", -1}, OrderCase{nullptr, "A", -1},
                                         OrderCase{nullptr, nullptr, 0}));

// The sort key used to lay out the index must agree with the specificity
// order wherever it matters: for two patterns that both match some code, the
// one sorted first is never the less specific.
TEST(PcodeRank, SortsMatchingPatternsMostSpecificFirst) {
    PcodeSyntax syntax;
    std::vector<std::string> patterns = {"*-*-*", "A-*-*",  "A-*-1",  "A-2-*", "A-2-1", "A*-2-1",
                                         "*-2-1", "A-*1-*", "A-1*-*", "A-*",   "A-2",   "B-*-1"};
    std::sort(patterns.begin(), patterns.end(), [&](const std::string& a, const std::string& b) {
        return rankPcode(syntax, a.c_str()) < rankPcode(syntax, b.c_str());
    });
    const std::vector<std::string> codes = {"A-2-1", "A-11-1", "A-2-9", "AX-2-1",
                                            "A-2",   "B-3-1",  "A-12-7"};
    for (size_t i = 0; i < patterns.size(); ++i)
        for (size_t j = i + 1; j < patterns.size(); ++j)
            for (const std::string& code : codes) {
                if (matchPcode(syntax, code.c_str(), patterns[i].c_str()) &&
                    matchPcode(syntax, code.c_str(), patterns[j].c_str())) {
                    EXPECT_LE(comparePcodes(syntax, patterns[i].c_str(), patterns[j].c_str()), 0)
                        << patterns[i] << " sorted before " << patterns[j] << " (code " << code
                        << ")";
                }
            }
}

} // namespace
} // namespace velkora::tech
