#pragma once
// Texts of dimension lines placed so that none covers another or an
// outline of the drawing.
#include "velkora/PDraw.h"

#include <vector>

namespace velkora::draw {

// Settles the texts of the lines in turn (earlier ones keep their place
// first): each keeps its text position where its text meets neither a text
// settled before nor an edge of the box of an object of the drawing, else
// takes the first free one of the middle, near its ends, outside beyond
// either end and further out there step by step. A text with no free place
// keeps its own and is reported. `face` is the dimension-line plane.
void placeDimensionTexts(PDraw& draw, DR_FACE face, const std::vector<long>& lines);

} // namespace velkora::draw
