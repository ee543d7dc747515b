// Duties of automatically chosen devices (the options after "supply auto
// FLOW" in a project source, and of `velkora select`), read from blank-
// separated words. A refusal must say why; a duty read must hold only
// finite amounts of 0 or more and a throw window that does not end before
// it begins, which is what the selection takes.
#include "DutyOptions.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

using namespace velkora::cli;

bool sound(double value) {
    return std::isfinite(value) && value >= 0;
}

bool sound(const std::optional<double>& value) {
    return !value || sound(*value);
}

} // namespace

VELKORA_FUZZ_TARGET(Duty, data, size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    DutyRequest request;
    const std::string problem = readDutyWords(words, request);
    if (!problem.empty()) return 0;
    const SelectionDuty& d = request.duty;
    for (double value :
         {d.pressure, d.room.wallDistance, d.room.deviceSpacing, d.room.ceilingHeight})
        if (!sound(value)) std::abort();
    for (const auto* limit :
         {&d.maxPressureDrop, &d.maxLwA, &d.maxLpA, &d.maxNR, &d.maxNC, &d.minThrow, &d.maxThrow})
        if (!sound(*limit)) std::abort();
    if (d.minThrow && d.maxThrow && *d.minThrow > *d.maxThrow) std::abort();
    return 0;
}
