#pragma once
// The records a selection looks at: a walk over an open catalogue that
// hands each record of the filter's kind and codes to a visitor with its
// flow data. Internal to PSelect.
#include "PTech/TechDatabase.h"
#include "velkora/PFlowData.h"
#include "velkora/Selection.h"

#include <functional>
#include <string>

namespace velkora::select {

// One record met: class, product code and its flow data, null when the
// record has none (then it is visited only when the filter names its code).
using CandidateVisitor =
    std::function<void(const std::string& classId, const std::string& code, const PFlowData* data)>;

// Visits the candidates of `filter` in key order, then each code of the
// filter that the walk did not meet (class empty, data null). False when
// the walk met a damaged record (reported); the visits made stand.
bool visitCandidates(const tech::TechDatabase& db, const SelectionFilter& filter,
                     const CandidateVisitor& visit);

// Whether `code` matches `pattern` with the catalogue's syntax, a pattern
// whose last field is a lone wild card also matching codes with more fields.
bool matchesFamily(const tech::PcodeSyntax& syntax, const std::string& code,
                   const std::string& pattern);

} // namespace velkora::select
