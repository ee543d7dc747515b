#pragma once
// The attributes of a record, packed into one block in ascending attribute
// number: for each, the number (int16), the element count (int16, at least
// 1) and the byte length (uint32), all little-endian, then the elements.
// Records, databases and files hold the block as it is; changing an
// attribute builds a new block.
#include "ServiceLib/Bytes.h"
#include "ServiceLib/Dictionary.h"

#include <cstdint>
#include <string>

namespace velkora::qbase {

struct AttributeView {
    int16_t number = 0;
    int16_t count = 0;
    uint32_t bytes = 0;
    const uint8_t* data = nullptr;
};

// The attribute `number` of `block`, if present.
bool findAttribute(const Bytes& block, int number, AttributeView& view);

// The first attribute whose number is above `after` (-1 for the first).
bool nextAttribute(const Bytes& block, int after, AttributeView& view);

// `block` with attribute `number` set to `count` elements of `bytes` bytes.
Bytes withAttribute(const Bytes& block, int16_t number, int16_t count, const void* data,
                    uint32_t bytes);

// `block` without attribute `number`; `removed` tells whether it was there.
Bytes withoutAttribute(const Bytes& block, int number, bool& removed);

// Checks a block read from a file against the dictionary: well-formed,
// ascending, every attribute declared with the element size it has.
// Returns "" when sound, else what is wrong.
std::string checkAttributes(const Bytes& block, const Dictionary& dictionary);

} // namespace velkora::qbase
