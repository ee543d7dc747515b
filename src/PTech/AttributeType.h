#pragma once
// The type of a record attribute follows from its number: the remainder of
// the ID divided by 1000 (negative IDs keep their sign and name no type).
#include <cstddef>

namespace velkora::tech {

enum class AttributeType { Int8, Int16, Int32, Float32, Float64, String, Untyped };

constexpr AttributeType attributeType(int attId) {
    const int r = attId % 1000;
    if (r >= 0 && r <= 49) return AttributeType::Int8;
    if (r >= 100 && r <= 199) return AttributeType::Int16;
    if (r >= 200 && r <= 249) return AttributeType::Int32;
    if (r >= 300 && r <= 399) return AttributeType::Float32;
    if (r >= 400 && r <= 449) return AttributeType::Float64;
    if (r >= 500 && r <= 899) return AttributeType::String;
    return AttributeType::Untyped;
}

// Width of one element in bytes; 1 for strings and untyped data.
constexpr size_t attributeElementSize(AttributeType type) {
    switch (type) {
    case AttributeType::Int16:
        return 2;
    case AttributeType::Int32:
    case AttributeType::Float32:
        return 4;
    case AttributeType::Float64:
        return 8;
    default:
        return 1;
    }
}

} // namespace velkora::tech
