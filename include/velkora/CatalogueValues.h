#ifndef VELKORA_CATALOGUE_VALUES_H
#define VELKORA_CATALOGUE_VALUES_H
// Attribute values of catalogue records as text: the bytes Tech_GetAtt
// (PTech.h) gives, written as a catalogue source writes them or as a person
// reads them. The type of an attribute follows from its ID modulo 1000: 0-49
// 8-bit, 100-199 16-bit, 200-249 32-bit integers, 300-399 floats, 400-449
// doubles, 500-899 text, others untyped bytes. Attributes of binary flow data
// have readable forms of their own, written "@name TEXT" (for example
// "@flow-header"). The functions keep no state and report nothing; the result
// is a new string.
#include "velkora/Export.h"

#include <cstddef>
#include <string>

namespace velkora {

// The value as the catalogue source writes it, which reads back to the same
// bytes: its readable form, else numbers by the attribute's type separated by
// blanks, text in quotes with escapes, anything else (or bytes that are not
// whole elements) as "hex" and the bytes.
VELKORA_API std::string catalogueSourceValue(int attId, const void* data, size_t size);

// The value as a person reads it: a text attribute as its text, others as
// catalogueSourceValue writes them.
VELKORA_API std::string catalogueValueText(int attId, const void* data, size_t size);

} // namespace velkora

#endif // VELKORA_CATALOGUE_VALUES_H
