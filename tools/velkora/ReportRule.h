#pragma once
// A rule across the printable width of a report, as a drawing of its own
// line, shared by the reports the program prints.
#include <cstdint>

class PPrint;

namespace velkora::cli {

// Draws the rule in `color` (0x00BBGGRR) and `width` (0.1 mm), then starts
// a new line.
void printRule(PPrint* p, uint32_t color, int width);

} // namespace velkora::cli
