#ifndef VELKORA_NULL_VALUES_H
#define VELKORA_NULL_VALUES_H
/// @file
/// The values that mean "no value" in records, dialog fields and diagram
/// queries.
#include <cstdint>

constexpr uint8_t NULLBYTE = 0x80;      ///< no 8-bit value
constexpr int16_t NULLSHORT = -32768;   ///< no 16-bit value
constexpr int32_t NULLLONG = 134217728; ///< no 32-bit value
constexpr float NULLFLOAT = -3.4E38f;   ///< no float value
constexpr double NULLDOUBLE = -1.7E38;  ///< no double value

#endif // VELKORA_NULL_VALUES_H
