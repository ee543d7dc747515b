// Attribute values of project and catalogue records as Python values. The
// type follows from the attribute's number modulo 1000: 0-49, 100-199 and
// 200-249 integers of 8, 16 and 32 bits, 300-399 and 400-449 floating point
// of 32 and 64 bits, 500-599 text, anything else bytes. One element gives a
// number, several a list of numbers.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace velkora::python {

namespace py = pybind11;

// The value of `size` stored bytes; texts are read in `codePage`.
py::object decodeValue(int attribute, const void* data, size_t size, int codePage);

// A value as the library stores it: its bytes and element count.
struct EncodedValue {
    std::string bytes;
    int count = 0;
};

// The bytes of `value` for `attribute`, whose elements are `elementSize`
// bytes (the dictionary's size; blocks must be a whole number of them).
// Raises TypeError for a value of another type, ValueError for a number
// that does not fit or a text the code page cannot hold.
EncodedValue encodeValue(int attribute, py::handle value, int elementSize, int codePage);

// True for the numbers of text attributes (500-599).
bool isTextAttribute(int attribute);

} // namespace velkora::python
