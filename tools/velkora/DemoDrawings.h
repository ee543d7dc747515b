#pragma once
// The drawings of a device in the demo's report, drawn through a print
// context (CreatePrintDC) so
// that they land as vectors with real text: its pressure-drop and sound
// diagram and, with throw data, its throw diagram, side by side.
#include "DemoLanguage.h"
#include "DemoSelection.h"

#include "velkora/DeviceDiagrams.h"
#include "velkora/PPrint.h"

#include <string>
#include <vector>

namespace velkora::cli {

// The diagrams a selection has: pressure drop and sound when it has
// pressure data, throw when it has throw data.
std::vector<diagrams::DeviceDiagramKind> diagramKinds(const DeviceSelection& s);

// The request that draws one of them at the selection's operating point,
// with the numbers and captions of `language` when given.
diagrams::DeviceDiagramRequest diagramRequest(const DeviceSelection& s,
                                              diagrams::DeviceDiagramKind kind,
                                              const ReportLanguage* language = nullptr);

// Height of a row of diagrams in the report, 0.1 mm.
constexpr int kDiagramRowHeight = 560;

// Draws the device's diagrams side by side on the report's current line
// (the line then ends), after a line saying that the data give no pressure
// drop when they do not; false with a message when one cannot be drawn.
bool printDiagrams(PPrint* p, int hTech, const DeviceSelection& s, const ReportLanguage& language,
                   std::string& error);

} // namespace velkora::cli
