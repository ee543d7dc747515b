#pragma once
// The one-line text forms of the style objects: fields separated by "!",
// numbers in the C locale whatever the process locale is.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velkora::diagrams {

// Decimal integer as atol reads it (leading blanks, sign, digits up to the
// first other character; 0 when there are none), kept to 32 bits.
int32_t fieldInt(std::string_view field);
// Decimal float as strtod reads it in the C locale; 0 when there is none.
float fieldFloat(std::string_view field);
// Six decimals, as "%f" in the C locale.
std::string formatFloat(double value);

// Decimal text of an integer; unsigned 32-bit fields are written as the
// signed value of their bits.
inline std::string fieldText(int64_t value) {
    return std::to_string(value);
}
inline std::string fieldText32(uint32_t value) {
    return std::to_string(static_cast<int32_t>(value));
}
// The fields joined with "!".
std::string joinFields(std::initializer_list<std::string> fields);
// Reports a null text given to className::FromString and gives -1.
int refuseNullText(const char* className);

using FieldSetter = std::function<void(const std::string& field)>;

// Splits `text` at "!" (each field cut to 127 characters) and hands the
// fields to the setters in order. Each field beyond the setters is reported
// as a warning naming `className`. Returns 0 when the number of fields was
// exactly the number of setters, else -1.
int readFields(const char* className, const char* text, std::initializer_list<FieldSetter> setters);

} // namespace velkora::diagrams
