#ifndef VELKORA_NULL_VALUES_H
#define VELKORA_NULL_VALUES_H
/// @file
/// The values that mean "no value" in records, dialog fields and diagram
/// queries.
#include <cstdint>

constexpr uint8_t NULLBYTE = 0x80;
constexpr int16_t NULLSHORT = -32768;
constexpr int32_t NULLLONG = 134217728;
constexpr float NULLFLOAT = -3.4E38f;
constexpr double NULLDOUBLE = -1.7E38;

#endif // VELKORA_NULL_VALUES_H
