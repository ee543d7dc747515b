#include "PDiagrams/GridWalk.h"

#include "PDiagrams/LogFields.h"

#include <charconv>
#include <cmath>

namespace velkora::diagrams {
namespace {

struct Entry {
    bool present = false; // false for an empty entry
    double value = 0;
    int decimals = 0;
};

std::vector<Entry> parseSteps(const std::string& text) {
    std::vector<Entry> entries;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        std::string item = text.substr(start, end == std::string::npos ? end : end - start);
        Entry e;
        e.present = !item.empty();
        const size_t point = item.find_first_of(".,");
        if (point != std::string::npos) {
            item[point] = '.';
            size_t digits = point + 1;
            while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9')
                ++digits;
            e.decimals = static_cast<int>(digits - point - 1);
        }
        e.value = fieldFloat(item);
        entries.push_back(e);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return entries;
}

enum class Place { Before, AtEnd, Past };

// Where v lies against the end of the range. Float values drift: within a
// millionth of the step (or a trillionth of the end) counts as the end.
Place place(double v, double hi, double step) {
    const double tolerance = std::fabs(step) * 1e-6 + std::fabs(hi) * 1e-12;
    if (v > hi + tolerance) return Place::Past;
    return v >= hi - tolerance ? Place::AtEnd : Place::Before;
}

} // namespace

std::string gridLabel(double value, int decimals, float factor) {
    double shown = value * factor;
    if (factor < 1) {
        const double fraction = std::fabs(shown - std::trunc(shown));
        decimals = fraction > 0.0001 ? 1 : 0;
        // Below 1 one decimal would show 0.02 as "0.0": as many as the
        // value needs, up to six.
        while (std::fabs(shown) < 1 && decimals < 6 &&
               std::fabs(std::round(shown * std::pow(10.0, decimals)) / std::pow(10.0, decimals) -
                         shown) > 1e-6)
            ++decimals;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown,
                                      std::chars_format::fixed, std::min(decimals, 30));
    std::string text(buffer, result.ptr);
    // A value that rounds to zero reads "0", never "-0".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

GridWalk walkGrid(const PLogGrid& g, double lo, double hi) {
    if (g.label_steps && g.label_factor > 0) {
        const double f = g.label_factor;
        PLogGrid inLabels = g;
        inLabels.label_steps = false;
        inLabels.label_factor = 1;
        inLabels.min_val = static_cast<float>(g.min_val * f);
        inLabels.max_val = static_cast<float>(g.max_val * f);
        GridWalk walk = walkGrid(inLabels, lo * f, hi * f);
        for (GridMark& mark : walk.marks)
            mark.value /= f;
        return walk;
    }
    GridWalk walk;
    const std::string& text = g.steps_override.empty() ? g.steps : g.steps_override;
    if (text.empty() || !(lo <= hi)) return walk;
    const std::vector<Entry> entries = parseSteps(text);
    const bool list = entries.size() > 1;
    const auto add = [&](double v, int decimals) {
        if (v < g.min_val || v > g.max_val || v < lo || v > hi) return true;
        if (static_cast<int>(walk.marks.size()) == kMaxGridLines) {
            walk.capped = true;
            return false;
        }
        walk.marks.push_back({v, gridLabel(v, decimals, g.label_factor)});
        return true;
    };
    if (list) {
        double value = 0;
        int decimals = 0;
        for (const Entry& e : entries) {
            if (e.present) {
                value = e.value;
                decimals = e.decimals;
            }
            const Place where = place(value, hi, 0);
            if (where == Place::Past) break;
            if (!add(where == Place::AtEnd ? hi : value, decimals) || where == Place::AtEnd) break;
        }
        return walk;
    }
    const Entry& step = entries.front();
    for (long k = 0;; ++k) {
        const double v = lo + static_cast<double>(k) * step.value;
        const Place where = place(v, hi, step.value);
        if (where == Place::Past) break;
        if (!add(where == Place::AtEnd ? hi : v, step.decimals) || where == Place::AtEnd) break;
        const double next = lo + static_cast<double>(k + 1) * step.value;
        if (!(step.value > 0) || next == v) break;
    }
    return walk;
}

} // namespace velkora::diagrams
