#pragma once
// Texts of the report broken into lines that fit a width in the current
// font: at blanks where a line can break there, else between characters
// (Japanese and Chinese texts have no blanks, and a long code must not run
// into the next column or off the page).
#include <string>
#include <vector>

class PPrint;

namespace velkora::cli {

// The lines of `text` (in `codePage`, the writer's) no wider than `width`
// (0.1 mm) in the writer's current font; a single character wider than
// `width` gets a line of its own. An empty text gives one empty line.
std::vector<std::string> wrapText(PPrint* p, const std::string& text, int width, int codePage);

} // namespace velkora::cli
