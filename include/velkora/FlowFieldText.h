#ifndef VELKORA_FLOW_FIELD_TEXT_H
#define VELKORA_FLOW_FIELD_TEXT_H
// Text of the fixed-width fields of flow data (FlowElements.h, PFlowData.h):
// the record's key, the names and values of product parameters, the keys of
// throw curves. A field holds its text terminated only when it is shorter
// than the field. The functions keep no state and report nothing.
#include "velkora/Export.h"

#include <cstddef>
#include <string>

namespace velkora::flow {

// The text cut to at most six characters and its trailing blanks: the form in
// which keys and values are compared.
VELKORA_API std::string cutToKey(const char* text);

// Text of a fixed field that is terminated only when shorter than the field.
VELKORA_API std::string fieldText(const char* field, size_t size);

// Copies text into a fixed field of `size` bytes, cut to `size - 1`
// characters and terminated; the rest of the field is zeroed. Nothing for a
// null field or a size of 0.
VELKORA_API void copyToField(char* field, size_t size, const std::string& text);

} // namespace velkora::flow

#endif // VELKORA_FLOW_FIELD_TEXT_H
