#pragma once
// The standard linetypes an entity may name without declaring them first:
// the classic patterns (inch values times 25.4, each also at half and double
// size) and the ISO patterns, dash lengths in millimetres (positive a dash,
// negative a gap, 0 a dot).
#include <string_view>

namespace velkora::dxf {

struct StandardLineType {
    const char* name;
    const char* description;
    short count;
    double pattern[10];
};

// The standard linetype of exactly this name (case included), or null.
const StandardLineType* findStandardLineType(std::string_view name);

} // namespace velkora::dxf
