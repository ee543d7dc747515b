#include "PTech/PcodeSyntax.h"

#include <cstring>

namespace velkora::tech {

PcodeSyntax::PcodeSyntax() {
    setWildCards("*");
    setSeparators("-");
}

bool PcodeSyntax::assign(std::array<char, kMaxSetLength + 1>& text, std::array<bool, 256>& members,
                         const char* chars) {
    const char* source = chars ? chars : "";
    const size_t length = strnlen(source, kMaxSetLength + 1);
    if (length > kMaxSetLength) return false;
    std::memcpy(text.data(), source, length);
    text[length] = '\0';
    members.fill(false);
    for (size_t i = 0; i < length; ++i)
        members[static_cast<unsigned char>(source[i])] = true;
    return true;
}

bool PcodeSyntax::setWildCards(const char* chars) {
    if (!assign(wildCards_, isWild_, chars)) return false;
    ++version_;
    return true;
}

bool PcodeSyntax::setSeparators(const char* chars) {
    if (!assign(separators_, isSep_, chars)) return false;
    ++version_;
    return true;
}

namespace {

bool sameOrBothSeparators(const PcodeSyntax& syntax, char code, char pattern) {
    return code == pattern || (syntax.isSeparator(code) && syntax.isSeparator(pattern));
}

bool matchFields(const PcodeSyntax& syntax, const char* code, const char* pattern) {
    while (*code && *pattern) {
        if (syntax.isWildCard(*pattern)) {
            while (*code && !syntax.isSeparator(*code))
                ++code;
            ++pattern;
        } else if (sameOrBothSeparators(syntax, *code, *pattern)) {
            ++code;
            ++pattern;
        } else {
            return false;
        }
    }
    return !*code && !*pattern;
}

bool matchPositions(const PcodeSyntax& syntax, const char* code, const char* pattern) {
    while (*code && *pattern) {
        if (!syntax.isWildCard(*pattern) && !sameOrBothSeparators(syntax, *code, *pattern))
            return false;
        ++code;
        ++pattern;
    }
    return !*code && !*pattern;
}

int countWildCards(const PcodeSyntax& syntax, const char* s) {
    int count = 0;
    for (; *s; ++s)
        count += syntax.isWildCard(*s) ? 1 : 0;
    return count;
}

// Sum of the field numbers (0 for the first field) of the wild cards.
long wildCardWeight(const PcodeSyntax& syntax, const char* s) {
    long field = 0;
    long weight = 0;
    for (; *s; ++s) {
        if (syntax.isSeparator(*s)) ++field;
        if (syntax.isWildCard(*s)) weight += field;
    }
    return weight;
}

const char* pastNextSeparator(const PcodeSyntax& syntax, const char* s) {
    while (*s && !syntax.isSeparator(*s))
        ++s;
    return *s ? s + 1 : s;
}

// Compares, field by field after the first, whether a field starts with a
// wild card; a literal start is the more specific. Stops at either end.
int compareFieldStarts(const PcodeSyntax& syntax, const char* a, const char* b) {
    while (*a && *b) {
        if (!syntax.isSeparator(*a)) a = pastNextSeparator(syntax, a);
        if (!syntax.isSeparator(*b)) b = pastNextSeparator(syntax, b);
        if (syntax.isSeparator(*a) && syntax.isSeparator(*b)) {
            ++a;
            ++b;
        }
        const bool wildA = syntax.isWildCard(*a);
        const bool wildB = syntax.isWildCard(*b);
        if (!wildA && wildB) return -1;
        if (wildA && !wildB) return 1;
    }
    return 0;
}

} // namespace

bool matchPcode(const PcodeSyntax& syntax, const char* pcode, const char* pattern) {
    if (!pcode || !*pcode || !pattern || !*pattern) return false;
    return syntax.positionMatch() ? matchPositions(syntax, pcode, pattern)
                                  : matchFields(syntax, pcode, pattern);
}

int comparePcodes(const PcodeSyntax& syntax, const char* a, const char* b) {
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;

    for (const char *x = a, *y = b; *x && *y; ++x, ++y) {
        if (syntax.isWildCard(*x) || syntax.isSeparator(*x) || syntax.isWildCard(*y) ||
            syntax.isSeparator(*y))
            break;
        if (*x != *y) return static_cast<signed char>(*x) < static_cast<signed char>(*y) ? -1 : 1;
    }

    const int wildA = countWildCards(syntax, a);
    const int wildB = countWildCards(syntax, b);
    if (wildA != wildB) return wildA < wildB ? -1 : 1;

    const long weightA = wildCardWeight(syntax, a);
    const long weightB = wildCardWeight(syntax, b);
    if (weightA != weightB) return weightA > weightB ? -1 : 1;

    return compareFieldStarts(syntax, a, b);
}

bool PcodeRank::operator<(const PcodeRank& other) const {
    if (wildCards != other.wildCards) return wildCards < other.wildCards;
    if (weight != other.weight) return weight > other.weight;
    return fieldStarts < other.fieldStarts;
}

PcodeRank rankPcode(const PcodeSyntax& syntax, const char* pattern) {
    PcodeRank rank;
    rank.wildCards = countWildCards(syntax, pattern);
    rank.weight = wildCardWeight(syntax, pattern);
    for (const char* s = pattern; *s; ++s)
        if (syntax.isSeparator(*s)) rank.fieldStarts += syntax.isWildCard(s[1]) ? '1' : '0';
    return rank;
}

} // namespace velkora::tech
