#include "PSelect/Rank.h"

#include <algorithm>
#include <array>
#include <limits>

namespace velkora::select {
namespace {

// The value of one ranking key, lower first; a candidate without sound is
// the loudest.
double keyValue(const SelectionCandidate& c, SelectionOrder key) {
    switch (key) {
    case SelectionOrder::Quietest:
        return c.hasSound ? c.point.lpa : std::numeric_limits<double>::infinity();
    case SelectionOrder::PressureDrop:
        return c.point.dp;
    case SelectionOrder::Size:
        return c.ductArea;
    }
    return 0;
}

// The keys in the order they decide: the chosen one, then the defaults.
std::array<SelectionOrder, 3> keysOf(SelectionOrder first) {
    std::array<SelectionOrder, 3> keys{SelectionOrder::Quietest, SelectionOrder::PressureDrop,
                                       SelectionOrder::Size};
    std::rotate(keys.begin(), std::find(keys.begin(), keys.end(), first),
                std::find(keys.begin(), keys.end(), first) + 1);
    return keys;
}

// 0 for those that fit, 1 for those that miss with figures, 2 without.
int groupOf(const SelectionCandidate& c) {
    return c.fits() ? 0 : c.hasFigures ? 1 : 2;
}

} // namespace

size_t rankCandidates(std::vector<SelectionCandidate>& candidates, SelectionOrder order) {
    const std::array<SelectionOrder, 3> keys = keysOf(order);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const SelectionCandidate& a, const SelectionCandidate& b) {
                         if (groupOf(a) != groupOf(b)) return groupOf(a) < groupOf(b);
                         if (groupOf(a) < 2)
                             for (SelectionOrder key : keys)
                                 if (keyValue(a, key) != keyValue(b, key))
                                     return keyValue(a, key) < keyValue(b, key);
                         return a.code < b.code;
                     });
    return static_cast<size_t>(std::count_if(candidates.begin(), candidates.end(),
                                             [](const SelectionCandidate& c) { return c.fits(); }));
}

} // namespace velkora::select
