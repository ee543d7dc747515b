#pragma once
#include "velkora/PPrint.h"

#include <map>
#include <string>
#include <tuple>

namespace velkora::pprint {

// A writer's fonts by family, size and style, each created once and shared
// by every drawing of the writer.
class PrintFontTable {
public:
    // The font handle, or a negative code (reported by the writer).
    int handle(PPrint* writer, const std::string& family, int points, int style);

private:
    std::map<std::tuple<std::string, int, int>, int> handles_;
};

} // namespace velkora::pprint
