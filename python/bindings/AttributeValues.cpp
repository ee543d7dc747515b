/*
 * Converts attribute values between the bytes the library stores and Python objects. typeOf picks
 * the element type from the attribute number alone, and both directions switch on it. decodeValue
 * copies whole elements out of the buffer, cuts text at its first NUL and decodes it in the code
 * page, and returns anything else as raw bytes. encodeValue checks each Python element's type and
 * range and appends its bytes in host byte order, returning them with the element count the
 * library expects.
 */
#include "AttributeValues.h"

#include "Text.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace velkora::python {
namespace {

enum class ValueType { Int8, Int16, Int32, Float, Double, Text, Bytes };

ValueType typeOf(int attribute) {
    // C++ keeps the sign of %, so a negative attribute gives a negative kind and falls into Int8.
    // Numbers in the gaps (50-99, 250-299, 450-499, 600-999) become Bytes: 1250 gives kind 250, so
    // Bytes, and 2105 gives 105, so Int16.
    const int kind = attribute % 1000;
    if (kind < 50) return ValueType::Int8;
    if (kind >= 100 && kind < 200) return ValueType::Int16;
    if (kind >= 200 && kind < 250) return ValueType::Int32;
    if (kind >= 300 && kind < 400) return ValueType::Float;
    if (kind >= 400 && kind < 450) return ValueType::Double;
    if (kind >= 500 && kind < 600) return ValueType::Text;
    return ValueType::Bytes;
}

// One number or, for several, a list of them.
template <typename T, typename Out> py::object numbers(const void* data, size_t size) {
    // A trailing partial element is dropped: 10 bytes of int32 give count 2 and ignore the last 2
    // bytes. The copy through memcpy means `data` need not be aligned for T.
    const size_t count = size / sizeof(T);
    std::vector<T> elements(count);
    std::memcpy(elements.data(), data, count * sizeof(T));
    // Exactly one element gives a scalar; zero elements (size 0) and two or more give a list.
    if (count == 1) return py::cast(static_cast<Out>(elements[0]));
    py::list list;
    for (const T element : elements)
        list.append(static_cast<Out>(element));
    return list;
}

// The elements of a number or a sequence of numbers.
std::vector<py::handle> elementsOf(py::handle value) {
    // str and bytes are Python sequences too, so they are excluded here. That keeps a string from
    // being split into characters; it is taken as one element and then fails the numeric type
    // checks.
    if (py::isinstance<py::sequence>(value) && !py::isinstance<py::str>(value) &&
        !py::isinstance<py::bytes>(value)) {
        std::vector<py::handle> elements;
        for (const py::handle element : value)
            elements.push_back(element);
        return elements;
    }
    return {value};
}

template <typename T> EncodedValue integers(int attribute, py::handle value) {
    EncodedValue encoded;
    for (const py::handle element : elementsOf(value)) {
        // Python's bool is a subclass of int, so it is refused explicitly; otherwise True would be
        // stored as 1.
        if (!py::isinstance<py::int_>(element) || py::isinstance<py::bool_>(element))
            throw py::type_error("attribute " + std::to_string(attribute) + " holds integers");
        const long long number = element.cast<long long>();
        // The range comes from the stored type: 200 for an 8-bit attribute exceeds 127 and raises
        // "200 does not fit attribute 12 (8-bit integers)".
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            throw py::value_error(std::to_string(number) + " does not fit attribute " +
                                  std::to_string(attribute) + " (" + std::to_string(sizeof(T) * 8) +
                                  "-bit integers)");
        const T stored = static_cast<T>(number);
        encoded.bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
        ++encoded.count;
    }
    return encoded;
}

template <typename T> EncodedValue reals(int attribute, py::handle value) {
    EncodedValue encoded;
    for (const py::handle element : elementsOf(value)) {
        if (!py::isinstance<py::float_>(element) && !py::isinstance<py::int_>(element))
            throw py::type_error("attribute " + std::to_string(attribute) + " holds numbers");
        // Ints are accepted and widened to double first; for Float attributes the double is then
        // narrowed to a 32-bit float, so precision beyond float is lost.
        const T stored = static_cast<T>(element.cast<double>());
        encoded.bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
        ++encoded.count;
    }
    return encoded;
}

} // namespace

bool isTextAttribute(int attribute) {
    return typeOf(attribute) == ValueType::Text;
}

py::object decodeValue(int attribute, const void* data, size_t size, int codePage) {
    switch (typeOf(attribute)) {
    case ValueType::Int8:
        return numbers<int8_t, int>(data, size);
    case ValueType::Int16:
        return numbers<int16_t, int>(data, size);
    case ValueType::Int32:
        return numbers<int32_t, int>(data, size);
    case ValueType::Float:
        return numbers<float, double>(data, size);
    case ValueType::Double:
        return numbers<double, double>(data, size);
    case ValueType::Text: {
        std::string_view text(static_cast<const char*>(data), size);
        // With no NUL, find returns npos and substr keeps the whole buffer.
        text = text.substr(0, text.find('\0'));
        return py::str(decodeText(text, codePage));
    }
    case ValueType::Bytes:
        break;
    }
    // Bytes attributes leave the switch and come back whole, with no splitting into elements.
    return py::bytes(static_cast<const char*>(data), size);
}

EncodedValue encodeValue(int attribute, py::handle value, int elementSize, int codePage) {
    switch (typeOf(attribute)) {
    case ValueType::Int8:
        return integers<int8_t>(attribute, value);
    case ValueType::Int16:
        return integers<int16_t>(attribute, value);
    case ValueType::Int32:
        return integers<int32_t>(attribute, value);
    case ValueType::Float:
        return reals<float>(attribute, value);
    case ValueType::Double:
        return reals<double>(attribute, value);
    case ValueType::Text: {
        if (!py::isinstance<py::str>(value))
            throw py::type_error("attribute " + std::to_string(attribute) + " holds text");
        std::string bytes = encodeText(value.cast<std::string>(), codePage);
        // For text the count is the length of the encoded bytes, not the number of Python
        // characters.
        const int count = static_cast<int>(bytes.size());
        return {std::move(bytes), count};
    }
    case ValueType::Bytes:
        break;
    }
    if (!py::isinstance<py::bytes>(value) && !py::isinstance<py::bytearray>(value))
        throw py::type_error("attribute " + std::to_string(attribute) + " holds bytes");
    // A bytearray is borrowed as such and copied into the string, so both accepted types end up as
    // the same byte string.
    std::string bytes = py::isinstance<py::bytes>(value)
                            ? value.cast<std::string>()
                            : std::string(py::reinterpret_borrow<py::bytearray>(value));
    // elementSize is tested for <= 0 before the modulo so it never divides by zero. With
    // elementSize 4, 10 bytes raise "holds blocks of 4 bytes, not 10", 12 bytes give count 3, and
    // empty bytes give count 0.
    if (elementSize <= 0 || bytes.size() % static_cast<size_t>(elementSize) != 0)
        throw py::value_error("attribute " + std::to_string(attribute) + " holds blocks of " +
                              std::to_string(elementSize) + " bytes, not " +
                              std::to_string(bytes.size()));
    const int count = static_cast<int>(bytes.size()) / elementSize;
    return {std::move(bytes), count};
}

} // namespace velkora::python
