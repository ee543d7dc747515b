#pragma once
// The per-catalogue syntax of product codes: which characters are wild cards,
// which divide fields, and whether a wild card stands for a whole field or
// for exactly one character. Matching and the specificity order are pure
// functions of a syntax and two strings; they never report.
#include <array>
#include <cstddef>
#include <string>

namespace velkora::tech {

class PcodeSyntax {
public:
    static constexpr size_t kMaxSetLength = 127;

    PcodeSyntax(); // wild card "*", field separator "-", field mode

    // Replace a set; false (and no change) when it is longer than kMaxSetLength.
    bool setWildCards(const char* chars);
    bool setSeparators(const char* chars);
    void setPositionMatch(bool on) { positionMatch_ = on; }

    const char* wildCards() const { return wildCards_.data(); }
    const char* separators() const { return separators_.data(); }
    bool positionMatch() const { return positionMatch_; }

    // NUL is never a member of either set.
    bool isWildCard(char c) const { return isWild_[static_cast<unsigned char>(c)]; }
    bool isSeparator(char c) const { return isSep_[static_cast<unsigned char>(c)]; }

    // Changes each time a set changes, so derived look-up tables can tell
    // whether they are still current.
    unsigned version() const { return version_; }

private:
    static bool assign(std::array<char, kMaxSetLength + 1>& text, std::array<bool, 256>& members,
                       const char* chars);

    std::array<char, kMaxSetLength + 1> wildCards_{};
    std::array<char, kMaxSetLength + 1> separators_{};
    std::array<bool, 256> isWild_{};
    std::array<bool, 256> isSep_{};
    bool positionMatch_ = false;
    unsigned version_ = 0;
};

// True when the product code `pcode` matches the key pattern `pattern`. Field
// mode: a wild card takes the rest of the code's current field (never a
// separator). Position mode: a wild card takes exactly one character. Any two
// separators are equal; wild cards count only in the pattern. A null or empty
// string matches nothing.
bool matchPcode(const PcodeSyntax& syntax, const char* pcode, const char* pattern);

// Specificity order of two key patterns: -1 when `a` is more specific (sorts
// first), 1 when it is less specific, 0 when neither. Decided, in this order,
// by the literal text before the first wild card or separator, by the number
// of wild cards, by how far right the wild cards sit (field numbers), and by
// which fields start with a wild card.
int comparePcodes(const PcodeSyntax& syntax, const char* a, const char* b);

// A sort key for key patterns, most specific first: fewer wild cards, then
// wild cards further right, then fields (after the first) that start
// literally before those that start with a wild card. Unlike comparePcodes it
// is a strict weak order, so patterns can be sorted with it; the two agree on
// any two patterns that can match the same code (patterns that differ in
// their literal text before the first wild card or separator never can).
struct PcodeRank {
    int wildCards = 0;
    long weight = 0;
    std::string fieldStarts; // '1' for a field that starts with a wild card, else '0'

    bool operator<(const PcodeRank& other) const;
};

PcodeRank rankPcode(const PcodeSyntax& syntax, const char* pattern);

} // namespace velkora::tech
