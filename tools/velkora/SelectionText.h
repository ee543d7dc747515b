#pragma once
// A selection in words and table cells, as `velkora select` and the demo
// print it: the duty it was run against, each candidate's figures and the
// limits a candidate misses.
#include "DutyOptions.h"

#include <string>
#include <vector>

namespace velkora::cli {

// "l/s", or "m/s" for a device rated by velocity: the unit of recordFlow.
std::string flowUnit(const SelectionCandidate& c);

// The limit missed, its figure and by how much: "NR 31.2, 1.2 above 30.0".
std::string missText(const SelectionCandidate& c, const SelectionMiss& miss);

// Every limit a candidate misses, separated by "; ".
std::string missesText(const SelectionCandidate& c);

// The duty and the limits in force: "100.0 l/s, supply devices, pressure
// drop at most 40.0 Pa, NR at most 30.0, throw 4.50 to 6.00 m".
std::string dutySummary(const DutyRequest& request, const SelectionResult& result);

// The headings of candidateCells and its cells of one candidate: code,
// class, flow, pressure drop, LwA, LpA, NR, NC, throw (empty without
// figures).
std::vector<std::string> candidateHeadings();
std::vector<std::string> candidateCells(const SelectionCandidate& c);

} // namespace velkora::cli
