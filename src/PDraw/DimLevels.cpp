#include "PDraw/DimLevels.h"

#include "PDraw/ReportSources.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkora::draw {

namespace {
// Where the middle third of the drawing begins and ends (the golden cut).
constexpr double kGolden = 0.382;

bool greater(double a, double b) {
    return a > b + kLevelEps;
}
bool atLeast(double a, double b) {
    return a >= b - kLevelEps;
}
bool same(double a, double b) {
    return std::fabs(a - b) <= kLevelEps;
}

int overlap(const DR_DIMENSION& d, const DR_DIMLINE& e) {
    return overlapCode(d.spanStart, d.spanEnd, lineStart(e), lineEnd(e));
}

int lineGroup(const DR_DIMLINE& e) {
    return e.dims[0]->group;
}

bool holdsGroup(const DR_DIMLINE& e, int group) {
    for (int i = 0; i < e.n; ++i)
        if (e.dims[i]->group == group) return true;
    return false;
}

void startLine(DR_DIMLINE& line, DR_DIMENSION& d) {
    line = DR_DIMLINE{};
    line.dims[0] = &d;
    line.n = 1;
    d.placed = true;
}

// Opens an empty level at index i (the levels from i move out); false
// (reported) when the set is full.
bool openLevel(DR_DIMLEVELSET& set, int i) {
    if (set.n >= DR_DIMLEVEL_MAX)
        return VK_FAIL(false, kPDrawDimAutoSource, "PDraw: %s : nlevel = %i",
                       "InsertDimensionLineToLevels", set.n);
    for (int k = set.n; k > i; --k)
        set.levels[k] = set.levels[k - 1];
    set.levels[i] = DR_DIMLEVEL{};
    ++set.n;
    return true;
}

struct Insertion {
    bool setA = false; // the set above (right), which shares the high position
    bool firstRound = true;
    bool forced = false;
    bool deferred = false;
    double minimumLength = 0;
    // A dimension partly overlapping a placed line takes a level of its own
    // (else it is left for the other side).
    bool acrossPartialOverlaps = false;
};

void InsertDimensionLineToLevels(DR_DIMENSION& d, DR_DIMLEVELSET& set, const Insertion& how) {
    const double length = d.spanEnd - d.spanStart;
    if (d.placed || same(length, 0)) return;
    if (how.minimumLength >= 0 && how.minimumLength > length) {
        d.placed = true; // dropped
        return;
    }
    // Against everything placed so far.
    for (int i = 0; i < set.n; ++i) {
        DR_DIMLEVEL& level = set.levels[i];
        for (int j = 0; j < level.n; ++j) {
            DR_DIMLINE& e = level.lines[j];
            const int code = overlap(d, e);
            if (code == 3) {
                // The same span: drawn as one line (of at most 20
                // dimensions; one more stays unplaced).
                if (e.n < DR_DIMLINE_DIMS) {
                    e.dims[e.n++] = &d;
                    d.placed = true;
                }
                return;
            }
            if (code > 2 && !how.acrossPartialOverlaps) return;
            if (code == 2 && how.firstRound && !how.forced && !holdsGroup(e, DR_DIMGROUP_INSIDE))
                return;
        }
    }
    if (how.firstRound && how.deferred) return;
    // From the drawing outwards: the first level it fits on.
    for (int i = 0; i < set.n; ++i) {
        DR_DIMLEVEL& level = set.levels[i];
        bool overlaps = false, biggerGroup = false, sharedPosition = false, sharedGroup = false;
        for (int j = 0; j < level.n; ++j) {
            const DR_DIMLINE& e = level.lines[j];
            const int code = overlap(d, e);
            if (code == 2 || d.group < lineGroup(e)) {
                // Inside a line of this level, or of a group nearer the
                // drawing: a level of its own here.
                if (openLevel(set, i)) {
                    startLine(set.levels[i].lines[0], d);
                    set.levels[i].n = 1;
                }
                return;
            }
            overlaps = overlaps || code != 0;
            biggerGroup = biggerGroup || d.group > lineGroup(e);
            const DR_DIMENSION& f = *e.dims[0];
            sharedPosition =
                sharedPosition || (how.setA ? same(d.high, f.high) : same(d.low, f.low));
            sharedGroup = sharedGroup || d.group == lineGroup(e);
        }
        if (!overlaps && (sharedPosition || sharedGroup) && !biggerGroup &&
            level.n < DR_DIMLEVEL_LINES) {
            startLine(level.lines[level.n++], d);
            return;
        }
    }
    if (!openLevel(set, set.n)) return;
    DR_DIMLEVEL& last = set.levels[set.n - 1];
    startLine(last.lines[0], d);
    last.n = 1;
}

// True when an entry after `i` of the list overlaps it in part.
bool laterPartialOverlap(const std::vector<DR_DIMENSION*>& list, size_t i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
        const int code =
            overlapCode(list[i]->spanStart, list[i]->spanEnd, list[j]->spanStart, list[j]->spanEnd);
        if (code == 4 || code == 5) return true;
    }
    return false;
}

bool levelsOverlap(const DR_DIMLEVEL& a, const DR_DIMLEVEL& b) {
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < b.n; ++j)
            if (overlapCode(lineStart(a.lines[i]), lineEnd(a.lines[i]), lineStart(b.lines[j]),
                            lineEnd(b.lines[j])) != 0)
                return true;
    return false;
}

// Warns of each dimension that found no place (not the ones dropped as
// too short or of no length).
void reportUnplaced(const DR_DIMENSION* dims, int n) {
    for (int i = 0; i < n; ++i)
        if (!dims[i].placed && !same(dims[i].spanStart, dims[i].spanEnd))
            VK_WARN(0, kPDrawDimAutoSource, "PDraw: %s : dimension %li from %g to %g has no place",
                    "PlaceDimensionLinesToLevels", dims[i].hDim, dims[i].spanStart,
                    dims[i].spanEnd);
}

} // namespace

void clearLevels(DR_DIMLEVELSET& set) {
    for (int i = 0; i < set.n; ++i)
        set.levels[i].n = 0;
    set.n = 0;
}

int overlapCode(double a1, double a2, double b1, double b2) {
    if (greater(b1, a1) && greater(a2, b1) && greater(b2, a2)) return 5;
    if (greater(a2, b2) && greater(b2, a1) && greater(a1, b1)) return 4;
    if (same(a1, b1) && same(a2, b2)) return 3;
    if (atLeast(a1, b1) && atLeast(b2, a2)) return 2;
    if (atLeast(b1, a1) && atLeast(a2, b2)) return 1;
    return 0;
}

void CompactLevels(DR_DIMLEVELSET& set) {
    int i = 0;
    while (i + 1 < set.n) {
        DR_DIMLEVEL& low = set.levels[i];
        const DR_DIMLEVEL& high = set.levels[i + 1];
        if (levelsOverlap(low, high) || low.n + high.n > DR_DIMLEVEL_LINES) {
            ++i;
            continue;
        }
        for (int j = 0; j < high.n; ++j)
            low.lines[low.n++] = high.lines[j];
        for (int k = i + 1; k + 1 < set.n; ++k)
            set.levels[k] = set.levels[k + 1];
        set.levels[--set.n] = DR_DIMLEVEL{};
    }
}

void PlaceDimensionLinesToLevels(DR_DIMENSION* dims, int n, DR_DIMLEVELSET& setA,
                                 DR_DIMLEVELSET& setB, int location, int mode, double emin,
                                 double emax, double minimumLength) {
    std::vector<DR_DIMENSION*> listA, listB;
    for (int i = 0; i < n; ++i) {
        dims[i].placed = false;
        listA.push_back(&dims[i]);
    }
    listB = listA;
    auto tieBreak = [](const DR_DIMENSION* a, const DR_DIMENSION* b) {
        return a->group != b->group ? a->group < b->group : a->order < b->order;
    };
    std::stable_sort(listA.begin(), listA.end(), [&](const DR_DIMENSION* a, const DR_DIMENSION* b) {
        return !same(a->low, b->low) ? a->low < b->low : tieBreak(a, b);
    });
    std::stable_sort(listB.begin(), listB.end(), [&](const DR_DIMENSION* a, const DR_DIMENSION* b) {
        return !same(a->high, b->high) ? a->high > b->high : tieBreak(a, b);
    });
    clearLevels(setA);
    clearLevels(setB);
    const double lo = emin + kGolden * (emax - emin);
    const double hi = emin + (1 - kGolden) * (emax - emin);
    const bool bFirst = location == DR_DIMLOC_BELOW || location == DR_DIMLOC_LEFT;
    const bool primaryOnly = mode == DR_LOCMODE_PRIMARY_ONLY;

    auto firstRoundA = [&] {
        for (size_t i = 0; i < listA.size(); ++i) {
            DR_DIMENSION& d = *listA[i];
            Insertion how{true, true, greater(d.high, hi) || primaryOnly};
            how.deferred = !how.forced && lo - d.low > kLevelEps &&
                           mode != DR_LOCMODE_PRIMARY_FIRST && !laterPartialOverlap(listA, i);
            how.minimumLength = minimumLength;
            how.acrossPartialOverlaps = primaryOnly && !bFirst;
            InsertDimensionLineToLevels(d, setA, how);
        }
    };
    auto firstRoundB = [&] {
        for (size_t i = 0; i < listB.size(); ++i) {
            DR_DIMENSION& d = *listB[i];
            Insertion how{false, true, lo - d.low > kLevelEps || primaryOnly};
            how.deferred = !how.forced && greater(d.high, hi) && mode != DR_LOCMODE_PRIMARY_FIRST &&
                           !laterPartialOverlap(listB, i);
            how.minimumLength = minimumLength;
            how.acrossPartialOverlaps = primaryOnly && bFirst;
            InsertDimensionLineToLevels(d, setB, how);
        }
    };
    auto secondRound = [&](bool onA, bool acrossPartialOverlaps) {
        const Insertion how{onA, false, true, false, minimumLength, acrossPartialOverlaps};
        for (DR_DIMENSION* d : onA ? listA : listB)
            InsertDimensionLineToLevels(*d, onA ? setA : setB, how);
    };
    if (bFirst) {
        firstRoundB();
        firstRoundA();
    } else {
        firstRoundA();
        firstRoundB();
    }
    // Partly overlapping dimensions go to the other side where the mode
    // allows it, else (and when that side cannot take them) to further
    // levels of the primary side; a full side hands the rest to the other.
    if (!primaryOnly) {
        secondRound(!bFirst, false);
        secondRound(bFirst, false);
    }
    secondRound(!bFirst, true);
    secondRound(bFirst, true);
    reportUnplaced(dims, n);
    CompactLevels(setA);
    CompactLevels(setB);
}

} // namespace velkora::draw
