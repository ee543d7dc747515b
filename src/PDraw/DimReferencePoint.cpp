// Reference-point dimensioning: the lines of every level rewritten so that
// each reads the distance of its far end from one reference point.
#include "PDraw/DimReferencePoint.h"
#include "PDraw/DimLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkora::draw {

namespace {

bool before(double a, double b) {
    return a < b - kLevelEps;
}

// A new dimension like `like` over [a, b] lying at `across`, on a line of
// its own; false when the working array is full.
bool newLine(DimState& st, const DR_DIMENSION& like, double a, double b, double across,
             std::vector<DR_DIMLINE>& lines) {
    if (st.n >= DR_DIM_MAX || lines.size() >= DR_DIMLEVEL_LINES) return false;
    DR_DIMENSION& d = st.dims[st.n++];
    d = like;
    d.spanStart = a;
    d.spanEnd = b;
    d.low = d.high = across;
    d.placed = true;
    DR_DIMLINE line;
    line.dims[0] = &d;
    line.n = 1;
    lines.push_back(line);
    return true;
}

// The point a line of the rewritten level measures: its end away from r.
double measuredEnd(const DR_DIMLINE& line, double r) {
    return before(lineStart(line), r) ? lineStart(line) : lineEnd(line);
}

bool measuredElsewhere(const DR_DIMLEVELSET& set, int level, double point, double r) {
    for (int i = 0; i < set.n; ++i) {
        if (i == level) continue;
        for (int j = 0; j < set.levels[i].n; ++j)
            if (std::fabs(measuredEnd(set.levels[i].lines[j], r) - point) <= kLevelEps) return true;
    }
    return false;
}

} // namespace

void SwitchOneLevelToReferencePointMode(DimState& st, DR_DIMLEVEL& level, double r, double across) {
    if (level.n == 0) return;
    std::vector<DR_DIMLINE> sorted(level.lines, level.lines + level.n);
    std::sort(sorted.begin(), sorted.end(),
              [](const DR_DIMLINE& a, const DR_DIMLINE& b) { return lineStart(a) < lineStart(b); });
    std::vector<DR_DIMLINE> lines;
    double p = r;
    for (const DR_DIMLINE& line : sorted) {
        const double a = lineStart(line), b = lineEnd(line);
        const DR_DIMENSION& like = *line.dims[0];
        if (before(p, a)) newLine(st, like, p, a, across, lines);
        if (before(a, r) && before(r, b)) {
            newLine(st, like, a, r, like.low, lines);
            newLine(st, like, r, b, like.low, lines);
        } else if (lines.size() < DR_DIMLEVEL_LINES) {
            lines.push_back(line);
        }
        p = b;
    }
    if (before(p, r)) newLine(st, *sorted.back().dims[0], p, r, across, lines);

    level.n = 0;
    for (DR_DIMLINE& line : lines) {
        const double a = lineStart(line), b = lineEnd(line);
        if (before(a, r)) {
            line.terminator1 = 8;
            line.terminator2 = before(b, r) ? 1 : 32;
            line.textPosition = 1;
            line.value = std::trunc(r - a);
        } else {
            line.terminator1 = before(r, a) ? 1 : 32;
            line.terminator2 = 8;
            line.textPosition = 2;
            line.value = before(r, a) ? std::trunc(b - r) : 0;
        }
        level.lines[level.n++] = line;
    }
}

void ExcludeDoubleReferencePointDimensionLines(DR_DIMLEVELSET& set, double r) {
    for (int i = set.n - 1; i >= 0; --i) {
        DR_DIMLEVEL& level = set.levels[i];
        // The lines are in order of their starts: the ends of the level are
        // its first lines before r and its last lines after it.
        int first = 0, last = level.n - 1;
        while (first <= last && before(lineStart(level.lines[first]), r) &&
               measuredElsewhere(set, i, lineStart(level.lines[first]), r))
            ++first;
        while (last >= first && before(r, lineEnd(level.lines[last])) &&
               measuredElsewhere(set, i, lineEnd(level.lines[last]), r))
            --last;
        const int kept = last - first + 1;
        for (int k = 0; k < kept; ++k)
            level.lines[k] = level.lines[first + k];
        level.n = std::max(0, kept);
    }
    // Levels left empty go; the rest close up.
    int to = 0;
    for (int i = 0; i < set.n; ++i)
        if (set.levels[i].n > 0) {
            if (to != i) set.levels[to] = set.levels[i];
            ++to;
        }
    for (int i = to; i < set.n; ++i)
        set.levels[i].n = 0;
    set.n = to;
    CompactLevels(set);
}

void SwitchToReferencePointMode(DimState& st, double rx, double ry) {
    for (int k : {kSetBelow, kSetAbove, kSetLeft, kSetRight}) {
        const bool horizontal = k == kSetBelow || k == kSetAbove;
        const double r = horizontal ? rx : ry, across = horizontal ? ry : rx;
        DR_DIMLEVELSET& set = st.sets[k];
        for (int i = 0; i < set.n; ++i)
            SwitchOneLevelToReferencePointMode(st, set.levels[i], r, across);
        ExcludeDoubleReferencePointDimensionLines(set, r);
    }
}

} // namespace velkora::draw
