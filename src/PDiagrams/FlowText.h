#pragma once
// Text helpers for the fixed-width key and value fields of flow data.
#include <cstddef>
#include <string>

namespace velkora::flow {

// Keys and values are compared on at most six characters, trailing blanks cut.
std::string cutToKey(const char* text);

// Text of a fixed field that is terminated only when shorter than the field.
std::string fieldText(const char* field, size_t size);

// Copies text into a fixed field of `size` bytes, cut to `size - 1`
// characters and terminated; the rest of the field is zeroed.
void copyToField(char* field, size_t size, const std::string& text);

} // namespace velkora::flow
